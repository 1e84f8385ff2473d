#pragma once

// A curve factory as the plug-in core presents its output curves: the curve
// is replaced on one thread (the audio thread) while readers on others ask
// for copies of it.

#include "CountingEventProvider.h"

#include "Zarvo/DataModel/Objects/CurveFactory.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"

#include <atomic>
#include <mutex>

namespace ZarvoTest
{

// CreateFunction clones the held function under the factory's lock (null
// when it holds none); SetFunction clones the new function, swaps it in and
// deletes the old one under the lock, then raises function-changed after
// releasing it. StartCapture and StopCapture raise their event only on a
// change of the gesture. All events are multi-threaded providers raised on
// the calling thread, and count their registrations.
class CFakeCurveFactory : public virtual Zarvo::DataModel::Objects::ICaptureCurveFactory
{
public:
    // Holds a clone of `function`, or no function when it is null.
    explicit CFakeCurveFactory(
        const Zarvo::Math::IFunction* function = nullptr,
        const Zarvo::DataModel::Objects::IConstCurveInfo& info = Zarvo::DataModel::Objects::CCurveInfo());
    ~CFakeCurveFactory() override;

    CFakeCurveFactory(const CFakeCurveFactory&) = delete;
    CFakeCurveFactory& operator=(const CFakeCurveFactory&) = delete;

    const Zarvo::DataModel::IConstObjectInfo& GetObjectInfo() const override;
    const Zarvo::DataModel::Objects::IConstCurveInfo& GetInfo() const override;
    Zarvo::Math::IFunction* CreateFunction() const override;
    Zarvo::Core::IEventProvider& GetFunctionChangedEvent() override;
    void SetFunction(const Zarvo::Math::IFunction& function) override;
    Zarvo::Core::IEventProvider& GetCaptureStartedEvent() override;
    Zarvo::Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;
    void StartCapture() override;
    void StopCapture() override;

    // Drops the held function (CreateFunction then answers null) and raises
    // function-changed.
    void ClearFunction();

    // Calls of CreateFunction so far.
    int GetCreateCount() const { return m_creates.load(); }
    void ResetCreateCount() { m_creates.store(0); }
    // Registrations left on the factory's three events.
    int GetListenerCount() const;

    Zarvo::DataModel::Objects::CCurveInfo& GetEditableInfo() { return m_info; }

private:
    Zarvo::DataModel::Objects::CCurveInfo m_info;
    mutable std::mutex m_lock;
    Zarvo::Math::IFunction* m_pFunction = nullptr;
    mutable std::atomic<int> m_creates{0};
    std::atomic<bool> m_capturing{false};
    CCountingMTEventProvider m_functionChangedEvent;
    CCountingMTEventProvider m_captureStartedEvent;
    CCountingMTEventProvider m_captureEndedEvent;
};

} // namespace ZarvoTest
