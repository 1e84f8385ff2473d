#include "Zarvo/Audio/Plugin/PluginModelObjects.h"

#include <cstdio>
#include <memory>

#include "Zarvo/Audio/Plugin/ExposedSettingWrappers.h"
#include "Zarvo/Audio/Plugin/MIDICCMessage.h"
#include "Zarvo/Audio/Plugin/MIDIController.h"
#include "Zarvo/Core/CallbackHelper.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zarvo/DataModel/Objects/MTProxies.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/DynamicObject.h"
#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureCurveTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

namespace
{

const int kAllParts = 7;

// Room for the longest name: the prefix, an int and a suffix.
struct CName
{
    char text[64];
    CName(const char* format, int index) { std::snprintf(text, sizeof(text), format, index); }
    CName(const char* base, const char* suffix) { std::snprintf(text, sizeof(text), "%s.%s", base, suffix); }
};

int ParamFlags(const ISkinModelExposure* filter, const char* name)
{
    return filter != nullptr ? filter->GetParamFlags(name) : kAllParts;
}

int CurveFlags(const ISkinModelExposure* filter, const char* name)
{
    return filter != nullptr ? filter->GetCurveFlags(name) : kAllParts;
}

// A listener registration that the model keeps; it ends with the model's
// objects (before the object it listens to, which the model took earlier).
void KeepListener(ISkinModel& model, Core::IEventProvider& event, Core::ICommand* command)
{
    if (command == nullptr)
        return;
    model.KeepOwnedObject(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
        new CoreUtilities::CCallbackHelper(event, command)));
}

template <class Object> void Keep(ISkinModel& model, Object* object)
{
    model.KeepOwnedObject(new CoreUtilities::TDestroyAdapter<Object>(object));
}

void ExposeInputs(ICaptureParams& params, ISkinModel& model, const ISkinModelExposure* filter, Core::ICommand* first,
                  Core::ICommand* second)
{
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const CName name("dsp.input%d", i);
        const CName pausedName(name.text, "paused");
        const int flags = ParamFlags(filter, name.text);
        const int pausedFlags = ParamFlags(filter, pausedName.text);
        if (flags == 0 && pausedFlags == 0)
            continue;
        auto* proxy = new CCaptureParamTimerProxy(&params.GetAt(i), model.GetTimerProvider());
        if (flags != 0)
            model.AddParam(name.text, *proxy, flags, true);
        else
            Keep(model, proxy);
        KeepListener(model, proxy->GetValueChangedEvent(), first);
        if (proxy->GetInfo().GetType() != 3)
            KeepListener(model, proxy->GetValueChangedEvent(), second);
        if (pausedFlags != 0)
            model.AddParam(pausedName.text, *CreatePausedWrapper(*proxy, pausedName.text), pausedFlags, true);
    }
}

void ExposeOutputs(IConstCaptureParams& params, ISkinModel& model, const ISkinModelExposure* filter)
{
    for (int j = 0; j < params.GetCount(); ++j)
    {
        const CName name("dsp.output%d", j);
        const CName pausedName(name.text, "paused");
        const int flags = ParamFlags(filter, name.text);
        const int pausedFlags = ParamFlags(filter, pausedName.text);
        if (flags == 0 && pausedFlags == 0)
            continue;
        auto* proxy = new CConstCaptureParamTimerProxy(&params.GetAt(j), model.GetTimerProvider());
        if (flags != 0)
            model.AddConstParam(name.text, *proxy, flags, true);
        else
            Keep(model, proxy);
        if (pausedFlags != 0)
            model.AddParam(pausedName.text, *CreatePausedWrapper(*proxy, pausedName.text), pausedFlags, true);
    }
}

void ExposeCurves(IConstCaptureCurveFactories& curves, ISkinModel& model, const ISkinModelExposure* filter)
{
    for (int k = 0; k < curves.GetCount(); ++k)
    {
        const CName name("dsp.output_curve%d", k);
        const CName pausedName(name.text, "paused");
        const int flags = CurveFlags(filter, name.text);
        const int pausedFlags = ParamFlags(filter, pausedName.text);
        if (flags == 0 && pausedFlags == 0)
            continue;
        auto* proxy = new CConstCaptureCurveTimerProxy(&curves.GetAt(k), model.GetTimerProvider());
        if (flags != 0)
            model.AddConstCurve(name.text, *proxy, flags, true);
        else
            Keep(model, proxy);
        if (pausedFlags != 0)
            model.AddParam(pausedName.text, *CreatePausedWrapper(*proxy, pausedName.text), pausedFlags, true);
    }
}

