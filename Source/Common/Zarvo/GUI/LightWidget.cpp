#include "Zarvo/GUI/LightWidget.h"

#include "Zarvo/Containers/Std2WaysIterator.h"
#include "Zarvo/GUI/Native/KeyWindow.h"
#include "Zarvo/Graphics/Bitmap.h"
#include "Zarvo/Graphics/Cursor.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/Region.h"

#include <memory>

namespace Zarvo
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// ---------------------------------------------------------------------------
// CLightWidget

CLightWidget::CLightWidget()
    : m_state(kWidgetStateNormal), m_pCursor(CCursor::CreateSystemCursor(0)), m_userKeyboardTarget(nullptr),
      m_userMouseTarget(nullptr), m_lightMouseTarget(*this), m_lightKeyboardTarget(*this),
      m_recursiveGraphics(*this), m_invalidateCommand(&CLightWidget::Invalidate, this),
      m_invalidateAllCommand(&CLightWidget::InvalidateAll, this)
{
}

CLightWidget::~CLightWidget()
{
    for (CLifeWatch* watch = m_pLifeWatches; watch != nullptr; watch = watch->m_pOuter)
        watch->m_pWidget = nullptr;
    m_pLifeWatches = nullptr;
    // No pointer to this widget or its subtree may outlive it: the input
    // manager forgets them and the parent's list drops this widget (a parent
    // that deletes its child has unlinked it already).
    ForgetSubtree(GetInputManager());
    if (m_pParent != nullptr)
    {
        if (auto* parent = dynamic_cast<CLightWidget*>(m_pParent))
            parent->UnlinkChild(this);
        m_pParent = nullptr;
    }
    m_pNativeHost = nullptr;
    m_pInputManager = nullptr;
    RemoveAllChildren();
    delete m_pCursor;
    m_pCursor = nullptr;
}

// The record unlinks itself in its destructor, before it leaves the stack;
// GCC cannot see that and warns about the stored address.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
CLightWidget::CLifeWatch::CLifeWatch(CLightWidget& widget) : m_pWidget(&widget), m_pOuter(widget.m_pLifeWatches)
{
    widget.m_pLifeWatches = this;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

CLightWidget::CLifeWatch::~CLifeWatch()
{
    if (m_pWidget != nullptr)
        m_pWidget->m_pLifeWatches = m_pOuter;
}

void CLightWidget::ConnectGraphics()
{
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetRedrawRequestProvider().AddListener(&m_invalidateCommand);
    graphics.GetSizeChangedProvider().AddListener(&m_invalidateAllCommand);
}

void CLightWidget::DisconnectGraphics()
{
    Graphics::I2DGraphics& graphics = GetGraphics();
    graphics.GetRedrawRequestProvider().RemoveListener(&m_invalidateCommand);
    graphics.GetSizeChangedProvider().RemoveListener(&m_invalidateAllCommand);
}

bool CLightWidget::IsEnabled() const
{
    return m_bEnabled;
}

Core::IEventProvider& CLightWidget::GetEnableChangedEvent()
{
    return m_enableChanged;
}

void CLightWidget::SetEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    UpdateState();
    m_enableChanged.Notify();
}

NativeWindowHandle CLightWidget::GetParentWindow() const
{
    IWidget* host = GetNativeHost();
    return host != nullptr ? host->GetParentWindow() : nullptr;
}

void CLightWidget::SetVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    // Redrawn while still visible, so that the area it leaves is repainted.
    if (m_bVisible)
        InvalidateAll();
    m_bVisible = visible;
    if (m_bVisible)
        InvalidateAll();
    m_visibilityChanged.Notify();
}

bool CLightWidget::IsVisible() const
{
    return m_bVisible;
}

bool CLightWidget::IsShown() const
{
    if (!m_bVisible)
        return false;
    IWidget* host = GetNativeHost();
    return host != nullptr && host->IsShown();
}

Core::IEventProvider& CLightWidget::GetVisibilityChangedProvider()
{
    return m_visibilityChanged;
}

