// The layer's own file dialog, shown when no dialog program is found: a
// window with the folder's entries (sub-folders, and the files that carry
// one of the offered extensions), a path text box (the layer's text field,
// with its selection and clipboard keys), OK and Cancel. It runs modally
// until the user chooses or cancels.
#include "Platform/Display/FileDialog.h"

#include "Platform/Display/Controls/Look.h"
#include "Platform/Display/Controls/TextField.h"
#include "Platform/Display/Display.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/Graphics/Context.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Display
{

namespace
{

using namespace Controls;

const int kWidth = 460;
const int kHeight = 340;
const int kFileDialogMargin = 10;
const int kRowHeight = 20;
const SRect kHeadlineRect{kFileDialogMargin, 8, kWidth - 2 * kFileDialogMargin, 20};
const SRect kFolderRect{kFileDialogMargin, 30, kWidth - 2 * kFileDialogMargin, 20};
const SRect kFieldFrame{kFileDialogMargin, 54, kWidth - 2 * kFileDialogMargin, 24};
const SRect kListFrame{kFileDialogMargin, 86, kWidth - 2 * kFileDialogMargin, 10 * kRowHeight + 2};
const SRect kStatusRect{kFileDialogMargin, 298, 270, 28};
const SRect kCancelFrame{kWidth - 2 * kFileDialogMargin - 150, 298, 75, 28};
const SRect kOKFrame{kWidth - kFileDialogMargin - 75, 298, 75, 28};
const int kFileDialogWaitMs = 20;

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// An absolute folder path with "." and ".." resolved and one trailing '/'.
std::string TidyFolder(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string tidy = "/";
    for (const std::string& part : parts)
        tidy += part + "/";
    return tidy;
}

std::string CurrentFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? TidyFolder(buffer) : std::string("/");
}

bool HasExtension(const std::string& name, const std::vector<FileDialogType>& types)
{
    if (types.empty())
        return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    for (const FileDialogType& type : types)
    {
        if (type.extension.size() != extension.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < extension.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(extension[i])) ==
                   std::tolower(static_cast<unsigned char>(type.extension[i]));
        if (same)
            return true;
    }
    return false;
}

class COwnDialog : public CViewDelegate, public CWindowDelegate
{
public:
    explicit COwnDialog(const FileDialogRequest& request) : m_request(request)
    {
        std::string folder = request.folder;
        if (folder.empty() || folder[0] != '/')
            folder = CurrentFolder() + folder;
        m_folder = IsFolder(folder) ? TidyFolder(folder) : CurrentFolder();
        LoadEntries();
    }

    bool Run(std::string& path)
    {
        const SRect screen = GetScreenFrame();
        const SRect frame{screen.x + (screen.width - kWidth) / 2, screen.y + (screen.height - kHeight) / 3, kWidth,
                          kHeight};
        m_window = CWindow::Create(frame, kWindowTitled | kWindowClosable, this);
        m_window->SetTitle(Headline().c_str());
        // The owner's dialog (before it maps: the back end makes it
        // transient for the owner's top-level then).
        const std::vector<CWindow*> existing = CWindow::GetAll();
        if (m_request.owner && std::find(existing.begin(), existing.end(), m_request.owner) != existing.end())
            m_request.owner->AddChildWindow(m_window);
        CView* content = m_window->GetContentView();
        content->SetDelegate(this);
        m_field = CView::Create(kFieldFrame, &TextFieldDelegate());
        content->AddSubview(m_field);
        m_field->Release();
        SetTextFieldString(m_field, m_request.fileName.c_str());
        STextFieldHooks hooks;
        hooks.didChange = [this] {
            m_status.clear();
            Redraw();
        };
        SetTextFieldHooks(m_field, std::move(hooks));
        m_list = AddPart(content, kListFrame);
        m_cancel = AddPart(content, kCancelFrame);
        m_ok = AddPart(content, kOKFrame);

        CWindow* const previousModal = CWindow::GetModalWindow();
        CWindow* const previousKey = CWindow::GetKeyWindow();
        CWindow::SetModalWindow(m_window);
        m_window->OrderFront();
        m_window->MakeKeyWindow();
        m_window->MakeFirstResponder(m_field);

        CRunLoop& loop = CRunLoop::Get();
        while (!m_done)
            loop.PumpOnce(kFileDialogWaitMs, kRunModeModal);

        const std::vector<CWindow*> windows = CWindow::GetAll();
        auto alive = [&](CWindow* window) {
            return window && std::find(windows.begin(), windows.end(), window) != windows.end();
        };
        if (CWindow::GetModalWindow() == m_window || !CWindow::GetModalWindow())
            CWindow::SetModalWindow(alive(previousModal) ? previousModal : nullptr);
        if (m_window)
        {
            CWindow* window = m_window;
            m_window = nullptr;
            window->Close();
        }
        if (alive(previousKey))
            previousKey->MakeKeyWindow();
        path = m_chosen ? m_result : std::string();
        return m_chosen;
    }

    // Window.
    void KeyEvent(CWindow&, const EventRecord& event) override { HandleKey(event); }
    bool CanBecomeKeyWindow(CWindow&) override { return true; }
    void Dealloc(CWindow&) override
    {
        // Closed by someone else: a cancel.
        m_window = nullptr;
        m_done = true;
    }

    // Views.
    void Draw(CView& view, Graphics::CNativeContext* context, const SRect*, int) override
    {
        Graphics::CNativeFont* font = GetControlFont();
        const SRect bounds = view.GetBounds();
        if (&view == m_list)
            DrawList(context, font, bounds);
        else if (&view == m_ok || &view == m_cancel)
        {
            const bool pressed = m_pressed == &view && m_pressedInside;
            FillRect(context, bounds, pressed ? kColourFacePressed : kColourFace);
            FrameRect(context, bounds, &view == m_ok ? kColourDefaultBorder : kColourBorder);
            DrawLabel(context, font, &view == m_ok ? "OK" : "Cancel", bounds, kColourText, kAlignCentre);
        }
        else
        {
            FillRect(context, bounds, kColourFace);
            DrawLabel(context, font, Headline().c_str(), kHeadlineRect, kColourText);
            DrawLabel(context, font, m_folder.c_str(), kFolderRect, kColourTextDisabled);
            DrawLabel(context, font, m_status.c_str(), kStatusRect, kColourText);
        }
    }

    bool IsOpaque(CView&) override { return true; }
    bool AcceptsFirstResponder(CView&) override { return false; }
    bool CanBecomeKeyView(CView&) override { return false; }
    bool AcceptsFirstMouse(CView&, const EventRecord*) override { return true; }

    void KeyEvent(CView&, const EventRecord& event) override { HandleKey(event); }

    void MouseEvent(CView& view, const EventRecord& event) override
    {
        const SPoint point = view.ConvertFromWindow(SPoint{static_cast<int>(event.windowX),
                                                           static_cast<int>(event.windowY)});
        const bool inside = point.x >= 0 && point.y >= 0 && point.x < view.GetFrame().width &&
                            point.y < view.GetFrame().height;
        if (&view == m_ok || &view == m_cancel)
        {
            if (event.type == kEventLeftMouseDown)
                m_pressed = &view;
            if (m_pressed != &view)
                return;
            m_pressedInside = inside;
            view.SetNeedsDisplay();
            if (event.type == kEventLeftMouseUp)
            {
                m_pressed = nullptr;
                if (inside && &view == m_ok)
                    Accept();
                else if (inside)
                    Finish(false);
            }
        }
        else if (&view == m_list && event.type == kEventLeftMouseDown)
            ClickRow(point, event.clickCount);
    }

    void ScrollWheel(CView& view, const EventRecord& event) override
    {
        if (&view != m_list)
            return;
        m_top -= static_cast<int>(event.deltaY * 3);
        ClampTop();
        view.SetNeedsDisplay();
    }

private:
    std::string Headline() const
    {
        if (!m_request.title.empty())
            return m_request.title;
        return m_request.kind == kFileDialogSave ? "Save" : "Open";
    }

    CView* AddPart(CView* content, const SRect& frame)
    {
        CView* view = CView::Create(frame, this);
        content->AddSubview(view);
        view->Release();
        return view;
    }

    int VisibleRows() const { return (kListFrame.height - 2) / kRowHeight; }

    void ClampTop()
    {
        m_top = std::min(m_top, static_cast<int>(m_entries.size()) - VisibleRows());
        m_top = std::max(m_top, 0);
    }

    // "../" first (except at the root), then the sub-folders, then the
    // files that match; hidden entries are left out.
    void LoadEntries()
    {
        m_entries.clear();
        m_selected = -1;
        m_top = 0;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        if (DIR* dir = opendir(m_folder.c_str()))
        {
            while (dirent* entry = readdir(dir))
            {
                const std::string name = entry->d_name;
                if (name.empty() || name[0] == '.')
                    continue;
                if (IsFolder(m_folder + name))
                    folders.push_back(name + "/");
                else if (HasExtension(name, m_request.types))
                    files.push_back(name);
            }
            closedir(dir);
        }
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        if (m_folder != "/")
            m_entries.push_back("../");
        m_entries.insert(m_entries.end(), folders.begin(), folders.end());
        m_entries.insert(m_entries.end(), files.begin(), files.end());
    }

    std::string Text() const
    {
        const char* text = GetTextFieldString(m_field);
        return text ? text : "";
    }

    void SetText(const std::string& text)
    {
        SetTextFieldString(m_field, text.c_str());
        m_status.clear();
        Redraw();
    }

    void Redraw()
    {
        if (m_window)
            m_window->GetContentView()->SetNeedsDisplay();
    }

    void ClickRow(SPoint point, int clickCount)
    {
        const int row = m_top + (point.y - 1) / kRowHeight;
        if (point.y < 1 || row < 0 || row >= static_cast<int>(m_entries.size()))
            return;
        m_selected = row;
        SetText(m_entries[static_cast<size_t>(row)]);
        if (clickCount >= 2)
            Accept();
    }

    void Navigate(const std::string& folder)
    {
        m_folder = TidyFolder(folder);
        LoadEntries();
        SetText("");
    }

    // The typed path (absolute, or relative to the folder shown): a folder
    // is opened; a file is chosen when it fits the dialog's kind. A save
    // dialog's name gets the default extension first, so that the question
    // whether a file is replaced is about the file that would be written.
    void Accept()
    {
        const std::string text = Text();
        if (text.empty())
            return;
        std::string full = text[0] == '/' ? text : m_folder + text;
        if (IsFolder(full))
        {
            Navigate(full);
            return;
        }
        if (m_request.kind == kFileDialogOpen && !Exists(full))
        {
            m_status = "No such file.";
            Redraw();
            return;
        }
        if (m_request.kind == kFileDialogSave)
            full = AddDefaultExtension(full, m_request.defaultExtension);
        if (m_request.kind == kFileDialogSave && m_request.confirmOverwrite && Exists(full) &&
            !AskToReplaceFile(full, m_window))
        {
            // The name stays in the box, to be changed or confirmed again.
            if (m_window && !m_done)
                m_window->MakeFirstResponder(m_field);
            return;
        }
        if (m_done)
            return;
        m_result = full;
        Finish(true);
    }

    void Finish(bool chosen)
    {
        m_chosen = chosen;
        m_done = true;
    }

    // The keys that the path box hands on: Return and Enter choose, Escape
    // cancels.
    void HandleKey(const EventRecord& event)
    {
        if (event.type != kEventKeyDown || m_done || event.characters.empty())
            return;
        switch (event.characters[0])
        {
        case u'\r':
        case u'\n':
        case 0x03:
            Accept();
            break;
        case 0x1B:
            Finish(false);
            break;
        default:
            break;
        }
    }

    void DrawList(Graphics::CNativeContext* context, Graphics::CNativeFont* font, const SRect& bounds)
    {
        FillRect(context, bounds, kColourTextBackground);
        FrameRect(context, bounds, kColourBorder);
        for (int i = 0; i < VisibleRows(); ++i)
        {
            const int row = m_top + i;
            if (row >= static_cast<int>(m_entries.size()))
                break;
            const SRect rowRect{1, 1 + i * kRowHeight, bounds.width - 2, kRowHeight};
            if (row == m_selected)
                FillRect(context, rowRect, kColourSelection);
            DrawLabel(context, font, m_entries[static_cast<size_t>(row)].c_str(),
                      SRect{rowRect.x + 4, rowRect.y, rowRect.width - 8, rowRect.height}, kColourText);
        }
    }

    const FileDialogRequest& m_request;
    CWindow* m_window = nullptr;
    CView* m_field = nullptr;
    CView* m_list = nullptr;
    CView* m_ok = nullptr;
    CView* m_cancel = nullptr;
    CView* m_pressed = nullptr;
    bool m_pressedInside = false;

    std::string m_folder;
    std::vector<std::string> m_entries;
    int m_selected = -1;
    int m_top = 0;
    std::string m_status;

    bool m_done = false;
    bool m_chosen = false;
    std::string m_result;
};

} // namespace

bool RunOwnFileDialog(const FileDialogRequest& request, std::string& path)
{
    COwnDialog dialog(request);
    return dialog.Run(path);
}

} // namespace Platform::Display
