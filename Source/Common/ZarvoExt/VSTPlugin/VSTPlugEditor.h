#pragma once

#include <cstdint>
#include <memory>

#include "Platform/VST2/AEffEditor.h"
#include "Platform/VST2/AudioEffectX.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/Command.h"

namespace Platform::Display
{
class CView;
class CWindow;
} // namespace Platform::Display

namespace ZarvoExt
{
namespace VSTPlugin
{

// The host's view of an effect's editor: a thin adapter that forwards the
// host's editor calls to the plug-in's editor object (which it does not own)
// and the editor object's size changes to the host.
//
// Linux hosts hand `open` the id of an X11 window. The adapter makes a child
// window of it (a window of the display layer embedded in the host's id),
// of the editor's size, and opens the editor object in that window's root
// view; the window follows the editor's size, and `close` ends it with every
// X resource. The display layer connects to X only for such a window, so a
// host that scans or processes never makes the plug-in connect.
//
// The editor object may be asked for its size before the host opened it
// (hosts ask the rectangle first to size their window); the adapter then
// opens it once in a parent of its own, a detached root view of the display
// layer that makes no window, so that the editor is built and its size
// known; the host's open later moves it into the host's window. Size changes
// reach the host only after the first open.
//
// Every call runs on the host's user-interface thread: the thread that calls
// the editor's entry points, where the display layer's run loop runs. Each of
// getRect, open, close and idle pumps the run loop once without waiting.
//
// A host may call the adapter from inside a call that the editor made to it.
// Where a widget's input handler made it (audioMasterEndEdit at the end of a
// knob drag), the handler goes on with its objects after the host returns: a
// close made there leaves the host's window at once (the window ends, the
// editor's views move into the private parent) and closes the editor object
// at the adapter's next call made outside any input handler (idle, getRect,
// open, close or the adapter's end); an open made there shows the kept views
// in the new window. Such calls do not pump the run loop, which turns below
// them. The editor object's commands (a menu's, a dialog's) run outside the
// input handlers and take a close at once, as the editor object provides.
class VSTPlugEditor : public AEffEditor
{
public:
    // Listens to the editor object's size changes (when there is one).
    VSTPlugEditor(AudioEffectX* effect, Zarvo::Audio::Plugin::IPluginGUI* gui);
    ~VSTPlugEditor() override;

    // Opens the editor object in the private parent when nothing opened it
    // yet, then reports (0, 0, height, width). Always true. Without a display
    // (no DISPLAY, and no back end chosen by the program) the rectangle is
    // empty and nothing of the display layer is touched.
    bool getRect(ERect** rect) override;
    // With the private parent: opens (or moves) the editor object there. With
    // the host's window id: closes a window still open, makes a child window
    // of the id of the editor's size, shows it and opens (or moves) the editor
    // object into it. False when the window cannot be made (a dead parent)
    // and without a display.
    bool open(void* ptr) override;
    // Closes the editor object and ends the window; the adapter stays opened.
    void close() override;
    // Pumps the run loop, then hands the host's idle call to the editor object.
    void idle() override;

    // The editor object's size changed: the window and the host follow once
    // opened.
    void OnGUISizeChanged();

    bool IsOpened() const { return m_bOpened; }
    // The parent that the adapter owns for the early open: a root view of the
    // display layer, in no window, made at the first call.
    void* GetPrivateParent() const;
    // The window shown in the host's window; null while none is open.
    Platform::Display::CWindow* GetWindow() const { return m_pWindow; }

private:
    class CWindowDelegate;

    // Opens the editor object in the window of the host's id.
    bool OpenInHost(std::uintptr_t hostWindow);
    // Ends the window, when there is one.
    void CloseWindow();
    // Gives the window the editor object's size; true when it changed.
    bool FollowEditorSize();
    // Whether a window of the display layer hands an input event to its views
    // below this call: a widget's handler runs further down.
    bool IsHandlingInput() const;
    // The close from inside an input handler: the views out of the host's
    // window into the private parent, the window ended, the editor object's
    // close left for later.
    void DetachFromHost();
    // The editor object's close that DetachFromHost left, when there is one.
    void FinishPendingClose();

    Zarvo::Audio::Plugin::IPluginGUI* m_pGUI;
    AudioEffectX* m_pEffect;
    bool m_bOpened;
    // A close from inside an input handler left the editor object open in
    // the private parent.
    bool m_bClosePending;
    ERect m_rect;
    Zarvo::Core::TCommand<VSTPlugEditor>* m_pSizeListener;
    mutable Platform::Display::CView* m_pPrivateParent;
    Platform::Display::CWindow* m_pWindow;
    std::unique_ptr<CWindowDelegate> m_windowDelegate;
};

} // namespace VSTPlugin
} // namespace ZarvoExt
