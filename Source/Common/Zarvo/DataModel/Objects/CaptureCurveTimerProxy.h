#pragma once

#include "Zarvo/DataModel/Objects/CaptureObjectTimerProxy.h"
#include "Zarvo/DataModel/Objects/CurveFactory.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/Math/Function.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace Detail
{
// What the curve proxy shows: its own copy of the factory's curve, replaced
// with one CreateFunction of the factory only on a tick after the factory
// reported a change. The reference that Get answers is valid until the next
// such tick.
class CPublishedCurveCopy
{
public:
    CPublishedCurveCopy() = default;
    ~CPublishedCurveCopy();
    CPublishedCurveCopy(const CPublishedCurveCopy&) = delete;
    CPublishedCurveCopy& operator=(const CPublishedCurveCopy&) = delete;

    static Core::IEventProvider& ChangedEvent(IConstCaptureCurveFactory& source)
    {
        return source.GetFunctionChangedEvent();
    }
    // A factory that has no function gives a copy of its description's
    // default function.
    void Take(IConstCaptureCurveFactory& source);
    const Math::IFunction& Get(const IConstCaptureCurveFactory&) const { return *m_pCopy; }

private:
    Math::IFunction* m_pCopy = nullptr;
};
} // namespace Detail

extern template class TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo,
                                                    IConstCaptureCurveFactory, Detail::CPublishedCurveCopy>;

// Shows the curve of a curve factory that changes on a foreign thread to
// listeners on the thread of a timer provider (see
// TConstCaptureObjectTimerProxy); the gesture is published on the ticks as
// by the parameter proxies.
using CConstCaptureCurveTimerProxy =
    TConstCaptureObjectTimerProxy<const Math::IFunction&, IConstCurveInfo, IConstCaptureCurveFactory,
                                  Detail::CPublishedCurveCopy>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
