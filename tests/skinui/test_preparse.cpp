// The pre-parse of a skin: which identifiers each element marks in the
// model's object filter, that nothing is built, and when a parse pre-parses.
#include "SkinUITestSupport.h"

using namespace SkinUITest;

namespace
{

using PreParseFixture = SkinFixture;

bool Wanted(CFakeSkinWindow& window, const char* name)
{
    return window.GetModel().GetObjectFilter().GetObjectFlags(name) != 0;
}

TEST_F(PreParseFixture, EachElementMarksExactlyTheIdentifiersItBindsTo)
{
    struct CCase
    {
        const char* element;
        std::vector<const char*> marked;
        std::vector<const char*> notMarked;
    };
    const CCase cases[] = {
        {R"(<TEXT string_id="a" param_id="b"/>)", {"a"}, {"b"}},
        {R"(<TOOLTIP string_id="a"/>)", {"a"}, {}},
        {R"(<IMAGE_PARAM_KNOB param_id="a" x_param_id="b"/>)", {"a"}, {"b"}},
        {R"(<PARAM_TOOLTIP param_id="a"/>)", {"a"}, {}},
        {R"(<XY_PARAM_PAD x_param_id="a" y_param_id="b" z_param_id="c" param_id="d"/>)", {"a", "b", "c"}, {"d"}},
        {R"(<XY_ZOOM_SELECT_PAD x_param_id="a" y_param_id="b" x_zoom_param_id="c" y_zoom_param_id="d"
               x_offset_param_id="e" y_offset_param_id="f"/>)",
         {"a", "b", "c", "d", "e", "f"},
         {}},
        {R"(<RULER param_info_id="a" param_id="b"/>)", {"a"}, {"b"}},
        {R"(<GRID_3D x_param_info_id="a" y_param_info_id="b" z_param_info_id="c"/>)", {"a", "b", "c"}, {}},
        {R"(<CURVE_YSCALE curve_id="a"/>)", {"a"}, {}},
        {R"(<XY_CURVES_GRAPH x_curve_id="a" y_curve_id="b" curve_id="c"/>)", {"a", "b"}, {"c"}},
        {R"(<SURFACE_COLORMAP_2DPLOT surface_id="a"/>)", {"a"}, {}},
        {R"(<IMAGE_ACTION_BUTTON action_id="a" action="b"/>)", {"a", "b"}, {}},
        {R"(<VIEW_3D id="v" persistent_viewpoint="true"/>)",
         {"v.transform.tx", "v.transform.ty", "v.transform.tz", "v.transform.rx", "v.transform.ry",
          "v.transform.rz"},
         {}},
        {R"(<VIEW_3D id="v" persistent_viewpoint="True"/>)", {}, {"v.transform.tx"}},
        {R"(<VIEW_3D id="" persistent_viewpoint="true"/>)", {}, {".transform.tx"}},
        {R"(<IMAGE param_id="a"/><COLUMN param_id="b"/>)", {}, {"a", "b"}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.element);
        CFakeSkinWindow window;
        CSkinParser skinParser(&window.log);
        CSkinUIFactory skinFactory(&window.log, &skinParser, &window, &G::CResourcesManager::GetInstance());
        ASSERT_TRUE(skinFactory.PreParse(folder.WriteSkin(c.element).c_str()));
        for (const char* name : c.marked)
            EXPECT_TRUE(Wanted(window, name)) << name;
        for (const char* name : c.notMarked)
            EXPECT_FALSE(Wanted(window, name)) << name;
    }
}

