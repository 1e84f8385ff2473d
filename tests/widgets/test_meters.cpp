// The display-only meters on the headless display layer: the linear meter's
// bar, thumb and disabled images, its size without a thumb and its reversed
// bar; the film-strip meter's frames, disabled strip, size and positions;
// neither reacts to the mouse, the wheel or keys.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/LinearMeter.h"
#include "Zarvo/DataModel/GUIWidgets/Meter.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Zarvo::DataModel::GUIWidgets::CGUIImageParamMeter;

constexpr int kMeterLeft = 60;
constexpr int kMeterTop = 80;

std::uint32_t BarColour(int state) { return state == 0 ? 0xFF505050u : 0xFF2040A0u; }
std::uint32_t FilledColour(int state) { return state == 0 ? 0xFF909090u : 0xFFE0A020u; }
std::uint32_t ThumbColour(int state) { return state == 0 ? 0xFFC0C0C0u : 0xFF10E010u; }

// Meters are shown on the host parameter (0 to 100, default 50).
class MeterFixture : public LightTreeFixture
{
protected:
    // The host's value, as it reaches the editor.
    void SetValue(float value)
    {
        param.host.SetHostValue(value);
        param.timers.Tick();
    }
    std::uint32_t At(int x, int y) { return Pixel(kMeterLeft + x, kMeterTop + y); }

    // The pointer, the wheel and keys over a meter at (x, y) of it leave the
    // parameter alone and reach the root beneath.
    void ExpectNoInputEffect(G::ILightWidget& meter, int x, int y)
    {
        const float value = param.proxy.GetValue();
        root->Probe().hits = true;
        int rootInputs = 0;
        struct SCounter : Zarvo::Core::TIArgCommand<const G::IEvent&>
        {
            int* count;
            void Execute(const G::IEvent&) override { ++*count; }
        } counter;
        counter.count = &rootInputs;
        root->GetInputEventProvider().AddListener(&counter);
        Press(kMeterLeft + x, kMeterTop + y);
        Drag(kMeterLeft + x, kMeterTop + y - 30);
        Release(kMeterLeft + x, kMeterTop + y - 30);
        Mouse(D::kEventRightMouseDown, kMeterLeft + x, kMeterTop + y);
        Mouse(D::kEventRightMouseUp, kMeterLeft + x, kMeterTop + y);
        EXPECT_GT(rootInputs, 0) << "the clicks went through to the root";
        meter.SetFocus(true);
        Wheel(kMeterLeft + x, kMeterTop + y, 3.0);
        for (char16_t key : {char16_t(D::kKeyUpArrow), char16_t(D::kKeyPageUp), u'd', u'+', u'\r'})
            Key(key);
        root->GetInputEventProvider().RemoveListener(&counter);
        EXPECT_FLOAT_EQ(param.proxy.GetValue(), value);
        EXPECT_EQ(param.Count("begin"), 0);
        EXPECT_EQ(param.Count("automated"), 0);
        EXPECT_EQ(param.Count("plain"), 0);
    }

    SHostParam param;
    std::vector<std::unique_ptr<Gr::CSharedImage>> images;
};

// ---------------------------------------------------------------------------
// Linear meter

// A horizontal bar of 100 x 10 with a thumb of 5 x 20, or none.
class LinearMeterTest : public MeterFixture
{
protected:
    void SetUp() override
    {
        MeterFixture::SetUp();
        meter = new CGUIImageParamLinearMeter(param.proxy);
        meter->SetPosition(C2DPoint(kMeterLeft, kMeterTop));
        root->AddChild(*meter, true);
    }

    void Build(bool thumb)
    {
        auto& graphics = meter->GetMeterGraphics();
        graphics.GetBar().SetHorizontal(true);
        for (int state = 0; state < 2; ++state)
        {
            images.emplace_back(MakeFlatImage(BarColour(state), 100, 10));
            graphics.GetBar().GetBackgroundCatalog().SetMaskedImage(state, *images.back(), nullptr);
            images.emplace_back(MakeFlatImage(FilledColour(state), 100, 10));
            graphics.GetBar().GetFilledCatalog().SetMaskedImage(state, *images.back(), nullptr);
            if (thumb)
            {
                images.emplace_back(MakeFlatImage(ThumbColour(state), 5, 20));
                graphics.GetThumb().GetCatalog().SetMaskedImage(state, *images.back(), nullptr);
            }
        }
        graphics.GetBar().UpdateSize();
        graphics.GetThumb().UpdateSize();
        graphics.SetSize(graphics.ComputeGeometry());
        Pump();
        param.host.ClearCalls();
    }

    CGUIImageParamLinearMeter* meter = nullptr;
};

TEST_F(LinearMeterTest, TheBarAndThumbFollowTheValueAndADisabledMeterShowsItsDisabledImages)
{
    Build(true);
    // Bar 100 x 10, thumb 5 x 20 centred: the meter is 104 x 20 and the bar
    // lies at (2, 5).
    EXPECT_EQ(meter->GetSize(), C2DSize(104, 20));
    EXPECT_TRUE(meter->IsTransparent()) << "the room beside the bar is not painted, though its images are opaque";
    SetValue(50.0f);
    // The thumb's centre at bar x 50 (round(99 x 0.5)): columns 50..54.
    const auto shows = [&](int state) {
        return At(20, 10) == FilledColour(state) && At(90, 10) == BarColour(state) && At(52, 1) == ThumbColour(state);
    };
    EXPECT_TRUE(shows(1));
    meter->SetEnabled(false);
    EXPECT_TRUE(shows(0)) << "every set's disabled image";
    meter->SetEnabled(true);
    meter->SetFocus(true);
    EXPECT_TRUE(shows(1)) << "focus does not change the images";

    SetValue(80.0f);
    EXPECT_EQ(At(70, 10), FilledColour(1));
    EXPECT_EQ(At(81, 1), ThumbColour(1));
}

