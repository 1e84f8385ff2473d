#pragma once

// Native widgets on the headless display layer: a custom widget whose three
// targets record what reaches them in one log, and a fixture with a shown,
// key window whose content holds a plain parent view with a recording
// delegate (so that what the widgets pass on to the native default shows).

#include "DisplayFixture.h"

#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/Graphics/PlainDrawers.h"
#include "Zarvo/Graphics/Region.h"

#include <functional>
#include <string>
#include <vector>

namespace WidgetTest
{

namespace D = Platform::Display;
namespace G = Zarvo::GUI;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;

class CRecordingMouse : public G::IMouseTarget
{
public:
    explicit CRecordingMouse(std::vector<std::string>& log) : m_log(log) {}
    void OnLeftButtonDown(const G::IMouseEvent& e) override { Add("down", e); }
    void OnLeftButtonUp(const G::IMouseEvent& e) override
    {
        Add("up", e);
        if (onUp)
        {
            // A copy on the stack: the handler may delete this target.
            const std::function<void()> handler = onUp;
            handler();
        }
    }
    void OnLeftClick(const G::IMouseEvent& e) override { Add("click", e); }
    void OnLeftDoubleClick(const G::IMouseEvent& e) override { Add("double", e); }
    void OnRightButtonDown(const G::IMouseEvent& e) override { Add("rdown", e); }
    void OnRightButtonUp(const G::IMouseEvent& e) override { Add("rup", e); }
    void OnRightClick(const G::IMouseEvent& e) override { Add("rclick", e); }
    void OnRightDoubleClick(const G::IMouseEvent& e) override { Add("rdouble", e); }
    void OnMouseEnter(const G::IMouseEvent& e) override { Add("enter", e); }
    void OnMouseHover(const G::IMouseEvent& e) override { Add("hover", e); }
    void OnMouseInside(const G::IMouseEvent& e) override { Add("inside", e); }
    void OnMouseLeave(const G::IMouseEvent& e) override { Add("leave", e); }
    void OnMouseMove(const G::IMouseEvent& e) override { Add("move", e); }
    void OnMouseWheel(const G::IMouseWheelEvent& e) override { m_log.push_back("wheel " + std::to_string(e.GetDelta())); }

    std::vector<C2DPoint> positions;
    // Run after a left release was recorded.
    std::function<void()> onUp;

private:
    void Add(const char* what, const G::IMouseEvent& e)
    {
        positions.push_back(e.GetPosition());
        m_log.push_back(what);
    }
    std::vector<std::string>& m_log;
};

class CRecordingKeys : public G::IKeyboardTarget
{
public:
    explicit CRecordingKeys(std::vector<std::string>& log) : m_log(log) {}
    void OnKeyDown(const G::IKeyEvent& e) override { m_log.push_back("keydown " + std::to_string(e.GetKeyCode())); }
    void OnKeyUp(const G::IKeyEvent& e) override { m_log.push_back("keyup " + std::to_string(e.GetKeyCode())); }
    void OnKeyChar(const G::IKeyEvent&) override {}
    bool AcceptsKey(const G::IKeyEvent&) override { return accepts; }
    void OnFocusGained(const G::IEvent&) override { m_log.push_back("focus"); }
    void OnFocusLost(const G::IEvent&) override { m_log.push_back("unfocus"); }

    bool accepts = true;

private:
    std::vector<std::string>& m_log;
};

// The default events handler, recording creation and destruction.
class CRecordingEvents : public G::CNativeWidgetEventsHandler
{
public:
    CRecordingEvents(G::IWindowProc& owner, std::vector<std::string>& log)
        : G::CNativeWidgetEventsHandler(owner), m_log(log)
    {
    }
    bool OnCreate(const G::IWindowCreateEvent&) override
    {
        m_log.push_back("create");
        return allowCreate;
    }
    void OnDestroy(const G::IEvent& e) override
    {
        m_log.push_back("destroy");
        G::CNativeWidgetEventsHandler::OnDestroy(e);
    }
    void OnSize(const G::ISizeEvent& e) override
    {
        sizes.push_back(e.GetSize());
        G::CNativeWidgetEventsHandler::OnSize(e);
    }

    bool allowCreate = true;
    std::vector<C2DSize> sizes;

private:
    std::vector<std::string>& m_log;
};

class CTestWidget : public G::CCustomWidget
{
public:
    explicit CTestWidget(std::vector<std::string>& log, int kind = 0)
        : G::CCustomWidget(kind), mouse(log), keys(log), events(*this, log)
    {
    }
    // Made with a position and size.
    CTestWidget(std::vector<std::string>& log, const C2DRectangle& rect) : CTestWidget(log)
    {
        SetPosition(C2DPoint(rect.x, rect.y));
        SetSize(C2DSize(rect.width, rect.height));
    }

    G::IMouseTarget& GetMouseTarget() override
    {
        return defaultTargets ? G::CCustomWidget::GetMouseTarget() : mouse;
    }
    G::IKeyboardTarget& GetKeyboardTarget() override
    {
        return defaultTargets ? G::CCustomWidget::GetKeyboardTarget() : keys;
    }
    G::IWidgetEventsTarget& GetEventsTarget() override { return events; }
    Zarvo::Graphics::I2DGraphics* GetGraphics() override { return graphics; }

    D::CView* View() const { return static_cast<D::CView*>(GetNativeHandle()); }

    CRecordingMouse mouse;
    CRecordingKeys keys;
    CRecordingEvents events;
    Zarvo::Graphics::I2DGraphics* graphics = nullptr;
    bool defaultTargets = false;
};

// A solid colour that counts how often it is drawn and where.
class CCountingColour : public Zarvo::Graphics::CColorDrawer
{
public:
    // Bounded: hits only inside its size (a plain colour hits everywhere).
    CCountingColour(unsigned char r, unsigned char g, unsigned char b, bool bounded = false)
        : Zarvo::Graphics::CColorDrawer(Zarvo::Graphics::CColor{r, g, b}, true), m_bounded(bounded)
    {
    }
    bool HitTest(const C2DPoint& point) const override
    {
        if (!m_bounded)
            return Zarvo::Graphics::CColorDrawer::HitTest(point);
        const C2DSize size = GetSize();
        return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    }
    void Draw(Zarvo::Graphics::IDrawSurface& surface, const Zarvo::Graphics::ISimple2DRegion* clip) const override
    {
        ++draws;
        if (clip)
            clips.push_back(clip->GetBounds());
        Zarvo::Graphics::CColorDrawer::Draw(surface, clip);
    }
    mutable int draws = 0;
    mutable std::vector<C2DRectangle> clips;

private:
    bool m_bounded;
};

class WidgetFixture : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        window = D::CWindow::Create(D::SRect{100, 100, 400, 300});
        window->OrderFront();
        window->MakeKeyWindow();
        parentView = AddView(window->GetContentView(), D::SRect{0, 0, 400, 300}, &parentDelegate);
        parent = G::GetWidgetOfView(parentView);
    }

    // The widget's view, made in the parent view.
    void CreateIn(G::CWidget& widget) { ASSERT_TRUE(widget.Create(parent)); }

    void Click(D::SPoint at, int clickCount = 1)
    {
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, at, 0, clickCount);
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, at, 0, clickCount);
        Pump();
    }

    std::vector<std::string> log;
    DisplayTest::CRecordingDelegate parentDelegate{"parent"};
    D::CWindow* window = nullptr;
    D::CView* parentView = nullptr;
    G::IWidget* parent = nullptr;
};

} // namespace WidgetTest
