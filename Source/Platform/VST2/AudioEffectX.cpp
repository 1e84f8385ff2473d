#include "Platform/VST2/AudioEffectX.h"

#include <limits>

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : AudioEffect(audioMaster, numPrograms, numParams)
{
}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char* const text = static_cast<char*>(ptr);
    switch (opcode)
    {
    case effProcessEvents:
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return index >= 0 && index < cEffect.numParams && canParameterBeAutomated(index) ? 1 : 0;
    case effGetProgramNameIndexed:
    {
        if (!text)
            return 0;
        text[0] = '\0';
        if (index < 0 || index >= cEffect.numPrograms)
            return 0;
        const int32_t category =
            value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()
                ? -1
                : static_cast<int32_t>(value);
        return getProgramNameIndexed(category, index, text) ? 1 : 0;
    }
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    {
        if (!text)
            return 0;
        text[0] = '\0';
        bool written = false;
        if (opcode == effGetEffectName)
            written = getEffectName(text);
        else if (opcode == effGetVendorString)
            written = getVendorString(text);
        else
            written = getProductString(text);
        return written ? 1 : 0;
    }
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return text ? canDo(text) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume()
{
    if (canDo("receiveVstMidiEvent") == 1)
        wantEvents();
}

int32_t AudioEffectX::processEvents(VstEvents*)
{
    return 0;
}

bool AudioEffectX::canParameterBeAutomated(int32_t)
{
    return true;
}

bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char*)
{
    return false;
}

int32_t AudioEffectX::getPlugCategory()
{
    return 0;
}

bool AudioEffectX::setBypass(bool)
{
    return false;
}

bool AudioEffectX::getEffectName(char*)
{
    return false;
}

bool AudioEffectX::getVendorString(char*)
{
    return false;
}

bool AudioEffectX::getProductString(char*)
{
    return false;
}

int32_t AudioEffectX::getVendorVersion()
{
    return 0;
}

int32_t AudioEffectX::canDo(const char*)
{
    return 0;
}

int32_t AudioEffectX::getGetTailSize()
{
    return 0;
}

int32_t AudioEffectX::getVstVersion()
{
    return kVstVersion;
}

int32_t AudioEffectX::getNumMidiInputChannels()
{
    return 0;
}

int32_t AudioEffectX::getNumMidiOutputChannels()
{
    return 0;
}

bool AudioEffectX::wantEvents(int32_t filter)
{
    return callHost(audioMasterWantMidi, 0, filter) != 0;
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events)
{
    return events && callHost(audioMasterProcessEvents, 0, 0, events) != 0;
}

bool AudioEffectX::sizeWindow(int32_t width, int32_t height)
{
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::updateDisplay()
{
    return callHost(audioMasterUpdateDisplay) != 0;
}
