#pragma once

#include "Zarvo/Runtime/Identifier.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Serialization
{

// A new object of the class `classId` seen through the interface
// `interfaceId`, made by the process-wide object registry; null when no
// factory is registered for the pair. The pointer is already converted to
// the interface: convert it back to exactly that interface.
void* CreateObject(const char* classId, const char* interfaceId);

// Writes a polymorphic member: "isNull", then, for an object with a class
// identifier, "type" (the identifier) and "content" (the object's own
// values). The object is not owned and may be null.
class CTypeSerializer : public ISerialize
{
public:
    explicit CTypeSerializer(const ITypeSerializable* object = nullptr) : m_pObject(object) {}

    bool Serialize(IWriteDataStream& stream) const override;
    ~CTypeSerializer() override = default;

    const ITypeSerializable* GetObject() const { return m_pObject; }
    void SetObject(const ITypeSerializable* object) { m_pObject = object; }

private:
    const ITypeSerializable* m_pObject;
};

// Reads back what CTypeSerializer wrote, re-creating the object through the
// object registry as an I (an interface derived from ITypeSerializable with
// a TIdentifier). The deserialiser never deletes an object it handed out:
// the created object passes to whoever takes it from GetObject.
template <class I> class TRuntimeDeSerializer : public IDeSerialize
{
public:
    TRuntimeDeSerializer() : m_pObject(nullptr) {}

    // Forgets the object held before, then reads "isNull", "type" and
    // "content". False, with no object held, when a read fails or the class
    // is not registered for I.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_pObject = nullptr;
        bool isNull = false;
        if (!stream.ReadBool("isNull", isNull))
            return false;
        if (isNull)
            return true;
        char* type = nullptr;
        if (!stream.ReadString("type", type))
            return false;
        void* created = CreateObject(type, Runtime::TIdentifier<I>::Get());
        delete[] type;
        if (created == nullptr)
            return false;
        I* object = static_cast<I*>(created);
        if (!stream.ReadObject("content", *object))
        {
            delete object;
            return false;
        }
        m_pObject = object;
        return true;
    }

    ~TRuntimeDeSerializer() override = default;

    I* GetObject() const { return m_pObject; }

private:
    I* m_pObject;
};

} // namespace Serialization
} // namespace Zarvo
