#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/Action.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace Zarvo
{
namespace Math
{
class IFunction;
class IBinaryFunction;
} // namespace Math

namespace SkinEngine
{

// The word by which a typed look-up names the kind of object it was asked
// for, in its "wrong object type" message. Defined for the kinds that a
// widget or a viewer configuration binds to.
template <class Object> struct TConnectByRefKind;

#define ZARVO_CONNECT_BY_REF_KIND(kind, ...)                                                                 \
    template <> struct TConnectByRefKind<__VA_ARGS__>                                                        \
    {                                                                                                        \
        static const char* Get() { return kind; }                                                            \
    };

ZARVO_CONNECT_BY_REF_KIND("parameter", DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo>)
ZARVO_CONNECT_BY_REF_KIND("read only parameter",
                          DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo>)
ZARVO_CONNECT_BY_REF_KIND(
    "read only curve",
    DataModel::TIConstCaptureObject<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>)
ZARVO_CONNECT_BY_REF_KIND(
    "read only surface",
    DataModel::TIConstCaptureObject<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>)
ZARVO_CONNECT_BY_REF_KIND("string",
                          DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>)
ZARVO_CONNECT_BY_REF_KIND("read only string",
                          DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>)
ZARVO_CONNECT_BY_REF_KIND("parameter info", DataModel::Objects::IConstParamInfo)
ZARVO_CONNECT_BY_REF_KIND("action", DataModel::Objects::IConstAction)

#undef ZARVO_CONNECT_BY_REF_KIND

// Binds a target (a widget through TIConnect<Object>::Connect, or a viewer
// configuration through SetParamInfo) to the object that an identifier names
// in a dictionary of the skin model, once that dictionary is complete: the
// skin model's linking step runs it once and deletes it.
//
// Object is the parameter type of the target's member, const included
// (const IConstParamInfo for SetParamInfo). The look-up is handed in by the
// builder, so that every binding uses the skin model's one typed look-up: it
// answers the object under the identifier seen as Object, or null, and when
// asked to report it writes the "does not exist" or the "wrong object type"
// message with the kind word it is given to the dictionary's message log.
//
// Execute looks the identifier up, asking for reports with this command's
// kind word, and answers false without touching the target when nothing of
// that kind is found; otherwise it calls the member with the object and
// answers true. The command owns a copy of the identifier (strdup, released
// with free even when it never ran) and nothing else.
template <class Target, class Object, class Dictionary = ISkinDynamicObjectsDictionary>
class TConnectByRefCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    using Member = void (Target::*)(Object&);
    using Lookup = std::remove_const_t<Object>* (*)(Dictionary& dictionary, const char* identifier,
                                                    const char* kind, bool report);

    // A null identifier keeps none: the look-up is then asked for null.
    // Throws std::bad_alloc when the identifier cannot be copied.
    TConnectByRefCommand(Dictionary& dictionary, Lookup lookup, Target* target, Member member,
                         const char* identifier)
        : m_pDictionary(&dictionary), m_pTarget(target), m_member(member),
          m_pIdentifier(identifier != nullptr ? ::strdup(identifier) : nullptr), m_lookup(lookup)
    {
        if (identifier != nullptr && m_pIdentifier == nullptr)
            throw std::bad_alloc();
    }

    ~TConnectByRefCommand() override { std::free(m_pIdentifier); }

    TConnectByRefCommand(const TConnectByRefCommand&) = delete;
    TConnectByRefCommand& operator=(const TConnectByRefCommand&) = delete;

    bool Execute() override
    {
        Object* object = m_lookup(*m_pDictionary, m_pIdentifier, GetKind(), true);
        if (object == nullptr)
            return false;
        (m_pTarget->*m_member)(*object);
        return true;
    }

    const char* GetIdentifier() const { return m_pIdentifier; }
    static const char* GetKind() { return TConnectByRefKind<std::remove_const_t<Object>>::Get(); }

private:
    Dictionary* m_pDictionary;
    Target* m_pTarget;
    Member m_member;
    char* m_pIdentifier;
    Lookup m_lookup;
};

} // namespace SkinEngine
} // namespace Zarvo
