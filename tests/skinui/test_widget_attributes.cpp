// The attributes every widget element shares: the inherited text style,
// opacity, cursors, off-screen drawing, bitmap caches, mouse sensitivity,
// native hosts, LOAD_FONT, and the widget properties they publish.
#include "SkinUITestSupport.h"

#include "FifoSupport.h"

#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/Native/Widget.h"
#include "Platform/Graphics/Cursor.h"
#include "Zarvo/Graphics/Cursor.h"

#include <filesystem>

using namespace SkinUITest;

namespace
{

using AttributesFixture = SkinFixture;

TEST_F(AttributesFixture, FontSizesAreReadRelativeToTheInheritedFont)
{
    struct CCase
    {
        const char* size;
        int expectedSize;
        int expectedWidth;
    };
    for (const CCase& c : {CCase{"+2", 14, 0}, CCase{"150%", 18, 9}, CCase{"-20", 0, 0}, CCase{"9", 9, 0},
                           CCase{"big", 12, 6}})
    {
        SCOPED_TRACE(c.size);
        Zarvo::Graphics::CFontDescription font;
        font.SetSize(12);
        font.SetWidth(6);
        Zarvo::Containers::CNamedAttributes attributes;
        attributes.SetValue("font_size", c.size);
        factory->GetHandler().ReadFontAttributes(font, attributes);
        EXPECT_EQ(font.GetSize(), c.expectedSize);
        EXPECT_EQ(font.GetWidth(), c.expectedWidth);
    }
}

// Fonts are made at 1 to 2000 pixels; a skin asking for a size outside is
// told what it gets.
TEST_F(AttributesFixture, FontSizesOutsideTheMadeRangeAreKeptAndWarnedAbout)
{
    struct CCase
    {
        const char* name;
        const char* value;
        int expectedSize;
        const char* warning; // null: none
    };
    const CCase cases[] = {
        {"font_size", "100000", 100000, "Font size 100000 is beyond the largest font size: drawn at 2000"},
        {"font_size", "2000", 2000, nullptr},
        {"font_size", "1000%", 120, nullptr},
        {"font_height", "3000", 3000, "Font size 3000 is beyond the largest font size: drawn at 2000"},
        {"font_height", "-20", -8, "Font size -8 is below 1 pixel: the text is not drawn"},
        {"font_size", "-20", 0, nullptr}, // relative, held at 0
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        const std::size_t before = Messages(1).size();
        Zarvo::Graphics::CFontDescription font;
        font.SetSize(12);
        Zarvo::Containers::CNamedAttributes attributes;
        attributes.SetValue(c.name, c.value);
        factory->GetHandler().ReadFontAttributes(font, attributes);
        EXPECT_EQ(font.GetSize(), c.expectedSize);
        const std::vector<std::string> all = Messages(1);
        const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        if (c.warning != nullptr)
            EXPECT_EQ(added, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(added.empty());
    }
}

// Weight, escapement, decoration and style: a known word sets its value,
// anything else leaves the inherited one.
TEST_F(AttributesFixture, FontWeightEscapementDecorationAndStyleAreReadByName)
{
    struct CCase
    {
        const char* name;
        const char* value;
        int weight;
        float angle;
        bool underline;
        bool italic;
    };
    // Inherited: weight 550, angle 10, underlined, not italic.
    const CCase cases[] = {
        {"font_weight", "bold", 700, 10.0f, true, false},
        {"font_weight", "normal", 400, 10.0f, true, false},
        {"font_weight", "heavy", 550, 10.0f, true, false},
        {"font_escapement", "45", 550, 45.0f, true, false},
        {"font_escapement", "-90.5", 550, -90.5f, true, false},
        {"text_decoration", "none", 550, 10.0f, false, false},
        {"font_style", "italic", 550, 10.0f, true, true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        Zarvo::Graphics::CFontDescription font;
        font.SetWeight(550);
        font.SetAngle(10.0f);
        font.SetUnderline(true);
        Zarvo::Containers::CNamedAttributes attributes;
        attributes.SetValue(c.name, c.value);
        factory->GetHandler().ReadFontAttributes(font, attributes);
        EXPECT_EQ(font.GetWeight(), c.weight);
        EXPECT_FLOAT_EQ(font.GetAngle(), c.angle);
        EXPECT_EQ(font.IsUnderline(), c.underline);
        EXPECT_EQ(font.IsItalic(), c.italic);
    }
}

TEST_F(AttributesFixture, TextStyleIsInheritedAndOverriddenByEachElement)
{
    const std::string path = folder.WriteSkin(R"(
<ROW font_size="12" text_color="#102030">
  <TEST_WIDGET font_size="+2"/>
  <TEST_WIDGET font_size="150%" text_color="#ffffff"/>
  <TEST_WIDGET/>
</ROW>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 3u);
    EXPECT_EQ(made.widgets[0]->fontSize, 14);
    EXPECT_EQ(made.widgets[1]->fontSize, 18);
    EXPECT_EQ(made.widgets[2]->fontSize, 12);
    EXPECT_EQ(made.widgets[0]->textColor, (Zarvo::Containers::CColor{0x10, 0x20, 0x30}));
    EXPECT_EQ(made.widgets[1]->textColor, (Zarvo::Containers::CColor{0xff, 0xff, 0xff}));
    EXPECT_EQ(made.widgets[2]->textColor, (Zarvo::Containers::CColor{0x10, 0x20, 0x30}));
}

TEST_F(AttributesFixture, OpacityIsANumberOrAPercentageHeldToZeroToOne)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET opacity="50%"/>
<TEST_WIDGET opacity="2"/>
<TEST_WIDGET opacity="-1"/>
<TEST_WIDGET opacity="nan"/>
<TEST_WIDGET opacity=""/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 5u);
    EXPECT_FLOAT_EQ(made.widgets[0]->GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(made.widgets[1]->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(made.widgets[2]->GetOpacity(), 0.0f);
    // Not a number: the reader's default.
    EXPECT_FLOAT_EQ(made.widgets[3]->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(made.widgets[4]->GetOpacity(), 1.0f);
}

TEST_F(AttributesFixture, CursorsComeFromTheSystemTableOrWarn)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET cursor="system::hand"/>
<TEST_WIDGET cursor="system::bogus"/>
<TEST_WIDGET cursor="missing.cur"/>
<TEST_WIDGET cursor=""/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 4u);
    // The widget keeps a cursor of that kind; a problem leaves the default
    // arrow.
    const int expected[] = {1, 0, 0, 0};
    for (size_t i = 0; i < made.widgets.size(); ++i)
    {
        ASSERT_NE(made.widgets[i]->GetCursor(), nullptr) << i;
        EXPECT_EQ(Platform::Graphics::GetCursorKind(made.widgets[i]->GetCursor()->GetNativeCursor()), expected[i])
            << i;
    }
    EXPECT_EQ(Messages(1), (std::vector<std::string>{
                               "'bogus': unknown system cursor. Using default cursor instead.",
                               "'" + folder.GetPath() + "/missing.cur': could not load cursor. Using default cursor "
                                                        "instead."}));
}

// With light mode off every widget has a native host of its own.
TEST_F(AttributesFixture, NativeHostsDrawOffscreenUnlessToldOtherwise)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET/>
<TEST_WIDGET offscreen_type="card"/>
<TEST_WIDGET offscreen_type="none"/>
<TEST_WIDGET offscreen_type="card" anti_flicker="false"/>
<TEST_WIDGET buffered="no"/>)",
                                              R"( light_mode="false")");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 5u);
    const int expected[] = {2, 1, 0, 0, 0};
    for (size_t i = 0; i < made.widgets.size(); ++i)
    {
        auto* host = dynamic_cast<G::CWidget*>(made.widgets[i]->GetNativeHost());
        ASSERT_NE(host, nullptr) << i;
        EXPECT_EQ(host->GetOffscreenType(), expected[i]) << i;
    }
}

