#include "Platform/Display/OpenGL/Functions.h"
#include "Platform/Display/OpenGL/Loader.h"

#include <string>

namespace Platform::Display::OpenGL
{

namespace
{

template <class F>
struct SNothing;
template <class R, class... A>
struct SNothing<R (*)(A...)>
{
    static R Call(A...) { return R(); }
};

SFunctions MakeStandIns()
{
    SFunctions table;
#define ZARVO_GL_NOTHING(ret, name, args) table.name = &SNothing<decltype(table.name)>::Call;
    ZARVO_GL_FUNCTIONS(ZARVO_GL_NOTHING)
#undef ZARVO_GL_NOTHING
    return table;
}

const SFunctions g_standIns = MakeStandIns();
const SFunctions* g_backend = nullptr;
const SFunctions* g_override = nullptr;

const char* const g_names[] = {
#define ZARVO_GL_NAME(ret, name, args) "gl" #name,
    ZARVO_GL_FUNCTIONS(ZARVO_GL_NAME)
#undef ZARVO_GL_NAME
};

} // namespace

const SFunctions& GL()
{
    if (g_override)
        return *g_override;
    return g_backend ? *g_backend : g_standIns;
}

void SetFunctionsOverride(const SFunctions* functions)
{
    g_override = functions;
}

const char* const* GetFunctionNames()
{
    return g_names;
}

int GetFunctionCount()
{
    return static_cast<int>(sizeof(g_names) / sizeof(g_names[0]));
}

bool LoadFunctions(SFunctions& table, void* (*getProc)(const char*))
{
    bool complete = true;
    // The framebuffer entries are core since 3.0; older drivers name them
    // with the extension's suffix.
#define ZARVO_GL_LOAD(ret, name, args)                                                                         \
    {                                                                                                          \
        void* address = getProc("gl" #name);                                                                   \
        if (!address)                                                                                          \
            address = getProc((std::string("gl" #name) + "EXT").c_str());                                      \
        if (address)                                                                                           \
            table.name = reinterpret_cast<decltype(table.name)>(address);                                      \
        else                                                                                                   \
        {                                                                                                      \
            table.name = &SNothing<decltype(table.name)>::Call;                                                \
            complete = false;                                                                                  \
        }                                                                                                      \
    }
    ZARVO_GL_FUNCTIONS(ZARVO_GL_LOAD)
#undef ZARVO_GL_LOAD
    return complete;
}

void SetBackendFunctions(const SFunctions* functions)
{
    g_backend = functions;
}

} // namespace Platform::Display::OpenGL
