// The image elements in a skin window: plain images with and without mask
// files, repeated and stretched, taking the pointer only when told; the
// nine-piece group box with its sizes and children; and image action
// buttons bound to actions that the editor publishes before the skin is
// built.

#include "SkinWindowTestSupport.h"

#include "FifoSupport.h"
#include "PngBombSupport.h"

#include "Zarvo/DataModel/GUIWidgets/ActionButton.h"
#include "Zarvo/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Zarvo/DataModel/GUIWidgets/InvisibleParamWidgets.h"
#include "Zarvo/DataModel/Objects/Action.h"

using namespace SkinUITest;

namespace
{

namespace W = Zarvo::DataModel::GUIWidgets;
using G::LightWidgets::CBitmapLightWidget;
using Zarvo::Core::C2DRectangle;

using SkinUITest::Colours::kRed;
using SkinUITest::Colours::kBlue;
const uint32_t kGrey = 0xFF808080u;
const char kNoMargins[] = R"( margin="0" spacing="0")";

std::vector<uint32_t> Flat(int width, int height, uint32_t colour)
{
    return std::vector<uint32_t>(static_cast<size_t>(width * height), colour);
}

// An action that counts its runs.
struct SCountingAction
{
    struct SCommand : Zarvo::Core::ICommand
    {
        int runs = 0;
        void Execute() override { ++runs; }
    };
    SCommand* command = new SCommand;
    Zarvo::DataModel::Objects::CAction action{command, 1};
    int Runs() const { return command->runs; }
};

class ImageElementsTest : public SkinWindowTest
{
protected:
    // The editor's way: the pre-parse, the actions published into the
    // skin's model, then the skin built.
    bool OpenWithActions(const std::string& body, const std::string& rootAttributes = kNoMargins)
    {
        const std::string path = folder.WriteSkin(body, rootAttributes);
        if (skin->PreParseSkin(path.c_str()) == nullptr)
            return false;
        skin->GetSkinModel().AddAction("Count", count.action, false);
        skin->GetSkinModel().AddAction("OpenMenu", menu.action, false);
        return skin->CreateForSkinFile(&host, path.c_str(), true);
    }
    void Click(int x, int y)
    {
        D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{x - 1, y});
        D::Headless::InjectMouse(window, D::kEventMouseMoved, D::SPoint{x, y});
        D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{x, y});
        D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{x, y});
        Pump();
    }
    // The nine pieces of "frame.png": corners 4 x 4 red, edges 4 thick grey,
    // a blue centre of 2 x 2.
    void WriteFrame()
    {
        for (const char* corner : {"top_left", "top_right", "bottom_left", "bottom_right"})
            WritePng(std::string("frame_") + corner + ".png", 4, 4, Flat(4, 4, kRed));
        WritePng("frame_top.png", 2, 4, Flat(2, 4, kGrey));
        WritePng("frame_bottom.png", 2, 4, Flat(2, 4, kGrey));
        WritePng("frame_left.png", 4, 2, Flat(4, 2, kGrey));
        WritePng("frame_right.png", 4, 2, Flat(4, 2, kGrey));
        WritePng("frame_center.png", 2, 2, Flat(2, 2, kBlue));
    }

    SCountingAction count;
    SCountingAction menu;
};

TEST_F(ImageElementsTest, AnImageWithAnExistingMaskFileIsDrawnWithAlphaElseWithItsMouseMask)
{
    WritePng("pic.png", 10, 8, Flat(10, 8, kRed));
    WritePng("m.png", 10, 8, Flat(10, 8, 0xFFFFFFFFu));
    ASSERT_TRUE(Open(R"(
<ROW>
  <IMAGE image="pic.png" image_mask="m.png"/>
  <IMAGE image="pic.png" image_mask="missing.png"/>
  <IMAGE image="pic.png"/>
  <IMAGE image="none.png"/>
</ROW>)",
                     kNoMargins));
    CBitmapLightWidget* masked = Find<CBitmapLightWidget>(0);
    CBitmapLightWidget* missingMask = Find<CBitmapLightWidget>(1);
    CBitmapLightWidget* plain = Find<CBitmapLightWidget>(2);
    CBitmapLightWidget* none = Find<CBitmapLightWidget>(3);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(masked->GetImageGraphics().IsTransparent()) << "an alpha entry";
    EXPECT_FALSE(missingMask->GetImageGraphics().IsTransparent()) << "a normal entry";
    EXPECT_FALSE(plain->GetImageGraphics().IsTransparent());
    for (CBitmapLightWidget* image : {masked, missingMask, plain})
        EXPECT_EQ(image->GetSize(), C2DSize(10, 8));
    EXPECT_EQ(none->GetSize(), C2DSize(0, 0)) << "no image, no size";
    EXPECT_EQ(Pixel(5, 4), kRed);
    EXPECT_EQ(Pixel(15, 4), kRed);
}

