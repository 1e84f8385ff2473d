#pragma once

#include "Zarvo/Audio/DSP/ParamsValues.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// One built-in program of a filter.
class ILegacyPreset
{
public:
    // 0: a fixed program, whose values are applied as they are; 1: a random
    // program, whose non-zero values select the parameters to randomise.
    virtual int GetKind() const = 0;
    // Null when the program was built without one.
    virtual const char* GetName() const = 0;
    // A second text; null when the program was built without one.
    virtual const char* GetText() const = 0;
    // One value per input parameter of the filter, in parameter order.
    virtual const IConstParamsValues& GetValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

class CLegacyPreset : public ILegacyPreset
{
public:
    // Copies the values and the texts (a null text stays null).
    CLegacyPreset(int kind, const IConstParamsValues& values, const char* name, const char* text = nullptr);
    CLegacyPreset(const CLegacyPreset& other);
    CLegacyPreset& operator=(const CLegacyPreset&) = delete;
    ~CLegacyPreset() override;

    int GetKind() const override { return m_nKind; }
    const char* GetName() const override { return m_pName; }
    const char* GetText() const override { return m_pText; }
    const IConstParamsValues& GetValues() const override { return m_values; }

private:
    int m_nKind;
    char* m_pName;
    char* m_pText;
    CParamsValues m_values;
};

// A filter's list of built-in programs. Get does not test the index.
class ILegacyPresets
{
public:
    virtual int GetCount() const = 0;
    // The number of programs of kind 0.
    virtual int GetFixedCount() const = 0;
    virtual const ILegacyPreset& Get(int index) const = 0;
    virtual ~ILegacyPresets() = default;
};

// A list that owns a copy of each program it was given. Built once per
// filter class (a function-local static) and never changed.
class CLegacyPresets : public ILegacyPresets
{
public:
    // Copies `count` programs of `presets`; no program without an array.
    CLegacyPresets(int count, const CLegacyPreset* presets);
    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;
    ~CLegacyPresets() override;

    int GetCount() const override { return m_nCount; }
    int GetFixedCount() const override { return m_nFixedCount; }
    const ILegacyPreset& Get(int index) const override { return *m_ppPresets[index]; }

private:
    CLegacyPreset** m_ppPresets = nullptr;
    int m_nCount = 0;
    int m_nFixedCount = 0;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
