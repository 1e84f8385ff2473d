#include "Zarvo/DataModel/GUIWidgets/ParamTextControl.h"

#include "Zarvo/GUI/GUIUtilities.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// ---------------------------------------------------------------------------
// CTextControlGraphics

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char*>& text,
                                           Core::TIConstValue<PushableWidget::EStateValue>& state)
    : m_drawer(&text), m_pState(&state), m_stateCommand(&CTextControlGraphics::OnStateChanged, this),
      m_sizeCommand(&CTextControlGraphics::OnDrawerSizeChanged, this)
{
    m_drawer.SetSize(GetSize());
    m_drawer.SetTextColor(m_colours[m_pState->GetValue()]);
    m_pState->GetValueChangedEvent().AddListener(&m_stateCommand);
    m_drawer.GetSizeChangedProvider().AddListener(&m_sizeCommand);
    OnDrawerSizeChanged();
}

CTextControlGraphics::~CTextControlGraphics()
{
    m_drawer.GetSizeChangedProvider().RemoveListener(static_cast<Core::ICommand*>(&m_sizeCommand));
    m_pState->GetValueChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_stateCommand));
}

void CTextControlGraphics::SetStateTextColor(int state, const CColor& colour)
{
    if (state < 0 || state >= PushableWidget::kStateCount || m_colours[state] == colour)
        return;
    m_colours[state] = colour;
    OnStateChanged();
}

CTextControlGraphics::CColor CTextControlGraphics::GetStateTextColor(int state) const
{
    return state >= 0 && state < PushableWidget::kStateCount ? m_colours[state] : CColor{0, 0, 0};
}

void CTextControlGraphics::OnStateChanged()
{
    const int state = m_pState->GetValue();
    if (state >= 0 && state < PushableWidget::kStateCount)
        m_drawer.SetTextColor(m_colours[state]);
}

void CTextControlGraphics::OnDrawerSizeChanged()
{
    C2DGraphicsBase::SetSize(m_drawer.GetSize());
}

void CTextControlGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) const
{
    m_drawer.Draw(surface, clip);
}

bool CTextControlGraphics::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CTextControlGraphics::IsTransparent() const
{
    return m_drawer.IsTransparent();
}

Graphics::IRedrawRequestProvider& CTextControlGraphics::GetRedrawRequestProvider() const
{
    return m_drawer.GetRedrawRequestProvider();
}

void CTextControlGraphics::SetSize(const Core::C2DSize& size)
{
    const Core::C2DSize held(size.width < 0 ? 0 : size.width, size.height < 0 ? 0 : size.height);
    m_drawer.SetSize(held);
    C2DGraphicsBase::SetSize(held);
}

// ---------------------------------------------------------------------------
// CGUIParamTextControl

CGUIParamTextControl::CGUIParamTextControl(TICaptureObject<float, Objects::IConstParamInfo>& param, bool transparent)
    : m_control(param), m_viewer(param), m_state(*this), m_graphics(m_viewer, m_state),
      m_mouseControl(&CLightWidget::GetMouseTarget(), *this, &m_state, m_control),
      m_keyboardControl(&CLightWidget::GetKeyboardTarget(), *this, m_control)
{
    m_state.Update();
    m_keyboardControl.SetMouseControl(&m_mouseControl);
    SetAutoFocus(true);
    SetHitTestEnabled(true);
    ConnectGraphics();
    Graphics::CTextDrawer& drawer = m_graphics.GetTextDrawer();
    drawer.SetTransparent(transparent);
    drawer.SetBackgroundColor(GUI::GetSystemColor(2));
    // Until the state or a state colour changes: the platform's text colour.
    drawer.SetTextColor(GUI::GetSystemColor(0));
    // Sized to its text from the start, as the drawer sizes itself to every
    // later text.
    drawer.UpdateSize();
}

CGUIParamTextControl::~CGUIParamTextControl()
{
    DisconnectGraphics();
}

void CGUIParamTextControl::SetPixelRange(int pixels)
{
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetPixelRange(pixels);
}

void CGUIParamTextControl::SetHorizontal(bool horizontal)
{
    m_mouseControl.SetHorizontal(horizontal);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
