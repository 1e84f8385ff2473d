#include "Zarvo/Serialization/MemDataObject.h"

#include <utility>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Serialization/ItemNames.h"

namespace Zarvo
{
namespace Serialization
{

CMemDataObject::CMemDataObject() : m_values(100) {}

CMemDataObject::~CMemDataObject() = default;

const CDataValue* CMemDataObject::FindDataValue(const char* name) const
{
    const std::unique_ptr<CDataBuffer>* holder = m_values.Find(name);
    return holder != nullptr ? holder->get() : nullptr;
}

void CMemDataObject::Store(const char* name, std::unique_ptr<CDataBuffer> holder)
{
    m_values.Insert(name, std::move(holder));
}

bool CMemDataObject::HasValue(const char* name) const
{
    return m_values.Contains(name);
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    holder->SetBool(value);
    Store(name, std::move(holder));
    return true;
}

bool CMemDataObject::WriteInt(const char* name, const int& value)
{
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    holder->SetInt(value);
    Store(name, std::move(holder));
    return true;
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    holder->SetFloat(value);
    Store(name, std::move(holder));
    return true;
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    holder->SetDouble(value);
    Store(name, std::move(holder));
    return true;
}

bool CMemDataObject::WriteString(const char* name, const char* value)
{
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    holder->SetString(value);
    Store(name, std::move(holder));
    return true;
}

bool CMemDataObject::WriteData(const char* name, const void* data, int size)
{
    if (size < 0 || (data == nullptr && size != 0))
        return false;
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    holder->SetData(data, size);
    Store(name, std::move(holder));
    return true;
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    RemoveValue(name);
    std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
    const bool result = holder->StoreObject(object);
    Store(name, std::move(holder));
    return result;
}

bool CMemDataObject::RemoveValue(const char* name)
{
    m_values.Remove(name);
    return true;
}

void CMemDataObject::Clear()
{
    m_values.Clear();
}

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("ItemsCount", m_values.GetCount());
    Core::CCharString name;
    int i = 0;
    for (const auto& entry : m_values)
    {
        BuildItemName("ItemName", i, name);
        result = stream.WriteString(name.GetString(), entry.GetKey().GetString()) && result;
        BuildItemName("Item", i, name);
        result = stream.WriteObject(name.GetString(), *entry.GetValue()) && result;
        ++i;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    int count = 0;
    const bool countRead = stream.ReadInt("ItemsCount", count);
    if (countRead && count < 0)
        return false;
    Clear();
    bool result = countRead;
    Core::CCharString name;
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<CDataBuffer> holder(new CDataBuffer());
        BuildItemName("Item", i, name);
        const bool itemRead = stream.ReadObject(name.GetString(), *holder);
        char* itemName = nullptr;
        BuildItemName("ItemName", i, name);
        const bool nameRead = stream.ReadString(name.GetString(), itemName);
        std::unique_ptr<char[]> nameText(itemName);
        if (itemRead && nameRead)
            m_values.Insert(itemName, std::move(holder));
        result = result && itemRead && nameRead;
        if (!itemRead && !nameRead)
            break;
    }
    return result;
}

} // namespace Serialization
} // namespace Zarvo