void CLightWidget::SetPosition(const C2DPoint& position)
{
    if (position == m_position)
        return;
    if (IsShown())
    {
        InvalidateAll();
        m_position = position;
        InvalidateAll();
    }
    else
    {
        m_position = position;
    }
    m_positionChanged.Notify();
}

void CLightWidget::Move(const C2DPoint& offset)
{
    if (offset.x == 0 && offset.y == 0)
        return;
    C2DPoint position = m_position;
    position += offset;
    SetPosition(position);
}

C2DPoint CLightWidget::GetPosition() const
{
    return m_position;
}

void CLightWidget::BringToFront()
{
    if (m_pParent == nullptr)
        return;
    // Moved within the parent's list directly: taking it out and adding it
    // again would make it leave the tree and lose its focus and capture.
    auto* parent = dynamic_cast<CLightWidget*>(m_pParent);
    if (parent == nullptr || !parent->MoveChildToTop(this))
    {
        ILightWidget* parentFace = m_pParent;
        const bool owned = parentFace->RemoveChild(*this);
        parentFace->AddChild(*this, owned);
    }
    if (IsShown())
        InvalidateAll();
}

bool CLightWidget::IsTransparent() const
{
    return GetGraphics().IsTransparent() || m_fOpacity < 1.0f;
}

void CLightWidget::SetFocus(bool focus)
{
    IInputManager* inputManager = GetInputManager();
    if (inputManager == nullptr)
        return;
    if (focus)
        inputManager->SetFocusedWidget(this);
    else if (inputManager->GetFocused() == this)
        inputManager->SetFocusedWidget(nullptr);
}

bool CLightWidget::HasFocus() const
{
    IInputManager* inputManager = GetInputManager();
    return inputManager != nullptr && inputManager->GetFocused() == this;
}

Core::IEventProvider& CLightWidget::GetFocusChangedProvider()
{
    return m_focusChanged;
}

void CLightWidget::SetOpacity(float opacity)
{
    // An unordered comparison (NaN) counts as equal.
    if (!(opacity < m_fOpacity || opacity > m_fOpacity))
        return;
    m_fOpacity = opacity;
    if (IsShown())
        InvalidateAll();
    m_opacityChanged.Notify();
}

float CLightWidget::GetOpacity() const
{
    return m_fOpacity;
}

Core::IEventProvider& CLightWidget::GetOpacityChangedProvider()
{
    return m_opacityChanged;
}

Core::TIArgEventProvider<const IEvent&>& CLightWidget::GetInputEventProvider()
{
    return m_inputEvent;
}

void CLightWidget::SetAutoFocus(bool autoFocus)
{
    if (autoFocus == m_lightMouseTarget.m_bAutoFocus)
        return;
    m_lightMouseTarget.m_bAutoFocus = autoFocus;
    if (autoFocus && m_lightMouseTarget.m_bMouseOver)
        SetFocus(true);
}

bool CLightWidget::IsAutoFocus() const
{
    return m_lightMouseTarget.m_bAutoFocus;
}

bool CLightWidget::IsMouseOver() const
{
    return m_lightMouseTarget.m_bMouseOver;
}

bool CLightWidget::HitTest(const C2DPoint& point) const
{
    return GetGraphics().HitTest(point);
}

Core::TIArgEventProvider<const C2DPoint&>& CLightWidget::GetMousePositionProvider()
{
    return m_mousePosition;
}

Core::IEventProvider& CLightWidget::GetMouseOverChangedProvider()
{
    return m_mouseOverChanged;
}

void CLightWidget::SetHitTestEnabled(bool enabled)
{
    m_bHitTestEnabled = enabled;
}

bool CLightWidget::IsHitTestEnabled() const
{
    return m_bHitTestEnabled;
}

