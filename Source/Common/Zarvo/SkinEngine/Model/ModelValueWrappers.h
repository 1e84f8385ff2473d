#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zarvo/DataModel/Objects/HistoryObjects.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Reverse.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"
#include "Zarvo/SkinEngine/Parser/SkinCollection.h"

namespace Zarvo
{
namespace SkinEngine
{

// The value wrappers through which a skin model publishes the settings of
// its own objects as parameters: whether a link is enabled or reversed, a
// refresh period, a collection's count, whether the model is alive, and the
// range and default of a parameter. Each is an instance of the wrapper
// family over one getter (and setter) of the owner; what the family does
// with them (conversions, events, gestures, Disconnect) is the family's.
//
// None has gesture members or gesture events: a gesture on such a wrapper
// only sets its own flag and raises its own events, and the owner never
// learns of it. The owner must outlive the wrapper or the wrapper must be
// disconnected first.

template <class Object, class T>
using TModelValueWrapper =
    DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, T, T, Core::CEventProvider>;
template <class Object, class T>
using TConstModelValueWrapper =
    DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, T, Core::CEventProvider>;

// An enabled flag ("enabled" of links, connections and animators; the
// enable flag of a settings row).
using CEnableValueWrapper = TModelValueWrapper<Core::IEnable, bool>;
// A reverse flag ("reverse" of parameter links and connections).
using CReverseValueWrapper = TModelValueWrapper<DataModel::IReverse, bool>;
// The relative ("diff") mode of a parameter connection and of a parameter
// link ("mode").
using CConnectionModeValueWrapper = TModelValueWrapper<DataModel::Objects::CCaptureParamConnection, bool>;
using CParamLinkModeValueWrapper = TModelValueWrapper<DataModel::Objects::CCaptureParamLink, bool>;
// The paused state of the over-time recorders ("paused").
using CCurveOverTimePausedValueWrapper =
    TModelValueWrapper<DataModel::Objects::CCurveFromParamOverTime, bool>;
using CSurfaceOverTimePausedValueWrapper =
    TModelValueWrapper<DataModel::Objects::CCaptureSurfaceFromCurveOverTime, bool>;
// A refresh period in milliseconds ("refresh_time_ms").
using CRefreshTimeValueWrapper = TModelValueWrapper<Core::IRefreshTime, int>;
// The count of a COLLECTION ("count"); a value written asks for a count
// (CSkinCollection::RequestCount).
using CCountValueWrapper = TModelValueWrapper<CSkinCollection, int>;
// The count of a FOREACH ("count", read-only).
using CConstCountValueWrapper = TConstModelValueWrapper<Containers::IConstCount, int>;
// The model's own enabled state ("alive", read-only).
using CConstEnableValueWrapper = TConstModelValueWrapper<Core::IConstEnable, bool>;
// The minimum, maximum or default of a writable parameter's description.
using CParamInfoValueWrapper = TModelValueWrapper<DataModel::Objects::IParamInfo, float>;
// The same of a read-only parameter's description.
using CConstParamInfoValueWrapper = TConstModelValueWrapper<DataModel::Objects::IConstParamInfo, float>;

// Which field of a parameter description a wrapper publishes.
enum class EParamInfoField
{
    kMin,
    kMax,
    kDefault
};

// Creators. Each binds the owner's getter, setter and change event as the
// published setting needs, copies the prepared description into the new
// wrapper and hands the wrapper to the caller, who owns it.

// The enabled flag; with relayOwnerEvent the wrapper re-raises the owner's
// enable-changed event (a skin model's objects), without it the wrapper
// raises its own event after every write (a settings row's flag, whose
// owner announces nothing).
CEnableValueWrapper* NewEnableWrapper(Core::IEnable& owner, bool relayOwnerEvent,
                                      const DataModel::Objects::IConstParamInfo& description);
// Re-raises the owner's reverse-changed event.
CReverseValueWrapper* NewReverseWrapper(DataModel::IReverse& owner,
                                        const DataModel::Objects::IConstParamInfo& description);
// The relative mode and the paused state: their owners announce no change,
// so each of these raises its own event after every write, changed or not,
// and a change made to the owner in another way goes unannounced.
CConnectionModeValueWrapper* NewDiffModeWrapper(DataModel::Objects::CCaptureParamConnection& owner,
                                                const DataModel::Objects::IConstParamInfo& description);
CParamLinkModeValueWrapper* NewDiffModeWrapper(DataModel::Objects::CCaptureParamLink& owner,
                                               const DataModel::Objects::IConstParamInfo& description);
CCurveOverTimePausedValueWrapper* NewPausedWrapper(DataModel::Objects::CCurveFromParamOverTime& owner,
                                                   const DataModel::Objects::IConstParamInfo& description);
CSurfaceOverTimePausedValueWrapper*
NewPausedWrapper(DataModel::Objects::CCaptureSurfaceFromCurveOverTime& owner,
                 const DataModel::Objects::IConstParamInfo& description);
// Raises its own event after every write.
CRefreshTimeValueWrapper* NewRefreshTimeWrapper(Core::IRefreshTime& owner,
                                                const DataModel::Objects::IConstParamInfo& description);
// Reads the collection's count and asks for the count written (the items
// may follow it later, see CSkinCollection); re-raises its count-changed
// event.
CCountValueWrapper* NewCountWrapper(CSkinCollection& collection,
                                    const DataModel::Objects::IConstParamInfo& description);
// Reads the collection's count; re-raises its count-changed event.
CConstCountValueWrapper* NewConstCountWrapper(DataModel::IConstCollection& collection,
                                              const DataModel::Objects::IConstParamInfo& description);
// Reads the model's enabled state; re-raises its enable-changed event.
CConstEnableValueWrapper* NewAliveWrapper(Core::IConstEnable& model,
                                          const DataModel::Objects::IConstParamInfo& description);
// One field of a writable description; re-raises its info-changed event.
CParamInfoValueWrapper* NewParamInfoWrapper(DataModel::Objects::IParamInfo& info, EParamInfoField field,
                                            const DataModel::Objects::IConstParamInfo& description);
// One field of a read-only description; re-raises its info-changed event.
// The wrapper calls only the description's const members.
CConstParamInfoValueWrapper* NewConstParamInfoWrapper(const DataModel::Objects::IConstParamInfo& info,
                                                      EParamInfoField field,
                                                      const DataModel::Objects::IConstParamInfo& description);

} // namespace SkinEngine

// Compiled once, in ModelValueWrappers.cpp.
namespace DataModel
{
#define ZARVO_MODEL_WRAPPER_EXTERN(Object, T)                                                                \
    extern template class TConstCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo,   \
                                                    T, Core::CEventProvider>;                                \
    extern template class TCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, T, T,  \
                                               Core::CEventProvider>;
ZARVO_MODEL_WRAPPER_EXTERN(Core::IEnable, bool)
ZARVO_MODEL_WRAPPER_EXTERN(IReverse, bool)
ZARVO_MODEL_WRAPPER_EXTERN(Objects::CCaptureParamConnection, bool)
ZARVO_MODEL_WRAPPER_EXTERN(Objects::CCaptureParamLink, bool)
ZARVO_MODEL_WRAPPER_EXTERN(Objects::CCurveFromParamOverTime, bool)
ZARVO_MODEL_WRAPPER_EXTERN(Objects::CCaptureSurfaceFromCurveOverTime, bool)
ZARVO_MODEL_WRAPPER_EXTERN(Core::IRefreshTime, int)
ZARVO_MODEL_WRAPPER_EXTERN(Containers::ICount, int)
ZARVO_MODEL_WRAPPER_EXTERN(Objects::IParamInfo, float)
#undef ZARVO_MODEL_WRAPPER_EXTERN
extern template class TConstCaptureValueWrapper<Containers::IConstCount, Objects::IConstParamInfo,
                                                Objects::CParamInfo, int, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Core::IConstEnable, Objects::IConstParamInfo,
                                                Objects::CParamInfo, bool, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Objects::IConstParamInfo, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
} // namespace DataModel
} // namespace Zarvo
