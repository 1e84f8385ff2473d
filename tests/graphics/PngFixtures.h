#pragma once

// PNG pictures written at run time for the image tests, by a small encoder
// of our own (stored deflate blocks, no compression), and a scratch folder
// that removes itself.

#include "Zarvo/Graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ZarvoTest
{

enum EPngColorType : std::uint8_t
{
    kPngGrey = 0,
    kPngRGB = 2,
    kPngPalette = 3,
    kPngGreyAlpha = 4,
    kPngRGBA = 6,
};

class CPngWriter
{
public:
    // rows: the samples of each row without the filter byte, big-endian for
    // 16-bit depth.
    static std::vector<std::uint8_t> Encode(int width, int height, EPngColorType type, int depth,
                                            const std::vector<std::uint8_t>& samples,
                                            const std::vector<std::uint8_t>& palette = {},
                                            const std::vector<std::uint8_t>& transparency = {})
    {
        std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> header;
        Put32(header, static_cast<std::uint32_t>(width));
        Put32(header, static_cast<std::uint32_t>(height));
        header.push_back(static_cast<std::uint8_t>(depth));
        header.push_back(type);
        header.push_back(0);
        header.push_back(0);
        header.push_back(0);
        Chunk(out, "IHDR", header);
        if (!palette.empty())
            Chunk(out, "PLTE", palette);
        if (!transparency.empty())
            Chunk(out, "tRNS", transparency);

        const std::size_t rowBytes = samples.size() / static_cast<std::size_t>(height);
        std::vector<std::uint8_t> raw;
        for (int y = 0; y < height; ++y)
        {
            raw.push_back(0);
            raw.insert(raw.end(), samples.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                       samples.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
        }
        Chunk(out, "IDAT", Zlib(raw));
        Chunk(out, "IEND", {});
        return out;
    }

    // An 8-bit RGBA picture from straight-alpha words 0xAARRGGBB.
    static std::vector<std::uint8_t> EncodeRGBA(int width, int height, const std::vector<std::uint32_t>& words)
    {
        std::vector<std::uint8_t> samples;
        for (std::uint32_t w : words)
        {
            samples.push_back(static_cast<std::uint8_t>(w >> 16));
            samples.push_back(static_cast<std::uint8_t>(w >> 8));
            samples.push_back(static_cast<std::uint8_t>(w));
            samples.push_back(static_cast<std::uint8_t>(w >> 24));
        }
        return Encode(width, height, kPngRGBA, 8, samples);
    }

private:
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(v >> shift));
    }

    static std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
    {
        for (std::size_t i = 0; i < size; ++i)
        {
            crc ^= data[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return crc;
    }

    static void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
    {
        Put32(out, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        Put32(out, Crc(body.data(), body.size(), 0xFFFFFFFFu) ^ 0xFFFFFFFFu);
    }

    static std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& raw)
    {
        std::vector<std::uint8_t> out = {0x78, 0x01};
        std::size_t pos = 0;
        do
        {
            const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
            const bool last = pos + n == raw.size();
            out.push_back(last ? 1 : 0);
            out.push_back(static_cast<std::uint8_t>(n));
            out.push_back(static_cast<std::uint8_t>(n >> 8));
            out.push_back(static_cast<std::uint8_t>(~n));
            out.push_back(static_cast<std::uint8_t>(~n >> 8));
            out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                       raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
            pos += n;
        } while (pos < raw.size());
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t byte : raw)
        {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        Put32(out, (b << 16) | a);
        return out;
    }
};

// A folder of its own under the system's temporary folder, removed with
// everything in it.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zarvo-images-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_path = buffer.data();
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string path = m_path + "/" + name;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    // The folder itself.
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
};

// A picture of flat colours: each cell of cellWidth x cellHeight pixels,
// counted left to right then top to bottom, has the colour of its index.
inline std::vector<std::uint32_t> FlatCells(int columns, int rows, int cellWidth, int cellHeight,
                                            std::uint32_t (*colour)(int index))
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(columns) * cellWidth * rows * cellHeight);
    const int width = columns * cellWidth;
    for (int y = 0; y < rows * cellHeight; ++y)
        for (int x = 0; x < width; ++x)
            words[static_cast<std::size_t>(y) * width + x] = colour((y / cellHeight) * columns + x / cellWidth);
    return words;
}

// The 32-bit word of a 32-bit bitmap's pixel (0xAARRGGBB, premultiplied).
inline std::uint32_t PixelWord(const Zarvo::Graphics::IBitmap& bitmap, int x, int y)
{
    const auto* data = static_cast<const std::uint32_t*>(bitmap.GetData());
    return data[static_cast<std::size_t>(y) * bitmap.GetSize().width + x];
}

} // namespace ZarvoTest
