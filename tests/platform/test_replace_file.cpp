// The all-or-nothing writer: a failure at any step leaves the target as it
// was and no temporary file behind; links are written through, modes kept,
// write-protected files refused, names of any length taken, leftovers that
// no writer holds removed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "Platform/File/ReplaceFile.h"
#include "Platform/Log/Log.h"

namespace
{

using Platform::Files::ReplaceFile;
using Platform::Files::SetWriteCallsForTesting;
using ZarvoTest::CFailingLocks;
using ZarvoTest::CFailingWrites;

std::vector<std::string>& CaughtLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void CatchLine(const char* line)
{
    CaughtLines().push_back(line);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

mode_t ModeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

int Replace(const std::string& path, const std::string& text)
{
    return ReplaceFile(path.c_str(), text.data(), text.size());
}

class ReplaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zarvo replace XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        m_folder = buffer.data();
    }
    void TearDown() override
    {
        SetWriteCallsForTesting(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder;
};

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneWhole)
{
    const std::string path = Path("global.pref");
    ASSERT_EQ(Replace(path, "first"), 0);
    EXPECT_EQ(ReadAll(path), "first");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(path), 0644 & ~mask);

    ASSERT_EQ(Replace(path, "second, longer"), 0);
    EXPECT_EQ(ReadAll(path), "second, longer");
    ASSERT_EQ(Replace(path, ""), 0);
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"global.pref"}));

    // Partial and interrupted writes go on until every byte is written.
    CFailingWrites interrupted(CFailingWrites::kInterrupted);
    ASSERT_EQ(Replace(path, "byte by byte"), 0);
    EXPECT_EQ(ReadAll(path), "byte by byte");
}

TEST_F(ReplaceFileTest, AFailingStepLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    const struct
    {
        const char* step;
        CFailingWrites::EStep calls;
        int error;
    } cases[] = {
        {"write", CFailingWrites::kWrite, ENOSPC},
        {"write after a short write", CFailingWrites::kShortWrite, EIO},
        {"fsync", CFailingWrites::kFsync, EIO},
        {"close", CFailingWrites::kClose, EDQUOT},
    };
    const std::string path = Path("kept.preset");
    const std::string missing = Path("new.preset");
    for (const auto& entry : cases)
    {
        ASSERT_EQ(Replace(path, "<Preset>the user's work</Preset>"), 0);
        CFailingWrites failing(entry.calls);
        EXPECT_EQ(Replace(path, "<Preset>new content</Preset>"), entry.error) << entry.step;
        EXPECT_EQ(ReadAll(path), "<Preset>the user's work</Preset>") << entry.step;
        // A new file that fails is not made at all.
        EXPECT_EQ(Replace(missing, "anything"), entry.error) << entry.step;
        EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"kept.preset"}))
            << entry.step;
    }
}

TEST_F(ReplaceFileTest, RefusesWhatIsNoRegularFileAndReportsAMissingFolder)
{
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    EXPECT_EQ(Replace(Path("folder"), "x"), EISDIR);
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(Replace(Path("pipe"), "x"), EINVAL);
    EXPECT_EQ(Replace(Path("gone/global.pref"), "x"), ENOENT);
    EXPECT_EQ(Replace(Path("folder/"), "x"), EISDIR);
    EXPECT_EQ(ReplaceFile(nullptr, "x", 1), EINVAL);
    EXPECT_EQ(ReplaceFile("", "x", 1), EINVAL);
    // A loop of links.
    ASSERT_EQ(symlink("b", Path("a").c_str()), 0);
    ASSERT_EQ(symlink("a", Path("b").c_str()), 0);
    EXPECT_EQ(Replace(Path("a"), "x"), ELOOP);
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"a", "b", "folder", "pipe"}));
}

