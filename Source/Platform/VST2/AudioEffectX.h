#pragma once

#include <cstdint>

#include "Platform/VST2/AudioEffect.h"

// The effect with the host conversation of interface version 2: events in
// and out, names and vendor, capabilities, bypass, tail, MIDI channels and
// window size. The virtuals below answer what an effect that declares
// nothing answers; a plug-in overrides those it supports.
class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);

    // Adds the opcodes of this class to AudioEffect::dispatcher:
    // effProcessEvents, effCanBeAutomated, effGetProgramNameIndexed,
    // effGetPlugCategory, effSetBypass, effGetEffectName, effGetVendorString,
    // effGetProductString, effGetVendorVersion, effCanDo, effGetTailSize,
    // effGetVstVersion, effGetNumMidiInputChannels, effGetNumMidiOutputChannels.
    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // Asks the host for MIDI events (wantEvents) when canDo answers 1 to
    // "receiveVstMidiEvent".
    void resume() override;

    // Events from the host for the next block; the answer goes back to the
    // host. Base: 0.
    virtual int32_t processEvents(VstEvents* events);
    // Base: every parameter can be automated.
    virtual bool canParameterBeAutomated(int32_t index);
    // The name of program `index` (any program, not only the current one);
    // true when written. Base: false.
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
    // The kind of plug-in for the host's menus; base 0, which hosts take as
    // "not said".
    virtual int32_t getPlugCategory();
    // Bypass asked by the host; true when the effect took it. Base: false.
    virtual bool setBypass(bool onOff);
    // Names for the host; true when written. Base: false.
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    // Base: 0.
    virtual int32_t getVendorVersion();
    // 1 when the effect can do `text`, -1 when it cannot, 0 when it does not
    // know. Base: 0.
    virtual int32_t canDo(const char* text);
    // The number of samples the output rings on after the input falls silent.
    // Base: 0.
    virtual int32_t getGetTailSize();
    // Base: kVstVersion.
    virtual int32_t getVstVersion();
    // Base: 0 each.
    virtual int32_t getNumMidiInputChannels();
    virtual int32_t getNumMidiOutputChannels();

    // Host calls. Each answers whether the host answered non-zero.
    // audioMasterWantMidi with `filter` as value.
    bool wantEvents(int32_t filter = 1);
    // audioMasterProcessEvents with the list (false without one).
    bool sendVstEventsToHost(VstEvents* events);
    // audioMasterSizeWindow: width as index, height as value.
    bool sizeWindow(int32_t width, int32_t height);
    // audioMasterUpdateDisplay.
    bool updateDisplay();
};
