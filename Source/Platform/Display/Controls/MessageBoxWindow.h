#pragma once

#include "Platform/Display/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Graphics
{
class CNativeContext;
class CNativeFont;
} // namespace Platform::Graphics

namespace Platform::Display
{
class CView;
class CWindow;
struct EventRecord;
} // namespace Platform::Display

// The layer's message box: an application-modal window with the title as its
// headline, a small mark beside the headline that tells the style (a red
// square with "!" for an error, an amber one with "!" for a warning, a blue
// one with "i" for an information), the text below wrapped to the box's
// width, and one OK button (the layer's push button, the window's default
// button). OK, Return (or Enter) and Escape close it.
//
// A question box has two buttons instead: the accepting one (the default
// button, where OK is) and the refusing one left of it. Return (or Enter)
// and the accepting button answer yes; the refusing button, Escape and a
// close of the window answer no.
// User-interface thread only.
namespace Platform::Display::Controls
{

// The colours of the marks, 0xAARRGGBB.
enum EMessageMarkColour : uint32_t
{
    kColourMarkCritical = 0xFFC83232,
    kColourMarkWarning = 0xFFE0A01E,
    kColourMarkInformation = 0xFF3C78DC,
};

// The colour of the mark of a style (kMessageBoxWarning, kMessageBoxInformation,
// kMessageBoxCritical of Display.h); another style is shown as an information.
uint32_t GetMessageMarkColour(int style);

// Splits UTF-8 text into lines no wider than `width` pixels in the font: at
// line breaks, at spaces (which end their line), and inside a word too long
// for a line at character boundaries. An empty text gives no line; an empty
// line of the text stays.
std::vector<std::string> WrapText(Graphics::CNativeFont* font, const char* text, int width);

class CMessageBoxWindow
{
public:
    // A hidden box; null texts show empty. With an owner (a live window), the
    // box is the owner's child window: a dialog of that window.
    CMessageBoxWindow(int style, const char* title, const char* text, CWindow* owner = nullptr);
    // A hidden question box with the titles of its accepting and refusing
    // buttons.
    CMessageBoxWindow(int style, const char* title, const char* text, const char* accept, const char* refuse,
                      CWindow* owner = nullptr);
    ~CMessageBoxWindow();
    CMessageBoxWindow(const CMessageBoxWindow&) = delete;
    CMessageBoxWindow& operator=(const CMessageBoxWindow&) = delete;

    // Shows the box in the upper middle of the screen as the modal and the
    // key window, and pumps the run loop in the modal mode until the box is
    // closed (by the user, or by anyone closing its window); the modal and
    // key windows from before come back if they still exist. Runs once.
    void Run();

    // The box's window while it shows (null before Run and after the close).
    CWindow* GetWindow() const { return m_window; }
    int GetStyle() const { return m_style; }
    // The wrapped lines of the headline and of the text.
    const std::vector<std::string>& GetHeadlineLines() const { return m_headline; }
    const std::vector<std::string>& GetTextLines() const { return m_lines; }
    // In the window's coordinates.
    SRect GetMarkRect() const;
    SRect GetOKButtonRect() const { return m_okRect; }
    // A question box's refusing button (empty for a message box).
    SRect GetRefuseButtonRect() const { return m_refuseRect; }
    bool IsQuestion() const { return !m_refuse.empty(); }
    // After Run: true when the accepting button (or Return) closed the box.
    bool GetAnswer() const { return m_answer; }
    // The innermost box that runs; null for none.
    static CMessageBoxWindow* GetOpen();

private:
    class CDelegate;
    friend class CDelegate;

    void Layout();
    static int TextLineHeight();
    void Draw(Graphics::CNativeContext* context);
    // Escape, and Enter as Return; true when the key was taken.
    bool HandleKey(const EventRecord& event);
    void Close();

    int m_style;
    std::string m_title;
    std::string m_text;
    Graphics::CNativeFont* m_headlineFont = nullptr;
    std::vector<std::string> m_headline;
    std::vector<std::string> m_lines;
    SSize m_size{};
    SRect m_okRect{};
    SRect m_refuseRect{};
    std::string m_accept = "OK";
    std::string m_refuse;
    bool m_answer = false;
    std::unique_ptr<CDelegate> m_delegate;
    CWindow* m_owner = nullptr;
    CWindow* m_window = nullptr;
    CView* m_ok = nullptr;
    bool m_ran = false;
    bool m_done = false;
    CMessageBoxWindow* m_previousOpen = nullptr;
};

// Shows a message box (owned by `owner` when given) and returns when it is
// closed.
void RunMessageBox(int style, const char* title, const char* text, CWindow* owner = nullptr);

// Shows a question box and answers true when the user accepted.
bool RunQuestionBox(int style, const char* title, const char* text, const char* accept, const char* refuse,
                    CWindow* owner = nullptr);

} // namespace Platform::Display::Controls