void CLightWidget::Invalidate(const C2DRectangle& rect)
{
    // A rectangle trimmed away completely by opaque widgets above has a
    // width or height of zero or less: nothing is left to redraw.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (!IsShown())
        return;
    if (m_pParent != nullptr)
    {
        C2DRectangle r(rect.x + m_position.x, rect.y + m_position.y, rect.width, rect.height);
        const C2DSize parentSize = m_pParent->GetGraphics().GetSize();
        r = r.Intersection(C2DRectangle(0, 0, parentSize.width, parentSize.height));
        // Opaque, visible siblings drawn above this widget hide part of it:
        // the siblings are walked from the topmost down to this widget, at
        // most kMaxOccludingSiblings of them (every one passed is above it).
        std::unique_ptr<Containers::TI2WaysIterator<ILightWidget>> it(m_pParent->GetChildrenIterator());
        int looked = 0;
        for (it->Last(); !it->IsEnd() && looked < kMaxOccludingSiblings; it->Previous(), ++looked)
        {
            ILightWidget& sibling = it->Get();
            if (&sibling == this)
                break;
            if (sibling.IsVisible() && !sibling.IsTransparent())
                r.Subtract(ChildRect(sibling));
        }
        m_pParent->Invalidate(r);
    }
    else if (m_pNativeHost != nullptr)
    {
        m_pNativeHost->Invalidate(rect);
    }
    m_redrawRequest.Notify(rect);
    m_invalidated.Notify();
}

void CLightWidget::InvalidateAll()
{
    const C2DSize size = GetGraphics().GetSize();
    Invalidate(C2DRectangle(0, 0, size.width, size.height));
}

void CLightWidget::SetCursor(const ICursor* cursor)
{
    delete m_pCursor;
    m_pCursor = cursor != nullptr ? cursor->Clone() : nullptr;
}

ICursor* CLightWidget::GetCursor()
{
    return m_pCursor;
}

C2DPoint CLightWidget::GetAbsolutePosition() const
{
    C2DPoint position = m_position;
    for (const ILightWidget* ancestor = m_pParent; ancestor != nullptr; ancestor = ancestor->GetParent())
        position += ancestor->GetPosition();
    return position;
}

IWidget* CLightWidget::GetNativeHost() const
{
    return m_pParent != nullptr ? m_pParent->GetNativeHost() : m_pNativeHost;
}

IInputManager* CLightWidget::GetInputManager() const
{
    return m_pParent != nullptr ? m_pParent->GetInputManager() : m_pInputManager;
}

void CLightWidget::AttachToNativeHost(IWidget* host, IInputManager* inputManager)
{
    if (m_pParent != nullptr)
    {
        m_pParent->RemoveChild(*this);
        m_pParent = nullptr;
    }
    if (m_pInputManager != inputManager)
        ForgetSubtree(m_pInputManager);
    m_pNativeHost = host;
    m_pInputManager = inputManager;
}

ILightWidget* CLightWidget::GetParent() const
{
    return m_pParent;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned)
{
    // Under itself or one of its descendants the tree would become a cycle.
    if (parent != nullptr && IsInSubtree(parent))
        return;
    if (parent != m_pParent)
    {
        if (m_pParent != nullptr)
            m_pParent->RemoveChild(*this);
        m_pParent = parent;
        if (parent != nullptr)
            parent->AddChild(*this, owned);
    }
    // A widget with a parent takes the host and input manager from it; a
    // root that had its own leaves them.
    if (m_pInputManager != nullptr)
        ForgetSubtree(m_pInputManager);
    m_pNativeHost = nullptr;
    m_pInputManager = nullptr;
}

void CLightWidget::AddChild(ILightWidget& child, bool owned)
{
    // A widget cannot hold itself or one of its ancestors: the tree would
    // become a cycle.
    for (const ILightWidget* ancestor = this; ancestor != nullptr; ancestor = ancestor->GetParent())
        if (ancestor == &child)
            return;

    child.SetParent(this, owned);
    // A child listed already (added again, or listed by the call that its
    // SetParent made) keeps its place and takes the new ownership.
    const auto listed = FindChild(&child);
    if (listed != m_children.end())
    {
        (*listed)->SetOwnership(owned ? 1 : 0);
        return;
    }
    // Reached from the child's SetParent: the child is not listed yet.
    if (child.GetParent() != this)
        return;
    m_children.push_back(new CChildHolder(&child, owned ? 1 : 0));
    m_childIndex.emplace(&child, std::prev(m_children.end()));
    Invalidate(ChildRect(child));
}

