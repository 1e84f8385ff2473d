#include "Zarvo/DataModel/ObjectInfo.h"

namespace Zarvo
{
namespace DataModel
{

CObjectInfo::CObjectInfo(const char* name, const char* comment) : m_name(name), m_comment(comment) {}

CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), m_name(other.m_name), m_comment(other.m_comment)
{
}

CObjectInfo& CObjectInfo::operator=(const CObjectInfo& other)
{
    CopyFrom(other);
    return *this;
}

CObjectInfo::~CObjectInfo() = default;

const char* CObjectInfo::GetName() const
{
    return m_name.GetString();
}

const char* CObjectInfo::GetComment() const
{
    return m_comment.GetString();
}

Core::IEventProvider& CObjectInfo::GetInfoChangedEvent() const
{
    return m_infoChangedEvent;
}

void CObjectInfo::SetName(const char* name)
{
    // The string copes with a text that lies in its own buffer.
    m_name = name;
    NotifyInfoChanged();
}

void CObjectInfo::SetComment(const char* comment)
{
    m_comment = comment;
    NotifyInfoChanged();
}

void CObjectInfo::CopyFrom(const IConstObjectInfo& other)
{
    CopyTextsFrom(other);
    NotifyInfoChanged();
}

void CObjectInfo::CopyTextsFrom(const IConstObjectInfo& other)
{
    m_name = other.GetName();
    m_comment = other.GetComment();
}

void CObjectInfo::NotifyInfoChanged()
{
    m_infoChangedEvent.Notify();
}

} // namespace DataModel
} // namespace Zarvo
