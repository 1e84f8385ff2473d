#include "Zarvo/DataModel/Objects/StringInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CStringInfo::CStringInfo() = default;
CStringInfo::~CStringInfo() = default;

const char* CStringInfo::GetName() const
{
    return CObjectInfo::GetName();
}

const char* CStringInfo::GetComment() const
{
    return CObjectInfo::GetComment();
}

Core::IEventProvider& CStringInfo::GetInfoChangedEvent() const
{
    return CObjectInfo::GetInfoChangedEvent();
}

void CStringInfo::SetName(const char* name)
{
    CObjectInfo::SetName(name);
}

void CStringInfo::SetComment(const char* comment)
{
    CObjectInfo::SetComment(comment);
}

void CStringInfo::CopyFrom(const IConstObjectInfo& other)
{
    CObjectInfo::CopyFrom(other);
}

const char* CStringInfo::GetDefault() const
{
    return m_default.GetString();
}

void CStringInfo::SetDefault(const char* text)
{
    m_default = text;
    NotifyInfoChanged();
}

void CStringInfo::CopyFrom(const IConstStringInfo& other)
{
    CopyTextsFrom(other);
    m_default = other.GetDefault();
    NotifyInfoChanged();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
