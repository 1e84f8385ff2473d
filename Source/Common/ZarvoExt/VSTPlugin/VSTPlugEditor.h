#pragma once

#include <memory>

#include "Platform/VST2/AEffEditor.h"
#include "Platform/VST2/AudioEffectX.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/Command.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

// The host's view of an effect's editor: a thin adapter that forwards the
// host's editor calls to the plug-in's editor object (which it does not own)
// and the editor object's size changes to the host.
//
// The editor object may be asked for its size before the host opened it
// (hosts ask the rectangle first to size their window); the adapter then
// opens it once in a parent of its own, so that the skin is loaded and its
// size known, and the host's open later moves it into the host's window.
// Size changes reach the host only after the first open.
//
// Every call runs on the host's user-interface thread.
class VSTPlugEditor : public AEffEditor
{
public:
    // Listens to the editor object's size changes (when there is one).
    VSTPlugEditor(AudioEffectX* effect, Zarvo::Audio::Plugin::IPluginGUI* gui);
    ~VSTPlugEditor() override;

    // Opens the editor object in the private parent when nothing opened it
    // yet, then reports (0, 0, height, width). Always true.
    bool getRect(ERect** rect) override;
    // Opens (or moves) the editor object into the host's parent window and
    // shows it. Always true.
    bool open(void* ptr) override;
    // Closes the editor object; the adapter stays opened.
    void close() override;
    // Hands the host's idle call to the editor object.
    void idle() override;

    // The editor object's size changed: tell the host once opened.
    void OnGUISizeChanged();

    bool IsOpened() const { return m_bOpened; }
    // The parent that the adapter owns for the early open.
    void* GetPrivateParent() const { return m_privateParent.get(); }

private:
    // A parent handle owned by the adapter: the editor object only needs a
    // place to load into before the host offers its window.
    struct SPrivateParent
    {
        int unused = 0;
    };

    Zarvo::Audio::Plugin::IPluginGUI* m_pGUI;
    AudioEffectX* m_pEffect;
    bool m_bOpened;
    ERect m_rect;
    Zarvo::Core::TCommand<VSTPlugEditor>* m_pSizeListener;
    std::unique_ptr<SPrivateParent> m_privateParent;
};

} // namespace VSTPlugin
} // namespace ZarvoExt
