#pragma once

#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The float parameters through which the plug-in publishes its own settings
// to skins: the five values of every MIDI control-change mapping, the
// channel and number of the last control change received, and the pause
// switch of every timer proxy that shows a DSP parameter or curve.

using CMIDICCEnabledWrapper =
    DataModel::TCaptureValueWrapper<Core::IEnable, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, bool, bool, System::CMTEventProvider>;
// The channel and the controller number of a mapping.
using CMIDICCIntWrapper =
    DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, int, int, System::CMTEventProvider>;
// The minimum and the maximum of a mapping.
using CMIDICCFloatWrapper =
    DataModel::TCaptureValueWrapper<IMIDICCSetting, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>;
// The channel and the number of the last control change received.
using CMIDICCMessageWrapper =
    DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, int, Core::CEventProvider>;
// The pause switches: 1 while the proxy is paused.
using CParamProxyPausedWrapper =
    DataModel::TCaptureValueWrapper<DataModel::Objects::CCaptureParamTimerProxy, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>;
using CConstParamProxyPausedWrapper =
    DataModel::TCaptureValueWrapper<DataModel::Objects::CConstCaptureParamTimerProxy,
                                    DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, bool, bool,
                                    Core::CEventProvider>;
using CCurveProxyPausedWrapper =
    DataModel::TCaptureValueWrapper<DataModel::Objects::CConstCaptureCurveTimerProxy,
                                    DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, bool, bool,
                                    Core::CEventProvider>;

// The part of a mapping that a published object shows.
enum EMIDICCPart
{
    kMIDICCChannel = 0,
    kMIDICCNumber = 1,
    kMIDICCMin = 2,
    kMIDICCMax = 3,
    kMIDICCEnabled = 4,
    kMIDICCPartCount = 5,
};

// The suffix of the published name of each part: "channel", "cc", "min",
// "max", "enabled".
const char* GetMIDICCPartName(EMIDICCPart part);

// The description of a part of the mapping of a parameter described by
// `param`: the parameter's name followed by " Channel" (integer 0 to 16,
// default 0), " CC" (integer 0 to 127, default 65), " min" or " max" (a
// copy of the parameter's own description) or " Enabled" (boolean "Off;On").
void BuildMIDICCInfo(EMIDICCPart part, const DataModel::Objects::IConstParamInfo& param,
                     DataModel::Objects::CParamInfo& info);
// The wrapper of a part of `setting`, with that description; the caller
// owns it.
DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>*
CreateMIDICCWrapper(EMIDICCPart part, IMIDICCSetting& setting, const DataModel::Objects::IConstParamInfo& param);

// "Channel" (integer 1 to 16, default 1) and "CC" (integer 0 to 127,
// default 0) over the last message's timer proxy; the caller owns them.
CMIDICCMessageWrapper* CreateLastMessageChannelWrapper(IConstMIDICCMessage& message);
CMIDICCMessageWrapper* CreateLastMessageNumberWrapper(IConstMIDICCMessage& message);

// The description of a pause switch published as `name`: boolean, 0 to 1,
// default 0, with the display text of a real number.
void BuildPausedInfo(const char* name, DataModel::Objects::CParamInfo& info);
// The pause switches of the three kinds of proxy; the caller owns them.
CParamProxyPausedWrapper* CreatePausedWrapper(DataModel::Objects::CCaptureParamTimerProxy& proxy, const char* name);
CConstParamProxyPausedWrapper* CreatePausedWrapper(DataModel::Objects::CConstCaptureParamTimerProxy& proxy,
                                                   const char* name);
CCurveProxyPausedWrapper* CreatePausedWrapper(DataModel::Objects::CConstCaptureCurveTimerProxy& proxy,
                                              const char* name);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
