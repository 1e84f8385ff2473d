#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/TypeSerializer.h"

namespace Zarvo
{
namespace Serialization
{

namespace Detail
{

// How a named value of type T is kept, written and read.
template <class T> struct TNamedValueTraits;

template <> struct TNamedValueTraits<int>
{
    using Storage = int;
    static bool Write(IWriteDataStream& stream, const int& value) { return stream.WriteInt("value", value); }
    static bool Read(const IReadDataStream& stream, int& value, bool)
    {
        return stream.ReadInt("value", value);
    }
};

template <> struct TNamedValueTraits<float>
{
    using Storage = float;
    static bool Write(IWriteDataStream& stream, const float& value)
    {
        return stream.WriteFloat("value", value);
    }
    static bool Read(const IReadDataStream& stream, float& value, bool)
    {
        return stream.ReadFloat("value", value);
    }
};

// A text is kept in a CCharString; the text read is taken only when the
// name was read too.
template <> struct TNamedValueTraits<char*>
{
    using Storage = Core::CCharString;
    static bool Write(IWriteDataStream& stream, const Core::CCharString& value)
    {
        return stream.WriteString("value", value.GetString());
    }
    static bool Read(const IReadDataStream& stream, Core::CCharString& value, bool nameRead)
    {
        char* text = nullptr;
        const bool read = stream.ReadString("value", text);
        if (read && nameRead)
            value = text;
        delete[] text;
        return read;
    }
};

// Reads "name" into `name`; the name is kept when the read fails.
inline bool ReadName(const IReadDataStream& stream, Core::CCharString& name)
{
    char* text = nullptr;
    if (!stream.ReadString("name", text))
        return false;
    name = text;
    delete[] text;
    return true;
}

} // namespace Detail

// A name with a value of type T (int, float or char*, the last kept as a
// CCharString), stored as "name" and "value".
template <class T> class TSerializableNamedValue : public ISerializable
{
    using Traits = Detail::TNamedValueTraits<T>;

public:
    using ValueType = typename Traits::Storage;

    TSerializableNamedValue() : m_name(), m_value() {}
    template <class A>
    TSerializableNamedValue(const char* name, const A& value) : m_name(name), m_value(value)
    {
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_name.GetString());
        const bool valueWritten = Traits::Write(stream, m_value);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = Detail::ReadName(stream, m_name);
        const bool valueRead = Traits::Read(stream, m_value, nameRead);
        return nameRead && valueRead;
    }

    ~TSerializableNamedValue() override = default;

    const Core::CCharString& GetName() const { return m_name; }
    const ValueType& GetValue() const { return m_value; }

private:
    Core::CCharString m_name;
    ValueType m_value;
};

// A name with a serialisable object that it does not own, stored as "name"
// and the object's values under "value". Reading reads into the object
// pointed to; without one, "value" fails.
template <class T> class TSerializableNamedPointer : public ISerializable
{
public:
    TSerializableNamedPointer() : m_name(), m_pObject(nullptr) {}
    TSerializableNamedPointer(const char* name, T* object) : m_name(name), m_pObject(object) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_name.GetString());
        const bool valueWritten = m_pObject != nullptr && stream.WriteObject("value", *m_pObject);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = Detail::ReadName(stream, m_name);
        const bool valueRead = m_pObject != nullptr && stream.ReadObject("value", *m_pObject);
        return nameRead && valueRead;
    }

    ~TSerializableNamedPointer() override = default;

    const Core::CCharString& GetName() const { return m_name; }
    T* GetObject() const { return m_pObject; }

private:
    Core::CCharString m_name;
    T* m_pObject;
};

// A name with a polymorphic object seen as I, stored as "name" and the
// object under "value" as CTypeSerializer writes it. Reading deletes the
// object held before and re-creates one through the object registry. The
// wrapper does not delete the object it holds when it is destroyed or
// copied: whoever keeps the wrapper owns it.
template <class I> class TSerializableNamedTypedPointer : public ISerializable
{
public:
    TSerializableNamedTypedPointer() : m_name(), m_pObject(nullptr) {}
    TSerializableNamedTypedPointer(const char* name, I* object) : m_name(name), m_pObject(object) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_name.GetString());
        const CTypeSerializer serializer(m_pObject);
        const bool valueWritten = stream.WriteObject("value", serializer);
        return nameWritten && valueWritten;
    }

    // True only when "name" and "value" were read and an object exists. On
    // failure no object is held: one created before the failure is deleted,
    // since a failed element is dropped by the list readers.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        delete m_pObject;
        m_pObject = nullptr;
        const bool nameRead = Detail::ReadName(stream, m_name);
        TRuntimeDeSerializer<I> reader;
        const bool valueRead = stream.ReadObject("value", reader);
        m_pObject = reader.GetObject();
        const bool result = nameRead && valueRead && m_pObject != nullptr;
        if (!result)
        {
            delete m_pObject;
            m_pObject = nullptr;
        }
        return result;
    }

    ~TSerializableNamedTypedPointer() override = default;

    const Core::CCharString& GetName() const { return m_name; }
    I* GetObject() const { return m_pObject; }

private:
    Core::CCharString m_name;
    I* m_pObject;
};

} // namespace Serialization
} // namespace Zarvo
