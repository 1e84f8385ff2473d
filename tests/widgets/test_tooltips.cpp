// The tooltips that follow a model object, attached to a light widget in a
// headless window and asked for their text as the display layer asks before
// it shows one: the parameter tooltip answers the value of that moment in
// its formatter's format, the string tooltip its string's text; both detach
// when they go.

#include "WidgetTestSupport.h"

#include "Zarvo/DataModel/GUIWidgets/SkinTooltips.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"

#include "Platform/Display/Tooltips.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using namespace Zarvo::DataModel::GUIWidgets;
using Zarvo::DataModel::Objects::CCaptureString;

// A probe widget of 40 x 40 at (50, 60) in the tree, to attach tooltips to.
class TooltipTest : public LightTreeFixture
{
protected:
    void SetUp() override
    {
        LightTreeFixture::SetUp();
        target = new CProbeWidget(Gr::CColor{0, 0, 255}, C2DSize(40, 40));
        target->SetPosition(C2DPoint(50, 60));
        root->AddChild(*target, true);
        Pump();
    }

    D::CView* View() { return static_cast<D::CView*>(adapter->GetNativeHandle()); }
    std::string TextAt(int x, int y) { return D::GetTooltipTextAt(View(), D::SPoint{x, y}); }

    SHostParam param;
    CProbeWidget* target = nullptr;
};

TEST_F(TooltipTest, AParameterTooltipAnswersTheValueOfTheMomentItIsAsked)
{
    CGUISysParamTooltip tooltip(param.proxy, false);
    ASSERT_TRUE(tooltip.CreateInLightWidget(target));
    EXPECT_EQ(D::GetTooltipCount(View()), 1u);
    EXPECT_EQ(TextAt(60, 70), "0.00 dB") << "the parameter's own text and its unit";
    EXPECT_EQ(TextAt(10, 10), "") << "outside the widget";

    // Automation moves the value: the next question gets the new text.
    param.host.SetHostValue(12.34f);
    param.timers.Tick();
    EXPECT_EQ(TextAt(60, 70), "12.34 dB");

    // The element's format and template.
    tooltip.GetViewer().GetValueToText().SetNumberFormat("%.3f");
    tooltip.GetViewer().GetValueToText().SetTextTemplate("Gain: {value}");
    EXPECT_EQ(TextAt(89, 99), "Gain: 12.340");
}

TEST_F(TooltipTest, AParameterTooltipFollowsTheParameterItIsConnectedTo)
{
    SHostParam other(Zarvo::DataModel::Objects::CParamInfo(2, "Width", "oct", "", nullptr, 0.0f, 5.0f, 1.0f), 2.5f);
    CGUISysParamTooltip tooltip(param.proxy, true);
    ASSERT_TRUE(tooltip.CreateInLightWidget(target));
    tooltip.GetViewer().Connect(other.proxy);
    EXPECT_EQ(TextAt(60, 70), "2.50 oct");
}

TEST_F(TooltipTest, AStringTooltipFollowsItsString)
{
    CCaptureString string;
    string.SetValue("Low band");
    CCaptureString other;
    other.SetValue("High band");
    CGUISysStringTooltip tooltip(string, false);
    ASSERT_TRUE(tooltip.CreateInLightWidget(target));
    EXPECT_EQ(TextAt(60, 70), "Low band");
    string.SetValue("Low shelf \xC2\xB1 6 dB");
    EXPECT_EQ(TextAt(60, 70), "Low shelf \xC2\xB1 6 dB") << "UTF-8 passes unchanged";
    tooltip.GetViewer().Connect(other);
    EXPECT_EQ(TextAt(60, 70), "High band");
}

TEST_F(TooltipTest, ATooltipDetachesWhenItGoesSoItsWidgetMayGoAfterIt)
{
    CCaptureString string;
    string.SetValue("tip");
    {
        CGUISysStringTooltip tooltip(string, false);
        ASSERT_TRUE(tooltip.CreateInLightWidget(target));
        auto* param = new CGUISysParamTooltip(this->param.proxy, false);
        ASSERT_TRUE(param->CreateInLightWidget(target));
        EXPECT_EQ(D::GetTooltipCount(View()), 2u);
        delete param;
        EXPECT_EQ(D::GetTooltipCount(View()), 1u);
        EXPECT_EQ(TextAt(60, 70), "tip");
    }
    EXPECT_EQ(D::GetTooltipCount(View()), 0u);
    // The widget goes after its tooltips: nothing is left pointing at it.
    root->RemoveChild(*target);
    delete target;
    target = nullptr;
    EXPECT_EQ(TextAt(60, 70), "");
}

} // namespace
