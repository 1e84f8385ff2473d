#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

class CAudioPluginInternalsBase;

// A factory preset of a plug-in instance.
class IPreset
{
public:
    // The preset's name; the text stays valid until the next call on the
    // same preset.
    virtual const char* GetName() = 0;
    // Makes the preset the instance's current program.
    virtual void Apply() = 0;
    virtual ~IPreset() = default;
};

// Reads only the program name ("progName") of a stored plug-in state;
// succeeds when the state holds one.
class CProgramNameDeSerializer : public Serialization::IDeSerialize
{
public:
    CProgramNameDeSerializer() = default;
    ~CProgramNameDeSerializer() override = default;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // The name read ("" before a successful read).
    const char* GetName() const { return m_name.GetString(); }

private:
    Core::CCharString m_name;
};

// The most presets taken from a factory presets file; a larger
// "PresetCount" is cut to it.
constexpr int kMaxFactoryPresets = 65536;

// A program stored in the factory presets document as "Preset" + index.
class CAudioPluginXMLPreset : public IPreset
{
public:
    CAudioPluginXMLPreset();
    CAudioPluginXMLPreset(const CAudioPluginXMLPreset& other);
    CAudioPluginXMLPreset& operator=(const CAudioPluginXMLPreset& other);
    ~CAudioPluginXMLPreset() override;

    void SetCore(CAudioPluginInternalsBase* core, int index);

    // The stored program's "progName", read again on every call; the last
    // name read when the program or its name is missing ("" at first).
    const char* GetName() override;
    // Reads the stored program into the core (its own state reader, with
    // every fallback of the plug-in state); nothing when it is missing.
    void Apply() override;

private:
    CAudioPluginInternalsBase* m_pCore;
    int m_nIndex;
    Core::CCharString m_name;
};

// A built-in program of the DSP object.
class CAudioPluginLegacyPreset : public IPreset
{
public:
    CAudioPluginLegacyPreset();
    CAudioPluginLegacyPreset(const CAudioPluginLegacyPreset& other) = default;
    CAudioPluginLegacyPreset& operator=(const CAudioPluginLegacyPreset& other) = default;
    ~CAudioPluginLegacyPreset() override;

    void SetCore(CAudioPluginInternalsBase* core, int index);

    // The program's name; "" without core or for an index beyond the DSP
    // object's programs.
    const char* GetName() override;
    // Switches bypass off and sets the DSP parameters to the program's
    // values (a fixed program) or to random values within their ranges (a
    // random program: only where its value is neither 0 nor NaN), then
    // takes the program's name. The parameters are set only when the core
    // is connected.
    void Apply() override;

private:
    CAudioPluginInternalsBase* m_pCore;
    int m_nIndex;
};

// The presets of the factory presets file: "PresetCount" of them (none when
// it is missing or negative).
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset>
{
public:
    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* core);
    ~CAudioPluginXMLPresets() override;
};

// One preset per built-in program of the DSP object.
class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset>
{
public:
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* core);
    ~CAudioPluginLegacyPresets() override;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