TEST_F(ImageElementsTest, ImagesAndMasksNamingPipesAreRefusedAtOnceAsMissingFiles)
{
    // A skin image or mask that is a named pipe, opened, would keep the host
    // in fopen for ever while the skin is built (inside effEditGetRect).
    WritePng("pic.png", 10, 8, Flat(10, 8, kRed));
    const std::string image = folder.GetPath() + "/pipe.png";
    const std::string mask = folder.GetPath() + "/pipe mask.png";
    ASSERT_TRUE(ZarvoTest::MakeFifo(image));
    ASSERT_TRUE(ZarvoTest::MakeFifo(mask));
    ZarvoTest::CFifoGuard imageGuard(image);
    ZarvoTest::CFifoGuard maskGuard(mask);
    const bool opened = Open(R"(
<ROW>
  <IMAGE image="pic.png" image_mask="pipe mask.png"/>
  <IMAGE image="pipe.png"/>
</ROW>)",
                             kNoMargins);
    EXPECT_TRUE(imageGuard.Finish()) << imageGuard.ElapsedMilliseconds() << " ms";
    EXPECT_TRUE(maskGuard.Finish()) << maskGuard.ElapsedMilliseconds() << " ms";
    ASSERT_TRUE(opened);
    CBitmapLightWidget* unmasked = Find<CBitmapLightWidget>(0);
    CBitmapLightWidget* none = Find<CBitmapLightWidget>(1);
    ASSERT_NE(none, nullptr);
    // As with a mask file that does not read: the plain picture.
    EXPECT_EQ(unmasked->GetSize(), C2DSize(10, 8));
    EXPECT_EQ(none->GetSize(), C2DSize(0, 0)) << "as with a missing image";
    EXPECT_EQ(Pixel(5, 4), kRed);
}

TEST_F(ImageElementsTest, ADecompressionBombIsAMissingImageAndCostsTheSkinNoMemory)
{
    // 65 KB on disk, 23170 x 23170 pixels: decoded, it would cost 2.1 GB and
    // 8 s inside effEditGetRect, once for every state of a widget.
    folder.Write("bomb.png", ZarvoTest::MakePngBomb(23170, 23170));
    WritePng("pic.png", 10, 8, Flat(10, 8, kRed));
    ZarvoTest::CPeakMemoryProbe memory;
    ASSERT_TRUE(Open(R"(
<ROW>
  <IMAGE image="bomb.png"/>
  <IMAGE image="pic.png" image_mask="bomb.png"/>
</ROW>)",
                     kNoMargins));
    const long growth = memory.GrowthKB();
    if (memory.CanMeasure())
    {
        EXPECT_LT(growth, 8 * 1024) << "KB more at the peak";
    }
    EXPECT_EQ(Find<CBitmapLightWidget>(0)->GetSize(), C2DSize(0, 0));
    EXPECT_EQ(Find<CBitmapLightWidget>(1)->GetSize(), C2DSize(10, 8));
    EXPECT_EQ(Pixel(5, 4), kRed);
}

