#include "Zarvo/Audio/Plugin/AudioPluginPresets.h"

#include <cmath>

#include "Zarvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zarvo/CoreUtilities/RandomGenerator.h"
#include "Zarvo/Serialization/ItemNames.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

namespace
{

const char kPresetItemName[] = "Preset";

} // namespace

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* name = nullptr;
    if (!stream.ReadString("progName", name))
        return false;
    m_name = name;
    delete[] name;
    return true;
}

CAudioPluginXMLPreset::CAudioPluginXMLPreset() : m_pCore(nullptr), m_nIndex(0), m_name() {}

CAudioPluginXMLPreset::CAudioPluginXMLPreset(const CAudioPluginXMLPreset& other)
    : m_pCore(other.m_pCore), m_nIndex(other.m_nIndex), m_name(other.m_name)
{
}

CAudioPluginXMLPreset& CAudioPluginXMLPreset::operator=(const CAudioPluginXMLPreset& other)
{
    m_pCore = other.m_pCore;
    m_nIndex = other.m_nIndex;
    m_name = other.m_name;
    return *this;
}

CAudioPluginXMLPreset::~CAudioPluginXMLPreset() = default;

void CAudioPluginXMLPreset::SetCore(CAudioPluginInternalsBase* core, int index)
{
    m_pCore = core;
    m_nIndex = index;
}

const char* CAudioPluginXMLPreset::GetName()
{
    if (m_pCore == nullptr)
        return "";
    Core::CCharString key;
    Serialization::BuildItemName(kPresetItemName, m_nIndex, key);
    CProgramNameDeSerializer reader;
    if (m_pCore->GetFactoryPresetsDocument().ReadObject(key.GetString(), reader))
        m_name = reader.GetName();
    return m_name.GetString();
}

void CAudioPluginXMLPreset::Apply()
{
    if (m_pCore == nullptr)
        return;
    Core::CCharString key;
    Serialization::BuildItemName(kPresetItemName, m_nIndex, key);
    const CAudioPluginInternalsBase::CAppliedStateScope applied(*m_pCore);
    m_pCore->GetFactoryPresetsDocument().ReadObject(key.GetString(), *m_pCore);
}

CAudioPluginLegacyPreset::CAudioPluginLegacyPreset() : m_pCore(nullptr), m_nIndex(0) {}

CAudioPluginLegacyPreset::~CAudioPluginLegacyPreset() = default;

void CAudioPluginLegacyPreset::SetCore(CAudioPluginInternalsBase* core, int index)
{
    m_pCore = core;
    m_nIndex = index;
}

const char* CAudioPluginLegacyPreset::GetName()
{
    if (m_pCore == nullptr)
        return "";
    const DSP::ILegacyPresets& programs = m_pCore->GetFilter().GetLegacyPresets();
    if (m_nIndex < 0 || m_nIndex >= programs.GetCount())
        return "";
    const char* name = programs.Get(m_nIndex).GetName();
    return name != nullptr ? name : "";
}

void CAudioPluginLegacyPreset::Apply()
{
    if (m_pCore == nullptr)
        return;
    const DSP::ILegacyPresets& programs = m_pCore->GetFilter().GetLegacyPresets();
    if (m_nIndex < 0 || m_nIndex >= programs.GetCount())
        return;
    const DSP::ILegacyPreset& program = programs.Get(m_nIndex);

    const CAudioPluginInternalsBase::CAppliedStateScope applied(*m_pCore);
    if (ICaptureParams* params = m_pCore->GetConnections().GetInputParams())
    {
        const int count = params->GetCount();
        const DSP::IConstParamsValues& values = program.GetValues();
        if (count > 0)
            params->GetAt(0).SetValue(0.0f);
        if (program.GetKind() == 0)
        {
            for (int i = 1; i < count; ++i)
                params->GetAt(i).SetValue(values.GetValue(i - 1));
        }
        else if (program.GetKind() == 1)
        {
            // The program's values mark the parameters to randomise.
            const CoreUtilities::CRandomGenerator generator;
            for (int i = 1; i < count; ++i)
            {
                const float mark = values.GetValue(i - 1);
                if (mark == 0.0f || std::isnan(mark))
                    continue;
                ICaptureParam& param = params->GetAt(i);
                const DataModel::Objects::IConstParamInfo& info = param.GetInfo();
                param.SetValue(generator.GetRandom(info.GetMin(), info.GetMax()));
            }
        }
    }
    m_pCore->SetProgramName(program.GetName());
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* core)
{
    int count = 0;
    if (core != nullptr)
        core->GetFactoryPresetsDocument().ReadInt("PresetCount", count);
    if (count < 0)
        count = 0;
    if (count > kMaxFactoryPresets)
        count = kMaxFactoryPresets;
    GetVector().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        GetVector()[i].SetCore(core, i);
}

CAudioPluginXMLPresets::~CAudioPluginXMLPresets() = default;

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* core)
{
    const int count = core != nullptr ? core->GetFilter().GetLegacyPresets().GetCount() : 0;
    GetVector().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        GetVector()[i].SetCore(core, i);
}

CAudioPluginLegacyPresets::~CAudioPluginLegacyPresets() = default;

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
