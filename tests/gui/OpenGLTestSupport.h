#pragma once

// Hand-made mouse events for the OpenGL widget's mouse target, and a fixture
// with a shown headless window in which 3-D views are made.

#include "GLDriverPin.h"
#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/Native/WidgetAdapter.h"
#include "Zarvo/GUI/Native/Widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ZarvoTest
{

namespace D = Platform::Display;
namespace G = Zarvo::GUI;

class CNoNativeEvent : public G::INativeEvent
{
public:
    void CallDefault(void*) const override {}
    void* GetReceiver() const override { return nullptr; }
    void* GetSelector() const override { return nullptr; }
    void* GetNSEvent() const override { return nullptr; }
    void* GetData() const override { return nullptr; }
};

class CFakeMouseEvent : public G::IMouseEvent
{
public:
    CFakeMouseEvent(int x, int y, std::vector<int> modifiers = {}, std::vector<int> buttons = {0})
        : m_position(x, y), m_modifiers(std::move(modifiers)), m_buttons(std::move(buttons))
    {
    }
    const G::INativeEvent& GetNativeEvent() const override { return m_native; }
    Zarvo::Core::C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int index) const override { return Has(m_modifiers, index); }
    bool IsButtonDown(int index) const override { return Has(m_buttons, index); }
    bool IsAnyButtonDown() const override { return !m_buttons.empty(); }

private:
    static bool Has(const std::vector<int>& list, int value)
    {
        for (int item : list)
            if (item == value)
                return true;
        return false;
    }
    CNoNativeEvent m_native;
    Zarvo::Core::C2DPoint m_position;
    std::vector<int> m_modifiers;
    std::vector<int> m_buttons;
};

class CFakeWheelEvent : public G::IMouseWheelEvent
{
public:
    CFakeWheelEvent(int delta, bool shift = false) : m_delta(delta), m_shift(shift) {}
    const G::INativeEvent& GetNativeEvent() const override { return m_native; }
    int GetDelta() const override { return m_delta; }
    bool IsModifierDown(int index) const override { return index == G::kModifierShift && m_shift; }

private:
    CNoNativeEvent m_native;
    int m_delta;
    bool m_shift;
};

// A shown window, 400 x 300, whose content view holds a plain parent view
// that hosts the widgets.
class GLWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D::Headless::Select());
        PinOpenGLDriver();
        window = D::CWindow::Create(D::SRect{100, 100, 400, 300});
        window->OrderFront();
        parentView = D::CView::Create(D::SRect{0, 0, 400, 300}, nullptr);
        window->GetContentView()->AddSubview(parentView);
        parentView->Release();
        parent = G::GetWidgetOfView(parentView);
    }
    void TearDown() override
    {
        for (D::CWindow* w : D::CWindow::GetAll())
            w->Close();
        D::CRunLoop::Get().ClearPosted();
        D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault);
        D::Headless::ClearRecords();
    }

    // The picture of a rectangle of the window, 0xAARRGGBB, rows top first.
    std::vector<std::uint32_t> Picture(int x, int y, int width, int height)
    {
        window->DisplayIfNeeded();
        std::vector<std::uint32_t> pixels;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels.push_back(D::Headless::GetPixel(window, x + column, y + row));
        return pixels;
    }

    D::CWindow* window = nullptr;
    D::CView* parentView = nullptr;
    G::IWidget* parent = nullptr;
};

} // namespace ZarvoTest
