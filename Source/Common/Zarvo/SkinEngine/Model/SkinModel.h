#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/CaptureObjectProxy.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/DataModel/DisconnectAndPause.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"
#include "Zarvo/Serialization/NamedValues.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/SkinEngine/Model/SkinModelExposure.h"
#include "Zarvo/System/ThreadInvoker.h"
#include "Zarvo/System/TimerProvider.h"

#include <list>
#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

// The faces under which model objects are registered.
namespace ModelTypes
{
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;

using ConstParam = DataModel::TIConstCaptureObject<float, IConstParamInfo>;
using Param = DataModel::TICaptureObject<float, IConstParamInfo>;
using ConstParamWrapper = DataModel::TIConstCaptureObjectWrapper<float, IConstParamInfo>;
using ParamWrapper = DataModel::TICaptureObjectWrapper<float, IConstParamInfo>;
using ConstParamProxy = DataModel::TIConstCaptureObjectProxy<ConstParam>;
using ParamProxy = DataModel::TICaptureObjectProxy<ConstParam, Param>;
using ConstParamTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<ConstParam>;
using ParamTimerProxy = DataModel::TICaptureObjectTimerProxy<ConstParam, Param>;

using ConstCurve = DataModel::TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using Curve = DataModel::TICaptureObject<const Math::IFunction&, IConstCurveInfo>;
using ConstCurveWrapper = DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>;
using ConstCurveProxy = DataModel::TIConstCaptureObjectProxy<ConstCurve>;
using CurveProxy = DataModel::TICaptureObjectProxy<ConstCurve, Curve>;
using ConstCurveTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<ConstCurve>;

using ConstSurface = DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using Surface = DataModel::TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using ConstSurfaceWrapper =
    DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using ConstSurfaceProxy = DataModel::TIConstCaptureObjectProxy<ConstSurface>;
using SurfaceProxy = DataModel::TICaptureObjectProxy<ConstSurface, Surface>;

using ConstString = DataModel::TIConstCaptureObject<const char*, IConstStringInfo>;
using String = DataModel::TICaptureObject<const char*, IConstStringInfo>;
using ConstStringWrapper = DataModel::TIConstCaptureObjectWrapper<const char*, IConstStringInfo>;
using StringWrapper = DataModel::TICaptureObjectWrapper<const char*, IConstStringInfo>;
using ConstStringProxy = DataModel::TIConstCaptureObjectProxy<ConstString>;
using StringProxy = DataModel::TICaptureObjectProxy<ConstString, String>;
} // namespace ModelTypes

