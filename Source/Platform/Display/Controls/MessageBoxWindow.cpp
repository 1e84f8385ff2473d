#include "Platform/Display/Controls/MessageBoxWindow.h"

#include "Platform/Display/Controls/Button.h"
#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Font.h"

#include <algorithm>
#include <cmath>

namespace Platform::Display::Controls
{

namespace
{

constexpr int kMargin = 16;
constexpr int kMarkSize = 20;
constexpr int kTextX = kMargin + kMarkSize + 10;
// The text is wrapped to this width; a box is never narrower than kMessageBoxMinWidth.
constexpr int kMaxTextWidth = 360;
constexpr int kMessageBoxMinWidth = 300;
constexpr int kHeadlineLineHeight = kMarkSize;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;
constexpr int kWaitMs = 20;

CMessageBoxWindow*& OpenBox()
{
    static CMessageBoxWindow* open = nullptr;
    return open;
}

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int Width(Graphics::CNativeFont* font, const std::string& text) { return MeasureLabel(font, text.c_str()); }

// Appends the word to the lines, split at character boundaries into pieces
// that fit; the last piece stays in `line` for the words after it.
void BreakWord(Graphics::CNativeFont* font, const std::string& word, int width, std::vector<std::string>& lines,
               std::string& line)
{
    size_t start = 0;
    while (start < word.size())
    {
        size_t end = start;
        size_t fits = start;
        while (end < word.size())
        {
            size_t next = end + 1;
            while (next < word.size() && IsUtf8Continuation(word[next]))
                ++next;
            if (fits > start && Width(font, word.substr(start, next - start)) > width)
                break;
            fits = next;
            end = next;
        }
        if (fits >= word.size())
        {
            line = word.substr(start);
            return;
        }
        lines.push_back(word.substr(start, fits - start));
        start = fits;
    }
}

void WrapParagraph(Graphics::CNativeFont* font, const std::string& paragraph, int width,
                   std::vector<std::string>& lines)
{
    const size_t before = lines.size();
    std::string line;
    size_t start = 0;
    while (start <= paragraph.size())
    {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos)
            end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (Width(font, candidate) <= width)
        {
            line = candidate;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        if (Width(font, word) <= width)
            line = word;
        else
            BreakWord(font, word, width, lines, line);
    }
    if (!line.empty() || lines.size() == before)
        lines.push_back(line);
}

} // namespace

uint32_t GetMessageMarkColour(int style)
{
    switch (style)
    {
    case kMessageBoxCritical:
        return kColourMarkCritical;
    case kMessageBoxWarning:
        return kColourMarkWarning;
    default:
        return kColourMarkInformation;
    }
}

std::vector<std::string> WrapText(Graphics::CNativeFont* font, const char* text, int width)
{
    std::vector<std::string> lines;
    if (!text || !*text)
        return lines;
    std::string all(text);
    all.erase(std::remove(all.begin(), all.end(), '\r'), all.end());
    // A final line break ends the last line and starts none.
    if (!all.empty() && all.back() == '\n')
        all.pop_back();
    size_t start = 0;
    while (start <= all.size())
    {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        WrapParagraph(font, all.substr(start, end - start), std::max(width, 1), lines);
        start = end + 1;
    }
    return lines;
}

// ---- The box's window and content view ---------------------------------------------

// The content view paints the headline, the mark and the text; the OK
// button is the layer's push button, the window's default button.
class CMessageBoxWindow::CDelegate : public CViewDelegate, public CWindowDelegate
{
public:
    explicit CDelegate(CMessageBoxWindow& box) : m_box(box) {}

    // Content view.
    void Draw(CView&, Graphics::CNativeContext* context, const SRect*, int) override { m_box.Draw(context); }
    bool IsOpaque(CView&) override { return true; }

