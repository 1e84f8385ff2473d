#include "Zarvo/Audio/Plugin/ExposedSettingWrappers.h"

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

// The parameter's name followed by `suffix`.
void SetSuffixedName(CParamInfo& info, const IConstParamInfo& param, const char* suffix)
{
    Core::CCharString name(param.GetName() != nullptr ? param.GetName() : "");
    name.Append(suffix, false);
    info.SetName(name.GetString());
}

// A description as the published settings start: real, empty, range 0.
void Reset(CParamInfo& info)
{
    info.CopyFrom(CParamInfo());
}

void SetRange(CParamInfo& info, float min, float defaultValue, float max, int type)
{
    info.SetMin(min);
    info.SetDefault(defaultValue);
    info.SetMax(max);
    info.SetType(type);
}

template <class Wrapper, class Object>
Wrapper* CreateWithInfo(Object* owner, typename Wrapper::Getter getter, typename Wrapper::Setter setter,
                        Core::IEventProvider* changed, const CParamInfo& info)
{
    auto* wrapper = new Wrapper(owner, getter, setter, nullptr, nullptr, changed, nullptr, nullptr);
    wrapper->m_info.CopyFrom(info);
    return wrapper;
}

CMIDICCMessageWrapper* CreateMessageWrapper(IConstMIDICCMessage& message, int (IConstMIDICCMessage::*getter)() const,
                                            const char* name, float min, float defaultValue, float max)
{
    CParamInfo info;
    info.SetName(name);
    SetRange(info, min, defaultValue, max, 1);
    auto* wrapper = new CMIDICCMessageWrapper(&message, getter, &message.GetChangedEvent(), nullptr, nullptr);
    wrapper->m_info.CopyFrom(info);
    return wrapper;
}

template <class Wrapper, class Proxy> Wrapper* CreatePaused(Proxy& proxy, const char* name)
{
    CParamInfo info;
    BuildPausedInfo(name, info);
    return CreateWithInfo<Wrapper>(&proxy, &Proxy::IsPaused, &Proxy::SetPaused, nullptr, info);
}

} // namespace

const char* GetMIDICCPartName(EMIDICCPart part)
{
    switch (part)
    {
    case kMIDICCChannel:
        return "channel";
    case kMIDICCNumber:
        return "cc";
    case kMIDICCMin:
        return "min";
    case kMIDICCMax:
        return "max";
    case kMIDICCEnabled:
        return "enabled";
    default:
        return "";
    }
}

void BuildMIDICCInfo(EMIDICCPart part, const IConstParamInfo& param, CParamInfo& info)
{
    switch (part)
    {
    case kMIDICCChannel:
        Reset(info);
        SetSuffixedName(info, param, " Channel");
        SetRange(info, 0.0f, 0.0f, 16.0f, 1);
        info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 1);
        break;
    case kMIDICCNumber:
        Reset(info);
        SetSuffixedName(info, param, " CC");
        SetRange(info, 0.0f, 65.0f, 127.0f, 1);
        info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 1);
        break;
    case kMIDICCMin:
        info.CopyFrom(param);
        SetSuffixedName(info, param, " min");
        break;
    case kMIDICCMax:
        info.CopyFrom(param);
        SetSuffixedName(info, param, " max");
        break;
    case kMIDICCEnabled:
    default:
        Reset(info);
        SetSuffixedName(info, param, " Enabled");
        SetRange(info, 0.0f, 0.0f, 1.0f, 0);
        info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), 1);
        break;
    }
}

DataModel::TICaptureObject<float, IConstParamInfo>*
CreateMIDICCWrapper(EMIDICCPart part, IMIDICCSetting& setting, const IConstParamInfo& param)
{
    CParamInfo info;
    BuildMIDICCInfo(part, param, info);
    Core::IEventProvider* changed = &setting.GetChangedEvent();
    switch (part)
    {
    case kMIDICCChannel:
        return CreateWithInfo<CMIDICCIntWrapper>(&setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel,
                                                 changed, info);
    case kMIDICCNumber:
        return CreateWithInfo<CMIDICCIntWrapper>(&setting, &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber,
                                                 changed, info);
    case kMIDICCMin:
        return CreateWithInfo<CMIDICCFloatWrapper>(&setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin,
                                                   changed, info);
    case kMIDICCMax:
        return CreateWithInfo<CMIDICCFloatWrapper>(&setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax,
                                                   changed, info);
    case kMIDICCEnabled:
    default:
    {
        Core::IEnable& enable = setting;
        return CreateWithInfo<CMIDICCEnabledWrapper>(&enable, &Core::IEnable::IsEnabled, &Core::IEnable::SetEnabled,
                                                     &enable.GetEnableChangedEvent(), info);
    }
    }
}

CMIDICCMessageWrapper* CreateLastMessageChannelWrapper(IConstMIDICCMessage& message)
{
    return CreateMessageWrapper(message, &IConstMIDICCMessage::GetChannel, "Channel", 1.0f, 1.0f, 16.0f);
}

CMIDICCMessageWrapper* CreateLastMessageNumberWrapper(IConstMIDICCMessage& message)
{
    return CreateMessageWrapper(message, &IConstMIDICCMessage::GetNumber, "CC", 0.0f, 0.0f, 127.0f);
}

void BuildPausedInfo(const char* name, CParamInfo& info)
{
    // Built as a real number and then made boolean: it keeps the real
    // number's display text.
    Reset(info);
    info.SetName(name);
    SetRange(info, 0.0f, 0.0f, 1.0f, 0);
}

CParamProxyPausedWrapper* CreatePausedWrapper(DataModel::Objects::CCaptureParamTimerProxy& proxy, const char* name)
{
    return CreatePaused<CParamProxyPausedWrapper>(proxy, name);
}

CConstParamProxyPausedWrapper* CreatePausedWrapper(DataModel::Objects::CConstCaptureParamTimerProxy& proxy,
                                                   const char* name)
{
    return CreatePaused<CConstParamProxyPausedWrapper>(proxy, name);
}

CCurveProxyPausedWrapper* CreatePausedWrapper(DataModel::Objects::CConstCaptureCurveTimerProxy& proxy,
                                              const char* name)
{
    return CreatePaused<CCurveProxyPausedWrapper>(proxy, name);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