TEST_F(AttributesFixture, LightWidgetsCacheTheirDrawingWhenBufferedOrAntiFlickerSaysSo)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET buffered="true"/>
<TEST_WIDGET anti_flicker="true"/>
<TEST_WIDGET buffered="false" anti_flicker="true"/>
<TEST_WIDGET/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 4u);
    EXPECT_TRUE(made.widgets[0]->GetBitmapCache());
    EXPECT_TRUE(made.widgets[1]->GetBitmapCache());
    EXPECT_FALSE(made.widgets[2]->GetBitmapCache());
    EXPECT_FALSE(made.widgets[3]->GetBitmapCache());
}

TEST_F(AttributesFixture, MouseSensitivityFollowsTheElementsDefault)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET/>
<TEST_WIDGET mouse_sensitive="false"/>
<TEST_WIDGET mouse_sensitive="no"/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 3u);
    EXPECT_TRUE(made.widgets[0]->IsHitTestEnabled());
    EXPECT_FALSE(made.widgets[1]->IsHitTestEnabled());
    EXPECT_TRUE(made.widgets[2]->IsHitTestEnabled());
}

TEST_F(AttributesFixture, AutoFocusIsOnUnlessWrittenFalse)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET/>
<TEST_WIDGET auto_focus="true"/>
<TEST_WIDGET auto_focus="false"/>
<TEST_WIDGET auto_focus="yes"/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 4u);
    EXPECT_FALSE(made.widgets[0]->IsAutoFocus()) << "the widget's own default";
    EXPECT_TRUE(made.widgets[1]->IsAutoFocus());
    EXPECT_FALSE(made.widgets[2]->IsAutoFocus());
    EXPECT_TRUE(made.widgets[3]->IsAutoFocus());
}

