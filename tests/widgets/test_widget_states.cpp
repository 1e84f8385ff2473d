// The state values of image widgets and the value text: pushed, hover, focus
// and disabled folded into one state; the display-only value text that lets
// the pointer through, redraws only when its text changes, follows its
// parameter's description and sizes itself to its text.

#include "../gui/GUITestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/InactiveWidgetState.h"
#include "Zarvo/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Zarvo/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo::DataModel::GUIWidgets;
using Zarvo::DataModel::Objects::CCaptureParam;

class CCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

class CRectCounter : public Zarvo::Core::TIArgCommand<const C2DRectangle&>
{
public:
    void Execute(const C2DRectangle&) override { ++count; }
    int count = 0;
};

// A widget in a tree with a host and an input manager, and both state values
// on it.
struct SStates
{
    CTestHost host;
    CTestInputManager input;
    CProbeWidget widget{Gr::CColor{1, 2, 3}, C2DSize(10, 10)};
    CPushableWidgetState pushable{widget};
    CInactiveWidgetState inactive{widget};

    SStates()
    {
        widget.AttachToNativeHost(&host, &input);
        pushable.Update();
        inactive.Update();
    }
    void Hover(bool over)
    {
        CTestMouseEvent event(C2DPoint(1, 1));
        if (over)
            widget.GetLightMouseTarget().OnMouseEnter(event);
        else
            widget.GetLightMouseTarget().OnMouseLeave(event);
    }
};

TEST(PushableWidgetState, FoldsEnabledPushedHoverAndFocusIntoOneState)
{
    struct SCase
    {
        bool enabled, pushed, over, focused;
        int expected;
        const char* why;
    };
    const SCase cases[] = {
        {true, false, false, false, PushableWidget::kNormal, "nothing set"},
        {true, false, false, true, PushableWidget::kFocus, "focus"},
        {true, false, true, false, PushableWidget::kHover, "hover"},
        {true, false, true, true, PushableWidget::kHover, "hover wins over focus"},
        {true, true, true, true, PushableWidget::kPushed, "pushed wins over both"},
        {true, true, false, false, PushableWidget::kPushed, "pushed"},
        {false, true, true, true, PushableWidget::kDisabled, "disabled shows 0 even while pushed"},
        {false, false, false, false, PushableWidget::kDisabled, "disabled"},
    };
    for (const SCase& c : cases)
    {
        SStates s;
        s.widget.SetEnabled(c.enabled);
        s.pushable.SetPushed(c.pushed);
        s.Hover(c.over);
        s.widget.SetFocus(c.focused);
        EXPECT_EQ(s.pushable.GetValue(), c.expected) << c.why;
        EXPECT_EQ(s.inactive.GetValue(), c.enabled ? InactiveWidget::kNormal : InactiveWidget::kDisabled) << c.why;
    }
}

TEST(PushableWidgetState, EnablingShowsNormalOrHoverAtOnceAndRepeatedFlagsRaiseNothing)
{
    SStates s;
    s.widget.SetEnabled(false);
    s.widget.SetEnabled(true);
    EXPECT_EQ(s.pushable.GetValue(), PushableWidget::kNormal);
    s.Hover(true);
    s.widget.SetEnabled(false);
    EXPECT_EQ(s.pushable.GetValue(), PushableWidget::kDisabled);
    s.widget.SetEnabled(true);
    EXPECT_EQ(s.pushable.GetValue(), PushableWidget::kHover) << "under the pointer";

    CCounter changes;
    s.pushable.GetValueChangedEvent().AddListener(&changes);
    s.pushable.SetPushed(false);
    EXPECT_EQ(changes.count, 0);
    s.pushable.SetPushed(true);
    s.pushable.SetPushed(true);
    EXPECT_EQ(changes.count, 1);
    s.widget.SetFocus(true); // hidden under pushed: the value stays
    EXPECT_EQ(changes.count, 1);
    s.pushable.GetValueChangedEvent().RemoveListener(&changes);
}

// ---------------------------------------------------------------------------
// The value text