// The registry of the named objects of one skin, one model script or one
// item of a skin collection. Each object is registered under a text
// identifier, as a dynamic object that offers the interfaces of its kind;
// consumers look identifiers up in one of the model's dictionaries (see
// FindModelObject).
//
// Exposure flags of the Add operations (normally the object filter's
// answer): 1 the object itself under its identifier; 2 its descriptions
// (".info" of a parameter, ".x_info"/".y_info" of a curve, and ".z_info" of
// a surface); 4, 8, 16 a parameter's ".default", ".min", ".max" values.
// Every Add answers true when nothing it attempted was refused. With
// `owned` true the model takes the object: it keeps it until Clear when the
// flags are not 0 (also when a registration was refused), and deletes it at
// once when they are 0. Actions and collections are always registered with
// the flags 7.
//
// A model is used on the thread that created it and takes no lock.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable
{
public:
    // Writes the model's state as the nested object "state".
    bool Serialize(Serialization::IWriteDataStream& stream) const override = 0;
    ~ISkinModel() override = default;

    // The name ("" when none).
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;

    // Objects that stand in for objects that do not exist, named "?".
    virtual ModelTypes::Param& GetFallbackParam() = 0;
    virtual ModelTypes::Curve& GetFallbackCurve() = 0;
    virtual ModelTypes::String& GetFallbackString() = 0;
    virtual ModelTypes::Surface& GetFallbackSurface() = 0;
    virtual DataModel::Objects::IConstAction& GetFallbackAction() = 0;

    // The timer provider and thread invoker of the objects that live in the
    // model (given at construction, not owned).
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;

    // Writable parameters. A CCaptureParam gets writable ".default", ".min"
    // and ".max" values, which set its description's fields; every other
    // parameter gets read-only ones. A wrapper is disconnected by
    // DisconnectObjects; a proxy is updated at the start of ApplyState.
    virtual bool AddParam(const char* id, DataModel::Objects::CCaptureParam& param, int flags,
                          bool owned) = 0;
    virtual bool AddParam(const char* id, ModelTypes::ParamWrapper& param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, ModelTypes::ParamProxy& param, int flags, bool owned) = 0;
    virtual bool AddParam(const char* id, ModelTypes::ParamTimerProxy& param, int flags, bool owned) = 0;
    // The plain writable parameter (an animator, a state sub-object).
    virtual bool AddParam(const char* id, ModelTypes::Param& param, int flags, bool owned) = 0;

    // Read-only parameters.
    virtual bool AddConstParam(const char* id, ModelTypes::ConstParam& param, int flags, bool owned) = 0;
    virtual bool AddConstParam(const char* id, ModelTypes::ConstParamWrapper& param, int flags,
                               bool owned) = 0;
    virtual bool AddConstParam(const char* id, ModelTypes::ConstParamProxy& param, int flags, bool owned) = 0;
    virtual bool AddConstParam(const char* id, ModelTypes::ConstParamTimerProxy& param, int flags,
                               bool owned) = 0;

    // Curves.
    virtual bool AddCurve(const char* id, ModelTypes::Curve& curve, int flags, bool owned) = 0;
    virtual bool AddCurve(const char* id, ModelTypes::CurveProxy& curve, int flags, bool owned) = 0;
    virtual bool AddConstCurve(const char* id, ModelTypes::ConstCurve& curve, int flags, bool owned) = 0;
    virtual bool AddConstCurve(const char* id, ModelTypes::ConstCurveWrapper& curve, int flags,
                               bool owned) = 0;
    virtual bool AddConstCurve(const char* id, ModelTypes::ConstCurveProxy& curve, int flags, bool owned) = 0;
    virtual bool AddConstCurve(const char* id, ModelTypes::ConstCurveTimerProxy& curve, int flags,
                               bool owned) = 0;

    // Strings (they have no derived objects).
    virtual bool AddString(const char* id, ModelTypes::String& string, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, ModelTypes::StringWrapper& string, int flags, bool owned) = 0;
    virtual bool AddString(const char* id, ModelTypes::StringProxy& string, int flags, bool owned) = 0;
    virtual bool AddConstString(const char* id, ModelTypes::ConstString& string, int flags, bool owned) = 0;
    virtual bool AddConstString(const char* id, ModelTypes::ConstStringWrapper& string, int flags,
                                bool owned) = 0;
    virtual bool AddConstString(const char* id, ModelTypes::ConstStringProxy& string, int flags,
                                bool owned) = 0;

    // Surfaces: the writable form is always a proxy.
    virtual bool AddSurface(const char* id, ModelTypes::SurfaceProxy& surface, int flags, bool owned) = 0;
    virtual bool AddConstSurface(const char* id, ModelTypes::ConstSurface& surface, int flags,
                                 bool owned) = 0;
    virtual bool AddConstSurface(const char* id, ModelTypes::ConstSurfaceWrapper& surface, int flags,
                                 bool owned) = 0;
    virtual bool AddConstSurface(const char* id, ModelTypes::ConstSurfaceProxy& surface, int flags,
                                 bool owned) = 0;

    // Actions and collections; a registered collection is disconnected by
    // DisconnectObjects.
    virtual bool AddAction(const char* id, DataModel::Objects::IConstAction& action, bool owned) = 0;
    virtual bool AddConstCollection(const char* id, DataModel::IConstCollection& collection, bool owned) = 0;
    virtual bool AddCollection(const char* id, DataModel::ICollection& collection, bool owned) = 0;

    // Keeps a link: paused while a state is applied and disconnected by
    // DisconnectObjects; with `owned` the model deletes it at Clear.
    virtual void KeepLink(DataModel::IDisconnectAndPause& link, bool owned) = 0;
    // Keeps an object that DisconnectObjects disconnects.
    virtual void KeepLink(Core::IDisconnect& object, bool owned) = 0;
    // Takes an object that Clear deletes, newest first.
    virtual void KeepOwnedObject(Core::IDestroy* object) = 0;

    // The filter of wanted identifiers.
    virtual ISkinModelExposure& GetObjectFilter() = 0;

    // Enters a registered identifier into the persistent objects (saved in
    // the state) and follows its changes; with `track` its changes also
    // raise the tracked-change event. False when the identifier is unknown
    // or persistent already.
    virtual bool MakePersistent(const char* id, bool track) = 0;
    // Enters a registered identifier into the exposed objects. False when
    // unknown or exposed already.
    virtual bool Expose(const char* id) = 0;

    virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
    virtual ISkinDynamicObjectsDictionary& GetAllObjects() = 0;
    virtual const ISkinDynamicObjectsDictionary& GetAllObjects() const = 0;

    // Unregisters one identifier from the three dictionaries; the object,
    // its derived objects and what the model keeps of it stay.
    virtual void RemoveObject(const char* id) = 0;

    // Raised after any persistent object changed.
    virtual Core::IEventProvider& GetPersistentChangedEvent() = 0;
    // Raised after a persistent object made persistent with `track` changed.
    virtual Core::IEventProvider& GetTrackedChangedEvent() = 0;
};

