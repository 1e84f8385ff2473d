#include "Zarvo/Audio/DSP/LegacyPresets.h"

#include <cstring>
#include <memory>

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

namespace
{

char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

CLegacyPreset::CLegacyPreset(int kind, const IConstParamsValues& values, const char* name, const char* text)
    : m_nKind(kind), m_pName(nullptr), m_pText(nullptr), m_values(values)
{
    std::unique_ptr<char[]> nameCopy(CopyText(name));
    m_pText = CopyText(text);
    m_pName = nameCopy.release();
}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& other)
    : ILegacyPreset(), m_nKind(other.m_nKind), m_pName(nullptr), m_pText(nullptr), m_values(other.m_values)
{
    std::unique_ptr<char[]> nameCopy(CopyText(other.m_pName));
    m_pText = CopyText(other.m_pText);
    m_pName = nameCopy.release();
}

CLegacyPreset::~CLegacyPreset()
{
    delete[] m_pName;
    delete[] m_pText;
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets)
{
    if (presets == nullptr || count <= 0)
        return;
    std::unique_ptr<CLegacyPreset*[]> programs(new CLegacyPreset*[count]());
    try
    {
        for (int i = 0; i < count; ++i)
            programs[i] = new CLegacyPreset(presets[i]);
    }
    catch (...)
    {
        for (int i = 0; i < count; ++i)
            delete programs[i];
        throw;
    }
    int others = 0;
    for (int i = 0; i < count; ++i)
    {
        if (programs[i]->GetKind() != 0)
            ++others;
    }
    m_ppPresets = programs.release();
    m_nCount = count;
    m_nFixedCount = count - others;
}

CLegacyPresets::~CLegacyPresets()
{
    for (int i = 0; i < m_nCount; ++i)
        delete m_ppPresets[i];
    delete[] m_ppPresets;
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