struct SText
{
    CCaptureParam param;
    CTestHost host;
    CTestInputManager input;
    CProbeWidget below{Gr::CColor{9, 9, 9}, C2DSize(200, 100)};
    CGUIParamTextWidget* text = nullptr;

    SText()
    {
        auto& info = param.GetEditableInfo();
        info.SetName("Gain");
        info.SetUnit("dB");
        info.SetMin(0.0f);
        info.SetMax(10.0f);
        info.SetType(2);
        param.SetValue(1.04f);
        below.AttachToNativeHost(&host, &input);
        text = new CGUIParamTextWidget(param);
        // The number as the viewer formats it ("%.1f"), not the parameter's own text.
        text->GetTextViewer().GetValueToText().SetTextTemplate("{value} {unit}");
        text->SetPosition(C2DPoint(10, 10));
        below.AddChild(*text, true);
    }
    ~SText() { below.RemoveAllChildren(); }
    std::string Shown() { return text->GetTextViewer().GetValue(); }
};

TEST(ParamTextWidget, RedrawsOnlyWhenTheTextChanges)
{
    SText t;
    EXPECT_EQ(t.Shown(), "1.0 dB");
    CRectCounter redraws;
    t.text->GetTextDrawer().GetRedrawRequestProvider().AddListener(&redraws);
    t.param.SetValue(1.01f);
    EXPECT_EQ(t.Shown(), "1.0 dB");
    EXPECT_EQ(redraws.count, 0) << "a value that formats to the same text";
    t.param.SetValue(2.0f);
    EXPECT_EQ(t.Shown(), "2.0 dB");
    EXPECT_EQ(redraws.count, 1);
    t.text->GetTextDrawer().GetRedrawRequestProvider().RemoveListener(
        static_cast<Zarvo::Core::TIArgCommand<const C2DRectangle&>*>(&redraws));
}

TEST(ParamTextWidget, FollowsTheDescriptionWithoutAValueChange)
{
    SText t;
    t.param.GetEditableInfo().SetUnit("Hz");
    EXPECT_EQ(t.Shown(), "1.0 Hz");
    t.text->GetTextViewer().GetValueToText().SetTextTemplate("{value} of {max}");
    EXPECT_EQ(t.Shown(), "1.0 of 10.0");
    t.param.GetEditableInfo().SetMax(20.0f);
    EXPECT_EQ(t.Shown(), "1.0 of 20.0");
}

TEST(ParamTextWidget, LetsClicksThroughUnlessMadeSensitive)
{
    SText t;
    t.below.Probe().hits = true;
    EXPECT_EQ(G::FindWidgetAt(t.below, C2DPoint(15, 15)), &t.below);
    t.text->SetHitTestEnabled(true);
    EXPECT_EQ(G::FindWidgetAt(t.below, C2DPoint(15, 15)), t.text);
}

TEST(ParamTextWidget, SizesItselfToItsText)
{
    SText t;
    const C2DSize first = t.text->GetSize();
    EXPECT_GT(first.width, 0);
    EXPECT_GT(first.height, 0);
    t.text->GetTextViewer().GetValueToText().SetTextTemplate("{value} {unit} and a good deal more");
    const C2DSize longer = t.text->GetSize();
    EXPECT_GT(longer.width, first.width);
    EXPECT_EQ(longer.height, first.height);
}

TEST(ParamTextWidget, DrawsTheTextOnTheTextBackground)
{
    SText t;
    t.text->GetTextViewer().GetValueToText().SetTextTemplate("8888");
    const C2DSize size = t.text->GetSize();
    CTestCanvas canvas(size.width, size.height);
    t.text->GetGraphics().Draw(canvas.Surface(), nullptr);
    const Gr::CColor background = G::GetSystemColor(2);
    const Gr::CColor ink = G::GetSystemColor(0);
    EXPECT_EQ(canvas.Pixel(0, 0), background);
    bool inked = false;
    for (int y = 0; y < size.height && !inked; ++y)
        for (int x = 0; x < size.width && !inked; ++x)
            inked = canvas.Pixel(x, y) == ink;
    EXPECT_TRUE(inked) << "some pixels carry the text colour";
}

} // namespace
