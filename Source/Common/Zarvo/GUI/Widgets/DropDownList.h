#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/GUI/Native/Widget.h"

#include <memory>

// Told of the user's choice in a drop-down list: start, the chosen index,
// end, in that order, once per choice.
class IDropDownListEventsHandler
{
public:
    virtual void OnSelectionStart() = 0;
    virtual void OnSelectionChanged(int index) = 0;
    virtual void OnSelectionEnd() = 0;
    virtual ~IDropDownListEventsHandler() = default;
};

namespace Zarvo
{
namespace Graphics
{
class IFont;
}

namespace GUI
{
class CMenuItemTarget;

namespace Widgets
{

// A drop-down list of text items on the layer's pop-up button. Items can be
// added once the control exists; item i has index i. A choice by the user
// selects the item and is told to the handler that the derived class gives;
// a selection by the program is not.
class CDropDownListWidgetBase : public CWidget
{
public:
    ~CDropDownListWidgetBase() override;

    // Makes the pop-up button in the parent's view and applies the stored
    // font.
    bool DoCreate(IWidget* parent) override;

    // Appends an item and answers its index; -1 (and nothing added) while
    // the control does not exist.
    int AddItem(const char* title);
    // Answers the count; items need no reservation.
    int ReserveItems(int count) { return count; }
    // 0 without the control.
    int GetItemCount() const;
    // Selects the item (-1 or out of range: none) without telling the
    // handler.
    void SelectItem(int index);
    // Keeps a clone of the font (the caller keeps its font) and shows the
    // items in it.
    void SetFont(const Graphics::IFont& font);

    // The handler to tell of the user's choices; null tells nobody.
    virtual IDropDownListEventsHandler* GetEventsHandler() = 0;

    void OnNativeDestroy(const INativeEvent& event) override;

protected:
    // Size 80 x 25; can become the key view.
    CDropDownListWidgetBase();

    // The user chose the item: it becomes the selected one, then the
    // handler hears start, the index and end.
    void OnItemSelected(int index);

private:
    Core::TArgCommand<CDropDownListWidgetBase, int> m_itemCommand;
    std::unique_ptr<CMenuItemTarget> m_itemTarget;
    Graphics::IFont* m_font = nullptr;
};

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
