#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Ownership.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/CaptureText.h"
#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/Graphics/DrawSurface.h"

#include <memory>

namespace Platform::Display
{
class CView;
}

namespace Zarvo
{
namespace Graphics
{
class IFont;
}

namespace GUI
{
namespace Widgets
{

// A tooltip over a native widget or a light widget: "created" in the widget
// it describes, it registers the widget's rectangle as a tooltip rectangle of
// the view that shows the widget (the widget's own, or a light widget's
// host's). The text is not handed to the display layer: when the tooltip is
// about to show, the layer asks the tooltip, which answers the text value's
// current text, and only when the pointer is on the widget by its hit test.
//
// Attaching again (to the same or another widget) first detaches; a size
// change of the widget registers the rectangle again. The widget and the
// text value must outlive the attachment (destroy or detach the tooltip
// first).
//
// The look and the timing are the display layer's: the font, colour, delay,
// show-time and show-on-click settings are accepted and not used.
class CTooltipBase : public virtual IChildCreate
{
public:
    // The value is not owned; null answers "". The balloon flag is not used.
    explicit CTooltipBase(Core::TIConstValue<const char*>* text, bool balloon = false);
    ~CTooltipBase() override;
    CTooltipBase(const CTooltipBase&) = delete;
    CTooltipBase& operator=(const CTooltipBase&) = delete;

    // IChildCreate. A light widget without a native host registers nothing
    // and answers false (the tooltip stays attached and registers once a
    // size change finds a host); a window answers false without a content
    // widget; a null parent answers false.
    bool CreateInLightWidget(ILightWidget* parent) override;
    bool Create(IWidget* parent) override;
    bool CreateInWindow(IWindow* parent) override;

    // Removes the registered rectangle and forgets the widget.
    void Detach();

    // Kept as a clone; not used.
    void SetFont(const Graphics::IFont& font);
    const Graphics::IFont& GetFont() const { return *m_font; }
    // Accepted and not used.
    void SetBackgroundColor(const Graphics::CColor& colour);
    void SetTextColor(const Graphics::CColor& colour);
    void SetDelay(int milliseconds);
    void SetShowTime(int milliseconds);
    void SetShowOnClick(bool showOnClick);
    // Black.
    Graphics::CColor GetBackgroundColor() const;
    Graphics::CColor GetTextColor() const;

    IWidget* GetNativeOwner() const { return m_nativeOwner; }
    ILightWidget* GetLightOwner() const { return m_lightOwner; }
    // The layer's tag of the registered rectangle; -1 when none is.
    int GetTag() const { return m_tag; }

    // What the layer asks: the text at the point (coordinates of the view
    // that holds the rectangle), false when the pointer is not on the
    // widget.
    bool GetTextAt(const Core::C2DPoint& pointInView, const char*& text) const;

protected:
    void ListenToOwner();
    // The text is read when the tooltip shows: a change needs nothing.
    void OnTextChanged() {}
    void OnOwnerSizeChanged();

private:
    class COwner;

    // Registers the owner's rectangle in the view that shows it; the tag.
    int Register();
    void Unregister();
    Core::IEventProvider* GetOwnerSizeEvent() const;

    Core::TIConstValue<const char*>* m_text;
    std::unique_ptr<Graphics::IFont> m_font;
    IWidget* m_nativeOwner = nullptr;
    ILightWidget* m_lightOwner = nullptr;
    Core::TCommand<CTooltipBase> m_textListener;
    Core::TCommand<CTooltipBase> m_sizeListener;
    int m_tag = -1;
    // The view that holds the registered rectangle.
    Platform::Display::CView* m_registeredView = nullptr;
    std::unique_ptr<COwner> m_owner;
};

// A tooltip that owns its text.
class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase
{
public:
    explicit CTooltip(bool balloon = false);
    ~CTooltip() override;

    // UTF-8; null gives "".
    void SetText(const char* text);
    const char* GetText() const { return GetHeld().GetValue(); }
};

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
