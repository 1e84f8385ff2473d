// The graphics of one image per pushable state: the image of the current
// state, empty entries that draw nothing and take no pointer, the size of
// the largest images, and redraw requests only when the state changes.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/PushableImageGraphics.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CPushableImageWidgetGraphics;
namespace PW = Zarvo::DataModel::GUIWidgets::PushableWidget;

Gr::CColor Colour(int state)
{
    return Gr::CColor{static_cast<unsigned char>(40 + 40 * state), 100, 200};
}

std::uint32_t Word(int state)
{
    const Gr::CColor c = Colour(state);
    return 0xFF000000u | (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) | c.blue;
}

struct SRedraws : Zarvo::Core::TIArgCommand<const C2DRectangle&>
{
    int count = 0;
    void Execute(const C2DRectangle&) override { ++count; }
};

class PushableImageGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override { graphics.GetRedrawRequestProvider().AddListener(&redraws); }
    void TearDown() override { graphics.GetRedrawRequestProvider().RemoveListener(&redraws); }

    void SetImage(int state, int width, int height)
    {
        images.emplace_back(MakeFlatImage(Word(state), width, height));
        graphics.SetStateImage(state, *images.back(), nullptr);
    }
    Gr::CColor Drawn()
    {
        CTestCanvas canvas(4, 4);
        graphics.Draw(canvas.Surface(), nullptr);
        return canvas.Pixel(1, 1);
    }

    Zarvo::Core::TValue<PW::EStateValue> state{PW::kNormal};
    CPushableImageWidgetGraphics graphics{state};
    SRedraws redraws;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
};

TEST_F(PushableImageGraphicsTest, ItDrawsTheImageOfTheCurrentStateAndNothingForAnEmptyEntry)
{
    SetImage(PW::kNormal, 4, 4);
    SetImage(PW::kPushed, 4, 4);
    SetImage(PW::kDisabled, 4, 4);
    graphics.UpdateSize();
    EXPECT_EQ(Drawn(), Colour(PW::kNormal));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(1, 1)));
    EXPECT_FALSE(graphics.IsTransparent());
    for (PW::EStateValue s : {PW::kPushed, PW::kDisabled})
    {
        state.SetValue(s);
        EXPECT_EQ(Drawn(), Colour(s)) << s;
    }

    // Hover has no image: nothing drawn, transparent, never hit.
    state.SetValue(PW::kHover);
    EXPECT_EQ(Drawn(), (Gr::CColor{0, 0, 0}));
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1)));
}

TEST_F(PushableImageGraphicsTest, AfterUpdateSizeItHasTheLargestWidthAndTheLargestHeight)
{
    SetImage(PW::kNormal, 30, 10);
    SetImage(PW::kFocus, 12, 25);
    SetImage(PW::kPushed, 20, 20);
    EXPECT_EQ(graphics.GetSize(), C2DSize(0, 0)) << "setting images does not resize";
    EXPECT_EQ(redraws.count, 0) << "nor redraw";
    graphics.UpdateSize();
    EXPECT_EQ(graphics.GetSize(), C2DSize(30, 25));
}

TEST_F(PushableImageGraphicsTest, OnlyAStateChangeRaisesARedrawRequest)
{
    SetImage(PW::kNormal, 4, 4);
    graphics.UpdateSize();
    state.SetValue(PW::kFocus);
    EXPECT_EQ(redraws.count, 1);
    state.SetValue(PW::kFocus);
    EXPECT_EQ(redraws.count, 1);

    // A hovered widget losing its focus, or pushed while disabled: the
    // widget's state changes, the state value does not.
    CTestHost host;
    CTestInputManager input;
    CProbeWidget widget(Gr::CColor{1, 2, 3}, C2DSize(10, 10));
    widget.AttachToNativeHost(&host, &input);
    Zarvo::DataModel::GUIWidgets::CPushableWidgetState pushable(widget);
    pushable.Update();
    CPushableImageWidgetGraphics widgetGraphics(pushable);
    SRedraws widgetRedraws;
    widgetGraphics.GetRedrawRequestProvider().AddListener(&widgetRedraws);
    widget.SetFocus(true);
    widget.GetLightMouseTarget().OnMouseEnter(CTestMouseEvent(C2DPoint(1, 1)));
    EXPECT_EQ(pushable.GetValue(), PW::kHover);
    EXPECT_EQ(widgetRedraws.count, 2) << "focus, then hover";
    widget.SetFocus(false);
    EXPECT_EQ(pushable.GetValue(), PW::kHover);
    widget.SetEnabled(false);
    EXPECT_EQ(widgetRedraws.count, 3);
    pushable.SetPushed(true);
    EXPECT_EQ(pushable.GetValue(), PW::kDisabled);
    EXPECT_EQ(widgetRedraws.count, 3) << "the value stayed the same";
    pushable.SetPushed(false);
    widgetGraphics.GetRedrawRequestProvider().RemoveListener(&widgetRedraws);
}

} // namespace