bool CLightWidget::RemoveChild(ILightWidget& child)
{
    const auto it = FindChild(&child);
    if (it == m_children.end())
        return false;
    CChildHolder* holder = *it;
    const bool owned = holder->IsOwned();
    holder->SetOwnership(0);
    m_childIndex.erase(&child);
    m_children.erase(it);
    const C2DRectangle rect = ChildRect(child);
    // The child's subtree leaves the tree, the rest of this widget's stays:
    // only the child's subtree is forgotten.
    IInputManager* inputManager = GetInputManager();
    if (auto* lightChild = dynamic_cast<CLightWidget*>(&child))
        lightChild->ForgetSubtree(inputManager);
    else if (inputManager != nullptr)
        inputManager->ForgetWidget(&child);
    child.SetParent(nullptr, false);
    Invalidate(rect);
    delete holder;
    return owned;
}

void CLightWidget::RemoveAllChildren()
{
    while (!m_children.empty())
    {
        CChildHolder* holder = m_children.front();
        ILightWidget* child = holder->Get();
        Invalidate(ChildRect(*child));
        // Unlinked before it is deleted, so that its destructor finds no
        // entry to leave.
        m_childIndex.erase(child);
        m_children.pop_front();
        if (!holder->IsOwned())
        {
            // It leaves the tree: no parent link and no focus or capture.
            IInputManager* inputManager = GetInputManager();
            if (auto* lightChild = dynamic_cast<CLightWidget*>(child))
                lightChild->ForgetSubtree(inputManager);
            child->SetParent(nullptr, false);
        }
        delete holder;
    }
}

Containers::TI2WaysIterator<ILightWidget>* CLightWidget::GetChildrenIterator()
{
    return new Containers::TStd2WaysIterator<ILightWidget, CChildList,
                                             Containers::TOwnershipToRefConverter<ILightWidget>>(m_children);
}

