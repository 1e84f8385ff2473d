#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FifoSupport.h"
#include "Platform/File/RegularFile.h"

namespace
{

using Platform::Files::CheckRegularFile;
using Platform::Files::EOpenResult;
using Platform::Files::OpenRegularFile;
using Platform::Files::OpenRegularFileStream;

class RegularFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zarvo regular XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        m_folder = buffer.data();
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    std::string Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }

    std::string m_folder;
};

TEST_F(RegularFile, OpensARegularFileForBlockingReads)
{
    const std::string path = Write("file.txt", "content");
    EOpenResult result = EOpenResult::kFailed;
    const int fd = OpenRegularFile(path.c_str(), &result);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(result, EOpenResult::kOpened);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    char text[16] = {};
    EXPECT_EQ(read(fd, text, sizeof text), 7);
    EXPECT_STREQ(text, "content");
    close(fd);
}

TEST_F(RegularFile, FollowsSymbolicLinksToRegularFiles)
{
    const std::string path = Write("file.txt", "x");
    std::filesystem::create_symlink(path, Path("link.txt"));
    EXPECT_EQ(CheckRegularFile(Path("link.txt").c_str()), EOpenResult::kOpened);
}

TEST_F(RegularFile, StreamReadsTheFile)
{
    const std::string path = Write("file.txt", "abc");
    std::FILE* file = OpenRegularFileStream(path.c_str());
    ASSERT_NE(file, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 3u);
    EXPECT_STREQ(text, "abc");
    std::fclose(file);
}

TEST_F(RegularFile, RefusesAMissingPathAndNoPath)
{
    EOpenResult result = EOpenResult::kOpened;
    EXPECT_EQ(OpenRegularFile(Path("none").c_str(), &result), -1);
    EXPECT_EQ(result, EOpenResult::kMissing);
    EXPECT_EQ(OpenRegularFile(nullptr, &result), -1);
    EXPECT_EQ(result, EOpenResult::kMissing);
    EXPECT_EQ(OpenRegularFile("", &result), -1);
    EXPECT_EQ(result, EOpenResult::kMissing);
    EXPECT_EQ(OpenRegularFileStream(Path("none").c_str()), nullptr);
}

TEST_F(RegularFile, RefusesAFifoWithoutWaitingForAWriter)
{
    ASSERT_TRUE(ZarvoTest::MakeFifo(Path("pipe")));
    ZarvoTest::CFifoGuard guard(Path("pipe"));
    EOpenResult result = EOpenResult::kOpened;
    EXPECT_EQ(OpenRegularFile(Path("pipe").c_str(), &result), -1);
    EXPECT_EQ(OpenRegularFileStream(Path("pipe").c_str()), nullptr);
    EXPECT_EQ(CheckRegularFile(Path("pipe").c_str()), EOpenResult::kNotAFile);
    EXPECT_TRUE(guard.Finish()) << guard.ElapsedMilliseconds() << " ms";
    EXPECT_EQ(result, EOpenResult::kNotAFile);
}

TEST_F(RegularFile, RefusesFoldersDevicesAndLinksToThem)
{
    std::filesystem::create_directories(Path("folder"));
    std::filesystem::create_symlink("/dev/zero", Path("zero"));
    EXPECT_EQ(CheckRegularFile(Path("folder").c_str()), EOpenResult::kNotAFile);
    EXPECT_EQ(CheckRegularFile(Path("zero").c_str()), EOpenResult::kNotAFile);
    EXPECT_EQ(CheckRegularFile("/dev/null"), EOpenResult::kNotAFile);
}

TEST_F(RegularFile, DescribesEachRefusal)
{
    EXPECT_EQ(Platform::Files::DescribeOpenResult(EOpenResult::kOpened), nullptr);
    EXPECT_STREQ(Platform::Files::DescribeOpenResult(EOpenResult::kNotAFile), "not a file");
    EXPECT_STREQ(Platform::Files::DescribeOpenResult(EOpenResult::kMissing), "file does not exist");
}

} // namespace