TEST_F(ImageElementsTest, ARepeatedImageFollowsItsCellAStretchedOneKeepsItsSizeUnlessSized)
{
    std::vector<uint32_t> tile = Flat(4, 4, kBlue);
    tile[0] = kRed;
    WritePng("tile.png", 4, 4, tile);
    ASSERT_TRUE(Open(R"(
<COLUMN>
  <TEXT value="" width="120" height="2"/>
  <IMAGE image="tile.png" repeat="true" width="100%" height="4"/>
  <IMAGE image="tile.png" stretch="true"/>
  <IMAGE image="tile.png" stretch="true" width="40" height="8"/>
  <IMAGE image="tile.png" repeat="true" width="100%"/>
</COLUMN>)",
                     kNoMargins));
    CBitmapLightWidget* repeated = Find<CBitmapLightWidget>(0);
    CBitmapLightWidget* stretched = Find<CBitmapLightWidget>(1);
    CBitmapLightWidget* sized = Find<CBitmapLightWidget>(2);
    CBitmapLightWidget* free = Find<CBitmapLightWidget>(3);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(repeated->GetSize(), C2DSize(120, 4)) << "as wide as its column";
    EXPECT_EQ(stretched->GetSize(), C2DSize(4, 4));
    EXPECT_EQ(sized->GetSize(), C2DSize(40, 8));
    // Without "height" the height is free too: only what the layout gives.
    EXPECT_EQ(free->GetSize(), C2DSize(120, 0));
    // The tile's red corner every 4 pixels along the row.
    const int y = repeated->GetPosition().y;
    EXPECT_EQ(Pixel(0, y), kRed);
    EXPECT_EQ(Pixel(1, y), kBlue);
    EXPECT_EQ(Pixel(116, y), kRed);
    EXPECT_EQ(Pixel(117, y + 1), kBlue);
}

TEST_F(ImageElementsTest, AnImageTakesThePointerOnlyWhenToldAnActionButtonUnlessTold)
{
    WritePng("pic.png", 4, 4, Flat(4, 4, kRed));
    ASSERT_TRUE(OpenWithActions(R"(
<IMAGE image="pic.png"/>
<IMAGE image="pic.png" mouse_sensitive="true"/>
<IMAGE_ACTION_BUTTON image="pic.png" action="Count"/>
<IMAGE_ACTION_BUTTON image="pic.png" action="Count" mouse_sensitive="false"/>
<IMAGE_GROUP_BOX image="pic.png" mouse_sensitive="true"/>)"));
    EXPECT_FALSE(Find<CBitmapLightWidget>(0)->IsHitTestEnabled());
    EXPECT_TRUE(Find<CBitmapLightWidget>(1)->IsHitTestEnabled());
    EXPECT_TRUE(Find<W::CGUIImageActionButton>(0)->IsHitTestEnabled());
    EXPECT_FALSE(Find<W::CGUIImageActionButton>(1)->IsHitTestEnabled());
    EXPECT_TRUE(Find<W::CGUIImageGroupBox>()->IsHitTestEnabled());
}

TEST_F(ImageElementsTest, AGroupBoxGrowsWithItsCellOrTakesTheSizeGivenAndHoldsItsChildren)
{
    WriteFrame();
    WritePng("button.png", 6, 6, Flat(6, 6, 0xFF00FF00u));
    ASSERT_TRUE(OpenWithActions(R"(
<COLUMN>
  <TEXT value="" width="60" height="2"/>
  <IMAGE_GROUP_BOX image="frame.png" width="100%" height="20"/>
  <IMAGE_GROUP_BOX image="frame.png" width="30" height="16" layout_type="row" margin="5">
    <IMAGE_ACTION_BUTTON image="button.png" action="Count"/>
  </IMAGE_GROUP_BOX>
  <IMAGE_GROUP_BOX image="frame.png"/>
</COLUMN>)"));
    W::CGUIImageGroupBox* grown = Find<W::CGUIImageGroupBox>(0);
    W::CGUIImageGroupBox* sized = Find<W::CGUIImageGroupBox>(1);
    W::CGUIImageGroupBox* empty = Find<W::CGUIImageGroupBox>(2);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(sized->IsHitTestEnabled());
    EXPECT_EQ(grown->GetSize(), C2DSize(60, 20)) << "its width from the column";
    EXPECT_EQ(grown->GetBoxGraphics().GetCell(W::GroupBox::kCenter), C2DRectangle(4, 4, 52, 12));
    EXPECT_EQ(sized->GetSize(), C2DSize(30, 16));
    EXPECT_EQ(sized->GetBoxGraphics().GetCell(W::GroupBox::kBottomRight), C2DRectangle(26, 12, 4, 4));
    EXPECT_EQ(empty->GetSize(), C2DSize(0, 0));

    // The frame around, the centre inside, the button over it.
    const C2DPoint at = sized->GetPosition();
    EXPECT_EQ(Pixel(at.x, at.y), kRed);
    EXPECT_EQ(Pixel(at.x + 15, at.y + 1), kGrey);
    EXPECT_EQ(Pixel(at.x + 25, at.y + 8), kBlue);
    auto* button = Find<W::CGUIImageActionButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), static_cast<G::ILightWidget*>(sized));
    const C2DPoint buttonAt = button->GetAbsolutePosition();
    EXPECT_EQ(Pixel(buttonAt.x + 2, buttonAt.y + 2), 0xFF00FF00u);
    Click(at.x + 25, at.y + 8);
    EXPECT_EQ(count.Runs(), 0) << "the box takes no click";
    Click(buttonAt.x + 2, buttonAt.y + 2);
    EXPECT_EQ(count.Runs(), 1);
}

