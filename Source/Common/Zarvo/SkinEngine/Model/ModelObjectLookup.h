#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace Math
{
class IFunction;
class IBinaryFunction;
} // namespace Math

namespace SkinEngine
{

// The word by which the typed look-up names each kind of model object in its
// "wrong object type" message.
template <class Object> struct TModelObjectKind;

#define ZARVO_MODEL_OBJECT_KIND(kind, ...)                                                                   \
    template <> struct TModelObjectKind<__VA_ARGS__>                                                         \
    {                                                                                                        \
        static const char* Get() { return kind; }                                                            \
    };

ZARVO_MODEL_OBJECT_KIND("parameter", DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>)
ZARVO_MODEL_OBJECT_KIND("read only parameter",
                        DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>)
ZARVO_MODEL_OBJECT_KIND(
    "curve", DataModel::TICaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>)
ZARVO_MODEL_OBJECT_KIND(
    "read only curve",
    DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>)
ZARVO_MODEL_OBJECT_KIND(
    "surface",
    DataModel::TICaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>)
ZARVO_MODEL_OBJECT_KIND(
    "read only surface",
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>)
ZARVO_MODEL_OBJECT_KIND("string",
                        DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>)
ZARVO_MODEL_OBJECT_KIND("read only string",
                        DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>)
ZARVO_MODEL_OBJECT_KIND("collection", DataModel::ICollection)
ZARVO_MODEL_OBJECT_KIND("read only collection", DataModel::IConstCollection)
ZARVO_MODEL_OBJECT_KIND("parameter info", DataModel::Objects::IConstParamInfo)
ZARVO_MODEL_OBJECT_KIND("action", DataModel::Objects::IConstAction)

#undef ZARVO_MODEL_OBJECT_KIND

// Finds the object registered under `id` in a dictionary of a skin model and
// answers it as the interface Object (an object is of a kind when its dynamic
// object holds that interface), or null. When `report` is true and the
// dictionary has a message log, a miss is logged as an error (code 0, level
// 0): "<id>: Unknown identifier (object does not exist)." when nothing is
// registered under the identifier, "<id>: Unknown <kind> identifier (wrong
// object type)." when the object is of another kind. A null identifier finds
// nothing and is written as the empty text. This form takes the kind word
// from the caller, as the deferred binding commands hand it in.
template <class Object>
Object* FindModelObject(ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* kind,
                        bool report)
{
    Runtime::IDynamicObject* found = id != nullptr ? dictionary.Find(id) : nullptr;
    Core::IMessageLog* log = report ? dictionary.GetMessageLog() : nullptr;
    if (found == nullptr)
    {
        if (log != nullptr)
        {
            Core::CCharString text(id);
            text.Append(": Unknown identifier (object does not exist).", false);
            log->Log(0, text.GetString(), 0);
        }
        return nullptr;
    }
    auto* object = static_cast<Object*>(found->GetInterface(Runtime::TIdentifier<Object>::Get()));
    if (object == nullptr && log != nullptr)
    {
        Core::CCharString text(id);
        text.Append(": Unknown ", false);
        text.Append(kind, false);
        text.Append(" identifier (wrong object type).", false);
        log->Log(0, text.GetString(), 0);
    }
    return object;
}

// The look-up with the kind word of Object.
template <class Object>
Object* FindModelObject(ISkinDynamicObjectsDictionary& dictionary, const char* id, bool report)
{
    return FindModelObject<Object>(dictionary, id, TModelObjectKind<Object>::Get(), report);
}

} // namespace SkinEngine
} // namespace Zarvo