TEST_F(AttributesFixture, ASystemWidgetInsideALightParentGetsANativeHostOfItsOwn)
{
    const std::string path = folder.WriteSkin(R"(
<TEST_WIDGET width="100" height="50">
  <TEST_WIDGET system_widget="true"/>
  <TEST_WIDGET/>
</TEST_WIDGET>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ASSERT_EQ(made.widgets.size(), 3u);
    G::IWidget* outerHost = made.widgets[0]->GetNativeHost();
    G::IWidget* systemHost = made.widgets[1]->GetNativeHost();
    ASSERT_NE(systemHost, nullptr);
    EXPECT_NE(systemHost, outerHost);
    EXPECT_TRUE(systemHost->HasNativeHandle());
    EXPECT_EQ(made.widgets[2]->GetNativeHost(), outerHost);
    EXPECT_EQ(made.widgets[2]->GetParent(), made.widgets[0]);
}

TEST_F(AttributesFixture, LoadFontLoadsAFileOfTheSkinOrFailsWithItsError)
{
    const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    std::filesystem::copy_file(font, folder.GetPath() + "/Skin Font.ttf");

    const std::string good = folder.WriteSkin(R"(<LOAD_FONT file="Skin Font.ttf"/>)");
    EXPECT_TRUE(factory->Parse(good.c_str()));
    EXPECT_TRUE(Messages(0).empty());
    factory->Reset();

    const std::string missing = folder.WriteSkin(R"(<LOAD_FONT file="nothere.ttf"/>)");
    EXPECT_FALSE(factory->Parse(missing.c_str()));
    EXPECT_TRUE(Logged(0, "Could not load font " + folder.GetPath() + "/nothere.ttf"));
    EXPECT_TRUE(Logged(0, "Fatal error: skin parsing failed"));
    factory->Reset();

    skinWindow->log.Clear();
    const std::string noFile = folder.WriteSkin(R"(<LOAD_FONT/>)");
    EXPECT_FALSE(factory->Parse(noFile.c_str()));
    EXPECT_TRUE(Logged(0, "Cannot load font. \"file\" attribute missing."));
}

TEST_F(AttributesFixture, ALoadFontNamingAPipeIsRefusedAtOnce)
{
    // FreeType opens the font itself: a named pipe handed to it would keep
    // it (and the host building the skin) in open() for ever.
    const std::string pipe = folder.GetPath() + "/Pipe Font.ttf";
    ASSERT_TRUE(ZarvoTest::MakeFifo(pipe));
    const std::string skin = folder.WriteSkin(R"(<LOAD_FONT file="Pipe Font.ttf"/>)");
    ZarvoTest::CFifoGuard guard(pipe);
    EXPECT_FALSE(factory->Parse(skin.c_str()));
    EXPECT_TRUE(guard.Finish()) << guard.ElapsedMilliseconds() << " ms";
    EXPECT_TRUE(Logged(0, "Could not load font " + pipe));
}

TEST_F(AttributesFixture, WidgetPropertiesArePublishedWhenReferredTo)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="sink"/>
<PARAM_LINK from="k.focus" to="sink"/>
<PARAM_LINK from="k.opacity" to="sink"/>
<PARAM_LINK from="k.mouse_over" to="sink"/>
<TEST_WIDGET id="k" opacity="40%"/>
<TEST_WIDGET id="other"/>)");
    OpenSkinWindow();
    ASSERT_TRUE(ParseWithTestWidget(path));
    ModelTypes::Param* focus = FindParam("k.focus");
    ModelTypes::Param* opacity = FindParam("k.opacity");
    ModelTypes::ConstParam* mouseOver = FindConstParam("k.mouse_over");
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(mouseOver, nullptr);
    // Read-only: no writable face.
    EXPECT_EQ(FindParam("k.mouse_over"), nullptr);
    EXPECT_EQ(FindConstParam("other.focus"), nullptr);

    EXPECT_EQ(focus->GetInfo().GetDefault(), 0.0f);
    EXPECT_EQ(focus->GetInfo().GetType(), 0);
    EXPECT_FLOAT_EQ(opacity->GetInfo().GetDefault(), 0.4f);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.4f);
    opacity->SetValue(0.75f);
    EXPECT_FLOAT_EQ(made.widgets[0]->GetOpacity(), 0.75f);

    // Any value but 0 gives the focus.
    focus->SetValue(0.3f);
    EXPECT_TRUE(made.widgets[0]->HasFocus());
    EXPECT_EQ(focus->GetValue(), 1.0f);
}

TEST_F(AttributesFixture, ARefusedPropertyEndsItsGroupAndFailsTheElement)
{
    // "w.mouse_over" exists already: the widget group stops there, while the
    // enabled flag, published apart, is still tried.
    const std::string path = folder.WriteSkin(R"(
<PARAM id="w.mouse_over"/>
<PARAM id="sink"/>
<PARAM_LINK from="w.mouse_over" to="sink"/>
<PARAM_LINK from="w.focus" to="sink"/>
<PARAM_LINK from="w.opacity" to="sink"/>
<PARAM_LINK from="w.enabled" to="sink"/>
<TEST_WIDGET id="w"/>)");
    OpenSkinWindow();
    EXPECT_FALSE(ParseWithTestWidget(path));
    EXPECT_EQ(FindParam("w.focus"), nullptr);
    EXPECT_EQ(FindParam("w.opacity"), nullptr);
    EXPECT_NE(FindParam("w.enabled"), nullptr);
    EXPECT_EQ(made.widgets.size(), 1u);
}

} // namespace
