#include "Zarvo/SkinEngine/Parser/DefineParser.h"

#include <cstring>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/NamedAttributesSerializer.h"

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

const char kBaseType[] = "base_type";

// One definition as a stream item: "name" and the attribute set "value".
class CDefinitionWriter : public Serialization::ISerialize
{
public:
    CDefinitionWriter(const char* name, const Containers::IConstNamedAttributes& attributes)
        : m_pName(name), m_attributes(&attributes)
    {
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_pName);
        const bool valueWritten = stream.WriteObject("value", m_attributes);
        return nameWritten && valueWritten;
    }

private:
    const char* m_pName;
    Serialization::CNamedAttributesSerializer m_attributes;
};

class CDefinitionReader : public Serialization::IDeSerialize
{
public:
    CDefinitionReader() : m_attributes(new Containers::CNamedAttributes()), m_reader(m_attributes.get()) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        char* name = nullptr;
        const bool nameRead = stream.ReadString("name", name);
        m_name.Attach(name);
        const bool valueRead = stream.ReadObject("value", m_reader);
        return nameRead && valueRead;
    }

    Core::CCharString m_name;
    std::unique_ptr<Containers::CNamedAttributes> m_attributes;

private:
    Serialization::CNamedAttributesDeSerializer m_reader;
};

Core::CCharString NumberedItemName(int index)
{
    Core::CCharString name;
    name.Reserve(24, false);
    name.Format("item%d", index);
    return name;
}

} // namespace

CDefineParser::CDefineParser(Core::IMessageLog* log) : m_pLog(log) {}

CDefineParser::~CDefineParser() = default;

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    if (std::unique_ptr<Containers::CNamedAttributes>* existing = m_definitions.Find(name))
    {
        (*existing)->AddAll(attributes);
        if (m_pLog != nullptr)
        {
            Core::CCharString text(name);
            text.Append(
                ": this element has already been defined. The new definition overrides the previous one.",
                false);
            m_pLog->Log(1, text.GetString(), 0);
        }
        return;
    }
    Store(name, attributes);
}

void CDefineParser::Store(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    const char* baseType = attributes.GetValue(kBaseType);
    const char* problem = nullptr;
    if (baseType == nullptr)
        problem = ": invalid definition, the mandatory 'base_type' attribute is not defined";
    else if (std::strcmp(baseType, name) == 0)
        problem = ": base_type cannot be the same as the defined element name.";
    if (problem != nullptr)
    {
        if (m_pLog != nullptr)
        {
            Core::CCharString text(name);
            text.Append(problem, false);
            m_pLog->Log(0, text.GetString(), 0);
        }
        return;
    }
    m_definitions.Remove(name);
    m_definitions.Insert(name, std::make_unique<Containers::CNamedAttributes>(attributes));
}

const char* CDefineParser::Apply(const char* name, Containers::INamedAttributes& attributes) const
{
    if (name == nullptr)
        return nullptr;
    const std::unique_ptr<Containers::CNamedAttributes>* definition = m_definitions.Find(name);
    if (definition == nullptr)
        return nullptr;
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(
        (*definition)->CreateNamesIterator());
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> values(
        (*definition)->CreateValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    {
        if (attributes.GetValue(names->Get()) == nullptr)
            attributes.SetValue(names->Get(), values->Get());
    }
    return (*definition)->GetValue(kBaseType);
}

const char* CDefineParser::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const std::unique_ptr<Containers::CNamedAttributes>* definition = m_definitions.Find(name);
    return definition != nullptr ? (*definition)->GetValue(kBaseType) : nullptr;
}

void CDefineParser::Remove(const char* name)
{
    if (name != nullptr)
        m_definitions.Remove(name);
}

void CDefineParser::Clear()
{
    m_definitions.Clear();
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool countWritten = stream.WriteInt("itemsCount", m_definitions.GetCount());
    int index = 0;
    for (const auto& entry : m_definitions)
    {
        CDefinitionWriter writer(entry.GetKey().GetString(), *entry.GetValue());
        if (!stream.WriteObject(NumberedItemName(index).GetString(), writer))
            return false;
        ++index;
    }
    return countWritten;
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        CDefinitionReader reader;
        if (!stream.ReadObject(NumberedItemName(i).GetString(), reader))
            return false;
        if (!m_definitions.Contains(reader.m_name.GetString()))
            m_definitions.Insert(reader.m_name.GetString(), std::move(reader.m_attributes));
    }
    return true;
}

} // namespace SkinEngine
} // namespace Zarvo
