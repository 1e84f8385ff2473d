#pragma once

#include <atomic>

#include "Zarvo/Audio/DSP/Filter.h"
#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/Lock.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/Objects/CurveFactory.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// Holds one function object and deletes it with itself.
class CFunctionContainer
{
public:
    CFunctionContainer();
    virtual ~CFunctionContainer();

    CFunctionContainer(const CFunctionContainer&) = delete;
    CFunctionContainer& operator=(const CFunctionContainer&) = delete;

    // The held function; null when there is none.
    const Math::IFunction* GetFunction() const;
    // Holds `function` (taking it over; null holds none) and deletes the
    // function held before.
    void SetFunction(Math::IFunction* function);
    // Makes the held function compute what `function` computes, in place
    // and without allocating; false (the held function then needs
    // replacing) when none is held or it cannot take `function` over.
    bool AssignFunction(const Math::IFunction& function);

private:
    Math::IFunction* m_pFunction;
};

// One curve of the shared curve store: a private copy of a curve function
// that the audio thread replaces and readers on other threads copy, both
// under the external lock (the plug-in core's recursive lock). Functions
// handed in stay their giver's: the factory keeps its own copy. Readers own
// what CreateFunction answers.
//
// The function-changed event is raised on the replacing thread (usually the
// audio thread), under the core lock during a publication: its listeners
// only note the change and read the function later. All three events are
// multi-threaded providers.
class CMTCaptureCurveFactory : public virtual DataModel::Objects::ICaptureCurveFactory,
                               public virtual Core::ILock
{
public:
    // No description, no function, no lock, not capturing.
    CMTCaptureCurveFactory();
    // Copy the description and lock pointers and a copy of the function;
    // neither the events' listeners nor the gesture are copied.
    CMTCaptureCurveFactory(const CMTCaptureCurveFactory& other);
    CMTCaptureCurveFactory& operator=(const CMTCaptureCurveFactory& other);
    ~CMTCaptureCurveFactory() override;

    // The description given with SetInfo; a blank one without it.
    const DataModel::IConstObjectInfo& GetObjectInfo() const override;
    const DataModel::Objects::IConstCurveInfo& GetInfo() const override;
    // A copy of the held function made under the lock; a new constant 0
    // when the factory holds none (never null).
    Math::IFunction* CreateFunction() const override;
    Core::IEventProvider& GetFunctionChangedEvent() override;

    // Take and release the external lock; nothing without one.
    void Lock() override;
    void Unlock() override;

    // Holds a copy of `function` (made under the lock), then raises
    // function-changed outside it.
    void SetFunction(const Math::IFunction& function) override;
    void StartCapture() override;
    void StopCapture() override;
    bool IsCapturing() const override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;

    // Holds a copy of `function` without locking and without raising the
    // event: for a publisher that holds the lock itself. A held copy of
    // the same class and shape takes the new values in place, so that
    // replacing a curve allocates only the first time (or when its shape
    // changed).
    void ReplaceFunction(const Math::IFunction& function);
    // Raises function-changed.
    void NotifyValueChanged();

    // The description (not owned, must outlive the factory) and the lock
    // (not owned, null for none).
    void SetInfo(const DataModel::Objects::IConstCurveInfo* info);
    void SetExternalLock(Core::ILock* lock);

private:
    CFunctionContainer m_function;
    Core::ILock* m_pExternalLock;
    const DataModel::Objects::IConstCurveInfo* m_pInfo;
    System::CMTEventProvider m_functionChangedEvent;
    System::CMTEventProvider m_captureStartedEvent;
    System::CMTEventProvider m_captureEndedEvent;
    std::atomic<bool> m_bCapturing;
};

using IConstCaptureCurveFactories = Containers::TIVector<DataModel::Objects::IConstCaptureCurveFactory>;

// The curve store shared between the audio thread and the editor: factory
// i holds curve i of the DSP object. Its size is fixed at construction.
class CConstMTCaptureCurveFactories
    : public CoreUtilities::TDynamicCollection<
          CMTCaptureCurveFactory, DataModel::Objects::IConstCaptureCurveFactory, IConstCaptureCurveFactories>
{
public:
    // One factory per curve description, holding a copy of the curve's
    // function (when the DSP object gives one) and guarded by `coreLock`,
    // which must outlive the store. The descriptions must outlive it too.
    CConstMTCaptureCurveFactories(const DSP::IConstCurveInfos& infos,
                                  const DSP::IConstCurveFunctions& functions, Core::ILock& coreLock);
    ~CConstMTCaptureCurveFactories() override;

    CConstMTCaptureCurveFactories(const CConstMTCaptureCurveFactories&) = delete;
    CConstMTCaptureCurveFactories& operator=(const CConstMTCaptureCurveFactories&) = delete;

    CMTCaptureCurveFactory& GetFactory(int index);

    // Publishes the curves whose dirty flag is set: under the core lock,
    // first replaces the function of every such factory with a copy of the
    // DSP object's function, then clears each flag and raises that
    // factory's function-changed event. Every changed curve is therefore
    // copied before the first event is raised. Nothing is locked when no
    // flag is set. With `all`, every curve is published as if its flag
    // were set (a publisher whose curves the store may not hold).
    void Publish(const DSP::IConstCurveFunctions& functions, DSP::IDirtyFlags& dirtyFlags, bool all = false);
    // Publish for the audio thread, which must not wait: when another
    // thread holds the core lock, publishes nothing, leaves every flag set
    // and answers false, so that the caller tries again later. True when
    // the changed curves (if any) were published. A core lock that cannot
    // be tried is waited for.
    bool TryPublish(const DSP::IConstCurveFunctions& functions, DSP::IDirtyFlags& dirtyFlags, bool all = false);

private:
    // The number of curves that Publish looks at; 0 when no flag is set
    // (and not `all`).
    int CountToPublish(const DSP::IConstCurveFunctions& functions, DSP::IDirtyFlags& dirtyFlags, bool all) const;
    // The copies and events of Publish, under the core lock.
    void PublishLocked(const DSP::IConstCurveFunctions& functions, DSP::IDirtyFlags& dirtyFlags, int count,
                       bool all);

    Core::ILock* m_pCoreLock;
    Core::ITryLock* m_pCoreTryLock;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
