#include "Zarvo/DataModel/GUIWidgets/Joystick.h"

#include "Zarvo/Graphics/Region.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace
{

constexpr float kThumbHitThreshold = 0.2f;

C2DRectangle RectAt(const C2DPoint& position, const C2DSize& size)
{
    return C2DRectangle(position.x, position.y, size.width, size.height);
}

} // namespace

// ---------------------------------------------------------------------------
// CImageJoystickGraphics

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               Controls::IParamViewer& xView, Controls::IParamViewer& yView)
    : m_catalog(PushableWidget::kStateCount), m_pState(&state), m_pXView(&xView), m_pYView(&yView),
      m_valueCommand(&CImageJoystickGraphics::OnValueChanged, this),
      m_stateCommand(&CImageJoystickGraphics::RedrawAll, this)
{
    m_pXView->GetChangedEvent().AddListener(&m_valueCommand);
    m_pYView->GetChangedEvent().AddListener(&m_valueCommand);
    m_pState->GetValueChangedEvent().AddListener(&m_stateCommand);
    m_lastThumbPosition = GetThumbPosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics()
{
    m_pState->GetValueChangedEvent().RemoveListener(&m_stateCommand);
    m_pYView->GetChangedEvent().RemoveListener(&m_valueCommand);
    m_pXView->GetChangedEvent().RemoveListener(&m_valueCommand);
}

void CImageJoystickGraphics::SetHMargin(int margin)
{
    if (margin == m_nHMargin)
        return;
    m_nHMargin = margin;
    m_marginsChanged.Notify();
    RedrawAll();
}

void CImageJoystickGraphics::SetVMargin(int margin)
{
    if (margin == m_nVMargin)
        return;
    m_nVMargin = margin;
    m_marginsChanged.Notify();
    RedrawAll();
}

void CImageJoystickGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask)
{
    m_catalog.SetMaskedImage(state, image, mask);
    RedrawAll();
}

void CImageJoystickGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_catalog.SetAlphaImage(state, image, mask, alpha);
    RedrawAll();
}

C2DSize CImageJoystickGraphics::GetThumbSize() const
{
    return m_catalog.GetImageSize(PushableWidget::kNormal);
}

C2DPoint CImageJoystickGraphics::GetThumbPosition() const
{
    const C2DSize size = GetSize();
    const C2DSize thumb = GetThumbSize();
    const float x = m_pXView->GetDisplayedValue();
    const float y = m_pYView->GetDisplayedValue();
    return C2DPoint(
        m_nHMargin + static_cast<int>(static_cast<float>(size.width - 2 * m_nHMargin) * x + 0.5f) - thumb.width / 2,
        m_nVMargin + static_cast<int>((1.0f - y) * static_cast<float>(size.height - 2 * m_nVMargin) + 0.5f) -
            thumb.height / 2);
}

void CImageJoystickGraphics::OnValueChanged()
{
    const C2DPoint position = GetThumbPosition();
    const C2DSize thumb = GetThumbSize();
    RequestRedraw(RectAt(m_lastThumbPosition, thumb));
    RequestRedraw(RectAt(position, thumb));
    m_lastThumbPosition = position;
}

void CImageJoystickGraphics::RedrawAll()
{
    // Whatever moved the thumb along with everything else, the next move
    // repaints the thumb where it is drawn now.
    m_lastThumbPosition = GetThumbPosition();
    RequestRedraw();
}

void CImageJoystickGraphics::SetSize(const C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    m_lastThumbPosition = GetThumbPosition();
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    const C2DPoint position = GetThumbPosition();
    C2DRectangle rect = RectAt(position, GetThumbSize());
    if (clip != nullptr)
        rect = rect.Intersection(clip->GetBounds());
    if (rect.width <= 0 || rect.height <= 0)
        return;
    m_catalog.DrawPart(m_pState->GetValue(), surface,
                       C2DRectangle(rect.x - position.x, rect.y - position.y, rect.width, rect.height),
                       C2DPoint(rect.x, rect.y));
}

bool CImageJoystickGraphics::HitTest(const C2DPoint& point) const
{
    return m_catalog.HitTest(m_pState->GetValue(), point, GetThumbPosition(), kThumbHitThreshold);
}

bool CImageJoystickGraphics::IsTransparent() const
{
    return true;
}

// ---------------------------------------------------------------------------
// CGUIImageParamJoystick

CGUIImageParamJoystick::CGUIImageParamJoystick(TICaptureObject<float, Objects::IConstParamInfo>& x,
                                               TICaptureObject<float, Objects::IConstParamInfo>& y,
                                               TICaptureObject<float, Objects::IConstParamInfo>& z)
    : CParamPadWidget(x, y, z), m_state(*this), m_graphics(m_state, GetXControl(), GetYControl()),
      m_pixelRangesCommand(&CGUIImageParamJoystick::UpdatePixelRanges, this)
{
    m_state.Update();
    ConnectGraphics();
    m_graphics.GetSizeChangedProvider().AddListener(&m_pixelRangesCommand);
    m_graphics.GetMarginsChangedEvent().AddListener(&m_pixelRangesCommand);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    m_graphics.GetMarginsChangedEvent().RemoveListener(&m_pixelRangesCommand);
    m_graphics.GetSizeChangedProvider().RemoveListener(&m_pixelRangesCommand);
    DisconnectGraphics();
}

void CGUIImageParamJoystick::UpdatePixelRanges()
{
    const C2DSize size = m_graphics.GetSize();
    SetXPixelRange(size.width - 2 * m_graphics.GetHMargin());
    SetYPixelRange(size.height - 2 * m_graphics.GetVMargin());
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