TEST_F(ReplaceFileTest, ALinkIsWrittenThroughAndTheModeIsKept)
{
    // A dotfiles setup: the settings file is a relative link into another
    // folder, through a second, absolute link.
    ASSERT_EQ(mkdir(Path("dotfiles").c_str(), 0700), 0);
    const std::string real = Path("dotfiles/global.pref");
    {
        std::ofstream(real) << "old";
    }
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), Path("middle").c_str()), 0);
    ASSERT_EQ(symlink("middle", Path("global.pref").c_str()), 0);

    ASSERT_EQ(Replace(Path("global.pref"), "new"), 0);
    struct stat status;
    ASSERT_EQ(lstat(Path("global.pref").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(lstat(Path("middle").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadAll(real), "new");
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(ZarvoTest::FolderEntries(Path("dotfiles")), std::vector<std::string>({"global.pref"}));

    // A link to a file not yet written makes that file.
    ASSERT_EQ(symlink("dotfiles/later.preset", Path("later.preset").c_str()), 0);
    ASSERT_EQ(Replace(Path("later.preset"), "made"), 0);
    EXPECT_EQ(ReadAll(Path("dotfiles/later.preset")), "made");
}

TEST_F(ReplaceFileTest, OnlyLeftoversThatNoWriterHoldsAreRemovedByTheNextWrite)
{
    const std::string path = Path("global.pref");
    // Leftovers whatever their name says of their process and whatever
    // their age: no writer holds their lock. A temporary file whose writer
    // holds its lock stays, though its name gives a process that is gone
    // or its time is an hour old (another PID namespace, another clock); so
    // do another target's and the user's own files.
    const std::string deadFormer = ".global.pref.save-999999-abcdef";
    const std::string unheld = ".global.pref.save-ghijkl";
    const std::string heldDeadPid = ".global.pref.save-999998-mnopqr";
    const std::string heldOld = ".global.pref.save-stuvwx";
    const std::string otherTarget = ".other.pref.save-abcdef";
    const std::string usersFile = "global.pref.backup";
    for (const std::string& name : {deadFormer, unheld, heldDeadPid, heldOld, otherTarget, usersFile})
        std::ofstream(Path(name)) << "left";
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path(heldOld).c_str(), times, 0), 0);
    std::vector<int> held;
    for (const std::string& name : {heldDeadPid, heldOld})
    {
        const int descriptor = open(Path(name).c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
        held.push_back(descriptor);
    }

    ASSERT_EQ(Replace(path, "content"), 0);
    std::vector<std::string> expected{heldDeadPid, heldOld, otherTarget, "global.pref", usersFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), expected);

    // Let go, they are leftovers too.
    for (int descriptor : held)
        close(descriptor);
    ASSERT_EQ(Replace(path, "again"), 0);
    expected = {otherTarget, "global.pref", usersFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), expected);
}

TEST_F(ReplaceFileTest, AWriterHoldsTheLockOfItsTemporaryFileUntilItsRename)
{
    // Seen from the write calls: while the bytes are synced, and after the
    // checked close until the rename, the temporary file's lock cannot be
    // taken by anyone else.
    static std::string s_folder;
    static int s_attempts;
    static int s_taken;
    s_folder = m_folder;
    s_attempts = 0;
    s_taken = 0;
    struct SProbe
    {
        static int Fsync(int descriptor)
        {
            TryLocks();
            return ::fsync(descriptor);
        }
        static int Close(int descriptor)
        {
            const int result = ::close(descriptor);
            TryLocks();
            return result;
        }
        static void TryLocks()
        {
            for (const std::string& name : ZarvoTest::FolderEntries(s_folder))
            {
                if (name.find(".save-") == std::string::npos)
                    continue;
                const int other = open((s_folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
                if (other < 0)
                    continue;
                ++s_attempts;
                if (flock(other, LOCK_EX | LOCK_NB) == 0)
                    ++s_taken;
                close(other);
            }
        }
    };
    const Platform::Files::SWriteCalls probe{nullptr, &SProbe::Fsync, &SProbe::Close, nullptr};
    SetWriteCallsForTesting(&probe);
    ASSERT_EQ(Replace(Path("global.pref"), "content"), 0);
    SetWriteCallsForTesting(nullptr);
    EXPECT_EQ(s_attempts, 2);
    EXPECT_EQ(s_taken, 0);
    EXPECT_EQ(ReadAll(Path("global.pref")), "content");
}

TEST_F(ReplaceFileTest, WithoutLocksTheWriteGoesOnAndAFailedLockLeavesNothing)
{
    // A file system without locks: every save is written, one log line in
    // the process, nothing else in the folder.
    CaughtLines().clear();
    Platform::Log::SetSinkForTesting(&CatchLine);
    const std::string path = Path("mine.preset");
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL})
    {
        SCOPED_TRACE(std::strerror(error));
        CaughtLines().clear();
        CFailingLocks locks(error);
        ASSERT_EQ(Replace(path, "first"), 0);
        ASSERT_EQ(Replace(path, "second"), 0);
        EXPECT_EQ(ReadAll(path), "second");
        EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"mine.preset"}));
        ASSERT_EQ(CaughtLines().size(), 1u);
        EXPECT_NE(CaughtLines()[0].find(std::strerror(error)), std::string::npos) << CaughtLines()[0];
        EXPECT_EQ(locks.GetWaitingCalls(), 0);
    }
    // A lock that fails otherwise fails the write at once, its temporary
    // file removed; one that another holds each time tries other names and
    // leaves none of them.
    for (const int error : {EIO, EWOULDBLOCK})
    {
        SCOPED_TRACE(std::strerror(error));
        CaughtLines().clear();
        CFailingLocks locks(error);
        EXPECT_EQ(Replace(path, "third"), error);
        EXPECT_EQ(ReadAll(path), "second");
        EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({"mine.preset"}));
        EXPECT_EQ(locks.GetCalls(), error == EIO ? 1 : 100);
        EXPECT_TRUE(CaughtLines().empty());
    }
    Platform::Log::SetSinkForTesting(nullptr);
    // With locks, the writer's own never waits.
    CFailingLocks locks(0);
    ASSERT_EQ(Replace(path, "fourth"), 0);
    EXPECT_GE(locks.GetCalls(), 1);
    EXPECT_EQ(locks.GetWaitingCalls(), 0);
}

