#pragma once

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Platform/VST2/AudioEffectX.h"

// A trivial stereo effect for the test host: one parameter, "Gain", that
// multiplies the signal by its normalised value (1 at start); programs are
// chunks of the text "<bank|program> gain=<value>"; MIDI events are echoed to
// the host.
class GainEffect : public AudioEffectX
{
public:
    static constexpr int32_t kUniqueID = 0x74476e31; // 'tGn1'

    explicit GainEffect(audioMasterCallback master) : AudioEffectX(master, 2, 1)
    {
        setNumInputs(2);
        setNumOutputs(2);
        setUniqueID(kUniqueID);
        canProcessReplacing();
        programsAreChunks();
    }

    void setParameter(int32_t index, float value) override
    {
        if (index == 0)
            gain.store(value, std::memory_order_relaxed);
    }
    float getParameter(int32_t index) override
    {
        return index == 0 ? gain.load(std::memory_order_relaxed) : 0.0f;
    }
    void getParameterName(int32_t, char* text) override { std::strcpy(text, "Gain"); }
    void getParameterLabel(int32_t, char* text) override { std::strcpy(text, "x"); }
    void getParameterDisplay(int32_t, char* text) override
    {
        std::snprintf(text, kVstParameterTextSize, "%.2f", static_cast<double>(getParameter(0)));
    }

    void getProgramName(char* name) override
    {
        std::snprintf(name, kVstProgramNameSize, "Program %d", getProgram());
    }
    bool getProgramNameIndexed(int32_t, int32_t index, char* text) override
    {
        std::snprintf(text, kVstProgramNameSize, "Program %d", index);
        return true;
    }

    void processReplacing(float** inputs, float** outputs, int32_t frames) override
    {
        const float g = gain.load(std::memory_order_relaxed);
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] = inputs[c][i] * g;
    }
    void process(float** inputs, float** outputs, int32_t frames) override
    {
        const float g = gain.load(std::memory_order_relaxed);
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                outputs[c][i] += inputs[c][i] * g;
    }

    int32_t getChunk(void** data, bool isPreset) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s gain=%.6f", isPreset ? "program" : "bank",
                      static_cast<double>(getParameter(0)));
        chunk = text;
        *data = chunk.data();
        return static_cast<int32_t>(chunk.size());
    }
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override
    {
        const std::string text(static_cast<const char*>(data), static_cast<size_t>(byteSize));
        const std::string prefix = std::string(isPreset ? "program" : "bank") + " gain=";
        if (text.compare(0, prefix.size(), prefix) != 0)
            return 0;
        float value = 0.0f;
        const char* first = text.data() + prefix.size();
        const char* last = text.data() + text.size();
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last)
            return 0;
        setParameter(0, value);
        return 1;
    }

    bool getEffectName(char* text) override
    {
        std::strcpy(text, "Test Gain");
        return true;
    }
    bool getVendorString(char* text) override
    {
        std::strcpy(text, "Zarvo Tests");
        return true;
    }
    bool getProductString(char* text) override
    {
        std::strcpy(text, "Test Gain Product");
        return true;
    }
    int32_t getVendorVersion() override { return 7; }
    int32_t canDo(const char* text) override
    {
        return std::strcmp(text, "receiveVstMidiEvent") == 0 || std::strcmp(text, "sendVstMidiEvent") == 0
                   ? 1
                   : 0;
    }
    int32_t getNumMidiInputChannels() override { return 16; }
    int32_t processEvents(VstEvents* events) override
    {
        sendVstEventsToHost(events);
        return 1;
    }

private:
    std::atomic<float> gain{1.0f};
    std::string chunk;
};

// The entry function of the gain effect, as a plug-in library exports it.
inline AEffect* CreateGainEffect(audioMasterCallback master)
{
    if (!master || master(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try
    {
        return (new GainEffect(master))->getAeffect();
    }
    catch (...)
    {
        return nullptr;
    }
}
