// Binding widgets to model objects by identifier at the linking step, the
// errors of a binding that finds nothing, and the rebinding to the fallback
// objects when the skin is disconnected.
#include "SkinUITestSupport.h"

using namespace SkinUITest;

namespace
{

using BindingFixture = SkinFixture;

TEST_F(BindingFixture, WidgetsBindToObjectsDefinedLaterInElementOrder)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET param_id="gain"/>
<TEST_WIDGET param_id="gain"/>
<PARAM id="gain" min="-10" max="10"/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    ASSERT_EQ(made.widgets.size(), 2u);
    EXPECT_EQ(made.widgets[0]->param, gain);
    EXPECT_EQ(made.widgets[1]->param, gain);
    EXPECT_EQ(made.connections, (std::vector<CTestWidget*>{made.widgets[0], made.widgets[1]}));
    // The bindings ran at the linking step, after the model's own links,
    // and before the widgets were built.
    const std::vector<std::string> info = Messages(2);
    const auto linking = std::find(info.begin(), info.end(), "Linking objects...");
    const auto building = std::find(info.begin(), info.end(), "Building widgets...");
    EXPECT_NE(linking, info.end());
    EXPECT_LT(linking, building);
}

TEST_F(BindingFixture, ABindingThatFindsNothingKeepsTheFallbackAndFailsTheParse)
{
    const std::string path = folder.WriteSkin(R"(
<STRING id="text"/>
<TEST_WIDGET param_id="nothere"/>
<TEST_WIDGET param_id="text"/>
<TEST_WIDGET param_id="gain"/>
<PARAM id="gain"/>)");
    OpenSkinWindow();
    EXPECT_FALSE(ParseWithTestWidget(path));
    ModelTypes::Param& fallback = skinWindow->GetModel().GetFallbackParam();
    ASSERT_EQ(made.widgets.size(), 3u);
    EXPECT_EQ(made.widgets[0]->param, &fallback);
    EXPECT_EQ(made.widgets[1]->param, &fallback);
    // The rest is bound and built all the same.
    EXPECT_EQ(made.widgets[2]->param, FindParam("gain"));
    EXPECT_TRUE(made.widgets[2]->GetNativeHost() != nullptr);
    EXPECT_EQ(Messages(0), (std::vector<std::string>{"nothere: Unknown identifier (object does not exist).",
                                                     "text: Unknown parameter identifier (wrong object type).",
                                                     "Fatal error: skin parsing failed"}));
}

TEST_F(BindingFixture, DisconnectingTheSkinRebindsEveryWidgetToItsFallbackOnce)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="gain"/>
<TEST_WIDGET param_id="gain"/>
<TEST_WIDGET param_id="gain"/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    made.connections.clear();
    skinWindow->GetSkinData().DisconnectAll();
    ModelTypes::Param& fallback = skinWindow->GetModel().GetFallbackParam();
    EXPECT_EQ(made.widgets[0]->param, &fallback);
    EXPECT_EQ(made.widgets[1]->param, &fallback);
    EXPECT_EQ(made.connections.size(), 2u);
    // Nothing is left to run the second time.
    skinWindow->GetSkinData().DisconnectAll();
    EXPECT_EQ(made.connections.size(), 2u);
}

} // namespace
