#pragma once

// A minimal native widget over the headless display layer: the widget root
// with a view made at creation from the stored properties, whose delegate
// raises the focus event when the view becomes or resigns first responder,
// and a push button on it that records what it is told.

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Zarvo/GUI/Button.h"
#include "Zarvo/GUI/Native/ThreadInvoker.h"
#include "Zarvo/GUI/Native/TimerProvider.h"
#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/GUI/WidgetRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ZarvoTest
{

namespace D = Platform::Display;

class CHeadlessWidget : public Zarvo::GUI::CWidgetRoot
{
public:
    CHeadlessWidget() : m_delegate(*this) {}
    ~CHeadlessWidget() override { Destroy(); }

    // Makes the view inside the parent view from the stored properties.
    void Create(D::CView* parent)
    {
        const Zarvo::Core::C2DPoint position = GetPosition();
        const Zarvo::Core::C2DSize size = GetSize();
        D::CView* view =
            D::CView::Create(D::SRect{position.x, position.y, size.width, size.height}, &m_delegate);
        view->SetHidden(!IsVisible());
        view->SendSetEnabled(IsEnabled());
        Zarvo::GUI::Native::SetWidgetObject(view, this);
        parent->AddSubview(view);
        view->Release();
        SetNativeView(view);
    }

    // Takes the view out and forgets it.
    void Destroy()
    {
        auto* view = static_cast<D::CView*>(GetNativeHandle());
        if (!view)
            return;
        view->SetDelegate(nullptr);
        view->SetUserData(nullptr);
        DestroyNative();
    }

    D::CView* View() const { return static_cast<D::CView*>(GetNativeHandle()); }

    std::vector<Zarvo::Core::C2DRectangle> invalidated;
    bool opaque = false;
    // Run when the view receives a mouse event; it may delete the widget.
    std::function<void()> onMouseEvent;

    // The derived widget's operations.
    void Invalidate(const Zarvo::Core::C2DRectangle& rect) override
    {
        invalidated.push_back(rect);
        Zarvo::GUI::Native::InvalidateViewRect(GetNativeHandle(), rect);
    }
    void RefreshArea(const Zarvo::Core::C2DRectangle& rect, bool) override { Invalidate(rect); }
    Zarvo::Containers::TIIterator<Zarvo::GUI::IWidget>* GetChildrenIterator() override { return nullptr; }
    bool CanBecomeKeyView() const override { return true; }
    void SetCanBecomeKeyView(bool) override {}
    void Reserved() override {}
    void SetOffscreenType(int) override {}
    void SetImmediateRedraw(bool) override {}
    Zarvo::System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    Zarvo::System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    void WindowProc(const Zarvo::GUI::INativeEvent&) override {}

private:
    class CDelegate : public D::CViewDelegate
    {
    public:
        explicit CDelegate(CHeadlessWidget& widget) : m_widget(widget) {}
        bool IsOpaque(D::CView&) override { return m_widget.opaque; }
        bool AcceptsFirstResponder(D::CView&) override { return true; }
        bool BecomeFirstResponder(D::CView&) override
        {
            m_widget.NotifyFocusChanged();
            return true;
        }
        bool ResignFirstResponder(D::CView&) override
        {
            m_widget.NotifyFocusChanged();
            return true;
        }
        // The view ended without the widget (its window closed): forget it.
        void Dealloc(D::CView&) override { m_widget.SetNativeView(nullptr); }
        void MouseEvent(D::CView&, const D::EventRecord&) override
        {
            // A copy: the handler may delete the widget, and this delegate with it.
            std::function<void()> handler = m_widget.onMouseEvent;
            if (handler)
                handler();
        }

    private:
        CHeadlessWidget& m_widget;
    };

    CDelegate m_delegate;
    Zarvo::GUI::COSXTimerProvider m_timers;
    Zarvo::GUI::COSXThreadInvoker m_invoker;
};

class CHeadlessButton : public CHeadlessWidget, public virtual Zarvo::GUI::IButton
{
public:
    CHeadlessButton(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void SetDefault(bool isDefault) override
    {
        m_log.push_back(m_name + (isDefault ? " default" : " not default"));
    }
    void PerformClick() override {}

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Selects the headless back end and leaves no window behind.
class HeadlessFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(D::Headless::Select()); }

    void TearDown() override
    {
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
        D::CRunLoop::Get().ClearPosted();
        D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
        D::Headless::ClearRecords();
    }
};

} // namespace ZarvoTest
