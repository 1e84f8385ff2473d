#include "Zarvo/SkinEngine/Model/ModelValueWrappers.h"

#include <memory>

namespace Zarvo
{
namespace DataModel
{
#define ZARVO_MODEL_WRAPPER_INSTANCE(Object, T)                                                              \
    template class TConstCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, T,       \
                                             Core::CEventProvider>;                                          \
    template class TCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, T, T,         \
                                        Core::CEventProvider>;
ZARVO_MODEL_WRAPPER_INSTANCE(Core::IEnable, bool)
ZARVO_MODEL_WRAPPER_INSTANCE(IReverse, bool)
ZARVO_MODEL_WRAPPER_INSTANCE(Objects::CCaptureParamConnection, bool)
ZARVO_MODEL_WRAPPER_INSTANCE(Objects::CCaptureParamLink, bool)
ZARVO_MODEL_WRAPPER_INSTANCE(Objects::CCurveFromParamOverTime, bool)
ZARVO_MODEL_WRAPPER_INSTANCE(Objects::CCaptureSurfaceFromCurveOverTime, bool)
ZARVO_MODEL_WRAPPER_INSTANCE(Core::IRefreshTime, int)
ZARVO_MODEL_WRAPPER_INSTANCE(Containers::ICount, int)
ZARVO_MODEL_WRAPPER_INSTANCE(Objects::IParamInfo, float)
#undef ZARVO_MODEL_WRAPPER_INSTANCE
template class TConstCaptureValueWrapper<Containers::IConstCount, Objects::IConstParamInfo,
                                         Objects::CParamInfo, int, Core::CEventProvider>;
template class TConstCaptureValueWrapper<Core::IConstEnable, Objects::IConstParamInfo, Objects::CParamInfo,
                                         bool, Core::CEventProvider>;
template class TConstCaptureValueWrapper<Objects::IConstParamInfo, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::CEventProvider>;
} // namespace DataModel

namespace SkinEngine
{

using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

namespace
{

// Copies the prepared description into a new wrapper and hands it over.
template <class Wrapper>
Wrapper* Described(std::unique_ptr<Wrapper> wrapper, const IConstParamInfo& description)
{
    wrapper->m_info.CopyFrom(description);
    return wrapper.release();
}

} // namespace

CEnableValueWrapper* NewEnableWrapper(Core::IEnable& owner, bool relayOwnerEvent,
                                      const IConstParamInfo& description)
{
    return Described(std::make_unique<CEnableValueWrapper>(
                         &owner, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr, nullptr,
                         relayOwnerEvent ? &owner.GetEnableChangedEvent() : nullptr, nullptr, nullptr),
                     description);
}

CReverseValueWrapper* NewReverseWrapper(DataModel::IReverse& owner, const IConstParamInfo& description)
{
    return Described(std::make_unique<CReverseValueWrapper>(
                         &owner, &DataModel::IReverse::IsReversed, &DataModel::IReverse::SetReverse, nullptr,
                         nullptr, &owner.GetReverseChangedEvent(), nullptr, nullptr),
                     description);
}

namespace
{

// A flag of a concrete owner, without change event. The accessors may be
// declared by a base of the owner.
template <class Wrapper, class Owner, class Declaring>
Wrapper* NewSilentFlagWrapper(Owner& owner, bool (Declaring::*getter)() const,
                              void (Declaring::*setter)(bool), const IConstParamInfo& description)
{
    return Described(
        std::make_unique<Wrapper>(&owner, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr),
        description);
}

} // namespace

CConnectionModeValueWrapper* NewDiffModeWrapper(DataModel::Objects::CCaptureParamConnection& owner,
                                                const IConstParamInfo& description)
{
    using Owner = DataModel::Objects::CCaptureParamConnection;
    return NewSilentFlagWrapper<CConnectionModeValueWrapper>(owner, &Owner::IsDiffMode, &Owner::SetDiffMode,
                                                             description);
}

CParamLinkModeValueWrapper* NewDiffModeWrapper(DataModel::Objects::CCaptureParamLink& owner,
                                               const IConstParamInfo& description)
{
    using Owner = DataModel::Objects::CCaptureParamLink;
    return NewSilentFlagWrapper<CParamLinkModeValueWrapper>(owner, &Owner::IsDiffMode, &Owner::SetDiffMode,
                                                            description);
}

CCurveOverTimePausedValueWrapper* NewPausedWrapper(DataModel::Objects::CCurveFromParamOverTime& owner,
                                                   const IConstParamInfo& description)
{
    using Owner = DataModel::Objects::CCurveFromParamOverTime;
    return NewSilentFlagWrapper<CCurveOverTimePausedValueWrapper>(owner, &Owner::IsPaused, &Owner::SetPaused,
                                                                  description);
}

CSurfaceOverTimePausedValueWrapper*
NewPausedWrapper(DataModel::Objects::CCaptureSurfaceFromCurveOverTime& owner,
                 const IConstParamInfo& description)
{
    using Owner = DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
    return NewSilentFlagWrapper<CSurfaceOverTimePausedValueWrapper>(owner, &Owner::IsPaused,
                                                                    &Owner::SetPaused, description);
}

CRefreshTimeValueWrapper* NewRefreshTimeWrapper(Core::IRefreshTime& owner, const IConstParamInfo& description)
{
    return Described(std::make_unique<CRefreshTimeValueWrapper>(&owner, &Core::IRefreshTime::GetRefreshTime,
                                                                &Core::IRefreshTime::SetRefreshTime, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr),
                     description);
}

CCountValueWrapper* NewCountWrapper(CSkinCollection& collection, const IConstParamInfo& description)
{
    return Described(std::make_unique<CCountValueWrapper>(
                         &collection, &CSkinCollection::GetCount, &CSkinCollection::RequestCount, nullptr,
                         nullptr, &collection.GetCountChangedEvent(), nullptr, nullptr),
                     description);
}

CConstCountValueWrapper* NewConstCountWrapper(DataModel::IConstCollection& collection,
                                              const IConstParamInfo& description)
{
    Containers::IConstCount& count = collection;
    return Described(std::make_unique<CConstCountValueWrapper>(&count, &Containers::IConstCount::GetCount,
                                                               &collection.GetCountChangedEvent(), nullptr,
                                                               nullptr),
                     description);
}

CConstEnableValueWrapper* NewAliveWrapper(Core::IConstEnable& model, const IConstParamInfo& description)
{
    return Described(std::make_unique<CConstEnableValueWrapper>(&model, &Core::IConstEnable::IsEnabled,
                                                                &model.GetEnableChangedEvent(), nullptr,
                                                                nullptr),
                     description);
}

CParamInfoValueWrapper* NewParamInfoWrapper(IParamInfo& info, EParamInfoField field,
                                            const IConstParamInfo& description)
{
    CParamInfoValueWrapper::Getter getter = &IConstParamInfo::GetDefault;
    CParamInfoValueWrapper::Setter setter = &IParamInfo::SetDefault;
    if (field == EParamInfoField::kMin)
    {
        getter = &IConstParamInfo::GetMin;
        setter = &IParamInfo::SetMin;
    }
    else if (field == EParamInfoField::kMax)
    {
        getter = &IConstParamInfo::GetMax;
        setter = &IParamInfo::SetMax;
    }
    return Described(std::make_unique<CParamInfoValueWrapper>(&info, getter, setter, nullptr, nullptr,
                                                              &info.GetInfoChangedEvent(), nullptr, nullptr),
                     description);
}

CConstParamInfoValueWrapper* NewConstParamInfoWrapper(const IConstParamInfo& info, EParamInfoField field,
                                                      const IConstParamInfo& description)
{
    CConstParamInfoValueWrapper::Getter getter = &IConstParamInfo::GetDefault;
    if (field == EParamInfoField::kMin)
        getter = &IConstParamInfo::GetMin;
    else if (field == EParamInfoField::kMax)
        getter = &IConstParamInfo::GetMax;
    // The wrapper keeps its owner as a plain pointer but calls only the
    // description's const getter on it.
    return Described(std::make_unique<CConstParamInfoValueWrapper>(const_cast<IConstParamInfo*>(&info),
                                                                   getter, &info.GetInfoChangedEvent(),
                                                                   nullptr, nullptr),
                     description);
}

} // namespace SkinEngine
} // namespace Zarvo
