#include "Zarvo/DataModel/GUIWidgets/PushableImageGraphics.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_pState(&state), m_stateCommand(&CPushableImageWidgetGraphics::OnStateChanged, this),
      m_redrawCommand(&CPushableImageWidgetGraphics::OnDrawerRedraw, this)
{
    m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
    m_pState->GetValueChangedEvent().AddListener(&m_stateCommand);
    m_drawer.GetRedrawRequestProvider().AddListener(&m_redrawCommand);
    m_drawer.SetIndex(m_pState->GetValue());
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics()
{
    m_drawer.GetRedrawRequestProvider().RemoveListener(&m_redrawCommand);
    m_pState->GetValueChangedEvent().RemoveListener(&m_stateCommand);
}

void CPushableImageWidgetGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* mask)
{
    m_drawer.GetCatalog().SetMaskedImage(state, image, mask);
}

void CPushableImageWidgetGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                      const Graphics::ISharedBitmap* mask, unsigned char alpha)
{
    m_drawer.GetCatalog().SetAlphaImage(state, image, mask, alpha);
}

void CPushableImageWidgetGraphics::UpdateSize()
{
    m_drawer.UpdateSize();
    SetSize(m_drawer.GetSize());
}

void CPushableImageWidgetGraphics::OnStateChanged()
{
    m_drawer.SetIndex(m_pState->GetValue());
}

void CPushableImageWidgetGraphics::OnDrawerRedraw(const Core::C2DRectangle&)
{
    RequestRedraw();
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    m_drawer.Draw(surface, clip);
}

bool CPushableImageWidgetGraphics::HitTest(const Core::C2DPoint& point) const
{
    return m_drawer.HitTest(point);
}

bool CPushableImageWidgetGraphics::IsTransparent() const
{
    return m_drawer.IsTransparent();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