const Graphics::I2DGraphics& CLightWidget::GetGraphics() const
{
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

Graphics::I2DGraphics& CLightWidget::GetRecursiveGraphics()
{
    return m_recursiveGraphics;
}

IKeyboardTarget& CLightWidget::GetLightKeyboardTarget()
{
    return m_lightKeyboardTarget;
}

IMouseTarget& CLightWidget::GetLightMouseTarget()
{
    return m_lightMouseTarget;
}

Core::TIValue<IWidgetBase::EWidgetState>& CLightWidget::GetStateValue()
{
    return m_state;
}

void CLightWidget::SetBitmapCache(bool enabled)
{
    m_recursiveGraphics.SetCacheEnabled(enabled);
}

bool CLightWidget::GetBitmapCache() const
{
    return m_recursiveGraphics.IsCacheEnabled();
}

C2DPoint CLightWidget::GetScreenPosition() const
{
    IWidget* host = GetNativeHost();
    if (host == nullptr)
        return C2DPoint();
    C2DPoint position = host->GetScreenPosition();
    position += GetAbsolutePosition();
    return position;
}

Core::IEventProvider& CLightWidget::GetInvalidatedProvider()
{
    return m_invalidated;
}

Core::TIArgEventProvider<const C2DRectangle&>& CLightWidget::GetRedrawRequestProvider()
{
    return m_redrawRequest;
}

void CLightWidget::SetSize(const C2DSize& size)
{
    GetGraphics().SetSize(size);
}

C2DSize CLightWidget::GetSize() const
{
    return GetGraphics().GetSize();
}

Core::IEventProvider& CLightWidget::GetSizeChangedProvider() const
{
    return m_sizeChanged;
}

IKeyboardTarget& CLightWidget::GetKeyboardTarget()
{
    return m_userKeyboardTarget;
}

IMouseTarget& CLightWidget::GetMouseTarget()
{
    return m_userMouseTarget;
}

void CLightWidget::UpdateState()
{
    EWidgetState state = kWidgetStateNormal;
    if (!m_bEnabled)
        state = kWidgetStateDisabled;
    else if (m_lightMouseTarget.m_bMouseOver)
        state = kWidgetStateMouseOver;
    else if (HasFocus())
        state = kWidgetStateFocused;
    m_state.SetValue(state);
}

C2DRectangle CLightWidget::ChildRect(const ILightWidget& child)
{
    const C2DPoint position = child.GetPosition();
    const C2DSize size = child.GetGraphics().GetSize();
    return C2DRectangle(position.x, position.y, size.width, size.height);
}

bool CLightWidget::IsInSubtree(const ILightWidget* widget) const
{
    for (const ILightWidget* w = widget; w != nullptr; w = w->GetParent())
        if (w == this)
            return true;
    return false;
}

void CLightWidget::ForgetSubtree(IInputManager* inputManager) const
{
    if (inputManager == nullptr)
        return;
    ILightWidget* focused = inputManager->GetFocused();
    if (focused != nullptr && IsInSubtree(focused))
        inputManager->ForgetWidget(focused);
    ILightWidget* captured = inputManager->GetCaptured();
    if (captured != nullptr && IsInSubtree(captured))
        inputManager->ForgetWidget(captured);
    // The manager may keep more than it answers for (its host's hovered
    // widget): every widget of the subtree is named to it.
    ForgetEachWidget(*inputManager);
}

void CLightWidget::ForgetEachWidget(IInputManager& inputManager) const
{
    inputManager.ForgetWidget(this);
    for (CChildHolder* holder : m_children)
    {
        const ILightWidget* child = holder->Get();
        if (auto* lightChild = dynamic_cast<const CLightWidget*>(child))
            lightChild->ForgetEachWidget(inputManager);
        else
            inputManager.ForgetWidget(child);
    }
}

CLightWidget::CChildList::iterator CLightWidget::FindChild(const ILightWidget* child)
{
    const auto found = m_childIndex.find(child);
    return found != m_childIndex.end() ? found->second : m_children.end();
}

void CLightWidget::UnlinkChild(const ILightWidget* child)
{
    const auto it = FindChild(child);
    if (it == m_children.end())
        return;
    CChildHolder* holder = *it;
    holder->SetOwnership(0);
    m_childIndex.erase(child);
    m_children.erase(it);
    delete holder;
}

bool CLightWidget::MoveChildToTop(const ILightWidget* child)
{
    const auto it = FindChild(child);
    if (it == m_children.end())
        return false;
    // A list's splice keeps the entry, so the index stays right.
    m_children.splice(m_children.end(), m_children, it);
    return true;
}

// ---------------------------------------------------------------------------
// CRecursiveGraphics

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner)
    : m_pOwner(&owner), m_redrawListener(&CRecursiveGraphics::OnRedrawRequest, this)
{
    m_pOwner->GetRedrawRequestProvider().AddListener(&m_redrawListener);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
    m_pOwner->m_redrawRequest.RemoveListener(&m_redrawListener);
    delete m_pBitmap;
}

void CLightWidget::CRecursiveGraphics::OnRedrawRequest(const C2DRectangle& rect)
{
    m_bDirty = true;
    m_redrawRequest.Notify(rect);
}

void CLightWidget::CRecursiveGraphics::SetCacheEnabled(bool enabled)
{
    if (enabled == m_bCacheEnabled)
        return;
    m_bCacheEnabled = enabled;
    if (!enabled)
    {
        delete m_pBitmap;
        m_pBitmap = nullptr;
    }
}

