// `cmake --install` of the build tree: both plug-ins, stripped, each with its
// data folder, into the plug-in folder under a scratch prefix; a host loads
// the installed libraries and they process audio.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../support/CommandSupport.h"
#include "ElfSymbols.h"
#include "TestHost/Audio.h"
#include "TestHost/Host.h"
#include "VSTTestSupport.h"

using namespace ZarvoTest;

namespace
{

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

TEST(PluginInstall, InstallsBothPluginsStrippedBesideTheirDataFoldersAndTheyLoad)
{
    CScratchFolder prefix;
    ASSERT_FALSE(prefix.Path().empty());
    // A plug-in folder given as an absolute path lands under DESTDIR.
    const std::string vstFolder = ZARVO_VST_INSTALL_DIR;
    const bool absolute = !vstFolder.empty() && vstFolder[0] == '/';
    const std::string folder = absolute ? prefix.Path() + vstFolder : prefix / vstFolder;
    std::string output;
    ASSERT_EQ(RunCommand((absolute ? "DESTDIR=" + ShellQuoted(prefix.Path()) + " " : std::string()) +
                             ShellQuoted(ZARVO_CMAKE_COMMAND) + " --install " + ShellQuoted(ZARVO_BUILD_DIR) +
                             " --prefix " + ShellQuoted(prefix.Path()),
                         output),
              0)
        << output;

    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        SCOPED_TRACE(name);
        const std::string library = folder + "/" + name + ".so";
        EXPECT_TRUE(IsFolder(folder + "/" + name + " data"));
        // The factory skin with its images, and the manual when groff built it.
        for (const char* file : {"Skins/default.xml", "Skins/background.png", "Skins/knob.png"})
            EXPECT_TRUE(std::ifstream(folder + "/" + name + " data/" + file).good()) << file;
        if (std::ifstream(std::string(ZARVO_BUILD_DIR) + "/plugins/" + name + " data/manual.pdf").good())
        {
            EXPECT_TRUE(std::ifstream(folder + "/" + name + " data/manual.pdf").good());
        }

        std::vector<std::string> sections;
        std::string error;
        ASSERT_TRUE(ReadSectionNames(library, sections, error)) << error;
        for (const char* removed : {".debug_info", ".debug_line", ".symtab"})
            EXPECT_EQ(std::count(sections.begin(), sections.end(), removed), 0) << removed;
        std::vector<std::string> exported;
        ASSERT_TRUE(ReadExportedSymbols(library, exported, error)) << error;
        EXPECT_EQ(exported, std::vector<std::string>{"VSTPluginMain"});

        TestHost::Host host;
        std::unique_ptr<TestHost::Effect> effect = host.Load(library, error);
        ASSERT_TRUE(effect) << error;
        EXPECT_EQ(effect->ParameterCount(), 7);
        TestHost::SignalSpec signal;
        signal.kind = TestHost::SignalKind::Noise;
        signal.channels = effect->Record()->numInputs;
        signal.frames = 2048;
        TestHost::RenderOptions options;
        options.blockSize = 512;
        TestHost::AudioData rendered;
        ASSERT_TRUE(effect->Render(TestHost::GenerateSignal(signal), options, rendered, error)) << error;
        ASSERT_EQ(rendered.ChannelCount(), signal.channels);
        EXPECT_GT(TestHost::MeasureLevels(rendered)[0].rms, 0.1);
    }
}
