#include "Zarvo/DataModel/Objects/ActionInfo.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

CActionInfo::CActionInfo(const char* name, const char* comment, CGraphicsPointer graphics, int owned)
    : CObjectInfo(name, comment), m_pGraphics(graphics.Get()), m_graphics(graphics.GetDestroy(), owned)
{
}

CActionInfo::~CActionInfo() = default;

const char* CActionInfo::GetName() const
{
    return CObjectInfo::GetName();
}

const char* CActionInfo::GetComment() const
{
    return CObjectInfo::GetComment();
}

Core::IEventProvider& CActionInfo::GetInfoChangedEvent() const
{
    return CObjectInfo::GetInfoChangedEvent();
}

void CActionInfo::SetName(const char* name)
{
    CObjectInfo::SetName(name);
}

void CActionInfo::SetComment(const char* comment)
{
    CObjectInfo::SetComment(comment);
}

void CActionInfo::CopyFrom(const IConstObjectInfo& other)
{
    CObjectInfo::CopyFrom(other);
}

const Graphics::I2DGraphics* CActionInfo::GetGraphics() const
{
    return m_pGraphics;
}

void CActionInfo::SetGraphics(CGraphicsPointer graphics, int owned)
{
    m_graphics.Set(graphics.GetDestroy(), owned);
    m_pGraphics = graphics.Get();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