void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface,
                                            const Graphics::ISimple2DRegion* clip) const
{
    const CLightWidget& owner = *m_pOwner;
    if (!owner.m_bVisible)
        return;

    const C2DSize size = owner.GetGraphics().GetSize();
    std::unique_ptr<Graphics::CSimple2DRegion> ownRegion;
    const Graphics::ISimple2DRegion* region = clip;
    surface.SaveState();
    if (clip != nullptr && !m_bCacheEnabled)
    {
        surface.ClipToRectangle(clip->GetBounds());
    }
    else
    {
        ownRegion.reset(new Graphics::CSimple2DRegion(C2DRectangle(0, 0, size.width, size.height)));
        region = ownRegion.get();
        surface.ClipToRectangle(clip != nullptr ? clip->GetBounds() : ownRegion->GetBounds());
    }

    // The opacity is clamped to [0, 1] here only: the stored value stays as set.
    float opacity = owner.m_fOpacity;
    if (!(opacity > 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    const int alpha = static_cast<int>(static_cast<double>(opacity * 255.0f) + 0.5);

    if (!m_bCacheEnabled && alpha == 255)
    {
        DrawWidgetAndChildren(surface, *region);
    }
    else
    {
        if (m_pBitmap != nullptr && m_pBitmap->GetSize() != size)
        {
            delete m_pBitmap;
            m_pBitmap = nullptr;
        }
        if (m_pBitmap == nullptr)
        {
            m_pBitmap = new Graphics::CDIBBitmap(size, 32);
            m_bDirty = true;
        }
        const bool transparent = owner.IsTransparent();
        if (m_bDirty || !m_bCacheEnabled)
        {
            if (transparent)
                m_pBitmap->Clear();
            std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(m_pBitmap->GetDrawSurface());
            if (bitmapSurface)
            {
                DrawWidgetAndChildren(*bitmapSurface, *region);
                bitmapSurface.reset();
                m_bDirty = false;
            }
        }
        C2DRectangle rect(0, 0, size.width, size.height);
        if (clip != nullptr)
            rect = clip->GetIntersectionBounds(rect);
        const C2DPoint origin(rect.x, rect.y);
        const C2DSize part(rect.width, rect.height);
        if (transparent)
            surface.DrawBitmapAlpha(*m_pBitmap, origin, origin, part, static_cast<unsigned char>(alpha));
        else
            surface.DrawBitmap(*m_pBitmap, origin, origin, part);
    }

    ownRegion.reset();
    surface.RestoreState();
}

void CLightWidget::CRecursiveGraphics::DrawWidgetAndChildren(Graphics::IDrawSurface& surface,
                                                             const Graphics::ISimple2DRegion& region) const
{
    const CLightWidget& owner = *m_pOwner;
    owner.GetGraphics().Draw(surface, &region);
    for (CChildHolder* holder : owner.m_children)
    {
        ILightWidget& child = *holder->Get();
        if (!child.IsVisible())
            continue;
        const C2DPoint position = child.GetPosition();
        std::unique_ptr<Graphics::ISimple2DRegion> childRegion(region.Clone());
        childRegion->Offset(C2DPoint(-position.x, -position.y));
        const C2DSize childSize = child.GetGraphics().GetSize();
        childRegion->Intersect(C2DRectangle(0, 0, childSize.width, childSize.height));
        if (childRegion->IsEmpty())
            continue;
        surface.Translate(position);
        child.GetRecursiveGraphics().Draw(surface, childRegion.get());
        surface.Translate(C2DPoint(-position.x, -position.y));
    }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const C2DPoint& point) const
{
    const CLightWidget& owner = *m_pOwner;
    if (owner.GetGraphics().HitTest(point))
        return true;
    for (CChildHolder* holder : owner.m_children)
    {
        ILightWidget& child = *holder->Get();
        const C2DPoint position = child.GetPosition();
        if (child.GetRecursiveGraphics().HitTest(C2DPoint(point.x - position.x, point.y - position.y)))
            return true;
    }
    return false;
}

Graphics::IRedrawRequestProvider& CLightWidget::CRecursiveGraphics::GetRedrawRequestProvider() const
{
    return m_redrawRequest;
}

bool CLightWidget::CRecursiveGraphics::IsTransparent() const
{
    return m_pOwner->GetGraphics().IsTransparent();
}

void CLightWidget::CRecursiveGraphics::SetSize(const C2DSize& size)
{
    m_pOwner->GetGraphics().SetSize(size);
}

C2DSize CLightWidget::CRecursiveGraphics::GetSize() const
{
    return m_pOwner->GetGraphics().GetSize();
}

Core::IEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedProvider() const
{
    return m_pOwner->GetGraphics().GetSizeChangedProvider();
}

// ---------------------------------------------------------------------------
// Light targets
//
// A user handler, an input event listener or a state listener may destroy
// the widget, and this target with it: every step after one checks the
// widget's life watch, and the owner is kept in a local.

bool CLightWidget::CLightMouseTarget::Pass(void (IMouseTarget::*handler)(const IMouseEvent&),
                                           const IMouseEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    (owner->GetMouseTarget().*handler)(event);
    if (!watch.IsAlive())
        return false;
    owner->m_inputEvent.Notify(event);
    return watch.IsAlive();
}

bool CLightWidget::CLightMouseTarget::OnButtonDown(void (IMouseTarget::*handler)(const IMouseEvent&),
                                                   const IMouseEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    m_bMouseOver = true;
    owner->UpdateState();
    if (!watch.IsAlive() || !Pass(handler, event))
        return false;
    owner->SetFocus(true);
    return watch.IsAlive();
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    OnButtonDown(&IMouseTarget::OnLeftButtonDown, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    OnButtonDown(&IMouseTarget::OnRightButtonDown, event);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnLeftButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnLeftClick, event);
}

void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnRightButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnRightClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnRightDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnMouseHover, event);
}

