#pragma once

// A table of GL entry points that records every call with its arithmetic
// arguments instead of drawing, installed for as long as the recorder lives.

#include "Platform/Display/OpenGL/Functions.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace ZarvoTest
{

namespace PGL = Platform::Display::OpenGL;

struct SGLCall
{
    std::string name;
    std::vector<double> args;
};

inline std::vector<SGLCall>& GLCalls()
{
    static std::vector<SGLCall> calls;
    return calls;
}

enum EGLEntry
{
#define ZARVO_GL_ENTRY(ret, name, args) kGL##name,
    ZARVO_GL_FUNCTIONS(ZARVO_GL_ENTRY)
#undef ZARVO_GL_ENTRY
};

template <class T>
double GLArgument(T value)
{
    if constexpr (std::is_arithmetic_v<T>)
        return static_cast<double>(value);
    else
        return 0.0;
}

template <int Index, class F>
struct SGLRecorder;
template <int Index, class R, class... A>
struct SGLRecorder<Index, R (*)(A...)>
{
    static R Call(A... args)
    {
        GLCalls().push_back(SGLCall{PGL::GetFunctionNames()[Index], {GLArgument(args)...}});
        return R();
    }
};

class CRecordingGL
{
public:
    CRecordingGL()
    {
#define ZARVO_GL_RECORD(ret, name, args) m_table.name = &SGLRecorder<kGL##name, decltype(m_table.name)>::Call;
        ZARVO_GL_FUNCTIONS(ZARVO_GL_RECORD)
#undef ZARVO_GL_RECORD
        GLCalls().clear();
        PGL::SetFunctionsOverride(&m_table);
    }
    ~CRecordingGL()
    {
        PGL::SetFunctionsOverride(nullptr);
        GLCalls().clear();
    }

    static const std::vector<SGLCall>& Calls() { return GLCalls(); }
    static void Clear() { GLCalls().clear(); }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const SGLCall& call : GLCalls())
            names.push_back(call.name);
        return names;
    }
    static int Count(const std::string& name)
    {
        return static_cast<int>(std::count_if(GLCalls().begin(), GLCalls().end(),
                                              [&](const SGLCall& call) { return call.name == name; }));
    }
    // The calls of one name, in order.
    static std::vector<SGLCall> Only(const std::string& name)
    {
        std::vector<SGLCall> calls;
        for (const SGLCall& call : GLCalls())
            if (call.name == name)
                calls.push_back(call);
        return calls;
    }

private:
    PGL::SFunctions m_table;
};

} // namespace ZarvoTest
