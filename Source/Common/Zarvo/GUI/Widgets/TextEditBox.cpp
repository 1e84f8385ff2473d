#include "Zarvo/GUI/Widgets/TextEditBox.h"

#include "Zarvo/GUI/GUIUtilities.h"
#include "Zarvo/GUI/Native/Conversions.h"
#include "Zarvo/Graphics/Cursor.h"
#include "Zarvo/Graphics/Font.h"

#include "Platform/Display/Controls/TextField.h"
#include "Platform/Graphics/Cursor.h"

#include <cstring>
#include <memory>
#include <string>

namespace Zarvo
{
namespace GUI
{
namespace Widgets
{

namespace D = Platform::Display;
namespace Controls = Platform::Display::Controls;

namespace
{

uint32_t ToLayerColour(const Graphics::CColor& colour)
{
    return 0xFF000000u | (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | uint32_t(colour.blue);
}

Platform::Graphics::CNativeFont* NativeFontOf(Graphics::IFont* font)
{
    // Anything that is not a live native font counts as none.
    return font ? static_cast<Platform::Graphics::CNativeFont*>(Native::AsNSFont(font->GetNativeFont())) : nullptr;
}

} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value)
    : m_value(value), m_valueListener(new Core::TCommand<CTextEditBoxBase>(&CTextEditBoxBase::InvalidateAll, this)),
      m_textColor(GetSystemColor(0)), m_backgroundColor(GetSystemColor(1)), m_backgroundEditColor(GetSystemColor(1))
{
    if (m_value)
        m_value->GetValueChangedEvent().AddListener(m_valueListener);
    const std::unique_ptr<CCursor> ibeam(CCursor::CreateSystemCursor(Platform::Graphics::kCursorIBeam));
    SetCursor(ibeam.get());
    SetSize(Core::C2DSize(75, 23));
    SetCanBecomeKeyView(true);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    // An edit still open ends here: its text is written and its gesture
    // stopped, as when the field loses the focus.
    if (D::CView* view = GetView())
        Controls::EndTextFieldEditing(view);
    if (m_value)
        m_value->GetValueChangedEvent().RemoveListener(m_valueListener, true);
    else
        delete m_valueListener;
    delete m_font;
}

void CTextEditBoxBase::SetTextColor(const Graphics::CColor& colour)
{
    if (colour == m_textColor)
        return;
    m_textColor = colour;
    if (D::CView* view = GetView())
        Controls::SetTextFieldTextColour(view, ToLayerColour(colour));
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& colour)
{
    if (colour == m_backgroundColor)
        return;
    m_backgroundColor = colour;
    if (D::CView* view = GetView())
        Controls::SetTextFieldBackgroundColour(view, ToLayerColour(colour));
}

void CTextEditBoxBase::SetBackgroundEditColor(const Graphics::CColor& colour)
{
    if (colour != m_backgroundEditColor)
        m_backgroundEditColor = colour;
}

void CTextEditBoxBase::SetBordered(bool bordered)
{
    m_bordered = bordered;
    if (D::CView* view = GetView())
        Controls::SetTextFieldBordered(view, bordered);
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
    // The clone is made before the old copy goes, so that the box's own
    // font may be passed back in.
    Graphics::IFont* clone = font.Clone();
    delete m_font;
    m_font = clone;
    if (D::CView* view = GetView())
        Controls::SetTextFieldFont(view, NativeFontOf(m_font));
}

void CTextEditBoxBase::SelectAll()
{
    if (D::CView* view = GetView())
        Controls::SelectTextFieldText(view);
}

void CTextEditBoxBase::InvalidateAll()
{
    CWidget::InvalidateAll();
    if (m_updating)
        return;
    D::CView* view = GetView();
    if (!view || !m_value)
        return;
    m_updating = true;
    const char* shown = Controls::GetTextFieldString(view);
    const char* value = m_value->GetValue();
    const bool equal = shown && value ? std::strcmp(shown, value) == 0 : shown == value;
    if (!equal)
        Controls::SetTextFieldString(view, value);
    m_updating = false;
}

bool CTextEditBoxBase::DoCreate(IWidget* parent)
{
    if (!CreateViewOfClass(parent ? parent->GetNativeHandle() : nullptr, &Controls::TextFieldDelegate(),
                           "CTextEditBoxBase"))
        return false;
    D::CView* view = GetView();
    // The field's notifications reach the box only while the box lives and
    // the field is still its view.
    const std::weak_ptr<int> alive = GetLifeToken();
    const auto notify = [this, alive, view](void (CTextEditBoxBase::*member)()) {
        return [this, alive, view, member]() {
            if (!alive.expired() && GetView() == view)
                (this->*member)();
        };
    };
    Controls::SetTextFieldHooks(view, Controls::STextFieldHooks{notify(&CTextEditBoxBase::OnTextDidBeginEditing),
                                                                notify(&CTextEditBoxBase::OnTextDidChange),
                                                                notify(&CTextEditBoxBase::OnTextDidEndEditing)});
    if (m_font)
        Controls::SetTextFieldFont(view, NativeFontOf(m_font));
    Controls::SetTextFieldTextColour(view, ToLayerColour(m_textColor));
    Controls::SetTextFieldBackgroundColour(view, ToLayerColour(m_backgroundColor));
    Controls::SetTextFieldBordered(view, m_bordered);
    const char* text = m_value ? m_value->GetValue() : nullptr;
    Controls::SetTextFieldString(view, text ? text : "");
    return true;
}

void CTextEditBoxBase::OnNativeInputEvent(const INativeEvent& native)
{
    const std::weak_ptr<int> alive = GetLifeToken();
    CWidget::OnNativeInputEvent(native);
    if (alive.expired())
        return;
    const auto* event = dynamic_cast<const Private::COSXNativeNSEvent*>(&native);
    const D::EventRecord* record = event ? event->GetRecord() : nullptr;
    if (!record || record->type != D::kEventKeyUp)
        return;
    const Private::COSXKeyEvent keyEvent(*event);
    if (keyEvent.GetKeyCode() == kKeyReturn)
        m_returnEvent.Notify();
}

void CTextEditBoxBase::WriteFieldText()
{
    D::CView* view = GetView();
    const char* shown = view ? Controls::GetTextFieldString(view) : nullptr;
    // A copy: writing the value makes the box show it again.
    const std::string text = shown ? shown : "";
    if (m_value)
        m_value->SetValue(text.c_str());
}

void CTextEditBoxBase::OnTextDidBeginEditing()
{
    if (m_value)
        m_value->StartCapture();
}

void CTextEditBoxBase::OnTextDidChange()
{
    if (!m_changeOnType)
        return;
    // What the user is typing stays in the field: a value that answers the
    // write with a text of its own (a number reformatted) shows it when the
    // edit ends.
    const std::weak_ptr<int> alive = GetLifeToken();
    const bool updating = m_updating;
    m_updating = true;
    WriteFieldText();
    if (!alive.expired())
        m_updating = updating;
}

void CTextEditBoxBase::OnTextDidEndEditing()
{
    // The value is read first: writing it may end the box.
    DataModel::TICaptureValue<const char*>* value = m_value;
    WriteFieldText();
    if (value)
        value->StopCapture();
}

} // namespace Widgets
} // namespace GUI
} // namespace Zarvo
