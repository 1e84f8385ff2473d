#pragma once

#include "Zarvo/DataModel/Objects/CaptureObjectTimerProxy.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace Detail
{
// What the parameter proxy shows: the source itself, read directly (the
// source keeps its value as one atomic word), so that nothing is taken on a
// tick.
struct CPublishedParamSource
{
    static Core::IEventProvider& ChangedEvent(TIConstCaptureObject<float, IConstParamInfo>& source)
    {
        return source.GetValueChangedEvent();
    }
    void Take(TIConstCaptureObject<float, IConstParamInfo>&) {}
    float Get(const TIConstCaptureObject<float, IConstParamInfo>& source) const { return source.GetValue(); }
};
} // namespace Detail

extern template class TConstCaptureObjectTimerProxy<
    float, IConstParamInfo, TIConstCaptureObject<float, IConstParamInfo>, Detail::CPublishedParamSource>;

// Shows a parameter that changes on a foreign thread (the host's audio
// thread) to listeners on the thread of a timer provider (see
// TConstCaptureObjectTimerProxy). GetValue reads the source directly.
using CConstCaptureParamTimerProxy =
    TConstCaptureObjectTimerProxy<float, IConstParamInfo, TIConstCaptureObject<float, IConstParamInfo>,
                                  Detail::CPublishedParamSource>;

// The writable parameter proxy: SetValue, StartCapture and StopCapture go
// straight to the source on the caller's thread (the timer provider's
// thread) and raise the proxy's matching events at once.
class CCaptureParamTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<float, IConstParamInfo>,
                                               TICaptureObject<float, IConstParamInfo>>,
      public CConstCaptureParamTimerProxy
{
public:
    CCaptureParamTimerProxy(TICaptureObject<float, IConstParamInfo>* source,
                            System::ITimerProvider* timerProvider);
    ~CCaptureParamTimerProxy() override;

    // Starts the source's gesture; raises capture-started when the proxy
    // published no gesture yet.
    void StartCapture() override;
    // Stops the source's gesture; raises capture-ended when the proxy
    // published one.
    void StopCapture() override;
    // Writes the value into the source. Raises value-changed at once when
    // the value differs from the source's former one, or when a change of
    // the source was waiting for the next tick (NaN counts as equal to
    // anything). A change that the source makes on its own while the write
    // runs is left for the next tick.
    void SetValue(float value) override;

private:
    TICaptureObject<float, IConstParamInfo>* m_pWritableSource;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
