#pragma once

#include "Platform/VST2/AEffect.h"

class AudioEffect;

// The editor of an effect as the host sees it: the host asks its rectangle,
// opens it in a parent window (an X11 window id on Linux), idles and closes
// it, all from its user-interface thread. An effect that has an editor
// attaches it with AudioEffect::setEditor; the effect then owns it.
//
// The base class shows nothing: it remembers the parent window between open
// and close and answers that it has no rectangle.
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr);
    virtual ~AEffEditor();

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    AudioEffect* getEffect() const { return effect; }

    // Sets *rect to the editor's rectangle and answers true; the rectangle
    // stays valid until the next call. The base sets *rect to null and answers
    // false.
    virtual bool getRect(ERect** rect);

    // Shows the editor inside `ptr`, the host's parent window. The base only
    // remembers the window and answers false.
    virtual bool open(void* ptr);

    // Hides the editor. The base forgets the parent window.
    virtual void close();

    // The host's idle call while the editor is open. The base does nothing.
    virtual void idle();

protected:
    AudioEffect* effect;
    void* systemWindow; // the parent window given to open
};
