#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Zarvo/CoreUtilities/FilePath.h"

using Zarvo::CoreUtilities::CFilePath;
using Zarvo::CoreUtilities::CreateFolder;
using Zarvo::CoreUtilities::FileExists;

namespace
{

// Takes a new[] result and gives it back as a std::string.
std::string Take(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

} // namespace

TEST(FilePath, ANullPathIsEmpty)
{
    CFilePath path(nullptr);
    EXPECT_STREQ(path.GetString(), "");
    EXPECT_EQ(Take(path.GetFileName()), "");
    EXPECT_EQ(Take(path.GetFolder()), "");
    EXPECT_EQ(Take(path.GetFileNameWithoutExtension()), "");
}

TEST(FilePath, AppendPutsExactlyOneSeparatorBeforeTheComponent)
{
    struct CCase
    {
        const char* path;
        const char* component;
        const char* expected;
    };
    const CCase cases[] = {
        {"data", "b.xml", "data/b.xml"}, {"data/", "b.xml", "data/b.xml"},
        {"", "b.xml", "b.xml"},          {"/", "b.xml", "/b.xml"},
        {"data", "", "data/"},
    };
    for (const CCase& c : cases)
    {
        CFilePath path(c.path);
        path.Append(c.component);
        EXPECT_STREQ(path.GetString(), c.expected) << c.path << " + " << c.component;
    }
}

TEST(FilePath, NormalizeTurnsBackslashesIntoSlashesAndDropsEmptySegments)
{
    struct CCase
    {
        const char* path;
        const char* expected;
    };
    const CCase cases[] = {
        {"a//b/c", "a/b/c"},
        {"//x", "/x"},
        {"/x/", "/x/"},
        {"C:\\data\\a.xml", "C:/data/a.xml"},
        {"default.xml", "default.xml"},
        {"", ""},
        {"/", "/"},
        {"///", "/"},
        {"a\\\\b//", "a/b/"},
        {"/a/./../b", "/a/./../b"},
    };
    for (const CCase& c : cases)
    {
        CFilePath path(c.path);
        path.Normalize();
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

TEST(FilePath, SplitsIntoFolderFileNameAndNameWithoutExtension)
{
    struct CCase
    {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* withoutExtension;
    };
    const CCase cases[] = {
        {"/a/b/c.xml", "/a/b/", "c.xml", "c"},
        {"c.xml", "", "c.xml", "c"},
        {"/a/b/", "/a/b/", "", ""},
        {"/a/b.c/d", "/a/b.c/", "d", "d"},
        {"/a/x.tar.gz", "/a/", "x.tar.gz", "x.tar"},
        {"noext", "", "noext", "noext"},
        {"/a/.hidden", "/a/", ".hidden", ""},
    };
    for (const CCase& c : cases)
    {
        CFilePath path(c.path);
        EXPECT_EQ(Take(path.GetFolder()), c.folder) << c.path;
        EXPECT_EQ(Take(path.GetFileName()), c.fileName) << c.path;
        EXPECT_EQ(Take(path.GetFileNameWithoutExtension()), c.withoutExtension) << c.path;
        EXPECT_STREQ(path.GetString(), c.path);
    }
}

TEST(FilePath, InsertBeforeExtensionOnlyCountsADotInTheFileName)
{
    struct CCase
    {
        const char* path;
        const char* expected;
    };
    const CCase cases[] = {
        {"/a/b.xml", "/a/b_2.xml"}, {"/a/x.tar.gz", "/a/x.tar_2.gz"},
        {"b.xml", "b_2.xml"},       {"/a.d/b", "/a.d/b"},
        {"/a/b", "/a/b"},           {"", ""},
    };
    for (const CCase& c : cases)
    {
        CFilePath path(c.path);
        path.InsertBeforeExtension("_2");
        EXPECT_STREQ(path.GetString(), c.expected) << c.path;
    }
}

TEST(FilePath, MakeRelativeStripsABaseFolderComparedWithoutCase)
{
    struct CCase
    {
        const char* path;
        const char* base;
        bool result;
        const char* expected;
    };
    const CCase cases[] = {
        {"/Data/Presets/x.xml", "/data", true, "Presets/x.xml"},
        {"/Data/Presets/x.xml", "/data/presets", true, "x.xml"},
        {"/Data/Presets/x.xml", "/DATA/PRESETS/", true, "x.xml"},
        {"/Data/Presets/x.xml", "/data\\presets\\", true, "x.xml"},
        {"/Data//Presets/x.xml", "/data/presets", true, "x.xml"},
        {"/Data/Presets/x.xml", "/Data/Presets/x.xml", false, "/Data/Presets/x.xml"},
        // Not a prefix: the path is left normalised.
        {"/other//x.xml", "/data", false, "/other/x.xml"},
        // A folder whose name only starts like the base is not inside it.
        {"/database/x.xml", "/data", false, "/database/x.xml"},
        {"", "/data", false, ""},
    };
    for (const CCase& c : cases)
    {
        CFilePath path(c.path);
        EXPECT_EQ(path.MakeRelative(c.base), c.result) << c.path << " against " << c.base;
        EXPECT_STREQ(path.GetString(), c.expected) << c.path << " against " << c.base;
    }
}

TEST(FilePath, MakeAbsoluteJoinsARelativePathToTheNormalisedBase)
{
    struct CCase
    {
        const char* path;
        const char* base;
        bool result;
        const char* expected;
    };
    const CCase cases[] = {
        {"x.xml", "/data//presets", true, "/data/presets/x.xml"},
        {"x.xml", "/data/presets/", true, "/data/presets/x.xml"},
        {"/x.xml", "/data", false, "/x.xml"},
        {"", "/data", true, "/data/"},
        // The joined part is not normalised.
        {"a//b.xml", "/data", true, "/data/a//b.xml"},
    };
    for (const CCase& c : cases)
    {
        CFilePath path(c.path);
        EXPECT_EQ(path.MakeAbsolute(c.base), c.result) << c.path << " against " << c.base;
        EXPECT_STREQ(path.GetString(), c.expected) << c.path << " against " << c.base;
    }
}

TEST(FilePath, MakeRelativeThenMakeAbsoluteGivesThePathBack)
{
    CFilePath path("/home/u/.config/Presets/x.xml");
    ASSERT_TRUE(path.MakeRelative("/home/u/.config"));
    ASSERT_TRUE(path.MakeAbsolute("/home/u/.config"));
    EXPECT_STREQ(path.GetString(), "/home/u/.config/Presets/x.xml");
}

TEST(FilePath, DetachAndAttachHandOverTheBuffer)
{
    CFilePath path("/a/b");
    char* text = path.Detach();
    EXPECT_STREQ(text, "/a/b");
    EXPECT_STREQ(path.GetString(), "");
    path.Attach(text);
    EXPECT_STREQ(path.GetString(), "/a/b");
}

// A fresh temporary folder, removed with what the tests put in it.
class FileSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zarvo-paths-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_root = pattern;
    }

    void TearDown() override
    {
        if (m_root.empty())
            return;
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            std::remove(it->c_str());
        rmdir(m_root.c_str());
    }

    std::string Path(const char* name)
    {
        std::string path = m_root + "/" + name;
        m_created.push_back(path);
        return path;
    }

    std::string m_root;
    std::vector<std::string> m_created;
};

TEST_F(FileSystem, CreateFolderMakesOneLevelAndAcceptsAnExistingFolder)
{
    std::string folder = Path("presets");
    EXPECT_FALSE(FileExists(folder.c_str()));
    EXPECT_TRUE(CreateFolder(folder.c_str()));
    struct stat status;
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 077, 0u) << "only the owner may enter";
    EXPECT_TRUE(FileExists(folder.c_str()));

    EXPECT_TRUE(CreateFolder(folder.c_str())) << "an existing folder counts as success";
}

TEST_F(FileSystem, CreateFolderFailsWhenTheParentIsMissing)
{
    std::string missingParent = m_root + "/missing/child";
    EXPECT_FALSE(CreateFolder(missingParent.c_str()));
    EXPECT_FALSE(FileExists(missingParent.c_str()));
    EXPECT_FALSE(CreateFolder(nullptr));
    EXPECT_FALSE(CreateFolder(""));
}

TEST_F(FileSystem, CreateFolderFailsWhenAFileHasTheName)
{
    std::string file = Path("settings.xml");
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(CreateFolder(file.c_str()));
}

TEST_F(FileSystem, FileExistsSeesFilesAndFoldersOnly)
{
    std::string file = Path("a.xml");
    EXPECT_FALSE(FileExists(file.c_str()));
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(m_root.c_str()));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists(""));
}