void ExposeLastMessage(IMIDIController& controller, ISkinModel& model, const ISkinModelExposure* filter)
{
    auto* proxy = new CConstMIDICCMessageTimerProxy(&controller.GetLastMessage(), model.GetTimerProvider());
    Keep(model, proxy);
    auto* object = new Runtime::CDynamicObject();
    object->AddInterface(new Core::TOwnership<Core::IRefreshTime>(proxy, 0), Runtime::IID_IRefreshTime);
    model.GetAllObjects().Add("midi.last_message", object, 1);

    const int channelFlags = ParamFlags(filter, "midi.last_message.channel");
    if (channelFlags != 0)
        model.AddConstParam("midi.last_message.channel", *CreateLastMessageChannelWrapper(*proxy), channelFlags, true);
    const int numberFlags = ParamFlags(filter, "midi.last_message.cc");
    if (numberFlags != 0)
        model.AddConstParam("midi.last_message.cc", *CreateLastMessageNumberWrapper(*proxy), numberFlags, true);
}

// The five objects of every mapping of one direction.
template <class Params>
void ExposeMappings(const char* prefix, IMIDICCSettings& settings, Params* params, ISkinModel& model, const ISkinModelExposure* filter, Core::ICommand* first,
                    Core::ICommand* second, Core::ICommand* own)
{
    const DataModel::Objects::CParamInfo blank;
    for (int l = 0; l < settings.GetCount(); ++l)
    {
        const CName base(prefix, l);
        // The mapping belongs to the parameter at the same index.
        const DataModel::Objects::IConstParamInfo& param =
            params != nullptr && l < params->GetCount() ? params->GetAt(l).GetInfo() : blank;
        for (int part = 0; part < kMIDICCPartCount; ++part)
        {
            const EMIDICCPart which = static_cast<EMIDICCPart>(part);
            const CName name(base.text, GetMIDICCPartName(which));
            const int flags = ParamFlags(filter, name.text);
            if (flags == 0)
                continue;
            auto* wrapper = CreateMIDICCWrapper(which, settings.GetAt(l), param);
            Keep(model, wrapper);
            auto* proxy = new CCaptureParamTimerProxy(wrapper, model.GetTimerProvider());
            model.AddParam(name.text, *proxy, flags, true);
            KeepListener(model, proxy->GetValueChangedEvent(), first);
            KeepListener(model, proxy->GetValueChangedEvent(), second);
            KeepListener(model, proxy->GetValueChangedEvent(), own);
        }
    }
}

// The published name of an exposed object of `source`.
void BuildExportName(const ISkinModel& source, const char* id, Core::CCharString& name)
{
    const char* modelName = source.GetName();
    name.Assign(modelName != nullptr ? modelName : "", false);
    if (name.GetLength() > 0)
        name.Append(".", false);
    name.Append(id, false);
}

template <class T> T* Query(Runtime::IDynamicObject& object)
{
    return static_cast<T*>(object.GetInterface(Runtime::TIdentifier<T>::Get()));
}

// Publishes one exposed object through the first thread-crossing proxy its
// interfaces allow; true when nothing was refused or nothing was wanted.
bool ExposeOne(ISkinModel& target, Runtime::IDynamicObject& object, const char* name,
               const ISkinModelExposure* filter, System::IThreadInvoker* targetInvoker,
               System::IThreadInvoker* sourceInvoker)
{
    namespace Objects = DataModel::Objects;
    using namespace SkinEngine::ModelTypes;
    const auto flagsOf = [filter, name](int (ISkinModelExposure::*query)(const char*) const) {
        return filter != nullptr ? (filter->*query)(name) : kAllParts;
    };

    if (auto* surface = Query<Surface>(object))
    {
        const int flags = flagsOf(&ISkinModelExposure::GetSurfaceFlags);
        return flags == 0 || target.AddSurface(name, *new Objects::CCaptureSurfaceMTProxy(surface, targetInvoker,
                                                                                          sourceInvoker),
                                               flags, true);
    }
    if (auto* surface = Query<ConstSurface>(object))
    {
        const int flags = flagsOf(&ISkinModelExposure::GetSurfaceFlags);
        if (flags == 0)
            return true;
        ConstSurfaceProxy& proxy = *new Objects::CConstCaptureSurfaceMTProxy(surface, targetInvoker, sourceInvoker);
        return target.AddConstSurface(name, proxy, flags, true);
    }
    if (auto* curve = Query<Curve>(object))
    {
        const int flags = flagsOf(&ISkinModelExposure::GetCurveFlags);
        if (flags == 0)
            return true;
        CurveProxy& proxy = *new Objects::CCaptureCurveMTProxy(curve, targetInvoker, sourceInvoker);
        return target.AddCurve(name, proxy, flags, true);
    }
    if (auto* curve = Query<ConstCurve>(object))
    {
        const int flags = flagsOf(&ISkinModelExposure::GetCurveFlags);
        if (flags == 0)
            return true;
        ConstCurveProxy& proxy = *new Objects::CConstCaptureCurveMTProxy(curve, targetInvoker, sourceInvoker);
        return target.AddConstCurve(name, proxy, flags, true);
    }
    if (auto* param = Query<Param>(object))
    {
        const int flags = flagsOf(&ISkinModelExposure::GetParamFlags);
        if (flags == 0)
            return true;
        ParamProxy& proxy = *new Objects::CCaptureParamMTProxy(param, targetInvoker, sourceInvoker);
        return target.AddParam(name, proxy, flags, true);
    }
    if (auto* param = Query<ConstParam>(object))
    {
        const int flags = flagsOf(&ISkinModelExposure::GetParamFlags);
        if (flags == 0)
            return true;
        ConstParamProxy& proxy = *new Objects::CConstCaptureParamMTProxy(param, targetInvoker, sourceInvoker);
        return target.AddConstParam(name, proxy, flags, true);
    }
    if (auto* string = Query<String>(object))
    {
        if (flagsOf(&ISkinModelExposure::GetObjectFlags) == 0)
            return true;
        StringProxy& proxy = *new Objects::CCaptureStringMTProxy(string, targetInvoker, sourceInvoker);
        return target.AddString(name, proxy, kAllParts, true);
    }
    if (auto* string = Query<ConstString>(object))
    {
        if (flagsOf(&ISkinModelExposure::GetObjectFlags) == 0)
            return true;
        ConstStringProxy& proxy = *new Objects::CConstCaptureStringMTProxy(string, targetInvoker, sourceInvoker);
        return target.AddConstString(name, proxy, kAllParts, true);
    }
    return true;
}

} // namespace

