#include "Platform/Display/Controls/TextField.h"

#include "Platform/Display/Controls/Clipboard.h"
#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Platform::Display::Controls
{

namespace
{

// The text starts this far from the left and right edges (border and
// padding).
constexpr int kInset = 3;

class CTextFieldData : public CControlData
{
public:
    ~CTextFieldData() override
    {
        if (font)
            Graphics::Release(font);
    }

    Graphics::CNativeFont* Font() const { return font ? font : GetControlFont(); }

    CTextEditing editing;
    STextFieldHooks hooks;
    Graphics::CNativeFont* font = nullptr;
    uint32_t textColour = kColourText;
    uint32_t backgroundColour = kColourTextBackground;
    int scroll = 0;
    bool bordered = true;
    bool began = false;
    bool dragging = false;
};

CTextFieldData* TextFieldData(CView& view)
{
    if (!view.IsAlive())
        return nullptr;
    if (!view.GetControlData())
        view.SetControlData(std::make_unique<CTextFieldData>());
    return dynamic_cast<CTextFieldData*>(view.GetControlData());
}

CTextFieldData* TextFieldData(CView* view)
{
    return view ? TextFieldData(*view) : nullptr;
}

// The state of a field without making any: for the readers.
CTextFieldData* Find(CView* view)
{
    return view && view->IsAlive() ? dynamic_cast<CTextFieldData*>(view->GetControlData()) : nullptr;
}

bool IsFirstResponder(const CView& view)
{
    return view.GetWindow() && view.GetWindow()->GetFirstResponder() == &view;
}

SRect TextRect(const CView& view)
{
    const SRect bounds = view.GetBounds();
    return SRect{kInset, 1, std::max(0, bounds.width - 2 * kInset), std::max(0, bounds.height - 2)};
}

int PrefixWidth(const CTextFieldData& data, size_t offset)
{
    const std::string& text = data.editing.GetText();
    return MeasureLabel(data.Font(), text.substr(0, std::min(offset, text.size())).c_str());
}

// Scrolls so that the caret is inside the text rectangle, and no further
// than the text needs; a field without the focus shows the text's start.
void UpdateScroll(const CView& view, CTextFieldData& data)
{
    if (!IsFirstResponder(view))
    {
        data.scroll = 0;
        return;
    }
    const int last = std::max(0, TextRect(view).width - 1);
    const int caret = PrefixWidth(data, data.editing.GetCaret());
    const int width = PrefixWidth(data, data.editing.GetText().size());
    if (caret - data.scroll > last)
        data.scroll = caret - last;
    if (caret < data.scroll)
        data.scroll = caret;
    if (data.scroll > 0 && width - data.scroll < last)
        data.scroll = std::max(0, width - last);
}

// The character boundary nearest to the point (view coordinates).
size_t OffsetAt(const CView& view, const CTextFieldData& data, int x)
{
    const int target = x - TextRect(view).x + data.scroll;
    const std::string& text = data.editing.GetText();
    size_t best = 0;
    int bestDistance = std::abs(target);
    for (size_t offset = CTextEditing::NextBoundary(text, 0); offset <= text.size();
         offset = CTextEditing::NextBoundary(text, offset))
    {
        const int distance = std::abs(PrefixWidth(data, offset) - target);
        if (distance < bestDistance)
        {
            best = offset;
            bestDistance = distance;
        }
        else if (PrefixWidth(data, offset) > target)
            break;
        if (offset == text.size())
            break;
    }
    return best;
}

// A selection made in the focused field becomes the primary selection, once
// a drag that makes it has ended.
void PublishSelection(const CView& view, const CTextFieldData& data)
{
    if (!data.dragging && data.editing.HasSelection() && IsFirstResponder(view))
        SetClipboardText(data.editing.GetSelectedText().c_str(), kSelectionPrimary);
}

void Changed(CView& view, CTextFieldData& data)
{
    UpdateScroll(view, data);
    view.SetNeedsDisplay();
    PublishSelection(view, data);
}

// Runs a hook of the field; false when the view ended meanwhile. The hook is
// copied first: it may replace the hooks or end the view.
bool RunHook(CView& view, std::function<void()> hook)
{
    if (hook)
        hook();
    return view.IsAlive() && TextFieldData(view);
}

// A change by the user: the editing begins at the first one.
void UserChanged(CView& view, CTextFieldData& data)
{
    Changed(view, data);
    if (!data.began)
    {
        data.began = true;
        if (!RunHook(view, data.hooks.didBeginEditing))
            return;
    }
    RunHook(view, TextFieldData(view)->hooks.didChange);
}

void EndEditing(CView& view, CTextFieldData& data)
{
    if (!data.began)
        return;
    data.began = false;
    RunHook(view, data.hooks.didEndEditing);
}

// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD, control
// characters and the function-key code units are left out.
std::string ToUTF8(const std::u16string& units)
{
    std::string out;
    for (size_t i = 0; i < units.size(); ++i)
    {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x20 || c == 0x7F || (c >= 0xF700 && c <= 0xF8FF))
            continue;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class CTextFieldDelegate : public CViewDelegate
{
public:
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        CTextFieldData* data = TextFieldData(view);
        if (!data)
            return;
        const SRect bounds = view.GetBounds();
        const bool focused = IsFirstResponder(view);
        FillRect(context, bounds, data->backgroundColour);
        if (focused)
            FrameRect(context, bounds, kColourFocus);
        else if (data->bordered)
            FrameRect(context, bounds, kColourBorder);

        UpdateScroll(view, *data);
        const SRect inner = TextRect(view);
        const CTextEditing& editing = data->editing;
        Graphics::SaveState(context);
        Graphics::ClipToRectangle(context, inner.x, inner.y, inner.width, inner.height);
        const int start = PrefixWidth(*data, editing.GetSelectionStart());
        if (focused && editing.HasSelection())
        {
            const int end = PrefixWidth(*data, editing.GetSelectionEnd());
            FillRect(context, SRect{inner.x + start - data->scroll, 2, end - start, bounds.height - 4},
                     kColourSelection);
        }
        const uint32_t colour = view.IsEnabled() ? data->textColour : kColourTextDisabled;
        DrawLabel(context, data->Font(), editing.GetText().c_str(),
                  SRect{inner.x - data->scroll, 0, inner.width + data->scroll, bounds.height}, colour);
        if (focused && !editing.HasSelection())
        {
            Graphics::CTextMetrics metrics;
            int top = 3;
            int height = bounds.height - 6;
            if (Graphics::MeasureTextLine(data->Font(), "", metrics))
            {
                height = static_cast<int>(std::ceil(metrics.ascent + metrics.descent));
                top = static_cast<int>(std::round((bounds.height - height) / 2.0));
            }
            FillRect(context, SRect{inner.x + start - data->scroll, top, 1, height}, kColourCaret);
        }
        Graphics::RestoreState(context);
    }

    bool IsOpaque(CView&) override { return true; }
    bool AcceptsFirstResponder(CView& view) override { return view.IsEnabled(); }
    bool CanBecomeKeyView(CView&) override { return true; }

    bool BecomeFirstResponder(CView& view) override
    {
        if (CTextFieldData* data = TextFieldData(view))
        {
            // Taking the focus selects the whole text, as tabbing into a
            // field does; a press then places the caret.
            data->began = false;
            data->editing.SelectAll();
            Changed(view, *data);
        }
        return true;
    }

    bool ResignFirstResponder(CView& view) override
    {
        if (CTextFieldData* data = TextFieldData(view))
        {
            // Without the focus the field shows the text's start.
            data->dragging = false;
            data->scroll = 0;
            view.SetNeedsDisplay();
            EndEditing(view, *data);
        }
        return true;
    }

    // A field that goes while an edit is open ends the edit, so that the
    // hooks always see a beginning and an end.
    void Dealloc(CView& view) override
    {
        if (auto* data = dynamic_cast<CTextFieldData*>(view.GetControlData()))
            EndEditing(view, *data);
    }

    void MouseEvent(CView& view, const EventRecord& event) override
    {
        CTextFieldData* data = TextFieldData(view);
        const int type = event.type;
        if (!data || (type != kEventLeftMouseDown && type != kEventLeftMouseUp && type != kEventLeftMouseDragged))
        {
            CViewDelegate::MouseEvent(view, event);
            return;
        }
        if (!view.IsEnabled())
            return;
        if (type == kEventLeftMouseUp)
        {
            data->dragging = false;
            PublishSelection(view, *data);
            return;
        }
        const SPoint local = view.ConvertFromWindow(
            SPoint{static_cast<int>(std::floor(event.windowX)), static_cast<int>(std::floor(event.windowY))});
        if (type == kEventLeftMouseDown)
        {
            // The character is found in the text as it was shown when
            // pressed; taking the focus selects (and may scroll) first.
            const size_t offset = OffsetAt(view, *data, local.x);
            const int scroll = data->scroll;
            CWindow* window = view.GetWindow();
            if (window && !IsFirstResponder(view) && !window->MakeFirstResponder(&view))
                return;
            data = TextFieldData(view);
            if (!data)
                return;
            data->scroll = scroll;
            data->editing.SetCaret(offset, (event.modifierFlags & kModifierShift) != 0);
            data->dragging = true;
        }
        else if (data->dragging)
            data->editing.SetCaret(OffsetAt(view, *data, local.x), true);
        else
            return;
        Changed(view, *data);
    }

    void KeyEvent(CView& view, const EventRecord& event) override
    {
        CTextFieldData* data = TextFieldData(view);
        if (!data || event.type != kEventKeyDown || !view.IsEnabled() || !HandleKey(view, *data, event))
            CViewDelegate::KeyEvent(view, event);
    }

private:
    // False hands the key on.
    static bool HandleKey(CView& view, CTextFieldData& data, const EventRecord& event)
    {
        const uint32_t flags = event.modifierFlags;
        const bool extend = (flags & kModifierShift) != 0;
        CTextEditing& editing = data.editing;
        if ((flags & kModifierCommand) != 0 || event.characters.empty())
            return false;
        if ((flags & kModifierControl) != 0)
        {
            const std::u16string& plain =
                event.charactersIgnoringModifiers.empty() ? event.characters : event.charactersIgnoringModifiers;
            if (plain.size() != 1)
                return false;
            switch (plain[0] | 0x20)
            {
            case u'a':
                editing.SelectAll();
                Changed(view, data);
                return true;
            case u'c':
                editing.Copy();
                return true;
            case u'x':
                if (editing.Cut())
                    UserChanged(view, data);
                return true;
            case u'v':
                if (editing.Paste())
                    UserChanged(view, data);
                return true;
            default:
                return false;
            }
        }
        const char16_t key = event.characters[0];
        switch (key)
        {
        case 0x08:
        case 0x7F:
            if (editing.Backspace())
                UserChanged(view, data);
            return true;
        case kKeyDelete:
            if (editing.DeleteForward())
                UserChanged(view, data);
            return true;
        case kKeyLeftArrow:
            editing.MoveLeft(extend);
            Changed(view, data);
            return true;
        case kKeyRightArrow:
            editing.MoveRight(extend);
            Changed(view, data);
            return true;
        case kKeyHome:
            editing.MoveHome(extend);
            Changed(view, data);
            return true;
        case kKeyEnd:
            editing.MoveEnd(extend);
            Changed(view, data);
            return true;
        case u'\r':
        case 0x03: // Enter
        case u'\t':
        case 0x19: // Shift+Tab
            // The end of the edit; the key goes on to the window (default
            // button, next key view).
            EndEditing(view, data);
            if (view.IsAlive())
                CView::PassToNextResponder(view, event);
            return true;
        default:
            break;
        }
        const std::string text = ToUTF8(event.characters);
        if (text.empty())
            return false;
        if (editing.Insert(text.c_str()))
            UserChanged(view, data);
        return true;
    }
};

} // namespace

CViewDelegate& TextFieldDelegate()
{
    static CTextFieldDelegate delegate;
    return delegate;
}

void SetTextFieldString(CView* view, const char* text)
{
    CTextFieldData* data = TextFieldData(view);
    if (!data)
        return;
    if (data->editing.GetText() == CTextEditing::MakeValid(text))
        return;
    data->editing.SetText(text);
    Changed(*view, *data);
}

const char* GetTextFieldString(CView* view)
{
    CTextFieldData* data = Find(view);
    return data ? data->editing.GetText().c_str() : nullptr;
}

void SetTextFieldTextColour(CView* view, uint32_t colour)
{
    if (CTextFieldData* data = TextFieldData(view))
    {
        data->textColour = colour;
        view->SetNeedsDisplay();
    }
}

void SetTextFieldBackgroundColour(CView* view, uint32_t colour)
{
    if (CTextFieldData* data = TextFieldData(view))
    {
        data->backgroundColour = colour;
        view->SetNeedsDisplay();
    }
}

void SetTextFieldBordered(CView* view, bool bordered)
{
    if (CTextFieldData* data = TextFieldData(view))
    {
        data->bordered = bordered;
        view->SetNeedsDisplay();
    }
}

void SetTextFieldFont(CView* view, Graphics::CNativeFont* font)
{
    CTextFieldData* data = TextFieldData(view);
    if (!data || font == data->font)
        return;
    if (font)
        Graphics::Retain(font);
    if (data->font)
        Graphics::Release(data->font);
    data->font = font;
    Changed(*view, *data);
}

void SelectTextFieldText(CView* view)
{
    CTextFieldData* data = TextFieldData(view);
    if (!data)
        return;
    if (CWindow* window = view->GetWindow())
    {
        if (!IsFirstResponder(*view) && !window->MakeFirstResponder(view))
            return;
        data = TextFieldData(view);
        if (!data)
            return;
    }
    data->editing.SelectAll();
    Changed(*view, *data);
}

void EndTextFieldEditing(CView* view)
{
    if (CTextFieldData* data = Find(view))
        EndEditing(*view, *data);
}

void SetTextFieldHooks(CView* view, STextFieldHooks hooks)
{
    if (CTextFieldData* data = TextFieldData(view))
        data->hooks = std::move(hooks);
}

const CTextEditing* GetTextFieldEditing(CView* view)
{
    CTextFieldData* data = Find(view);
    return data ? &data->editing : nullptr;
}

bool IsTextFieldEditing(CView* view)
{
    CTextFieldData* data = Find(view);
    return data && data->began;
}

Graphics::CNativeFont* GetTextFieldFont(CView* view)
{
    CTextFieldData* data = Find(view);
    return data ? data->Font() : nullptr;
}

int GetTextFieldScrollOffset(CView* view)
{
    CTextFieldData* data = Find(view);
    return data ? data->scroll : 0;
}

SRect GetTextFieldTextRect(CView* view)
{
    return view && view->IsAlive() ? TextRect(*view) : SRect{};
}

} // namespace Platform::Display::Controls