void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    Pass(&IMouseTarget::OnMouseMove, event);
}

void CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    owner->GetMouseTarget().OnMouseWheel(event);
    if (watch.IsAlive())
        owner->m_inputEvent.Notify(event);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    m_bMouseOver = true;
    owner->UpdateState();
    if (!watch.IsAlive() || !Pass(&IMouseTarget::OnMouseEnter, event))
        return;
    owner->m_mouseOverChanged.Notify();
    if (!watch.IsAlive())
        return;
    if (m_bAutoFocus)
    {
        IWidget* host = owner->GetNativeHost();
        if (host != nullptr && Native::IsInKeyWindow(*host))
            owner->SetFocus(true);
    }
}

void CLightWidget::CLightMouseTarget::OnMouseInside(const IMouseEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    m_bMouseOver = true;
    owner->UpdateState();
    if (!watch.IsAlive() || !Pass(&IMouseTarget::OnMouseInside, event))
        return;
    owner->m_mousePosition.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IMouseEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    m_bMouseOver = false;
    owner->UpdateState();
    if (!watch.IsAlive() || !Pass(&IMouseTarget::OnMouseLeave, event))
        return;
    owner->m_mouseOverChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    owner->GetKeyboardTarget().OnKeyDown(event);
    if (watch.IsAlive())
        owner->m_inputEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    owner->GetKeyboardTarget().OnKeyUp(event);
    if (watch.IsAlive())
        owner->m_inputEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    owner->GetKeyboardTarget().OnKeyChar(event);
    if (watch.IsAlive())
        owner->m_inputEvent.Notify(event);
}

bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    const bool accepted = owner->GetKeyboardTarget().AcceptsKey(event);
    if (watch.IsAlive())
        owner->m_inputEvent.Notify(event);
    return accepted;
}

void CLightWidget::CLightKeyboardTarget::OnFocusChange(void (IKeyboardTarget::*handler)(const IEvent&),
                                                       const IEvent& event)
{
    CLightWidget* owner = m_pOwner;
    CLifeWatch watch(*owner);
    owner->UpdateState();
    if (!watch.IsAlive())
        return;
    (owner->GetKeyboardTarget().*handler)(event);
    if (!watch.IsAlive())
        return;
    owner->m_inputEvent.Notify(event);
    if (watch.IsAlive())
        owner->m_focusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& event)
{
    OnFocusChange(&IKeyboardTarget::OnFocusGained, event);
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
    OnFocusChange(&IKeyboardTarget::OnFocusLost, event);
}

} // namespace GUI
} // namespace Zarvo
