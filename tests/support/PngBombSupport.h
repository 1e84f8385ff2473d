#pragma once

// Decompression bombs made at test time (never committed): a small PNG file
// whose header declares a huge picture, all of it one grey, deflated by zlib
// (a 23170 x 23170 picture of 1-bit grey is about 65 KB on disk and 2 GB
// once decoded to 32-bit pixels). And the process's peak memory, reset and
// read through /proc, to show what a refusal costs.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVO_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZARVO_TEST_ADDRESS_SANITIZER 1
#endif

namespace ZarvoTest
{

// Under AddressSanitizer every allocation also writes its shadow (an eighth
// of its size): the memory bounds of the tests allow for it.
#ifdef ZARVO_TEST_ADDRESS_SANITIZER
constexpr long kShadowDivisor = 8;
#else
constexpr long kShadowDivisor = 0;
#endif

// The KB an allocation of `bytes` costs at least in this build without
// touching its memory: nothing, or its shadow under AddressSanitizer.
inline long UntouchedAllocationKB(long long bytes)
{
    return kShadowDivisor > 0 ? static_cast<long>(bytes / kShadowDivisor / 1024) : 0;
}

namespace Detail
{

inline void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void PutPngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian32(out, static_cast<std::uint32_t>(crc));
}

} // namespace Detail

// A valid PNG of width x height pixels of 1-bit grey, every pixel black,
// compressed as far as zlib goes; empty on failure.
inline std::vector<std::uint8_t> MakePngBomb(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Detail::PutBigEndian32(header, width);
    Detail::PutBigEndian32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grey, deflate, filter 0, no interlace
    Detail::PutPngChunk(out, "IHDR", header);

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // One row: its filter byte (none) and its zero samples.
    const std::vector<std::uint8_t> row(1 + (width + 7) / 8, 0);
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> buffer(1 << 16);
    bool ok = true;
    for (std::uint32_t y = 0; y < height && ok; ++y)
    {
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do
        {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, flush);
            ok = result != Z_STREAM_ERROR;
            compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (ok && (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END)));
    }
    deflateEnd(&stream);
    if (!ok)
        return {};
    Detail::PutPngChunk(out, "IDAT", compressed);
    Detail::PutPngChunk(out, "IEND", {});
    return out;
}

inline bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

// The process's resident memory ("VmRSS") or its peak ("VmHWM") in KB, from
// /proc/self/status; -1 when it cannot be read.
inline long ReadProcessMemoryKB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long value = -1;
    const std::string prefix = std::string(field) + ":";
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        if (std::string(line).compare(0, prefix.size(), prefix) == 0)
        {
            std::sscanf(line + prefix.size(), "%ld", &value);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Resets the peak ("VmHWM") to the present resident memory; false when the
// kernel does not allow it.
inline bool ResetPeakMemory()
{
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (file == nullptr)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

// How far the peak of resident memory rose above the resident memory at
// construction, in KB (-1 when it cannot be measured).
class CPeakMemoryProbe
{
public:
    CPeakMemoryProbe() : m_bReset(ResetPeakMemory()), m_nStart(ReadProcessMemoryKB("VmRSS")) {}
    bool CanMeasure() const { return m_bReset && m_nStart >= 0; }
    long GrowthKB() const
    {
        const long peak = ReadProcessMemoryKB("VmHWM");
        return CanMeasure() && peak >= 0 ? peak - m_nStart : -1;
    }

private:
    bool m_bReset;
    long m_nStart;
};

} // namespace ZarvoTest
