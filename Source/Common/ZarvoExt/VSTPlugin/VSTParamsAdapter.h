#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/VST2/AudioEffect.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

using IParamObject = Zarvo::DataModel::TICaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>;
using IConstParamObject =
    Zarvo::DataModel::TIConstCaptureObject<float, Zarvo::DataModel::Objects::IConstParamInfo>;
using IParamDescriptions = Zarvo::Containers::TIVector<Zarvo::DataModel::Objects::IConstParamInfo>;
using IParamObjects = Zarvo::Containers::TIVector<IParamObject>;
using IConstParamObjects = Zarvo::Containers::TIVector<IConstParamObject>;

// Host-normalised values and parameter units convert with
// n = (v - min) * r, r = 1 / (max - min) (0 when max = min), and
// v = (max - min) * n + min. Nothing is clamped.
float NormalizeParamValue(const Zarvo::DataModel::Objects::IConstParamInfo& info, float value);
float DenormalizeParamValue(const Zarvo::DataModel::Objects::IConstParamInfo& info, float normalized);

// One parameter's value as the effect keeps it: host-normalised and in the
// parameter's units, both in one atomic word, so that a reader always gets
// the pair that one call stored, whatever other threads store meanwhile.
// Lock-free: the audio path stores and reads it.
class CParamWord
{
public:
    void Store(float normalized, float units)
    {
        m_word.store(Pack(normalized, units), std::memory_order_seq_cst);
    }
    uint64_t Load() const { return m_word.load(std::memory_order_seq_cst); }
    float Normalized() const { return Normalized(Load()); }
    float Units() const { return Units(Load()); }

    static uint64_t Pack(float normalized, float units);
    static float Normalized(uint64_t word);
    static float Units(uint64_t word);

private:
    static_assert(std::atomic<uint64_t>::is_always_lock_free, "a parameter's word must be lock-free");
    // Both halves 0: normalised 0 and 0 units.
    std::atomic<uint64_t> m_word{0};
};

// One VST parameter seen by the editor, the script model and the state reader
// as a data-model object in the parameter's own units. A change made through
// SetValue goes to the effect as a normalised host-side change (automated
// while an edit gesture is open); a host-side change reaches the adapter
// through SetNormalizedValue and becomes a value-changed event. The gesture
// is carried to the host as begin and end edit.
//
// The effect is reached only through its AudioEffect face: setParameter,
// setParameterAutomated, beginEdit and endEdit.
//
// SetValue, StartCapture and StopCapture run on the editing thread;
// SetNormalizedValue on the thread of the host's setParameter (often the
// audio thread). The value and the flags are relaxed atomics; each event
// is raised under its own provider's lock on the raising thread. A
// host-side change may be told without waiting for that lock
// (ERaise::Defer): when another thread holds it, the value is stored all
// the same (GetValue answers it at once) and its value-changed event is
// left owed, for RaiseOwed to raise later with the value stored then.
class CVSTParamAdapter : public virtual IParamObject
{
public:
    // How a value-changed event is raised when another thread holds the
    // event's provider (it raises the event, or adds or removes a
    // listener): Wait waits for that thread and then raises it; Defer never
    // waits, and leaves the event owed instead.
    enum class ERaise
    {
        Wait,
        Defer,
    };

    CVSTParamAdapter();
    ~CVSTParamAdapter() override;

    CVSTParamAdapter(const CVSTParamAdapter&) = delete;
    CVSTParamAdapter& operator=(const CVSTParamAdapter&) = delete;

    // Set up by the owning collection: the effect, the parameter's VST
    // number, the index of its description and the descriptions (not owned).
    // The value becomes the description's minimum.
    void Bind(AudioEffect* effect, int vstNumber, int descriptionIndex, const IParamDescriptions* descriptions);

    Zarvo::Core::IEventProvider& GetValueChangedEvent() override;
    float GetValue() const override;
    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override;
    const Zarvo::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    // Stores the value (in the parameter's units) and tells the effect the
    // normalised value: automated when host notification is on and a
    // gesture is open, plain otherwise; then raises value-changed. A value
    // equal to the stored one (a NaN on either side counts as equal) does
    // nothing.
    void SetValue(float value) override;
    // Gesture: StartCapture sends begin edit, StopCapture end edit; a second
    // start or a stop without a gesture does nothing.
    void StartCapture() override;
    void StopCapture() override;
    bool IsCapturing() const override;
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override;
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override;

