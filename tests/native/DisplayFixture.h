#pragma once

// Helpers for the display layer's tests: the headless back end selected
// before first use, views that fill themselves with one colour and record
// what reaches them, and a fixture that closes every window it leaves.

#include "Platform/Display/Backend.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Context.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DisplayTest
{

namespace D = Platform::Display;

// A view delegate that paints its colour (0xAARRGGBB, not premultiplied) and
// records the calls it receives.
class CRecordingDelegate : public D::CViewDelegate
{
public:
    explicit CRecordingDelegate(std::string name, uint32_t colour = 0, bool handles = true)
        : name(std::move(name)), colour(colour), handles(handles)
    {
    }

    void Draw(D::CView&, Platform::Graphics::CNativeContext* context, const D::SRect* rects, int count) override
    {
        ++draws;
        for (int i = 0; i < count; ++i)
            drawnRects.push_back(rects[i]);
        if (colour == 0)
            return;
        Platform::Graphics::SetFillColor(context, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                         (colour & 0xFF) / 255.0, (colour >> 24) / 255.0);
        Platform::Graphics::FillRectangle(context, -10000, -10000, 20000, 20000);
    }
    bool IsOpaque(D::CView&) override { return (colour >> 24) == 0xFF; }
    bool AcceptsFirstResponder(D::CView&) override { return acceptsFocus; }
    bool BecomeFirstResponder(D::CView&) override
    {
        log->push_back(name + " become");
        return true;
    }
    bool ResignFirstResponder(D::CView&) override
    {
        log->push_back(name + " resign");
        return resigns;
    }
    void MouseEvent(D::CView& view, const D::EventRecord& event) override
    {
        Record(view, event);
        if (!handles)
            D::CViewDelegate::MouseEvent(view, event);
    }
    void KeyEvent(D::CView& view, const D::EventRecord& event) override
    {
        Record(view, event);
        if (!handles)
            D::CViewDelegate::KeyEvent(view, event);
    }
    void FlagsChanged(D::CView& view, const D::EventRecord& event) override
    {
        Record(view, event);
        if (!handles)
            D::CViewDelegate::FlagsChanged(view, event);
    }
    void ScrollWheel(D::CView& view, const D::EventRecord& event) override
    {
        Record(view, event);
        if (!handles)
            D::CViewDelegate::ScrollWheel(view, event);
    }
    void TrackingEvent(D::CView& view, const D::EventRecord& event) override { Record(view, event); }
    void Dealloc(D::CView&) override { log->push_back(name + " dealloc"); }

    void Record(D::CView& view, const D::EventRecord& event)
    {
        events.push_back(event);
        log->push_back(name + " " + std::to_string(event.type));
        if (onEvent)
            onEvent(view, event);
    }

    std::string name;
    uint32_t colour;
    bool handles;
    bool acceptsFocus = false;
    bool resigns = true;
    int draws = 0;
    std::vector<D::SRect> drawnRects;
    std::vector<D::EventRecord> events;
    // Where the calls are logged: its own log unless views share one.
    std::vector<std::string> ownLog;
    std::vector<std::string>* log = &ownLog;
    std::function<void(D::CView&, const D::EventRecord&)> onEvent;
};

class DisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(D::Headless::Select()); }

    void TearDown() override
    {
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
        D::CRunLoop::Get().ClearPosted();
        Pump();
        D::Headless::ClearRecords();
    }

    static void Pump(D::ERunMode mode = D::kRunModeDefault) { D::CRunLoop::Get().PumpOnce(0, mode); }

    // A delegate that lives as long as the test, past its windows.
    CRecordingDelegate& Make(const std::string& name, uint32_t colour = 0)
    {
        delegates.push_back(std::make_unique<CRecordingDelegate>(name, colour));
        return *delegates.back();
    }

    std::vector<std::unique_ptr<CRecordingDelegate>> delegates;

    // A subview of the parent, released to it.
    static D::CView* AddView(D::CView* parent, const D::SRect& frame, D::CViewDelegate* delegate)
    {
        D::CView* view = D::CView::Create(frame, delegate);
        parent->AddSubview(view);
        view->Release();
        return view;
    }
};

} // namespace DisplayTest
