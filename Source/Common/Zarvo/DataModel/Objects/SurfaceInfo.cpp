#include "Zarvo/DataModel/Objects/SurfaceInfo.h"

#include "Zarvo/DataModel/Objects/InfoText.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

using Detail::DuplicateText;
using Detail::ReplaceText;

CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment)
    : m_pName(nullptr), m_pComment(nullptr), m_axisListener(&CSurfaceInfo::OnAxisChanged, this)
{
    m_pName = DuplicateText(name);
    m_pComment = DuplicateText(comment);
    RegisterAxisListener();
}

CSurfaceInfo::~CSurfaceInfo()
{
    delete[] m_pName;
    delete[] m_pComment;
    UnregisterAxisListener();
}

const char* CSurfaceInfo::GetName() const
{
    return m_pName;
}

const char* CSurfaceInfo::GetComment() const
{
    return m_pComment;
}

Core::IEventProvider& CSurfaceInfo::GetInfoChangedEvent() const
{
    return m_infoChangedEvent;
}

const IConstParamInfo& CSurfaceInfo::GetXInfo() const
{
    return m_xInfo;
}

const IConstParamInfo& CSurfaceInfo::GetXParamInfo() const
{
    return m_xInfo;
}

const IConstParamInfo& CSurfaceInfo::GetYInfo() const
{
    return m_yInfo;
}

const IConstParamInfo& CSurfaceInfo::GetYParamInfo() const
{
    return m_yInfo;
}

const IConstParamInfo& CSurfaceInfo::GetZInfo() const
{
    return m_zInfo;
}

const IConstParamInfo& CSurfaceInfo::GetZParamInfo() const
{
    return m_zInfo;
}

void CSurfaceInfo::SetName(const char* name)
{
    ReplaceText(m_pName, name);
    m_infoChangedEvent.Notify();
}

void CSurfaceInfo::SetComment(const char* comment)
{
    ReplaceText(m_pComment, comment);
    m_infoChangedEvent.Notify();
}

void CSurfaceInfo::SetXInfo(const IConstParamInfo& info)
{
    m_xInfo.CopyFrom(info);
}

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info)
{
    m_yInfo.CopyFrom(info);
}

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info)
{
    m_zInfo.CopyFrom(info);
}

void CSurfaceInfo::RegisterAxisListener()
{
    UnregisterAxisListener();
    m_xInfo.GetInfoChangedEvent().AddListener(&m_axisListener);
    m_yInfo.GetInfoChangedEvent().AddListener(&m_axisListener);
    m_zInfo.GetInfoChangedEvent().AddListener(&m_axisListener);
}

void CSurfaceInfo::UnregisterAxisListener()
{
    m_xInfo.GetInfoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_axisListener));
    m_yInfo.GetInfoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_axisListener));
    m_zInfo.GetInfoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_axisListener));
}

void CSurfaceInfo::OnAxisChanged()
{
    m_infoChangedEvent.Notify();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
