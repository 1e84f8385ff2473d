#include "Zarvo/DataModel/GUIWidgets/Meter.h"

#include "Zarvo/DataModel/GUIWidgets/ParamKnob.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
// One strip per state: disabled and normal.
constexpr int kMeterStateCount = 2;
} // namespace

// ---------------------------------------------------------------------------
// CGUIImageParamMeterGraphics

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer& view,
                                                         Core::TIConstValue<InactiveWidget::EStateValue>& state)
    : m_pView(&view), m_pState(&state), m_refreshCommand(&CGUIImageParamMeterGraphics::Refresh, this),
      m_redrawCommand(&CGUIImageParamMeterGraphics::OnDrawerRedraw, this)
{
    m_drawer.GetCatalog().SetCount(kMeterStateCount);
    m_drawer.m_nFrameCount = m_nImagesCount;
    m_drawer.GetRedrawRequestProvider().AddListener(&m_redrawCommand);
    m_pView->GetChangedEvent().AddListener(&m_refreshCommand);
    m_pState->GetValueChangedEvent().AddListener(&m_refreshCommand);
    Refresh();
}

CGUIImageParamMeterGraphics::~CGUIImageParamMeterGraphics()
{
    m_pState->GetValueChangedEvent().RemoveListener(&m_refreshCommand);
    m_pView->GetChangedEvent().RemoveListener(&m_refreshCommand);
    m_drawer.GetRedrawRequestProvider().RemoveListener(&m_redrawCommand);
}

void CGUIImageParamMeterGraphics::SetImagesCount(int count)
{
    if (count < 1)
        count = 1;
    m_drawer.GetCatalog().SetCount(kMeterStateCount);
    m_nImagesCount = count;
    m_drawer.m_nFrameCount = count;
    Refresh();
}

void CGUIImageParamMeterGraphics::SetImageOrientation(int orientation)
{
    if (orientation == m_drawer.m_nOrientation)
        return;
    m_drawer.m_nOrientation = orientation;
    RequestRedraw();
}

void CGUIImageParamMeterGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                                const Graphics::ISharedBitmap* mask)
{
    m_drawer.GetCatalog().SetMaskedImage(state, image, mask);
    RequestRedraw();
}

void CGUIImageParamMeterGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                     const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_drawer.GetCatalog().SetAlphaImage(state, image, mask, alpha);
    RequestRedraw();
}

void CGUIImageParamMeterGraphics::UpdateSize()
{
    m_drawer.UpdateSize();
    SetSize(m_drawer.GetSize());
}

void CGUIImageParamMeterGraphics::Refresh()
{
    m_nFrame = FilmStripFrame(m_nImagesCount, m_pView->GetDisplayedValue());
    m_drawer.SetFrame(m_nFrame);
    m_drawer.SetStrip(m_pState->GetValue());
}

void CGUIImageParamMeterGraphics::OnDrawerRedraw(const Core::C2DRectangle&)
{
    RequestRedraw();
}

void CGUIImageParamMeterGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    m_drawer.Draw(surface, clip);
}

bool CGUIImageParamMeterGraphics::HitTest(const Core::C2DPoint& point) const
{
    return m_drawer.HitTest(point);
}

bool CGUIImageParamMeterGraphics::IsTransparent() const
{
    return m_drawer.IsTransparent();
}

void CGUIImageParamMeterGraphics::SetSize(const Core::C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    m_drawer.SetSize(size);
}

// ---------------------------------------------------------------------------
// CGUIImageParamMeter

CGUIImageParamMeter::CGUIImageParamMeter(TIConstCaptureObject<float, Objects::IConstParamInfo>& param)
    : m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state)
{
    m_state.Update();
    ConnectGraphics();
    SetHitTestEnabled(false);
}

CGUIImageParamMeter::~CGUIImageParamMeter()
{
    DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