// Every element that binds to the model, with each attribute its group
// reads: each marks what it names.
TEST_F(PreParseFixture, EveryBindingElementMarksWhatItsAttributesName)
{
    struct CGroup
    {
        std::vector<const char*> elements;
        std::vector<const char*> attributes;
    };
    const CGroup groups[] = {
        {{"TEXT", "TEXT_FIELD", "TEXT_EDIT_BOX", "TOOLTIP"}, {"string_id"}},
        {{"IMAGE_PARAM_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH", "IMAGE_PARAM_SLIDER",
          "IMAGE_PARAM_METER", "IMAGE_PARAM_LINEAR_METER", "IMAGE_PARAM_KNOB", "IMAGE_PARAM_MENU_BUTTON",
          "INVISIBLE_PARAM_MENU_BUTTON", "PARAM_TEXT", "PARAM_TEXT_EDIT_BOX", "INVISIBLE_PARAM_BUTTON",
          "PARAM_TEXT_CONTROL", "PARAM_TOOLTIP"},
         {"param_id"}},
        {{"XYZ_PARAM_SCRATCH_PAD", "XYZ_IMAGE_PARAM_JOYSTICK", "XY_PARAM_PAD"},
         {"x_param_id", "y_param_id", "z_param_id"}},
        {{"COLOR_SCALE", "RULER"}, {"param_info_id"}},
        {{"GRID", "GRID_3D"}, {"x_param_info_id", "y_param_info_id", "z_param_info_id"}},
        {{"CURVE_GRAPH", "CURVE_GRID", "CURVE_XSCALE", "CURVE_YSCALE"}, {"curve_id"}},
        {{"XY_CURVES_GRAPH", "XY_CURVES_3D"}, {"x_curve_id", "y_curve_id"}},
        {{"SURFACE_COLORMAP_2DPLOT", "COLOR_SURFACE_3D"}, {"surface_id"}},
        {{"IMAGE_ACTION_BUTTON", "INVISIBLE_ACTION_BUTTON"}, {"action_id", "action"}},
    };
    for (const CGroup& group : groups)
    {
        for (const char* element : group.elements)
        {
            SCOPED_TRACE(element);
            std::string text = std::string("<") + element;
            for (const char* attribute : group.attributes)
                text += std::string(" ") + attribute + "=\"" + element + "." + attribute + "\"";
            text += "/>";
            CFakeSkinWindow window;
            CSkinParser skinParser(&window.log);
            CSkinUIFactory skinFactory(&window.log, &skinParser, &window, &G::CResourcesManager::GetInstance());
            ASSERT_TRUE(skinFactory.PreParse(folder.WriteSkin(text).c_str()));
            for (const char* attribute : group.attributes)
                EXPECT_TRUE(Wanted(window, (std::string(element) + "." + attribute).c_str())) << attribute;
        }
    }
}

TEST_F(PreParseFixture, IdentifiersMadeByVariablesRepetitionsAndTemplatesAreMarkedAsTheyEndUp)
{
    const std::string path = folder.WriteSkin(R"(
<VARIABLE id="band" value="low"/>
<IMAGE_PARAM_KNOB param_id="$band$.gain"/>
<REPEAT count="2" index_name="i"><IMAGE_PARAM_SLIDER param_id="fader$i$"/></REPEAT>
<TEMPLATE id="METER" which="x"><IMAGE_PARAM_METER param_id="level.$which$"/></TEMPLATE>
<METER which="left"/>)");
    ASSERT_TRUE(factory->PreParse(path.c_str()));
    for (const char* name : {"low.gain", "fader0", "fader1", "level.left"})
        EXPECT_TRUE(Wanted(*skinWindow, name)) << name;
    EXPECT_FALSE(Wanted(*skinWindow, "$band$.gain"));
}

TEST_F(PreParseFixture, APreParseMarksOnlyAndBuildsNothing)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="gain"/>
<ROW><TEST_WIDGET param_id="gain"/></ROW>)");
    OpenSkinWindow();
    ASSERT_TRUE(factory->PreParse(path.c_str()));
    EXPECT_EQ(FindParam("gain"), nullptr);
    EXPECT_TRUE(static_cast<D::CView*>(skinWindow->GetNativeHandle())->GetSubviews().empty());
    EXPECT_EQ(factory->GetHandler().GetState().cell, nullptr);
}

TEST_F(PreParseFixture, AParsePreParsesUnlessAPreParseJustSucceeded)
{
    const std::string path = folder.WriteSkin(R"(<ROW/>)");
    const auto preParses = [this]
    {
        const std::vector<std::string> info = Messages(2);
        return std::count(info.begin(), info.end(), std::string("Pre-Parsing the model..."));
    };
    EXPECT_TRUE(factory->Parse(path.c_str()));
    EXPECT_EQ(preParses(), 1);
    factory->Reset();
    EXPECT_TRUE(factory->PreParse(path.c_str()));
    EXPECT_TRUE(factory->IsPreParsed());
    EXPECT_TRUE(factory->Parse(path.c_str()));
    EXPECT_EQ(preParses(), 2);
    EXPECT_FALSE(factory->IsPreParsed());
    factory->Reset();
    EXPECT_TRUE(factory->Parse(path.c_str()));
    EXPECT_EQ(preParses(), 3);
}

TEST_F(PreParseFixture, AFailedPreParseFailsTheParse)
{
    const std::string path = folder.WriteSkin(R"(<ROW>)");
    EXPECT_FALSE(factory->Parse(path.c_str()));
    EXPECT_TRUE(Logged(0, "Fatal error: skin parsing failed"));
    EXPECT_FALSE(factory->IsPreParsed());
    const std::vector<std::string> info = Messages(2);
    EXPECT_EQ(std::count(info.begin(), info.end(), std::string("Parsing the skin...")), 0);
}

} // namespace
