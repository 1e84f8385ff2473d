#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/GUI/Native/Widget.h"
#include "Zarvo/Graphics/DrawSurface.h"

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

// A single-line text box on the display layer's text field, bound to a text
// value. The field shows the value and follows its changes; what the user
// types goes back to the value inside one edit gesture per edit: the gesture
// starts when editing begins (the first change after the box took the
// focus), the text is written at every change (change-on-type, the default)
// or only when editing ends (Return, Tab, loss of focus), and the gesture
// stops when editing ends (also when the field or the box goes during an
// edit). A value that answers a write made while the user types with a text
// of its own (a number reformatted) leaves the typed text in the field until
// the edit ends. Releasing Return raises the return event.
//
// The box exists before its field: colours, border, font and the
// change-on-type choice set first are applied when the field is made.
class CTextEditBoxBase : public CWidget
{
public:
    // The value is not owned and must outlive the box.
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value);
    ~CTextEditBoxBase() override;

    CTextEditBoxBase(const CTextEditBoxBase&) = delete;
    CTextEditBoxBase& operator=(const CTextEditBoxBase&) = delete;

    DataModel::TICaptureValue<const char*>* GetTextValue() const { return m_value; }
    void SetChangeOnType(bool changeOnType) { m_changeOnType = changeOnType; }
    // Raised when the Return key is released in the field.
    Core::IEventProvider& GetReturnEvent() { return m_returnEvent; }

    // Each sends the colour to the field only when it changed.
    void SetTextColor(const Graphics::CColor& colour);
    void SetBackgroundColor(const Graphics::CColor& colour);
    // Stored only: the field has no separate colour while editing.
    void SetBackgroundEditColor(const Graphics::CColor& colour);
    Graphics::CColor GetTextColor() const { return m_textColor; }
    Graphics::CColor GetBackgroundColor() const { return m_backgroundColor; }
    Graphics::CColor GetBackgroundEditColor() const { return m_backgroundEditColor; }
    bool IsBordered() const { return m_bordered; }
    bool IsChangeOnType() const { return m_changeOnType; }
    void SetBordered(bool bordered);
    // The box keeps a copy of the font.
    void SetFont(const Graphics::IFont& font);
    // Selects the whole text and gives the field the focus.
    void SelectAll();

    // Invalidates the box and shows the value's text when the field shows
    // another one (a null text counts as empty); the caret stays when the
    // texts are equal.
    void InvalidateAll() override;
    bool DoCreate(IWidget* parent) override;
    // The framework's handling first; then a released Return raises the
    // return event.
    void OnNativeInputEvent(const INativeEvent& event) override;

protected:
    // The field's editing notifications.
    virtual void OnTextDidBeginEditing();
    virtual void OnTextDidChange();
    virtual void OnTextDidEndEditing();

private:
    void WriteFieldText();

    DataModel::TICaptureValue<const char*>* m_value;
    Core::ICommand* m_valueListener;
    bool m_updating = false;
    bool m_changeOnType = true;
    Core::CEventProvider m_returnEvent;
    Graphics::CColor m_textColor;
    Graphics::CColor m_backgroundColor;
    Graphics::CColor m_backgroundEditColor;
    Graphics::IFont* m_font = nullptr;
    bool m_bordered = true;
};

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
