#pragma once

// Helpers of the libFuzzer targets: a scratch folder for the readers that
// take a path, input files written into it, the pieces of one input that a
// target spreads over several files, and a check that stops the fuzzer
// with a message when a property of the code under test does not hold.

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ZarvoFuzz
{

// Stops the run (libFuzzer keeps the input) when the condition fails.
#define ZARVO_FUZZ_CHECK(condition, message)                                                                 \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", message, #condition);                       \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// One folder per fuzzing process under $TMPDIR, else in memory under
// /dev/shm when there is one (a file written per input costs little there),
// else under /tmp; removed with its content when the process ends normally.
class CScratchFolder
{
public:
    static const std::string& Path()
    {
        static CScratchFolder folder;
        return folder.m_path;
    }

    // The folder emptied of everything written into it so far.
    static void Empty()
    {
        const std::string& path = Path();
        nftw(path.c_str(), &RemoveInside, 16, FTW_DEPTH | FTW_PHYS);
    }

private:
    CScratchFolder()
    {
        const char* base = std::getenv("TMPDIR");
        struct stat status;
        if (base == nullptr || base[0] != '/')
            base = stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode) && access("/dev/shm", W_OK) == 0
                       ? "/dev/shm"
                       : "/tmp";
        std::string pattern = std::string(base) + "/zarvo-fuzz-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr)
        {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = buffer.data();
    }

    ~CScratchFolder() { nftw(m_path.c_str(), &RemoveAll, 16, FTW_DEPTH | FTW_PHYS); }

    static int RemoveAll(const char* path, const struct stat*, int, FTW*)
    {
        chmod(path, 0700);
        return std::remove(path);
    }

    static int RemoveInside(const char* path, const struct stat*, int, FTW* where)
    {
        return where->level > 0 ? RemoveAll(path, nullptr, 0, where) : 0;
    }

    std::string m_path;
};

inline bool WriteBytes(const std::string& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The pieces of an input cut at every separator line "--8<--" (the line
// and its line break removed); at most `maximum` pieces, the last one taking
// the rest.
inline std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t maximum)
{
    static const std::string separator = "\n--8<--\n";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() + 1 < maximum)
    {
        const std::size_t found = text.find(separator, start);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace ZarvoFuzz