    // The effect's report of a host-side change (normalised): stores the
    // value in units and raises value-changed when it differs; never calls
    // the host. True when the event was left owed (ERaise::Defer only).
    bool SetNormalizedValue(float normalized, ERaise raise = ERaise::Wait);
    // The value itself, in the parameter's units, without the effect (as
    // SetNormalizedValue, whose value the caller computed).
    bool StoreValue(float value, ERaise raise = ERaise::Wait);
    // Raises the value-changed event left owed, if it is, with the value
    // stored now; with ERaise::Defer it stays owed when another thread
    // holds the event's provider. True while it is owed.
    bool RaiseOwed(ERaise raise);

    // When false, SetValue never automates, even during a gesture.
    void SetHostNotification(bool notify) { m_bHostNotification.store(notify, std::memory_order_relaxed); }
    bool GetHostNotification() const { return m_bHostNotification.load(std::memory_order_relaxed); }
    int GetVSTNumber() const { return m_nVSTNumber; }

private:
    // Raises value changed as `raise` says; true when it was left owed.
    bool RaiseValueChanged(ERaise raise);

    std::atomic<bool> m_bHostNotification;
    int m_nVSTNumber;
    int m_nDescriptionIndex;
    AudioEffect* m_pEffect;
    const IParamDescriptions* m_pDescriptions;
    Zarvo::System::CMTEventProvider m_valueChangedEvent;
    Zarvo::System::CMTEventProvider m_captureStartedEvent;
    Zarvo::System::CMTEventProvider m_captureEndedEvent;
    std::atomic<bool> m_bCapturing;
    std::atomic<float> m_fValue;
    // A value-changed event that a deferred raise left for RaiseOwed.
    std::atomic<bool> m_bRaiseOwed{false};
};

using CVSTParamAdapterVector = Zarvo::Core::TNCDynamicVector<CVSTParamAdapter, Zarvo::Core::CStepGrowthStrategy>;

// The adapters of a run of VST parameters, one per description, numbered
// from `firstVSTNumber`. Each adapter starts at the value the effect reports
// now for its number (getParameter), taken through SetNormalizedValue.
template <class Interface, class Base>
class TVSTParamsAdapter : public Zarvo::CoreUtilities::TDynamicCollection<CVSTParamAdapter, Interface, Base,
                                                                            CVSTParamAdapterVector>
{
public:
    TVSTParamsAdapter(AudioEffect* effect, const IParamDescriptions& descriptions, int firstVSTNumber)
    {
        const int count = descriptions.GetCount();
        this->GetVector().SetSize(count, true);
        for (int i = 0; i < count; ++i)
        {
            CVSTParamAdapter& adapter = this->GetVector()[i];
            adapter.Bind(effect, firstVSTNumber + i, i, &descriptions);
            adapter.SetNormalizedValue(effect != nullptr ? effect->getParameter(firstVSTNumber + i) : 0.0f);
        }
    }
    ~TVSTParamsAdapter() override = default;

    TVSTParamsAdapter(const TVSTParamsAdapter&) = delete;
    TVSTParamsAdapter& operator=(const TVSTParamsAdapter&) = delete;

    CVSTParamAdapter& GetAdapter(int index) { return this->GetVector()[index]; }
    const CVSTParamAdapter& GetAdapter(int index) const { return this->GetVector()[index]; }

    void SetHostNotification(bool notify)
    {
        for (int i = 0; i < this->GetCount(); ++i)
            GetAdapter(i).SetHostNotification(notify);
    }
};

// The input parameters (bypass first): the editor may set them.
class CVSTParamsAdapter : public TVSTParamsAdapter<IParamObject, IParamObjects>
{
public:
    using TVSTParamsAdapter::TVSTParamsAdapter;
    ~CVSTParamsAdapter() override;
};

// The output parameters: the editor may only read them.
class CConstVSTParamsAdapter : public TVSTParamsAdapter<IConstParamObject, IConstParamObjects>
{
public:
    using TVSTParamsAdapter::TVSTParamsAdapter;
    ~CConstVSTParamsAdapter() override;
};

} // namespace VSTPlugin
} // namespace ZarvoExt
