#include "Zarvo/SkinEngine/Model/SkinModel.h"

#include "Zarvo/SkinEngine/Parser/SkinCollection.h"

#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Serialization/ContainerSerializers.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/ModelValueWrappers.h"

#include <cfloat>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace Zarvo
{
namespace SkinEngine
{

using namespace ModelTypes;
using Core::CCharString;
using Core::IValueChangedEventProvider;
using DataModel::ICollection;
using DataModel::IConstCollection;
using DataModel::IDisconnectAndPause;
using DataModel::IProxyValueUpdate;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstAction;
using Runtime::CDynamicObject;
using Runtime::IDynamicObject;

namespace
{

// Enters `pointer` into the dynamic object under the interface identifier,
// without handing the object over.
template <class I> void Offer(CDynamicObject& object, I* pointer, const char* interfaceId)
{
    object.AddInterface(new Core::TOwnership<I>(pointer, 0), interfaceId);
}

template <class I> void Offer(CDynamicObject& object, I* pointer)
{
    Offer<I>(object, pointer, Runtime::TIdentifier<I>::Get());
}

// The dynamic objects of each kind: a value offers its change event and its
// read-only face, a writable value its writable face too, a timer proxy its
// refresh period.
template <class ConstObject> CDynamicObject* WrapConst(ConstObject& object)
{
    auto* wrapped = new CDynamicObject;
    Offer<IValueChangedEventProvider>(*wrapped, &object, Runtime::IID_IValueChangedEventProvider);
    Offer<ConstObject>(*wrapped, &object);
    return wrapped;
}

template <class ConstObject, class Object> CDynamicObject* WrapWritable(Object& object)
{
    CDynamicObject* wrapped = WrapConst<ConstObject>(object);
    Offer<Object>(*wrapped, &object);
    return wrapped;
}

// A read-only value (Object is ConstObject) or a writable one.
template <class ConstObject, class Object, class T> CDynamicObject* WrapValue(T& object)
{
    if constexpr (std::is_same<ConstObject, Object>::value)
        return WrapConst<ConstObject>(object);
    else
        return WrapWritable<ConstObject, Object>(object);
}

CDynamicObject* WithRefreshTime(CDynamicObject* wrapped, Core::IRefreshTime& refreshTime)
{
    Offer<Core::IRefreshTime>(*wrapped, &refreshTime, Runtime::IID_IRefreshTime);
    return wrapped;
}

CDynamicObject* WrapInfo(const DataModel::Objects::IConstParamInfo& info)
{
    auto* wrapped = new CDynamicObject;
    // Dynamic objects hold non-const pointers; the description is handed out
    // read-only through its const interface.
    Offer<IConstParamInfo>(*wrapped, const_cast<IConstParamInfo*>(&info));
    return wrapped;
}

// The name of a derived object: the identifier followed by the suffix.
CCharString Derived(const char* id, const char* suffix)
{
    CCharString name(id);
    name.Append(suffix, false);
    return name;
}

struct CDerivedValue
{
    int flag;
    const char* suffix;
    const char* nameSuffix;
    EParamInfoField field;
};

const CDerivedValue kDerivedValues[] = {
    {4, ".default", " Default", EParamInfoField::kDefault},
    {8, ".min", " Min", EParamInfoField::kMin},
    {16, ".max", " Max", EParamInfoField::kMax},
};

// The description of a derived value: a copy of the source's, renamed, with
// its range and default adjusted. A read-only value's range is the single
// number it shows (the default keeps the source's range); a writable one
// takes any float.
CParamInfo DescribeDerivedValue(const IConstParamInfo& source, const CDerivedValue& value, bool writable)
{
    CParamInfo description(source);
    CCharString name(source.GetName());
    name.Append(value.nameSuffix, false);
    description.SetName(name.GetString());
    if (!writable)
    {
        if (value.field == EParamInfoField::kMin)
        {
            description.SetMax(source.GetMin());
            description.SetDefault(source.GetMin());
        }
        else if (value.field == EParamInfoField::kMax)
        {
            description.SetMin(source.GetMax());
            description.SetDefault(source.GetMax());
        }
        return description;
    }
    if (value.field == EParamInfoField::kMin)
        description.SetDefault(source.GetMin());
    else if (value.field == EParamInfoField::kMax)
        description.SetDefault(source.GetMax());
    description.SetMin(-FLT_MAX);
    description.SetMax(FLT_MAX);
    return description;
}

} // namespace

// ---------------------------------------------------------------------------
// State

CSkinModel::CState::~CState()
{
    Clear();
}

void CSkinModel::CState::Clear()
{
    for (CurveState& entry : curveStates)
        delete entry.GetObject();
    for (SurfaceState& entry : surfaceStates)
        delete entry.GetObject();
    paramStates.clear();
    curveStates.clear();
    surfaceStates.clear();
    stringStates.clear();
    collectionCountStates.clear();
}

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const
{
    using Serialization::TStdContainerSerializer;
    bool result = stream.WriteInt("version", 2);
    result = stream.WriteObject("paramStates",
                                TStdContainerSerializer<std::vector<ParamState>>(paramStates, "param")) &&
             result;
    result = stream.WriteObject("curveStates",
                                TStdContainerSerializer<std::vector<CurveState>>(curveStates, "curve")) &&
             result;
    result =
        stream.WriteObject("surfaceStates",
                           TStdContainerSerializer<std::vector<SurfaceState>>(surfaceStates, "surface")) &&
        result;
    result = stream.WriteObject("stringStates",
                                TStdContainerSerializer<std::vector<StringState>>(stringStates, "string")) &&
             result;
    result = stream.WriteObject("collectionCountStates",
                                TStdContainerSerializer<std::vector<CollectionCountState>>(
                                    collectionCountStates, "collection")) &&
             result;
    return result;
}

bool CSkinModel::CState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    using Serialization::TStdContainerDeSerializer;
    Clear();
    int version = 0;
    stream.ReadInt("version", version);

    // The list reader stops at the first entry it cannot read, so a stored
    // count larger than the entries present costs nothing.
    TStdContainerDeSerializer<std::vector<ParamState>> params(paramStates, "param");
    TStdContainerDeSerializer<std::vector<CurveState>> curves(curveStates, "curve");
    TStdContainerDeSerializer<std::vector<SurfaceState>> surfaces(surfaceStates, "surface");
    TStdContainerDeSerializer<std::vector<StringState>> strings(stringStates, "string");
    bool result = stream.ReadObject("paramStates", params);
    result = stream.ReadObject("curveStates", curves) && result;
    result = stream.ReadObject("surfaceStates", surfaces) && result;
    result = stream.ReadObject("stringStates", strings) && result;
    if (version >= 2)
    {
        TStdContainerDeSerializer<std::vector<CollectionCountState>> counts(collectionCountStates,
                                                                            "collection");
        result = stream.ReadObject("collectionCountStates", counts) && result;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Construction

CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : m_fallbackAction(nullptr, 0), m_pTimerProvider(timerProvider), m_pThreadInvoker(threadInvoker),
      m_persistentObjects(nullptr), m_exposedObjects(nullptr), m_allObjects(log),
      m_persistentChangedCommand(&CSkinModel::OnPersistentChanged, this),
      m_trackedChangedCommand(&CSkinModel::OnTrackedChanged, this)
{
    const CParamInfo scratch(2, "?", "?", "", nullptr, 0.0f, 0.0f, 0.0f, 1);

    m_fallbackParam.GetEditableInfo().CopyFrom(scratch);
    m_fallbackParam.GetEditableInfo().SetComment("Parameter not found");

    auto& curveInfo = m_fallbackCurve.GetEditableInfo();
    curveInfo.SetName("?");
    curveInfo.SetComment("Curve not found");
    curveInfo.SetXInfo(scratch);
    curveInfo.SetYInfo(scratch);

    auto& surfaceInfo = m_fallbackSurface.GetEditableInfo();
    surfaceInfo.SetName("?");
    surfaceInfo.SetComment("Surface not found");
    surfaceInfo.SetXInfo(scratch);
    surfaceInfo.SetYInfo(scratch);
    surfaceInfo.SetZInfo(scratch);

    m_fallbackString.GetEditableInfo().SetName("?");
    m_fallbackString.GetEditableInfo().SetComment("String not found");
    m_fallbackString.SetValue("?");

    m_fallbackAction.GetEditableInfo().SetName("?");
    m_fallbackAction.GetEditableInfo().SetComment("Action not found");
}

CSkinModel::~CSkinModel()
{
    CSkinModel::DisconnectObjects();
    CSkinModel::Clear();
}

const char* CSkinModel::GetName() const
{
    return m_name.GetString();
}

void CSkinModel::SetName(const char* name)
{
    m_name = name;
}

Param& CSkinModel::GetFallbackParam()
{
    return m_fallbackParam;
}

Curve& CSkinModel::GetFallbackCurve()
{
    return m_fallbackCurve;
}

String& CSkinModel::GetFallbackString()
{
    return m_fallbackString;
}

Surface& CSkinModel::GetFallbackSurface()
{
    return m_fallbackSurface;
}

IConstAction& CSkinModel::GetFallbackAction()
{
    return m_fallbackAction;
}

System::ITimerProvider* CSkinModel::GetTimerProvider()
{
    return m_pTimerProvider;
}

System::IThreadInvoker* CSkinModel::GetThreadInvoker()
{
    return m_pThreadInvoker;
}

// ---------------------------------------------------------------------------
// Registration steps

bool CSkinModel::AddDynamicObject(const char* id, CDynamicObject* object)
{
    // The dictionary deletes a refused object and reports the identifier.
    return m_allObjects.Add(id, object, 1);
}

template <class T> void CSkinModel::TakeOwnership(T& object, int flags, bool owned)
{
    if (!owned)
        return;
    if (flags != 0)
        KeepOwnedObject(new CoreUtilities::TDestroyAdapter<T>(&object));
    else
        delete &object;
}

bool CSkinModel::AddInfoObject(const IConstParamInfo& info, const char* id, const char* suffix)
{
    return AddDynamicObject(Derived(id, suffix).GetString(), WrapInfo(info));
}

bool CSkinModel::AddCurveAxisInfoObjects(const ConstCurve& curve, const char* id)
{
    const auto& info = curve.GetInfo();
    return AddInfoObject(info.GetXInfo(), id, ".x_info") && AddInfoObject(info.GetYInfo(), id, ".y_info");
}

bool CSkinModel::AddSurfaceAxisInfoObjects(const ConstSurface& surface, const char* id)
{
    const auto& info = surface.GetInfo();
    return AddInfoObject(info.GetXInfo(), id, ".x_info") && AddInfoObject(info.GetYInfo(), id, ".y_info") &&
           AddInfoObject(info.GetZInfo(), id, ".z_info");
}

bool CSkinModel::AddConstDescriptionValues(const char* id, const ConstParam& param, int flags)
{
    const IConstParamInfo& source = param.GetInfo();
    bool result = true;
    for (const CDerivedValue& value : kDerivedValues)
    {
        if ((flags & value.flag) == 0)
            continue;
        const CParamInfo description = DescribeDerivedValue(source, value, false);
        CConstParamInfoValueWrapper* wrapper = NewConstParamInfoWrapper(source, value.field, description);
        if (AddDynamicObject(Derived(id, value.suffix).GetString(), WrapConst<ConstParam>(*wrapper)))
        {
            KeepOwnedObject(new CoreUtilities::TDestroyAdapter<CConstParamInfoValueWrapper>(wrapper));
        }
        else
        {
            delete wrapper;
            result = false;
        }
    }
    return result;
}

bool CSkinModel::AddDescriptionValues(const char* id, CCaptureParam& param, int flags)
{
    DataModel::Objects::IParamInfo& source = param.GetEditableInfo();
    bool result = true;
    for (const CDerivedValue& value : kDerivedValues)
    {
        if ((flags & value.flag) == 0)
            continue;
        const CParamInfo description = DescribeDerivedValue(source, value, true);
        CParamInfoValueWrapper* wrapper = NewParamInfoWrapper(source, value.field, description);
        if (AddDynamicObject(Derived(id, value.suffix).GetString(),
                             WrapWritable<ConstParam, Param>(*wrapper)))
        {
            KeepOwnedObject(new CoreUtilities::TDestroyAdapter<CParamInfoValueWrapper>(wrapper));
        }
        else
        {
            delete wrapper;
            result = false;
        }
    }
    return result;
}

// A parameter: the object, its ".info", then (only when both went well) its
// derived values. The model takes the object before the derived values are
// made, so that Clear deletes them before their source.
template <class T, class Wrap>
bool CSkinModel::RegisterParam(const char* id, T& param, const Wrap& wrap, CCaptureParam* stored, int flags,
                               bool owned)
{
    bool result = true;
    if ((flags & 1) != 0)
        result = AddDynamicObject(id, wrap());
    if (result && (flags & 2) != 0)
        result = AddInfoObject(param.GetInfo(), id, ".info");
    TakeOwnership(param, flags, owned);
    if (result && (flags & (4 | 8 | 16)) != 0)
    {
        result = stored != nullptr ? AddDescriptionValues(id, *stored, flags)
                                   : AddConstDescriptionValues(id, param, flags);
    }
    return result;
}

// A curve or a surface: the object, then its axis descriptions.
template <class T, class Wrap, class AddAxes>
bool CSkinModel::RegisterFunctionObject(const char* id, T& object, const Wrap& wrap, const AddAxes& addAxes,
                                        int flags, bool owned)
{
    bool result = true;
    if ((flags & 1) != 0)
        result = AddDynamicObject(id, wrap());
    if (result && (flags & 2) != 0)
        result = addAxes();
    TakeOwnership(object, flags, owned);
    return result;
}

// A string, an action or a collection: the object alone.
template <class T, class Wrap>
bool CSkinModel::RegisterPlainObject(const char* id, T& object, const Wrap& wrap, int flags, bool owned)
{
    bool result = true;
    if ((flags & 1) != 0)
        result = AddDynamicObject(id, wrap());
    TakeOwnership(object, flags, owned);
    return result;
}

// The steps of the value's kind, named by its read-only face.
template <class ConstObject, class T, class Wrap>
bool CSkinModel::RegisterValue(const char* id, T& object, const Wrap& wrap, int flags, bool owned)
{
    if constexpr (std::is_same<ConstObject, ConstParam>::value)
        return RegisterParam(id, object, wrap, nullptr, flags, owned);
    else if constexpr (std::is_same<ConstObject, ConstCurve>::value)
        return RegisterFunctionObject(
            id, object, wrap, [this, &object, id] { return AddCurveAxisInfoObjects(object, id); }, flags,
            owned);
    else if constexpr (std::is_same<ConstObject, ConstSurface>::value)
        return RegisterFunctionObject(
            id, object, wrap, [this, &object, id] { return AddSurfaceAxisInfoObjects(object, id); }, flags,
            owned);
    else
        return RegisterPlainObject(id, object, wrap, flags, owned);
}

// The registration kinds, the same for every kind of value.

template <class ConstObject, class Object, class T>
bool CSkinModel::AddValue(const char* id, T& object, int flags, bool owned)
{
    return RegisterValue<ConstObject>(
        id, object, [&object] { return WrapValue<ConstObject, Object>(object); }, flags, owned);
}

template <class ConstObject, class Object, class T>
bool CSkinModel::AddWrapper(const char* id, T& object, int flags, bool owned)
{
    Core::IDisconnect& disconnect = object;
    const bool result = AddValue<ConstObject, Object>(id, object, flags, owned);
    if (result && flags != 0)
        m_disconnectables.push_back(&disconnect);
    return result;
}

template <class ConstObject, class Object, class T>
bool CSkinModel::AddProxy(const char* id, T& object, int flags, bool owned)
{
    IProxyValueUpdate& update = object;
    const bool result = AddValue<ConstObject, Object>(id, object, flags, owned);
    if (result && flags != 0)
        m_proxies.push_back(&update);
    return result;
}

template <class ConstObject, class Object, class T>
bool CSkinModel::AddTimerProxy(const char* id, T& object, int flags, bool owned)
{
    return RegisterValue<ConstObject>(
        id, object, [&object] { return WithRefreshTime(WrapValue<ConstObject, Object>(object), object); },
        flags, owned);
}

// ---------------------------------------------------------------------------
// Parameters

bool CSkinModel::AddParam(const char* id, CCaptureParam& param, int flags, bool owned)
{
    return RegisterParam(
        id, param, [&param] { return WrapWritable<ConstParam, Param>(param); }, &param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, ParamWrapper& param, int flags, bool owned)
{
    return AddWrapper<ConstParam, Param>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, ParamProxy& param, int flags, bool owned)
{
    return AddProxy<ConstParam, Param>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, ParamTimerProxy& param, int flags, bool owned)
{
    return AddTimerProxy<ConstParam, Param>(id, param, flags, owned);
}

bool CSkinModel::AddParam(const char* id, Param& param, int flags, bool owned)
{
    return AddValue<ConstParam, Param>(id, param, flags, owned);
}

bool CSkinModel::AddConstParam(const char* id, ConstParam& param, int flags, bool owned)
{
    return AddValue<ConstParam, ConstParam>(id, param, flags, owned);
}

bool CSkinModel::AddConstParam(const char* id, ConstParamWrapper& param, int flags, bool owned)
{
    return AddWrapper<ConstParam, ConstParam>(id, param, flags, owned);
}

bool CSkinModel::AddConstParam(const char* id, ConstParamProxy& param, int flags, bool owned)
{
    return AddProxy<ConstParam, ConstParam>(id, param, flags, owned);
}

bool CSkinModel::AddConstParam(const char* id, ConstParamTimerProxy& param, int flags, bool owned)
{
    return AddTimerProxy<ConstParam, ConstParam>(id, param, flags, owned);
}

// ---------------------------------------------------------------------------
// Curves

bool CSkinModel::AddCurve(const char* id, Curve& curve, int flags, bool owned)
{
    return AddValue<ConstCurve, Curve>(id, curve, flags, owned);
}

bool CSkinModel::AddCurve(const char* id, CurveProxy& curve, int flags, bool owned)
{
    return AddProxy<ConstCurve, Curve>(id, curve, flags, owned);
}

bool CSkinModel::AddConstCurve(const char* id, ConstCurve& curve, int flags, bool owned)
{
    return AddValue<ConstCurve, ConstCurve>(id, curve, flags, owned);
}

bool CSkinModel::AddConstCurve(const char* id, ConstCurveWrapper& curve, int flags, bool owned)
{
    return AddWrapper<ConstCurve, ConstCurve>(id, curve, flags, owned);
}

bool CSkinModel::AddConstCurve(const char* id, ConstCurveProxy& curve, int flags, bool owned)
{
    return AddProxy<ConstCurve, ConstCurve>(id, curve, flags, owned);
}

bool CSkinModel::AddConstCurve(const char* id, ConstCurveTimerProxy& curve, int flags, bool owned)
{
    return AddTimerProxy<ConstCurve, ConstCurve>(id, curve, flags, owned);
}

// ---------------------------------------------------------------------------
// Strings

bool CSkinModel::AddString(const char* id, String& string, int flags, bool owned)
{
    return AddValue<ConstString, String>(id, string, flags, owned);
}

bool CSkinModel::AddString(const char* id, StringWrapper& string, int flags, bool owned)
{
    return AddWrapper<ConstString, String>(id, string, flags, owned);
}

bool CSkinModel::AddString(const char* id, StringProxy& string, int flags, bool owned)
{
    return AddProxy<ConstString, String>(id, string, flags, owned);
}

bool CSkinModel::AddConstString(const char* id, ConstString& string, int flags, bool owned)
{
    return AddValue<ConstString, ConstString>(id, string, flags, owned);
}

bool CSkinModel::AddConstString(const char* id, ConstStringWrapper& string, int flags, bool owned)
{
    return AddWrapper<ConstString, ConstString>(id, string, flags, owned);
}

bool CSkinModel::AddConstString(const char* id, ConstStringProxy& string, int flags, bool owned)
{
    return AddProxy<ConstString, ConstString>(id, string, flags, owned);
}

// ---------------------------------------------------------------------------
// Surfaces

bool CSkinModel::AddSurface(const char* id, SurfaceProxy& surface, int flags, bool owned)
{
    return AddProxy<ConstSurface, Surface>(id, surface, flags, owned);
}

bool CSkinModel::AddConstSurface(const char* id, ConstSurface& surface, int flags, bool owned)
{
    return AddValue<ConstSurface, ConstSurface>(id, surface, flags, owned);
}

bool CSkinModel::AddConstSurface(const char* id, ConstSurfaceWrapper& surface, int flags, bool owned)
{
    return AddWrapper<ConstSurface, ConstSurface>(id, surface, flags, owned);
}

bool CSkinModel::AddConstSurface(const char* id, ConstSurfaceProxy& surface, int flags, bool owned)
{
    return AddProxy<ConstSurface, ConstSurface>(id, surface, flags, owned);
}

// ---------------------------------------------------------------------------
// Actions and collections

bool CSkinModel::AddAction(const char* id, IConstAction& action, bool owned)
{
    return RegisterPlainObject(
        id, action,
        [&action]
        {
            auto* wrapped = new CDynamicObject;
            Offer<IConstAction>(*wrapped, &action);
            return wrapped;
        },
        7, owned);
}

// A collection: offered read-only, and writable when it is; disconnected
// by DisconnectObjects.
template <class Collection>
bool CSkinModel::RegisterCollection(const char* id, Collection& collection, bool owned)
{
    Core::IDisconnect& disconnect = collection;
    const bool result = RegisterPlainObject(
        id, collection,
        [&collection]
        {
            auto* wrapped = new CDynamicObject;
            Offer<IConstCollection>(*wrapped, &collection);
            if constexpr (std::is_same<Collection, ICollection>::value)
                Offer<ICollection>(*wrapped, &collection);
            return wrapped;
        },
        7, owned);
    if (result)
        m_disconnectables.push_back(&disconnect);
    return result;
}

bool CSkinModel::AddConstCollection(const char* id, IConstCollection& collection, bool owned)
{
    return RegisterCollection(id, collection, owned);
}

bool CSkinModel::AddCollection(const char* id, ICollection& collection, bool owned)
{
    return RegisterCollection(id, collection, owned);
}

// ---------------------------------------------------------------------------
// Kept objects

void CSkinModel::KeepLink(IDisconnectAndPause& link, bool owned)
{
    m_pausableLinks.push_back(&link);
    if (owned)
        KeepOwnedObject(new CoreUtilities::TDestroyAdapter<IDisconnectAndPause>(&link));
}

void CSkinModel::KeepLink(Core::IDisconnect& object, bool owned)
{
    m_disconnectables.push_back(&object);
    if (owned)
        KeepOwnedObject(new CoreUtilities::TDestroyAdapter<Core::IDisconnect>(&object));
}

void CSkinModel::KeepOwnedObject(Core::IDestroy* object)
{
    m_ownedObjects.push_front(object);
}

ISkinModelExposure& CSkinModel::GetObjectFilter()
{
    return m_objectFilter;
}

// ---------------------------------------------------------------------------
// Persistence and exposure

Core::IEventProvider* CSkinModel::GetChangeEvent(IDynamicObject& object)
{
    if (auto* value = static_cast<IValueChangedEventProvider*>(
            object.GetInterface(Runtime::IID_IValueChangedEventProvider)))
        return &value->GetValueChangedEvent();
    if (auto* collection =
            static_cast<ICollection*>(object.GetInterface(Runtime::TIdentifier<ICollection>::Get())))
        return &collection->GetCountChangedEvent();
    return nullptr;
}

void CSkinModel::StopFollowing(IDynamicObject& object)
{
    if (Core::IEventProvider* event = GetChangeEvent(object))
    {
        event->RemoveListener(static_cast<Core::ICommand*>(&m_persistentChangedCommand));
        event->RemoveListener(static_cast<Core::ICommand*>(&m_trackedChangedCommand));
    }
}

bool CSkinModel::MakePersistent(const char* id, bool track)
{
    IDynamicObject* object = m_allObjects.Find(id);
    if (object == nullptr || !m_persistentObjects.Add(id, object, 0))
        return false;
    if (Core::IEventProvider* event = GetChangeEvent(*object))
    {
        event->AddListener(static_cast<Core::ICommand*>(&m_persistentChangedCommand));
        if (track)
            event->AddListener(static_cast<Core::ICommand*>(&m_trackedChangedCommand));
    }
    return true;
}

bool CSkinModel::Expose(const char* id)
{
    IDynamicObject* object = m_allObjects.Find(id);
    return object != nullptr && m_exposedObjects.Add(id, object, 0);
}

ISkinDynamicObjectsDictionary& CSkinModel::GetExposedObjects()
{
    return m_exposedObjects;
}

const ISkinDynamicObjectsDictionary& CSkinModel::GetExposedObjects() const
{
    return m_exposedObjects;
}

ISkinDynamicObjectsDictionary& CSkinModel::GetPersistentObjects()
{
    return m_persistentObjects;
}

const ISkinDynamicObjectsDictionary& CSkinModel::GetPersistentObjects() const
{
    return m_persistentObjects;
}

ISkinDynamicObjectsDictionary& CSkinModel::GetAllObjects()
{
    return m_allObjects;
}

const ISkinDynamicObjectsDictionary& CSkinModel::GetAllObjects() const
{
    return m_allObjects;
}

void CSkinModel::RemoveObject(const char* id)
{
    if (IDynamicObject* object = m_allObjects.Find(id))
        StopFollowing(*object);
    m_exposedObjects.Remove(id);
    m_persistentObjects.Remove(id);
    m_allObjects.Remove(id);
}

Core::IEventProvider& CSkinModel::GetPersistentChangedEvent()
{
    return m_persistentChangedEvent;
}

Core::IEventProvider& CSkinModel::GetTrackedChangedEvent()
{
    return m_trackedChangedEvent;
}

void CSkinModel::OnPersistentChanged()
{
    m_persistentChangedEvent.Notify();
}

void CSkinModel::OnTrackedChanged()
{
    m_trackedChangedEvent.Notify();
}

// ---------------------------------------------------------------------------
// Lifecycle

void CSkinModel::DisconnectObjects()
{
    SetEnabled(false);

    std::unique_ptr<Containers::TIConstValueIterator<const char*>> ids(
        m_persistentObjects.CreateIdsIterator());
    for (ids->First(); !ids->IsEnd(); ids->Next())
    {
        if (IDynamicObject* object = m_persistentObjects.Find(ids->Get()))
            StopFollowing(*object);
    }

    for (Core::IDisconnect* object : m_disconnectables)
        object->Disconnect();
    for (IDisconnectAndPause* link : m_pausableLinks)
        link->Disconnect();

    m_pausableLinks.clear();
    m_disconnectables.clear();
    m_proxies.clear();
}

void CSkinModel::Clear()
{
    DisconnectObjects();
    m_exposedObjects.Clear();
    m_persistentObjects.Clear();
    m_allObjects.Clear();
    // Newest first: a derived value goes before the source it listens to.
    while (!m_ownedObjects.empty())
    {
        Core::IDestroy* object = m_ownedObjects.front();
        m_ownedObjects.pop_front();
        delete object;
    }
}

bool CSkinModel::IsEnabled() const
{
    return m_bEnabled;
}

void CSkinModel::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    m_enableChangedEvent.Notify();
}

Core::IEventProvider& CSkinModel::GetEnableChangedEvent()
{
    return m_enableChangedEvent;
}

Core::IMessageLog* CSkinModel::SetMessageLog(Core::IMessageLog* log)
{
    return m_allObjects.SetMessageLog(log);
}

// ---------------------------------------------------------------------------
// State of the model

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const
{
    CState state;
    GetState(state);
    return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CState state;
    const bool result = stream.ReadObject("state", state);
    if (result)
        ApplyState(state);
    return result;
}

void CSkinModel::GetState(CState& state) const
{
    state.Clear();
    // Find is not const; looking up changes nothing.
    auto& persistent = const_cast<CDynamicObjectsDictionary&>(m_persistentObjects);
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> ids(persistent.CreateIdsIterator());

    for (ids->First(); !ids->IsEnd(); ids->Next())
    {
        const char* id = ids->Get();
        IDynamicObject* object = persistent.Find(id);
        if (object == nullptr)
            continue;
        if (auto* collection =
                static_cast<ICollection*>(object->GetInterface(Runtime::TIdentifier<ICollection>::Get())))
        {
            // A COLLECTION whose items still follow a count asked records
            // that count, not the items built so far.
            auto* skinCollection = dynamic_cast<CSkinCollection*>(collection);
            state.collectionCountStates.emplace_back(Derived(id, ".count").GetString(),
                                                     skinCollection != nullptr ? skinCollection->GetRequestedCount()
                                                                               : collection->GetCount());
        }
    }

    for (ids->First(); !ids->IsEnd(); ids->Next())
    {
        const char* id = ids->Get();
        IDynamicObject* object = persistent.Find(id);
        if (object == nullptr)
            continue;
        if (auto* param = static_cast<Param*>(object->GetInterface(Runtime::TIdentifier<Param>::Get())))
            state.paramStates.emplace_back(id, param->GetValue());
        if (auto* curve = static_cast<Curve*>(object->GetInterface(Runtime::TIdentifier<Curve>::Get())))
            state.curveStates.emplace_back(id, curve->GetValue().Clone());
        if (auto* surface = static_cast<Surface*>(object->GetInterface(Runtime::TIdentifier<Surface>::Get())))
            state.surfaceStates.emplace_back(id, surface->GetValue().Clone());
        if (auto* string =
                static_cast<ConstString*>(object->GetInterface(Runtime::TIdentifier<ConstString>::Get())))
            state.stringStates.emplace_back(id, string->GetValue());
    }
}

void CSkinModel::ApplyState(const CState& state)
{
    SetEnabled(false);
    for (IDisconnectAndPause* link : m_pausableLinks)
        link->SetPaused(true);
    for (IProxyValueUpdate* proxy : m_proxies)
        proxy->UpdateValue();

    // Collection counts first: the items they build may hold further
    // persistent objects. The entry's name is the identifier + ".count".
    for (const CState::CollectionCountState& entry : state.collectionCountStates)
    {
        CCharString id(entry.GetName());
        id.Truncate(id.GetLength() - 6, false);
        if (auto* collection = FindModelObject<ICollection>(m_persistentObjects, id.GetString(), true))
        {
            // A COLLECTION element brings a restored count into its own
            // range ("min_count".."max_count"); other collections take it.
            if (auto* skinCollection = dynamic_cast<CSkinCollection*>(collection))
                skinCollection->RestoreCount(entry.GetValue());
            else if (collection->GetCount() != entry.GetValue())
                collection->SetCount(entry.GetValue());
        }
    }

    // The persistent objects that the state does not name go back to their
    // defaults.
    std::unordered_map<std::string, IDynamicObject*> unnamed;
    {
        std::unique_ptr<Containers::TIConstValueIterator<const char*>> ids(
            m_persistentObjects.CreateIdsIterator());
        for (ids->First(); !ids->IsEnd(); ids->Next())
        {
            if (IDynamicObject* object = m_persistentObjects.Find(ids->Get()))
                unnamed.emplace(ids->Get(), object);
        }
    }
    for (const auto& entry : state.paramStates)
        unnamed.erase(entry.GetName().GetString());
    for (const auto& entry : state.curveStates)
        unnamed.erase(entry.GetName().GetString());
    for (const auto& entry : state.surfaceStates)
        unnamed.erase(entry.GetName().GetString());
    for (const auto& entry : state.stringStates)
        unnamed.erase(entry.GetName().GetString());
    for (const auto& entry : state.collectionCountStates)
        unnamed.erase(entry.GetName().GetString());
    for (const auto& entry : unnamed)
    {
        IDynamicObject* object = entry.second;
        if (auto* param = static_cast<Param*>(object->GetInterface(Runtime::TIdentifier<Param>::Get())))
            param->SetValue(param->GetInfo().GetDefault());
        if (auto* curve = static_cast<Curve*>(object->GetInterface(Runtime::TIdentifier<Curve>::Get())))
            curve->SetValue(curve->GetInfo().GetDefaultFunction());
        if (auto* string = static_cast<String*>(object->GetInterface(Runtime::TIdentifier<String>::Get())))
            string->SetValue(string->GetInfo().GetDefault());
    }

    for (const auto& entry : state.paramStates)
    {
        if (auto* param = FindModelObject<Param>(m_persistentObjects, entry.GetName().GetString(), true))
            param->SetValue(entry.GetValue());
    }
    for (const auto& entry : state.curveStates)
    {
        auto* curve = FindModelObject<Curve>(m_persistentObjects, entry.GetName().GetString(), true);
        if (curve != nullptr && entry.GetObject() != nullptr)
            curve->SetValue(*entry.GetObject());
    }
    for (const auto& entry : state.surfaceStates)
    {
        auto* surface = FindModelObject<Surface>(m_persistentObjects, entry.GetName().GetString(), true);
        if (surface != nullptr && entry.GetObject() != nullptr)
            surface->SetValue(*entry.GetObject());
    }
    for (const auto& entry : state.stringStates)
    {
        if (auto* string = FindModelObject<String>(m_persistentObjects, entry.GetName().GetString(), true))
            string->SetValue(entry.GetValue().GetString());
    }

    for (IDisconnectAndPause* link : m_pausableLinks)
        link->SetPaused(false);
    SetEnabled(true);
}

} // namespace SkinEngine
} // namespace Zarvo
