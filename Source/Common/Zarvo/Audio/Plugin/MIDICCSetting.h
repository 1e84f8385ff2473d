#pragma once

#include <atomic>

#include "Zarvo/Audio/Plugin/ParamValueCurve.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// One MIDI control-change mapping of a parameter: the MIDI channel (1 to
// 16; 0 means any channel for an input mapping), the controller number (0
// to 127), whether the mapping is in use, the response curve and the range
// of parameter values (in the parameter's own units) that controller values
// 0 and 127 stand for. A minimum above the maximum inverts the mapping. The
// mapping does not know its parameter: its position in its collection is
// the parameter's index.
class IMIDICCSetting : public virtual Core::IEnable
{
public:
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    virtual EParamValueCurve GetCurve() const = 0;
    virtual void SetCurve(EParamValueCurve curve) = 0;
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    // Raised after any value of the mapping changed.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
};

// The stored mapping. A new one has channel 0, number 0, disabled, minimum
// and maximum 0 and the linear curve.
//
// Setters store the value and raise events only when it differs from the
// stored one: SetEnabled raises enable-changed and then changed, the others
// raise changed. A NaN minimum or maximum is no change and is not stored.
//
// The audio thread reads the values while the editor writes them, so every
// value is a lock-free atomic of its own (relaxed order): readers never wait
// and always see a whole value, though two values read one after the other
// may come from different writes. The events are multi-threaded providers.
//
// Record (named values, in this order): "channel", "version" 1, "number",
// "enabled", "curve" (the curve's name, written only for a curve of 0 to
// 12), "min", "max".
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ITypeSerializable
{
public:
    // The "version" this class writes and knows how to read.
    static constexpr int kRecordVersion = 1;

    CMIDICCSetting();
    // Copy the six values through the source's getters; the events start
    // without listeners.
    explicit CMIDICCSetting(const IMIDICCSetting& other);
    CMIDICCSetting(const CMIDICCSetting& other);
    // Copies the six values without raising any event (collections copy
    // their elements with it).
    CMIDICCSetting& operator=(const CMIDICCSetting& other);
    ~CMIDICCSetting() override;

    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEvent() override;
    void SetEnabled(bool enabled) override;
    int GetChannel() const override;
    void SetChannel(int channel) override;
    int GetNumber() const override;
    void SetNumber(int number) override;
    EParamValueCurve GetCurve() const override;
    void SetCurve(EParamValueCurve curve) override;
    float GetMin() const override;
    void SetMin(float min) override;
    float GetMax() const override;
    void SetMax(float max) override;
    Core::IEventProvider& GetChangedEvent() override;

    // Writes the record; false (with the rest still written) when the curve
    // is outside 0 to 12, which is then not written.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the record over the current values: a missing value keeps its
    // member, a NaN minimum or maximum too. The curve becomes linear unless
    // the record names one of the 13 curves exactly; a missing or unknown
    // name makes the result false. Afterwards raises enable-changed when the
    // flag changed, and changed once when any value changed. The result is
    // the AND of the reads of "version", "channel", "number", "enabled",
    // "curve", "min" and "max".
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Runtime::CLSID_CMIDICCSetting.
    const char* GetTypeId() const override;

private:
    void CopyValues(const IMIDICCSetting& other);
    void RaiseChanged();

    std::atomic<int> m_nChannel;
    std::atomic<int> m_nNumber;
    std::atomic<bool> m_bEnabled;
    std::atomic<float> m_fMin;
    std::atomic<float> m_fMax;
    std::atomic<int> m_nCurve;
    System::CMTEventProvider m_enableChangedEvent;
    System::CMTEventProvider m_changedEvent;
};

// Sets the destination mapping's channel, enabled flag, number, curve,
// maximum and minimum, in this order, to the source's values (through the
// setters, so the destination raises its events for what changed).
void CopyMIDICCSetting(const IMIDICCSetting& source, IMIDICCSetting& destination);

// CopyMIDICCSetting for each index below the smaller of the two counts.
void CopyMIDICCSettings(const Containers::TIConstVector<IMIDICCSetting>& source,
                        Containers::TIVector<IMIDICCSetting>& destination);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::CLSID_CMIDICCSetting, Zarvo::Audio::Plugin::CMIDICCSetting)
