#pragma once

#include <memory>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace SkinEngine
{

// The table of element definitions made by DEFINE: each defined name maps to
// the default attributes of the new element, among them "base_type", the
// element it stands for. Messages go to the log given at construction (none
// when it is null), always with level 0. One thread at a time.
class CDefineParser : public Serialization::ISerializable
{
public:
    explicit CDefineParser(Core::IMessageLog* log);
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;

    // Writes "itemsCount", then "item<i>" holding "name" and the attribute
    // set "value", in table order. False at the first item that fails.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CDefineParser() override;

    // Stores a definition; an existing definition of the name takes every
    // attribute of the new one (replacing those of the same name) and the
    // override warning is logged.
    virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);

    // Adds the items of the stream that are not defined yet; the table is
    // not emptied first. False when "itemsCount" is missing or an item cannot
    // be read (the items read before it stay).
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Stores a new definition after checking "base_type": a missing one, or
    // one equal to the name, logs an error and stores nothing.
    virtual void Store(const char* name, const Containers::IConstNamedAttributes& attributes);

    // Adds to `attributes` every attribute of the name's definition that they
    // lack and answers the definition's base type; null when the name is not
    // defined. The text belongs to the table and changes with it.
    const char* Apply(const char* name, Containers::INamedAttributes& attributes) const;
    // The base type of the name's definition, or null.
    const char* Find(const char* name) const;
    void Remove(const char* name);
    void Clear();

    int GetCount() const { return m_definitions.GetCount(); }

private:
    Core::IMessageLog* m_pLog;
    Containers::TStringHashMap<std::unique_ptr<Containers::CNamedAttributes>> m_definitions;
};

} // namespace SkinEngine
} // namespace Zarvo
