#include "Zarvo/Graphics/GraphicsBase.h"

namespace Zarvo
{
namespace Graphics
{

IRedrawRequestProvider& C2DGraphicsBase::GetRedrawRequestProvider() const
{
    return m_redrawRequest;
}

void C2DGraphicsBase::SetSize(const Core::C2DSize& size)
{
    // Compared before clamping: (-5, 10) on (0, 10) still raises the event.
    if (size == m_size)
        return;
    m_size = size;
    if (m_size.width <= 0)
        m_size.width = 0;
    if (m_size.height <= 0)
        m_size.height = 0;
    m_sizeChanged.Notify();
}

Core::C2DSize C2DGraphicsBase::GetSize() const
{
    return m_size;
}

Core::IEventProvider& C2DGraphicsBase::GetSizeChangedProvider() const
{
    return m_sizeChanged;
}

void C2DGraphicsBase::RequestRedraw()
{
    const Core::C2DSize size = GetSize();
    RequestRedraw(Core::C2DRectangle(0, 0, size.width, size.height));
}

void C2DGraphicsBase::RequestRedraw(const Core::C2DRectangle& rect)
{
    m_redrawRequest.Notify(rect);
}

} // namespace Graphics
} // namespace Zarvo