TEST_F(ReplaceFileTest, AWriteProtectedFileIsRefusedAndStaysAsItWas)
{
    // No write bit at all: protected for root too. A file the process
    // cannot write is refused as well (only seen without root, which may
    // write anything).
    struct Case
    {
        const char* name;
        mode_t mode;
        bool protectedForUs;
    };
    const bool root = geteuid() == 0;
    const Case cases[] = {{"read-only", 0444, true},
                          {"no bits", 0000, true},
                          {"others may write", 0422, !root},
                          {"writable", 0644, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Path("mine.preset");
        std::remove(path.c_str());
        ASSERT_EQ(Replace(path, "protected work"), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(Platform::Files::IsWriteProtected(path.c_str()), c.protectedForUs);
        // Through a link the same.
        std::remove(Path("link.preset").c_str());
        ASSERT_EQ(symlink("mine.preset", Path("link.preset").c_str()), 0);
        for (const std::string& target : {path, Path("link.preset")})
        {
            const int error = Replace(target, "new");
            EXPECT_EQ(error, c.protectedForUs ? EPERM : 0) << target;
            if (c.protectedForUs)
            {
                ASSERT_EQ(chmod(path.c_str(), 0644), 0);
                EXPECT_EQ(ReadAll(path), "protected work");
                ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
                EXPECT_EQ(ModeOf(path), c.mode);
            }
        }
        EXPECT_EQ(ZarvoTest::FolderEntries(m_folder),
                  std::vector<std::string>({"link.preset", "mine.preset"}));
        chmod(path.c_str(), 0644);
    }
}

TEST_F(ReplaceFileTest, ANameUpToTheFolderLimitIsSavedAndItsLeftoversFound)
{
    const long limit = pathconf(m_folder.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 20);
    // ASCII, and UTF-8 whose cut must not split a character.
    std::string multibyte;
    while (multibyte.size() + 2 <= static_cast<std::size_t>(limit) - 7)
        multibyte += "\xC3\xA9";
    for (const std::string& stem :
         {std::string(static_cast<std::size_t>(limit) - 7, 'p'), multibyte, std::string(230, 'q')})
    {
        const std::string name = stem + ".preset";
        ASSERT_LE(name.size(), static_cast<std::size_t>(limit));
        ASSERT_EQ(Replace(Path(name), "first"), 0) << name.size();
        ASSERT_EQ(Replace(Path(name), "second"), 0) << name.size();
        EXPECT_EQ(ReadAll(Path(name)), "second");
        EXPECT_EQ(ZarvoTest::FolderEntries(m_folder), std::vector<std::string>({name}));
        std::remove(Path(name).c_str());
    }
}

TEST_F(ReplaceFileTest, KeepCopyKeepsTheFileAsItIsBesideWhatReplacesIt)
{
    const std::string path = Path("global.pref");
    const std::string copy = Path("global.pref.damaged");
    ASSERT_EQ(Replace(path, "<Global"), 0);
    ASSERT_EQ(Replace(copy, "an older copy"), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(Platform::Files::KeepCopy(path.c_str(), copy.c_str()), 0);
    EXPECT_EQ(ReadAll(copy), "<Global");
    ASSERT_EQ(Replace(path, "<GlobalSettings/>"), 0);
    EXPECT_EQ(ReadAll(copy), "<Global") << "the copy is not the file written";
    EXPECT_EQ(ReadAll(path), "<GlobalSettings/>");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ZarvoTest::FolderEntries(m_folder),
              std::vector<std::string>({"global.pref", "global.pref.damaged"}));
    EXPECT_EQ(Platform::Files::KeepCopy(Path("missing").c_str(), copy.c_str()), ENOENT);
    EXPECT_EQ(ReadAll(copy), "<Global");
}

TEST_F(ReplaceFileTest, AFullDiskLeavesTheFileWhole)
{
    // A small tmpfs filled to the last byte, where the machine lets the test
    // mount one.
    const std::string disk = Path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << ")";
    const std::string path = disk + "/global.pref";
    const std::string good(2000, 'g');
    ASSERT_EQ(Replace(path, good), 0);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    EXPECT_EQ(Replace(path, std::string(8192, 'n')), ENOSPC);
    EXPECT_EQ(ReadAll(path), good);
    EXPECT_EQ(ZarvoTest::FolderEntries(disk), std::vector<std::string>({"filler", "global.pref"}));
    ASSERT_EQ(umount(disk.c_str()), 0);
}

} // namespace