class CSkinModel : public ISkinModel
{
public:
    // The values of the persistent objects of a model: writable parameters,
    // writable curves and surfaces (functions owned by the state), strings
    // and the counts of writable collections. Written as "version" 2 and
    // five lists.
    class CState : public Serialization::ISerializable
    {
    public:
        using ParamState = Serialization::TSerializableNamedValue<float>;
        using CurveState = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
        using SurfaceState = Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>;
        using StringState = Serialization::TSerializableNamedValue<char*>;
        using CollectionCountState = Serialization::TSerializableNamedValue<int>;

        CState() = default;
        CState(const CState&) = delete;
        CState& operator=(const CState&) = delete;

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        ~CState() override;
        // Reads a state written by Serialize; a stream without "version" 2
        // has no collection counts. Entries read before a failure are kept.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        // Empties the five lists and deletes the functions of the curve and
        // surface entries.
        void Clear();

        std::vector<ParamState> paramStates;
        std::vector<CurveState> curveStates;
        std::vector<SurfaceState> surfaceStates;
        std::vector<StringState> stringStates;
        std::vector<CollectionCountState> collectionCountStates;
    };

    // None of the three is owned; the log may be null. It receives the
    // refusals of identifiers already taken.
    CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
               Core::IMessageLog* log);
    CSkinModel(const CSkinModel&) = delete;
    CSkinModel& operator=(const CSkinModel&) = delete;

    // Writes the state as "state".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // DisconnectObjects, then Clear.
    ~CSkinModel() override;

    const char* GetName() const override;
    void SetName(const char* name) override;

    ModelTypes::Param& GetFallbackParam() override;
    ModelTypes::Curve& GetFallbackCurve() override;
    ModelTypes::String& GetFallbackString() override;
    ModelTypes::Surface& GetFallbackSurface() override;
    DataModel::Objects::IConstAction& GetFallbackAction() override;

    System::ITimerProvider* GetTimerProvider() override;
    System::IThreadInvoker* GetThreadInvoker() override;

    bool AddParam(const char* id, DataModel::Objects::CCaptureParam& param, int flags, bool owned) override;
    bool AddParam(const char* id, ModelTypes::ParamWrapper& param, int flags, bool owned) override;
    bool AddParam(const char* id, ModelTypes::ParamProxy& param, int flags, bool owned) override;
    bool AddParam(const char* id, ModelTypes::ParamTimerProxy& param, int flags, bool owned) override;
    bool AddParam(const char* id, ModelTypes::Param& param, int flags, bool owned) override;
    bool AddConstParam(const char* id, ModelTypes::ConstParam& param, int flags, bool owned) override;
    bool AddConstParam(const char* id, ModelTypes::ConstParamWrapper& param, int flags, bool owned) override;
    bool AddConstParam(const char* id, ModelTypes::ConstParamProxy& param, int flags, bool owned) override;
    bool AddConstParam(const char* id, ModelTypes::ConstParamTimerProxy& param, int flags,
                       bool owned) override;

    bool AddCurve(const char* id, ModelTypes::Curve& curve, int flags, bool owned) override;
    bool AddCurve(const char* id, ModelTypes::CurveProxy& curve, int flags, bool owned) override;
    bool AddConstCurve(const char* id, ModelTypes::ConstCurve& curve, int flags, bool owned) override;
    bool AddConstCurve(const char* id, ModelTypes::ConstCurveWrapper& curve, int flags, bool owned) override;
    bool AddConstCurve(const char* id, ModelTypes::ConstCurveProxy& curve, int flags, bool owned) override;
    bool AddConstCurve(const char* id, ModelTypes::ConstCurveTimerProxy& curve, int flags,
                       bool owned) override;

    bool AddString(const char* id, ModelTypes::String& string, int flags, bool owned) override;
    bool AddString(const char* id, ModelTypes::StringWrapper& string, int flags, bool owned) override;
    bool AddString(const char* id, ModelTypes::StringProxy& string, int flags, bool owned) override;
    bool AddConstString(const char* id, ModelTypes::ConstString& string, int flags, bool owned) override;
    bool AddConstString(const char* id, ModelTypes::ConstStringWrapper& string, int flags,
                        bool owned) override;
    bool AddConstString(const char* id, ModelTypes::ConstStringProxy& string, int flags, bool owned) override;

    bool AddSurface(const char* id, ModelTypes::SurfaceProxy& surface, int flags, bool owned) override;
    bool AddConstSurface(const char* id, ModelTypes::ConstSurface& surface, int flags, bool owned) override;
    bool AddConstSurface(const char* id, ModelTypes::ConstSurfaceWrapper& surface, int flags,
                         bool owned) override;
    bool AddConstSurface(const char* id, ModelTypes::ConstSurfaceProxy& surface, int flags,
                         bool owned) override;

    bool AddAction(const char* id, DataModel::Objects::IConstAction& action, bool owned) override;
    bool AddConstCollection(const char* id, DataModel::IConstCollection& collection, bool owned) override;
    bool AddCollection(const char* id, DataModel::ICollection& collection, bool owned) override;

    void KeepLink(DataModel::IDisconnectAndPause& link, bool owned) override;
    void KeepLink(Core::IDisconnect& object, bool owned) override;
    void KeepOwnedObject(Core::IDestroy* object) override;

    ISkinModelExposure& GetObjectFilter() override;
    bool MakePersistent(const char* id, bool track) override;
    bool Expose(const char* id) override;

    ISkinDynamicObjectsDictionary& GetExposedObjects() override;
    const ISkinDynamicObjectsDictionary& GetExposedObjects() const override;
    ISkinDynamicObjectsDictionary& GetPersistentObjects() override;
    const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override;
    ISkinDynamicObjectsDictionary& GetAllObjects() override;
    const ISkinDynamicObjectsDictionary& GetAllObjects() const override;

    void RemoveObject(const char* id) override;

    Core::IEventProvider& GetPersistentChangedEvent() override;
    Core::IEventProvider& GetTrackedChangedEvent() override;

    // Disables the model, stops following the persistent objects,
    // disconnects the kept objects and links and forgets them (nothing is
    // deleted). A second call changes nothing.
    virtual void DisconnectObjects();
    // DisconnectObjects, empties the three dictionaries, then deletes the
    // owned objects, newest first.
    virtual void Clear();

    // Reads "state" and applies it; nothing is applied when the read fails.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    bool IsEnabled() const override;
    // Raises the enable-changed event only on a change.
    void SetEnabled(bool enabled) override;
    Core::IEventProvider& GetEnableChangedEvent() override;

    // Installs the log of the all-objects dictionary; returns the previous.
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log);

    // Fills `state` with the values of the persistent objects.
    void GetState(CState& state) const;
    // Writes `state` into the persistent objects; those it does not name
    // are reset to their defaults (writable parameters, curves, strings).
    // The model is disabled and its links paused meanwhile, and it is
    // enabled at the end.
    void ApplyState(const CState& state);

