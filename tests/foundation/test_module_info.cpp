#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Zarvo/CoreUtilities/ModuleInfo.h"

using Zarvo::CoreUtilities::CModuleInfo;

namespace
{

using ProbeFunction = char* (*)(const void**, int*);

// Set by the test that starts this program again through a relative path.
const char kRelativeStartVariable[] = "ZARVO_STARTED_THROUGH_RELATIVE_PATH";

// The current folder, restored when the object goes out of scope.
class CCurrentFolder
{
public:
    CCurrentFolder() : m_folder(getcwd(nullptr, 0)) {}
    ~CCurrentFolder()
    {
        if (m_folder != nullptr && chdir(m_folder) != 0)
            ADD_FAILURE() << "could not return to " << m_folder;
        std::free(m_folder);
    }

private:
    char* m_folder;
};

std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string("<unresolved>");
}

std::string ExecutablePath()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length < 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

void FunctionOfTheProgram() {}

// Opens the probe library through a relative path, then leaves its folder.
class ProbeLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(ZARVO_MODULE_PROBE_DIR), 0);
        m_handle = dlopen("./" ZARVO_MODULE_PROBE_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        // Hosts may change the current folder after loading a plug-in.
        ASSERT_EQ(chdir("/"), 0);
        m_probe = reinterpret_cast<ProbeFunction>(dlsym(m_handle, "ZarvoProbeModule"));
        ASSERT_NE(m_probe, nullptr) << dlerror();

        Dl_info info;
        ASSERT_NE(dladdr(reinterpret_cast<void*>(m_probe), &info), 0);
        ASSERT_NE(info.dli_fname[0], '/') << "the dynamic linker should name the library as it was opened";
        m_base = info.dli_fbase;
    }

    void TearDown() override
    {
        if (m_handle != nullptr)
            dlclose(m_handle);
    }

    const std::string m_expectedPath = RealPath(ZARVO_MODULE_PROBE_DIR "/" ZARVO_MODULE_PROBE_FILE);
    CCurrentFolder m_folder;
    void* m_handle = nullptr;
    ProbeFunction m_probe = nullptr;
    const void* m_base = nullptr;
};

} // namespace

TEST_F(ProbeLibrary, ModuleInfoInsideALibraryOpenedThroughARelativePathGivesItsAbsolutePath)
{
    const void* base = nullptr;
    int fileNameOffset = -1;
    std::unique_ptr<char[]> path(m_probe(&base, &fileNameOffset));
    ASSERT_EQ(path[0], '/') << path.get();
    EXPECT_EQ(RealPath(path.get()), m_expectedPath);
    EXPECT_EQ(base, m_base);
    EXPECT_STREQ(path.get() + fileNameOffset, ZARVO_MODULE_PROBE_FILE);
}

TEST_F(ProbeLibrary, ModuleInfoOfAFunctionOrAnAddressOfTheLibraryDescribesTheLibrary)
{
    const CModuleInfo ofFunction(reinterpret_cast<CModuleInfo::Function>(m_probe));
    EXPECT_EQ(RealPath(ofFunction.GetPath()), m_expectedPath);
    EXPECT_EQ(ofFunction.GetPath()[0], '/');
    EXPECT_EQ(ofFunction.GetBaseAddress(), m_base);
    EXPECT_STREQ(ofFunction.GetFileName(), ZARVO_MODULE_PROBE_FILE);

    const CModuleInfo ofAddress(reinterpret_cast<const void*>(m_probe));
    EXPECT_STREQ(ofAddress.GetPath(), ofFunction.GetPath());
    EXPECT_EQ(ofAddress.GetBaseAddress(), m_base);
}

TEST(ModuleInfo, WithNoFunctionInAProgramItNamesTheProgramFile)
{
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&FunctionOfTheProgram), &info), 0);
    if (std::getenv(kRelativeStartVariable) != nullptr)
    {
        ASSERT_NE(info.dli_fname[0], '/') << "the dynamic linker should name the program as it was started";
    }

    std::unique_ptr<CModuleInfo> module;
    {
        CCurrentFolder folder;
        ASSERT_EQ(chdir("/"), 0);
        module.reset(new CModuleInfo());
    }
    const std::string executable = ExecutablePath();
    EXPECT_EQ(module->GetPath(), executable);
    EXPECT_EQ(module->GetBaseAddress(), info.dli_fbase);
    EXPECT_STREQ(module->GetFileName(), executable.substr(executable.rfind('/') + 1).c_str());

    const CModuleInfo ofFunction(&FunctionOfTheProgram);
    EXPECT_EQ(ofFunction.GetPath(), executable);
    EXPECT_EQ(ofFunction.GetBaseAddress(), info.dli_fbase);
}

TEST(ModuleInfo, ProgramStartedThroughARelativePathIsStillNamedAbsolutely)
{
    if (std::getenv(kRelativeStartVariable) != nullptr)
        GTEST_SKIP() << "already the restarted program";
    const std::string executable = ExecutablePath();
    ASSERT_FALSE(executable.empty());
    const std::string folder = executable.substr(0, executable.rfind('/'));
    const std::string relative = "./" + executable.substr(executable.rfind('/') + 1);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (chdir(folder.c_str()) == 0 && setenv(kRelativeStartVariable, "1", 1) == 0)
            execl(relative.c_str(), relative.c_str(), "--gtest_filter=ModuleInfo.WithNoFunctionInAProgram*",
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the restarted program's test failed (see its output above)";
}

TEST(ModuleInfo, AnAddressOutsideEveryModuleKeepsTheAddressAndNamesTheExecutable)
{
    int onTheStack = 0;
    const CModuleInfo module(static_cast<const void*>(&onTheStack));
    EXPECT_EQ(module.GetBaseAddress(), &onTheStack);
    EXPECT_EQ(module.GetPath(), ExecutablePath());
}