void ExposePluginObjects(const IPluginGUIConnections& connections, ISkinModel& model,
                         const ISkinModelExposure* filter, Core::ICommand* first, Core::ICommand* second,
                         Core::ICommand* third, Core::ICommand* fourth)
{
    ICaptureParams* inputs = connections.GetInputParams();
    if (inputs == nullptr)
        return;
    ExposeInputs(*inputs, model, filter, first, second);
    if (IConstCaptureParams* outputs = connections.GetOutputParams())
        ExposeOutputs(*outputs, model, filter);
    if (IConstCaptureCurveFactories* curves = connections.GetOutputCurves())
        ExposeCurves(*curves, model, filter);

    IMIDIController* controller = connections.GetMIDIController();
    if (controller == nullptr)
        return;
    ExposeLastMessage(*controller, model, filter);

    ExposeMappings("midi.input%d", controller->GetInputCCSettings(), inputs, model, filter, first, second, third);
    ExposeMappings("midi.output%d", controller->GetOutputCCSettings(), connections.GetOutputParams(), model, filter,
                   first, second, fourth);
}

bool LoadPluginModel(const char* path, ISkinModel& model, const IPluginGUIConnections& connections,
                     Core::IMessageLog* log, Core::ICommand* first, Core::ICommand* second, ISkinModel* parentModel)
{
    SkinEngine::CSkinParser parser(log);
    parser.SetRootElementName("MODEL");
    SkinEngine::CSkinModelFactory builder(log, &parser, &model);
    if (!builder.PreParseModel(path))
        return false;
    // The pre-parse has entered the names that the file refers to: only
    // those of the plug-in's objects are published.
    ISkinModelExposure& filter = model.GetObjectFilter();
    ExposePluginObjects(connections, model, &filter, first, second, nullptr, nullptr);
    if (parentModel != nullptr)
        ExportModelObjects(model, *parentModel, &filter);
    return builder.ParseModel(path, true);
}

bool LoadModelFile(const char* path, ISkinModel& model, Core::IMessageLog* log)
{
    SkinEngine::CSkinParser parser(log);
    parser.SetRootElementName("MODEL");
    SkinEngine::CSkinModelFactory builder(log, &parser, &model);
    return builder.ParseModel(path, true);
}

bool ExportModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter)
{
    SkinEngine::ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(exposed.CreateObjectsIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> ids(exposed.CreateIdsIterator());
    bool result = true;
    Core::CCharString name;
    for (objects->First(), ids->First(); !objects->IsEnd() && !ids->IsEnd(); objects->Next(), ids->Next())
    {
        BuildExportName(source, ids->Get(), name);
        if (filter != nullptr && filter->GetCurveFlags(name.GetString()) == 0)
            continue;
        result = target.GetAllObjects().Add(name.GetString(), &objects->Get(), 0) && result;
    }
    return result;
}

bool ExposeModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter)
{
    System::IThreadInvoker* targetInvoker = target.GetThreadInvoker();
    System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
    SkinEngine::ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
    std::unique_ptr<Containers::TIIterator<Runtime::IDynamicObject>> objects(exposed.CreateObjectsIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> ids(exposed.CreateIdsIterator());
    bool result = true;
    Core::CCharString name;
    for (objects->First(), ids->First(); !objects->IsEnd() && !ids->IsEnd(); objects->Next(), ids->Next())
    {
        BuildExportName(source, ids->Get(), name);
        result = ExposeOne(target, objects->Get(), name.GetString(), filter, targetInvoker, sourceInvoker) && result;
    }
    return result;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