private:
    // Adds a new dynamic object to the all-objects dictionary, which owns
    // it (and deletes it when it refuses the identifier).
    bool AddDynamicObject(const char* id, Runtime::CDynamicObject* object);
    // Keeps the object until Clear (flags not 0) or deletes it (flags 0),
    // when it is handed over.
    template <class T> void TakeOwnership(T& object, int flags, bool owned);
    template <class T, class Wrap>
    bool RegisterParam(const char* id, T& param, const Wrap& wrap, DataModel::Objects::CCaptureParam* stored,
                       int flags, bool owned);
    template <class T, class Wrap, class AddAxes>
    bool RegisterFunctionObject(const char* id, T& object, const Wrap& wrap, const AddAxes& addAxes,
                                int flags, bool owned);
    template <class T, class Wrap>
    bool RegisterPlainObject(const char* id, T& object, const Wrap& wrap, int flags, bool owned);
    // The steps of one kind of value (parameter, curve, surface, string),
    // named by its read-only face.
    template <class ConstObject, class T, class Wrap>
    bool RegisterValue(const char* id, T& object, const Wrap& wrap, int flags, bool owned);
    // The registration kinds that every kind of value shares. Object is the
    // writable face, or ConstObject again for a read-only value. A wrapper
    // is also disconnected by DisconnectObjects, a proxy also updated by
    // ApplyState; a timer proxy also offers its refresh period.
    template <class ConstObject, class Object, class T>
    bool AddValue(const char* id, T& object, int flags, bool owned);
    template <class ConstObject, class Object, class T>
    bool AddWrapper(const char* id, T& object, int flags, bool owned);
    template <class ConstObject, class Object, class T>
    bool AddProxy(const char* id, T& object, int flags, bool owned);
    template <class ConstObject, class Object, class T>
    bool AddTimerProxy(const char* id, T& object, int flags, bool owned);
    template <class Collection> bool RegisterCollection(const char* id, Collection& collection, bool owned);
    bool AddInfoObject(const DataModel::Objects::IConstParamInfo& info, const char* id, const char* suffix);
    bool AddCurveAxisInfoObjects(const ModelTypes::ConstCurve& curve, const char* id);
    bool AddSurfaceAxisInfoObjects(const ModelTypes::ConstSurface& surface, const char* id);
    bool AddConstDescriptionValues(const char* id, const ModelTypes::ConstParam& param, int flags);
    bool AddDescriptionValues(const char* id, DataModel::Objects::CCaptureParam& param, int flags);

    // The change event that persistence follows for a registered object, or
    // null.
    static Core::IEventProvider* GetChangeEvent(Runtime::IDynamicObject& object);
    // Removes the two persistence commands from that event.
    void StopFollowing(Runtime::IDynamicObject& object);

    void OnPersistentChanged();
    void OnTrackedChanged();

    std::vector<DataModel::IDisconnectAndPause*> m_pausableLinks;
    std::vector<Core::IDisconnect*> m_disconnectables;
    std::vector<DataModel::IProxyValueUpdate*> m_proxies;
    // Newest first.
    std::list<Core::IDestroy*> m_ownedObjects;
    DataModel::Objects::CCaptureParam m_fallbackParam;
    DataModel::Objects::CCaptureCurve m_fallbackCurve;
    DataModel::Objects::CCaptureSurface m_fallbackSurface;
    DataModel::Objects::CCaptureString m_fallbackString;
    DataModel::Objects::CAction m_fallbackAction;
    System::ITimerProvider* m_pTimerProvider;
    System::IThreadInvoker* m_pThreadInvoker;
    CDynamicObjectsDictionary m_persistentObjects;
    CDynamicObjectsDictionary m_exposedObjects;
    CDynamicObjectsDictionary m_allObjects;
    Core::CCharString m_name;
    Core::CEventProvider m_trackedChangedEvent;
    Core::CEventProvider m_persistentChangedEvent;
    Core::CEventProvider m_enableChangedEvent;
    Core::TCommand<CSkinModel> m_persistentChangedCommand;
    Core::TCommand<CSkinModel> m_trackedChangedCommand;
    bool m_bEnabled = false;
    CSkinModelExposure m_objectFilter;
};

} // namespace SkinEngine
} // namespace Zarvo