    // Window: Return reaches the default button through the default handling.
    bool CanBecomeKeyWindow(CWindow&) override { return true; }
    void KeyEvent(CWindow& window, const EventRecord& event) override
    {
        if (!m_box.HandleKey(event))
            CWindowDelegate::KeyEvent(window, event);
    }
    void Dealloc(CWindow&) override
    {
        // Closed by the user or by anyone else: the box is done.
        m_box.m_window = nullptr;
        m_box.m_ok = nullptr;
        m_box.m_done = true;
    }

private:
    CMessageBoxWindow& m_box;
};

CMessageBoxWindow::CMessageBoxWindow(int style, const char* title, const char* text, CWindow* owner)
    : m_style(style), m_title(title ? title : ""), m_text(text ? text : ""),
      m_headlineFont(Graphics::CreateFont("Sans", 13.0, true, false)), m_delegate(std::make_unique<CDelegate>(*this)),
      m_owner(owner)
{
    Layout();
}

CMessageBoxWindow::CMessageBoxWindow(int style, const char* title, const char* text, const char* accept,
                                     const char* refuse, CWindow* owner)
    : CMessageBoxWindow(style, title, text, owner)
{
    m_accept = accept && *accept ? accept : "OK";
    m_refuse = refuse && *refuse ? refuse : "Cancel";
    Layout();
}

CMessageBoxWindow::~CMessageBoxWindow()
{
    Close();
    if (OpenBox() == this)
        OpenBox() = m_previousOpen;
    if (m_headlineFont)
        Graphics::Release(m_headlineFont);
}

CMessageBoxWindow* CMessageBoxWindow::GetOpen() { return OpenBox(); }

SRect CMessageBoxWindow::GetMarkRect() const { return SRect{kMargin, kMargin, kMarkSize, kMarkSize}; }

void CMessageBoxWindow::Layout()
{
    Graphics::CNativeFont* font = GetControlFont();
    Graphics::CNativeFont* headlineFont = m_headlineFont ? m_headlineFont : font;
    m_headline = WrapText(headlineFont, m_title.c_str(), kMaxTextWidth);
    m_lines = WrapText(font, m_text.c_str(), kMaxTextWidth);
    int widest = 0;
    for (const std::string& line : m_headline)
        widest = std::max(widest, Width(headlineFont, line));
    for (const std::string& line : m_lines)
        widest = std::max(widest, Width(font, line));
    // A button is wide enough for its title.
    const auto buttonWidth = [&](const std::string& title) {
        return title.empty() ? 0 : std::max(kButtonWidth, Width(font, title) + 24);
    };
    const int acceptWidth = buttonWidth(m_accept);
    const int refuseWidth = buttonWidth(m_refuse);
    const int buttons = acceptWidth + (refuseWidth > 0 ? refuseWidth + kButtonGap : 0);
    const int width = std::max({kMessageBoxMinWidth, kTextX + widest + kMargin, kMargin + buttons + kMargin});
    int y = kMargin + std::max(kMarkSize, static_cast<int>(m_headline.size()) * kHeadlineLineHeight);
    if (!m_lines.empty())
        y += 8 + static_cast<int>(m_lines.size()) * TextLineHeight();
    m_okRect = SRect{width - kMargin - acceptWidth, y + 16, acceptWidth, kButtonHeight};
    m_refuseRect = refuseWidth > 0 ? SRect{m_okRect.x - kButtonGap - refuseWidth, m_okRect.y, refuseWidth,
                                           kButtonHeight}
                                   : SRect{};
    m_size = SSize{width, m_okRect.y + kButtonHeight + kMargin};
}

int CMessageBoxWindow::TextLineHeight()
{
    Graphics::CTextMetrics metrics;
    Graphics::MeasureTextLine(GetControlFont(), "Ag", metrics);
    return static_cast<int>(std::ceil(metrics.ascent + metrics.descent)) + 3;
}

void CMessageBoxWindow::Run()
{
    if (m_ran)
        return;
    m_ran = true;
    const SRect screen = GetScreenFrame();
    const SRect frame{screen.x + (screen.width - m_size.width) / 2, screen.y + (screen.height - m_size.height) / 3,
                      m_size.width, m_size.height};
    m_window = CWindow::Create(frame,
                               kWindowTitled | kWindowClosable | kWindowMiniaturizeButtonHidden | kWindowZoomButtonHidden,
                               m_delegate.get());
    m_window->SetTitle(m_title.c_str());
    // The owner's dialog (before it maps: the back end makes it transient
    // for the owner's top-level then).
    const std::vector<CWindow*> existing = CWindow::GetAll();
    if (m_owner && std::find(existing.begin(), existing.end(), m_owner) != existing.end())
        m_owner->AddChildWindow(m_window);
    CView* content = m_window->GetContentView();
    content->SetDelegate(m_delegate.get());
    if (IsQuestion())
    {
        CView* refuse = CView::Create(m_refuseRect, &ButtonDelegate());
        SetButtonTitle(refuse, m_refuse.c_str());
        SetButtonAction(refuse, [this] { Close(); });
        content->AddSubview(refuse);
        refuse->Release();
    }
    m_ok = CView::Create(m_okRect, &ButtonDelegate());
    SetButtonTitle(m_ok, m_accept.c_str());
    SetButtonAction(m_ok, [this] {
        m_answer = true;
        Close();
    });
    content->AddSubview(m_ok);
    m_ok->Release();
    SetDefaultButton(m_window, m_ok);

    CWindow* const previousModal = CWindow::GetModalWindow();
    CWindow* const previousKey = CWindow::GetKeyWindow();
    CWindow::SetModalWindow(m_window);
    m_window->OrderFront();
    m_window->MakeKeyWindow();
    m_previousOpen = OpenBox();
    OpenBox() = this;

    CRunLoop& loop = CRunLoop::Get();
    while (!m_done)
        loop.PumpOnce(kWaitMs, kRunModeModal);

    OpenBox() = m_previousOpen;
    Close();
    const std::vector<CWindow*> windows = CWindow::GetAll();
    auto alive = [&](CWindow* window) {
        return window && std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    if (!CWindow::GetModalWindow())
        CWindow::SetModalWindow(alive(previousModal) ? previousModal : nullptr);
    if (alive(previousKey) && !CWindow::GetKeyWindow())
        previousKey->MakeKeyWindow();
}

void CMessageBoxWindow::Close()
{
    m_done = true;
    if (m_window && m_window->IsAlive())
        m_window->Close();
    m_window = nullptr;
    m_ok = nullptr;
}

bool CMessageBoxWindow::HandleKey(const EventRecord& event)
{
    if (m_done || event.type != kEventKeyDown || event.charactersIgnoringModifiers.empty())
        return false;
    switch (event.charactersIgnoringModifiers[0])
    {
    case u'\n':
    case 0x03: // Enter on the keypad: as Return
        PerformClick(m_ok);
        return true;
    case 0x1b:
        Close();
        return true;
    default:
        return false;
    }
}

void CMessageBoxWindow::Draw(Graphics::CNativeContext* context)
{
    if (!m_window)
        return;
    Graphics::CNativeFont* font = GetControlFont();
    Graphics::CNativeFont* headlineFont = m_headlineFont ? m_headlineFont : font;
    // The content view paints the whole window; the button paints over it.
    FillRect(context, SRect{0, 0, m_size.width, m_size.height}, kColourFace);

    const SRect mark = GetMarkRect();
    FillRect(context, mark, GetMessageMarkColour(m_style));
    const bool information = m_style != kMessageBoxCritical && m_style != kMessageBoxWarning;
    DrawLabel(context, headlineFont, information ? "i" : "!", mark, 0xFFFFFFFF, kAlignCentre);

    int y = kMargin;
    const int textWidth = m_size.width - kTextX - kMargin;
    for (const std::string& line : m_headline)
    {
        DrawLabel(context, headlineFont, line.c_str(), SRect{kTextX, y, textWidth, kHeadlineLineHeight}, kColourText);
        y += kHeadlineLineHeight;
    }
    y = kMargin + std::max(kMarkSize, static_cast<int>(m_headline.size()) * kHeadlineLineHeight) + 8;
    const int lineHeight = TextLineHeight();
    for (const std::string& line : m_lines)
    {
        DrawLabel(context, font, line.c_str(), SRect{kTextX, y, textWidth, lineHeight}, kColourText);
        y += lineHeight;
    }
}

void RunMessageBox(int style, const char* title, const char* text, CWindow* owner)
{
    CMessageBoxWindow box(style, title, text, owner);
    box.Run();
}

bool RunQuestionBox(int style, const char* title, const char* text, const char* accept, const char* refuse,
                    CWindow* owner)
{
    CMessageBoxWindow box(style, title, text, accept, refuse, owner);
    box.Run();
    return box.GetAnswer();
}

} // namespace Platform::Display::Controls