TEST_F(ImageElementsTest, ActionButtonsRunTheActionNamedByActionBeforeActionId)
{
    WritePng("button.png", 12, 10, Flat(12, 10, kRed));
    WritePng("button_pushed.png", 12, 10, Flat(12, 10, kBlue));
    ASSERT_TRUE(OpenWithActions(R"(
<ROW>
  <IMAGE_ACTION_BUTTON image="button.png" action="Count" action_id="OpenMenu"/>
  <IMAGE_ACTION_BUTTON image="button.png" action_id="OpenMenu"/>
</ROW>)"));
    W::CGUIImageActionButton* first = Find<W::CGUIImageActionButton>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSize(), C2DSize(12, 10)) << "the images' size";
    Click(5, 5);
    EXPECT_EQ(count.Runs(), 1);
    EXPECT_EQ(menu.Runs(), 0);
    Click(17, 5);
    EXPECT_EQ(menu.Runs(), 1);

    // The pushed image while held.
    D::Headless::InjectMouse(window, D::kEventLeftMouseDown, D::SPoint{5, 5});
    Pump();
    EXPECT_EQ(Pixel(5, 5), kBlue);
    D::Headless::InjectMouse(window, D::kEventLeftMouseUp, D::SPoint{5, 5});
    Pump();
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(count.Runs(), 2);
}

// The invisible action button: a zone of the size given that runs the
// action it names ("action" or "action_id"), and draws nothing.
TEST_F(ImageElementsTest, AnInvisibleActionButtonRunsTheActionItNames)
{
    WritePng("back.png", 40, 20, Flat(40, 20, kBlue));
    ASSERT_TRUE(OpenWithActions(R"(
<LAYER_STACK>
  <IMAGE image="back.png"/>
  <ROW>
    <INVISIBLE_ACTION_BUTTON action="Count" width="20" height="20"/>
    <INVISIBLE_ACTION_BUTTON action_id="OpenMenu" width="20" height="20"/>
  </ROW>
</LAYER_STACK>)"));
    W::CGUIInvisibleActionButton* first = Find<W::CGUIInvisibleActionButton>(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSize(), C2DSize(20, 20));
    EXPECT_EQ(Pixel(5, 5), kBlue) << "nothing drawn over the image";
    Click(5, 5);
    EXPECT_EQ(count.Runs(), 1);
    EXPECT_EQ(menu.Runs(), 0);
    Click(25, 5);
    EXPECT_EQ(menu.Runs(), 1);
    EXPECT_EQ(count.Runs(), 1);
}

TEST_F(ImageElementsTest, AnUnknownActionFailsTheSkinAndLeavesTheButtonOnTheFallback)
{
    WritePng("button.png", 12, 10, Flat(12, 10, kRed));
    EXPECT_FALSE(OpenWithActions(R"(<IMAGE_ACTION_BUTTON image="button.png" action="Nothing"/>)"));
    Click(5, 5);
    EXPECT_EQ(count.Runs() + menu.Runs(), 0);
}

} // namespace
