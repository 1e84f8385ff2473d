// The skin elements bound to no parameter: the image action button, which
// runs a skin-model action when clicked, the plain image and the nine-piece
// image group box.

#include "Zarvo/DataModel/GUIWidgets/ActionButton.h"
#include "Zarvo/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"
#include "Zarvo/SkinEngine/UI/SkinUIStateImages.h"

#include <climits>
#include <memory>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
namespace W = DataModel::GUIWidgets;

namespace
{

// The pieces of a group box seen as the slots SetStateImage fills.
class CGroupBoxSlots
{
public:
    explicit CGroupBoxSlots(W::CImageGroupBoxGraphics& graphics) : m_graphics(graphics) {}
    void SetStateImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask)
    {
        m_graphics.SetPieceImage(index, image, mask);
    }
    void SetStateAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            unsigned char alpha)
    {
        m_graphics.SetPieceAlphaImage(index, image, mask, alpha);
    }

private:
    W::CImageGroupBoxGraphics& m_graphics;
};

// A "width" or "height" that gives a size (a layout share reads as absent).
bool HasSize(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return ReadSizeAttribute(attributes, name, INT_MIN) != INT_MIN;
}

// "width" and "height" at least 0, else 0.
Core::C2DSize ReadGivenSize(const Containers::IConstNamedAttributes& attributes)
{
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    return Core::C2DSize(width >= 0 ? width : 0, height >= 0 ? height : 0);
}

} // namespace

DataModel::Objects::IConstAction& CSkinUIElementsHandler::GetFallbackAction()
{
    return m_modelFactory.GetModel()->GetFallbackAction();
}

bool CSkinUIElementsHandler::OnImageActionButton(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* button = new W::CGUIImageActionButton(GetFallbackAction());
    ConnectAction(button->GetActionHolder(), attributes);
    const bool images = LoadStateImages(button->GetButtonGraphics(), attributes);
    const bool placed =
        PlaceWidget(button, attributes, true, button->GetButtonGraphics().GetSize(), false, false, true);
    return placed && images;
}

bool CSkinUIElementsHandler::OnImage(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
    Graphics::CImageGraphics& graphics = widget->GetImageGraphics();
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    const bool masked = LoadImage(attributes, "image", image, mouseMask);
    {
        // The graphics keeps references of its own.
        const std::unique_ptr<Graphics::ISharedImage> imageHolder(image);
        const std::unique_ptr<Graphics::ISharedBitmap> maskHolder(mouseMask);
        if (image != nullptr)
        {
            if (masked)
                graphics.SetAlphaImage(*image, mouseMask, 255);
            else
                graphics.SetMaskedImage(*image, mouseMask);
        }
    }
    const bool repeat = CNamedAttributes::IsValue(attributes, "repeat", "true");
    if (repeat)
        graphics.SetDrawMode(Graphics::CImageGraphics::kTiled);
    if (CNamedAttributes::IsValue(attributes, "stretch", "true"))
        graphics.SetDrawMode(Graphics::CImageGraphics::kStretched);
    graphics.SetSizeFromImage();
    const Core::C2DSize natural = graphics.GetImageSize();
    const bool widthGiven = HasSize(attributes, "width");
    const bool heightGiven = HasSize(attributes, "height");
    const Core::C2DSize given = ReadGivenSize(attributes);
    const Core::C2DSize size(widthGiven ? given.width : natural.width, heightGiven ? given.height : natural.height);
    // A repeated image follows its cell in the directions not given.
    return PlaceWidget(widget, attributes, false, size, repeat && !widthGiven, repeat && !heightGiven, true);
}

bool CSkinUIElementsHandler::SetGroupBoxImage(W::CImageGroupBoxGraphics& graphics,
                                              const IConstNamedAttributes& attributes, const CFileNameParts& parts,
                                              int index)
{
    CGroupBoxSlots slots(graphics);
    return SetStateImage(slots, attributes, parts, index);
}

bool CSkinUIElementsHandler::OnImageGroupBox(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* box = new W::CGUIImageGroupBox();
    W::CImageGroupBoxGraphics& graphics = box->GetBoxGraphics();
    // Row by row, left to right.
    const struct
    {
        const char* suffix;
        int piece;
    } pieces[] = {
        {"_top_left", W::GroupBox::kTopLeft},       {"_top", W::GroupBox::kTop},
        {"_top_right", W::GroupBox::kTopRight},     {"_left", W::GroupBox::kLeft},
        {"_center", W::GroupBox::kCenter},          {"_right", W::GroupBox::kRight},
        {"_bottom_left", W::GroupBox::kBottomLeft}, {"_bottom", W::GroupBox::kBottom},
        {"_bottom_right", W::GroupBox::kBottomRight},
    };
    for (const auto& piece : pieces)
        SetGroupBoxImage(graphics, attributes, ImageParts({"image", piece.suffix}), piece.piece);
    const bool widthGiven = HasSize(attributes, "width");
    const bool heightGiven = HasSize(attributes, "height");
    const Core::C2DSize size = ReadGivenSize(attributes);
    const bool placed = PlaceWidget(box, attributes, false, size, !widthGiven, !heightGiven, true);
    if (widthGiven && heightGiven)
        graphics.SetSize(size);
    return placed;
}

} // namespace SkinEngine
} // namespace Zarvo
