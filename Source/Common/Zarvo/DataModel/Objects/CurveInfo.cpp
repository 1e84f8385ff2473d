#include "Zarvo/DataModel/Objects/CurveInfo.h"

#include "Zarvo/DataModel/Objects/InfoText.h"
#include "Zarvo/Math/Constants.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

using Detail::DuplicateText;
using Detail::ReplaceText;

CCurveInfo::CCurveInfo(const char* name, const char* comment)
    : m_pName(nullptr), m_pComment(nullptr), m_axisListener(&CCurveInfo::OnAxisChanged, this),
      m_pExplicitDefault(nullptr), m_pCachedDefault(nullptr)
{
    m_pName = DuplicateText(name);
    m_pComment = DuplicateText(comment);
    RegisterAxisListener();
}

CCurveInfo::CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultFunction)
    : m_xInfo(xInfo), m_yInfo(yInfo), m_pName(nullptr), m_pComment(nullptr),
      m_axisListener(&CCurveInfo::OnAxisChanged, this), m_pExplicitDefault(nullptr), m_pCachedDefault(nullptr)
{
    m_pName = DuplicateText(name);
    m_pComment = DuplicateText(comment);
    if (defaultFunction != nullptr)
        m_pExplicitDefault = defaultFunction->Clone();
    RegisterAxisListener();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(), IConstCurveInfo(), m_xInfo(other.GetXInfo()), m_yInfo(other.GetYInfo()),
      m_pName(nullptr), m_pComment(nullptr), m_axisListener(&CCurveInfo::OnAxisChanged, this),
      m_pExplicitDefault(nullptr), m_pCachedDefault(nullptr)
{
    m_pName = DuplicateText(other.m_pName);
    m_pComment = DuplicateText(other.m_pComment);
    if (other.m_pExplicitDefault != nullptr)
        m_pExplicitDefault = other.m_pExplicitDefault->Clone();
    RegisterAxisListener();
}

CCurveInfo::CCurveInfo(const IConstCurveInfo& other)
    : m_pName(nullptr), m_pComment(nullptr), m_axisListener(&CCurveInfo::OnAxisChanged, this),
      m_pExplicitDefault(nullptr), m_pCachedDefault(nullptr)
{
    m_xInfo.CopyFrom(other.GetXInfo());
    m_yInfo.CopyFrom(other.GetYInfo());
    m_pName = DuplicateText(other.GetName());
    m_pComment = DuplicateText(other.GetComment());
    m_pExplicitDefault = other.GetDefaultFunction().Clone();
    RegisterAxisListener();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
    CopyFrom(other);
    return *this;
}

CCurveInfo::~CCurveInfo()
{
    delete[] m_pName;
    delete[] m_pComment;
    delete m_pExplicitDefault;
    delete m_pCachedDefault;
    UnregisterAxisListener();
}

const char* CCurveInfo::GetName() const
{
    return m_pName;
}

const char* CCurveInfo::GetComment() const
{
    return m_pComment;
}

Core::IEventProvider& CCurveInfo::GetInfoChangedEvent() const
{
    return m_infoChangedEvent;
}

const IConstParamInfo& CCurveInfo::GetXInfo() const
{
    return m_xInfo;
}

const IConstParamInfo& CCurveInfo::GetXParamInfo() const
{
    return m_xInfo;
}

const IConstParamInfo& CCurveInfo::GetYInfo() const
{
    return m_yInfo;
}

const IConstParamInfo& CCurveInfo::GetYParamInfo() const
{
    return m_yInfo;
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (m_pExplicitDefault != nullptr)
        return *m_pExplicitDefault;
    std::lock_guard<std::mutex> guard(m_cacheLock);
    if (m_pCachedDefault == nullptr)
        m_pCachedDefault = new Math::CConstantFunction(m_yInfo.GetDefault());
    return *m_pCachedDefault;
}

void CCurveInfo::SetName(const char* name)
{
    ReplaceText(m_pName, name);
    m_infoChangedEvent.Notify();
}

void CCurveInfo::SetComment(const char* comment)
{
    ReplaceText(m_pComment, comment);
    m_infoChangedEvent.Notify();
}

void CCurveInfo::SetXInfo(const IConstParamInfo& info)
{
    m_xInfo.CopyFrom(info);
}

void CCurveInfo::SetYInfo(const IConstParamInfo& info)
{
    m_yInfo.CopyFrom(info);
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other)
{
    if (&other == static_cast<const IConstCurveInfo*>(this))
    {
        // Onto itself: the default made on demand stays on demand.
        m_infoChangedEvent.Notify();
        return;
    }
    UnregisterAxisListener();
    m_xInfo.CopyFrom(other.GetXInfo());
    m_yInfo.CopyFrom(other.GetYInfo());
    // Copies are made before anything is freed: the other description may
    // be this one.
    ReplaceText(m_pComment, other.GetComment());
    ReplaceText(m_pName, other.GetName());
    Math::IFunction* defaultFunction = other.GetDefaultFunction().Clone();
    DropCachedDefault();
    delete m_pExplicitDefault;
    m_pExplicitDefault = defaultFunction;
    RegisterAxisListener();
    m_infoChangedEvent.Notify();
}

void CCurveInfo::RegisterAxisListener()
{
    // Removing first keeps a single registration per axis.
    UnregisterAxisListener();
    m_xInfo.GetInfoChangedEvent().AddListener(&m_axisListener);
    m_yInfo.GetInfoChangedEvent().AddListener(&m_axisListener);
}

void CCurveInfo::UnregisterAxisListener()
{
    m_xInfo.GetInfoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_axisListener));
    m_yInfo.GetInfoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_axisListener));
}

void CCurveInfo::OnAxisChanged()
{
    DropCachedDefault();
    m_infoChangedEvent.Notify();
}

void CCurveInfo::DropCachedDefault()
{
    Math::IFunction* cached;
    {
        std::lock_guard<std::mutex> guard(m_cacheLock);
        cached = m_pCachedDefault;
        m_pCachedDefault = nullptr;
    }
    delete cached;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