TEST_F(LinearMeterTest, WithoutAThumbItIsTheBarImagesSize)
{
    Build(false);
    EXPECT_EQ(meter->GetSize(), C2DSize(100, 10));
    EXPECT_EQ(meter->GetMeterGraphics().GetBarOrigin(), C2DPoint(0, 0));
    SetValue(25.0f);
    EXPECT_EQ(At(24, 5), FilledColour(1));
    EXPECT_EQ(At(25, 5), BarColour(1));
    EXPECT_FALSE(meter->IsTransparent()) << "the bar paints all of it";
}

TEST_F(LinearMeterTest, AReversedViewFillsTheBarFromTheOtherEnd)
{
    Build(false);
    SetValue(25.0f);
    meter->GetViewer().SetReverse(true);
    Pump();
    // Position 0.75; the filled part anchored at the end of the range.
    EXPECT_EQ(At(74, 5), BarColour(1));
    EXPECT_EQ(At(75, 5), FilledColour(1));
    EXPECT_EQ(At(99, 5), FilledColour(1));
}

TEST_F(LinearMeterTest, ClicksWheelAndKeysChangeNothing)
{
    Build(true);
    SetValue(30.0f);
    param.host.ClearCalls();
    ExpectNoInputEffect(*meter, 40, 10);
}

// ---------------------------------------------------------------------------
// Film-strip meter

// A meter with strips of 11 frames of 20 x 20 for both states.
class FilmStripMeterTest : public MeterFixture
{
protected:
    void SetUp() override
    {
        MeterFixture::SetUp();
        meter = new CGUIImageParamMeter(param.proxy);
        meter->SetPosition(C2DPoint(kMeterLeft, kMeterTop));
        auto& graphics = meter->GetMeterGraphics();
        graphics.SetImagesCount(11);
        for (int state = 0; state < 2; ++state)
        {
            images.emplace_back(MakeStrip(state, 11, 20, 20));
            graphics.SetStateImage(state, *images.back(), nullptr);
        }
        graphics.UpdateSize();
        root->AddChild(*meter, true);
        Pump();
        param.host.ClearCalls();
    }

    CGUIImageParamMeter* meter = nullptr;
};

TEST_F(FilmStripMeterTest, ItShowsTheNearestFrameOfTheStateStrip)
{
    EXPECT_EQ(meter->GetSize(), C2DSize(20, 20));
    struct SCase
    {
        float value;
        int frame;
    };
    for (const SCase& c : {SCase{50.0f, 5}, SCase{96.0f, 10}, SCase{0.0f, 0}, SCase{4.0f, 0}, SCase{6.0f, 1},
                           SCase{140.0f, 10}})
    {
        SetValue(c.value);
        EXPECT_EQ(meter->GetMeterGraphics().GetFrame(), c.frame) << c.value;
        EXPECT_EQ(At(10, 10), FrameColour(1, c.frame)) << c.value;
        meter->SetEnabled(false);
        EXPECT_EQ(At(10, 10), FrameColour(0, c.frame)) << "disabled, at " << c.value;
        meter->SetEnabled(true);
    }
}

TEST_F(FilmStripMeterTest, TheImagesCountLeavesTheViewersPositionsAlone)
{
    EXPECT_EQ(meter->GetViewer().GetPositionsCount(), -1);
    SetValue(96.0f);
    EXPECT_FLOAT_EQ(meter->GetViewer().GetDisplayedValue(), 0.96f) << "the value is not snapped to frames";

    meter->GetMeterGraphics().SetImagesCount(0);
    EXPECT_EQ(meter->GetMeterGraphics().GetImagesCount(), 1) << "below 1 counts as 1";
    EXPECT_EQ(meter->GetMeterGraphics().GetFrame(), 0);
    meter->GetMeterGraphics().UpdateSize();
    EXPECT_EQ(meter->GetSize(), C2DSize(20, 220)) << "the whole strip is one frame";
    EXPECT_EQ(At(10, 10), FrameColour(1, 0));
}

TEST_F(FilmStripMeterTest, AHorizontalStripIsCutAlongItsWidth)
{
    images.clear();
    auto& graphics = meter->GetMeterGraphics();
    graphics.SetImagesCount(4);
    graphics.SetImageOrientation(0);
    for (int state = 0; state < 2; ++state)
    {
        images.emplace_back(MakeStrip(state, 4, 20, 20, false));
        graphics.SetStateImage(state, *images.back(), nullptr);
    }
    graphics.UpdateSize();
    EXPECT_EQ(meter->GetSize(), C2DSize(20, 20));
    SetValue(100.0f * 2.0f / 3.0f);
    EXPECT_EQ(At(10, 10), FrameColour(1, 2));
}

TEST_F(FilmStripMeterTest, ClicksWheelAndKeysChangeNothing)
{
    SetValue(30.0f);
    param.host.ClearCalls();
    ExpectNoInputEffect(*meter, 10, 10);
}

} // namespace
