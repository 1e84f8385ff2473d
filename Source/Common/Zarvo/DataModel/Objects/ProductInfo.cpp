#include "Zarvo/DataModel/Objects/ProductInfo.h"

#include "Zarvo/DataModel/Objects/InfoText.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

using Detail::DuplicateText;

CProductInfo::CProductInfo(const char* name, const char* version, const char* copyright, const char* comment)
    : m_pName(nullptr), m_pVersion(nullptr), m_pCopyright(nullptr), m_pComment(nullptr)
{
    m_pName = DuplicateText(name);
    m_pVersion = DuplicateText(version);
    m_pCopyright = DuplicateText(copyright);
    m_pComment = DuplicateText(comment);
}

CProductInfo::CProductInfo(const IConstProductInfo& other)
    : CProductInfo(other.GetName(), other.GetVersion(), other.GetCopyright(), other.GetComment())
{
}

CProductInfo::CProductInfo(const CProductInfo& other)
    : CProductInfo(static_cast<const IConstProductInfo&>(other))
{
}

CProductInfo::~CProductInfo()
{
    delete[] m_pName;
    delete[] m_pVersion;
    delete[] m_pCopyright;
    delete[] m_pComment;
}

const char* CProductInfo::GetName() const
{
    return m_pName;
}

const char* CProductInfo::GetComment() const
{
    return m_pComment;
}

Core::IEventProvider& CProductInfo::GetInfoChangedEvent() const
{
    return m_infoChangedEvent;
}

const char* CProductInfo::GetVersion() const
{
    return m_pVersion;
}

const char* CProductInfo::GetCopyright() const
{
    return m_pCopyright;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
