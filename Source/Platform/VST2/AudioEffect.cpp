#include "Platform/VST2/AudioEffect.h"

#include <cmath>
#include <cstring>
#include <cxxabi.h>
#include <limits>

namespace
{

AudioEffect* effectOf(AEffect* e)
{
    return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

// Host values are pointer-sized; the virtuals take 32-bit numbers. A value
// outside the 32-bit range becomes the nearest 32-bit one rather than
// wrapping into an unrelated number.
int32_t saturate(intptr_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A rate below 1 Hz is no audio rate; a tiny positive one (a denormal from
// a careless host) would make every filter coefficient infinite.
bool isUsableRate(float rate)
{
    return std::isfinite(rate) && rate >= 1.0f;
}

// True when every one of `count` channel pointers exists.
template <typename Sample> bool channelsPresent(Sample** channels, int32_t count)
{
    if (count <= 0)
        return true;
    if (!channels)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!channels[i])
            return false;
    return true;
}

template <typename Sample> void writeSilence(Sample** outputs, int32_t count, int32_t sampleFrames)
{
    if (!outputs || sampleFrames <= 0)
        return;
    for (int32_t i = 0; i < count; ++i)
        if (outputs[i])
            std::memset(outputs[i], 0, sizeof(Sample) * static_cast<size_t>(sampleFrames));
}

// Runs `call` and answers `failure` when it throws. No exception may unwind
// into the host, which is C code that cannot handle one; only the unwinding
// that ends a cancelled thread is let through, as it must be.
template <typename Result, typename Call> Result guarded(Result failure, Call&& call)
{
    try
    {
        return call();
    }
    catch (abi::__forced_unwind&)
    {
        throw;
    }
    catch (...)
    {
        return failure;
    }
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster), editor(nullptr), numPrograms(numPrograms > 0 ? numPrograms : 0),
      numParams(numParams > 0 ? numParams : 0), curProgram(0), cEffect(), sampleRate(44100.0f),
      blockSize(1024)
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = &AudioEffect::dispatchEffect;
    cEffect.process = &AudioEffect::processEffect;
    cEffect.setParameter = &AudioEffect::setParameterEffect;
    cEffect.getParameter = &AudioEffect::getParameterEffect;
    cEffect.numPrograms = this->numPrograms;
    cEffect.numParams = this->numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 1;
    cEffect.flags = 0;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = 0;
    cEffect.version = 1;
    cEffect.processReplacing = &AudioEffect::processReplacingEffect;
    cEffect.processDoubleReplacing = &AudioEffect::processDoubleReplacingEffect;
}

AudioEffect::~AudioEffect()
{
    delete editor;
    editor = nullptr;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char* const text = static_cast<char*>(ptr);
    const bool parameterInRange = index >= 0 && index < cEffect.numParams;
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        // The host forgets the effect whatever happens, so it is deleted even
        // when close fails.
        guarded(0,
                [this]
                {
                    close();
                    return 0;
                });
        delete this;
        return 1;
    case effSetProgram:
        setProgram(saturate(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text)
        {
            text[0] = '\0';
            getProgramName(text);
        }
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (!text)
            return 0;
        text[0] = '\0';
        if (!parameterInRange)
            return 0;
        if (opcode == effGetParamLabel)
            getParameterLabel(index, text);
        else if (opcode == effGetParamDisplay)
            getParameterDisplay(index, text);
        else
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        if (isUsableRate(opt))
            setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        if (value >= 1)
            setBlockSize(saturate(value));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
    {
        ERect** rect = static_cast<ERect**>(ptr);
        if (!editor || !rect)
            return 0;
        *rect = nullptr;
        if (editor->getRect(rect) && *rect)
            return 1;
        *rect = nullptr;
        return 0;
    }
    case effEditOpen:
        return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (!editor)
            return 0;
        editor->close();
        return 1;
    case effEditIdle:
        if (!editor)
            return 0;
        editor->idle();
        return 1;
    case effGetChunk:
    {
        void** data = static_cast<void**>(ptr);
        if (!data)
            return 0;
        *data = nullptr;
        const int32_t size = getChunk(data, index != 0);
        if (size > 0 && *data)
            return size;
        // No size without data, and no data without a size.
        *data = nullptr;
        return 0;
    }
    case effSetChunk:
        if (!ptr || value <= 0 || value > std::numeric_limits<int32_t>::max())
            return 0;
        return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    default:
        return 0;
    }
}

void AudioEffect::setProgram(int32_t program)
{
    if (program >= 0 && program < numPrograms)
        curProgram.store(program, std::memory_order_release);
}

void AudioEffect::setProgramName(char*) {}

void AudioEffect::getProgramName(char* name)
{
    if (name)
        name[0] = '\0';
}

void AudioEffect::setParameter(int32_t, float) {}

float AudioEffect::getParameter(int32_t)
{
    return 0.0f;
}

void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::getParameterLabel(int32_t, char* label)
{
    if (label)
        label[0] = '\0';
}

void AudioEffect::getParameterDisplay(int32_t, char* text)
{
    if (text)
        text[0] = '\0';
}

void AudioEffect::getParameterName(int32_t, char* text)
{
    if (text)
        text[0] = '\0';
}

void AudioEffect::setSampleRate(float rate)
{
    if (isUsableRate(rate))
        sampleRate.store(rate, std::memory_order_relaxed);
}

void AudioEffect::setBlockSize(int32_t size)
{
    if (size >= 1)
        blockSize.store(size, std::memory_order_relaxed);
}

void AudioEffect::process(float**, float**, int32_t) {}

void AudioEffect::processDoubleReplacing(double**, double** outputs, int32_t sampleFrames)
{
    writeSilence(outputs, cEffect.numOutputs, sampleFrames);
}

int32_t AudioEffect::getChunk(void**, bool)
{
    return 0;
}

int32_t AudioEffect::setChunk(void*, int32_t, bool)
{
    return 0;
}

void AudioEffect::canProcessReplacing(bool state)
{
    if (state)
        cEffect.flags |= effFlagsCanReplacing;
    else
        cEffect.flags &= ~effFlagsCanReplacing;
}

void AudioEffect::programsAreChunks(bool state)
{
    if (state)
        cEffect.flags |= effFlagsProgramChunks;
    else
        cEffect.flags &= ~effFlagsProgramChunks;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

bool AudioEffect::beginEdit(int32_t index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(int32_t index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

// The record's entry points.

intptr_t AudioEffect::dispatchEffect(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                     float opt)
{
    AudioEffect* effect = effectOf(e);
    if (!effect)
        return 0;
    return guarded(intptr_t(0), [&] { return effect->dispatcher(opcode, index, value, ptr, opt); });
}

void AudioEffect::processEffect(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames)
{
    // The accumulating call cannot take back what it added before a failure;
    // it only stops adding.
    AudioEffect* effect = effectOf(e);
    if (!effect || sampleFrames < 0 || !channelsPresent(inputs, e->numInputs) ||
        !channelsPresent(outputs, e->numOutputs))
        return;
    guarded(0,
            [&]
            {
                effect->process(inputs, outputs, sampleFrames);
                return 0;
            });
}

void AudioEffect::processReplacingEffect(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(e);
    const int32_t outputCount = e ? e->numOutputs : 0;
    if (!effect || sampleFrames < 0 || !channelsPresent(inputs, e->numInputs) ||
        !channelsPresent(outputs, outputCount))
    {
        writeSilence(outputs, outputCount, sampleFrames);
        return;
    }
    const bool done = guarded(false,
                              [&]
                              {
                                  effect->processReplacing(inputs, outputs, sampleFrames);
                                  return true;
                              });
    if (!done)
        writeSilence(outputs, outputCount, sampleFrames);
}

void AudioEffect::processDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs,
                                               int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(e);
    const int32_t outputCount = e ? e->numOutputs : 0;
    if (!effect || sampleFrames < 0 || !channelsPresent(inputs, e->numInputs) ||
        !channelsPresent(outputs, outputCount))
    {
        writeSilence(outputs, outputCount, sampleFrames);
        return;
    }
    const bool done = guarded(false,
                              [&]
                              {
                                  effect->processDoubleReplacing(inputs, outputs, sampleFrames);
                                  return true;
                              });
    if (!done)
        writeSilence(outputs, outputCount, sampleFrames);
}

void AudioEffect::setParameterEffect(AEffect* e, int32_t index, float value)
{
    AudioEffect* effect = effectOf(e);
    if (!effect || index < 0 || index >= e->numParams)
        return;
    guarded(0,
            [&]
            {
                effect->setParameter(index, value);
                return 0;
            });
}

float AudioEffect::getParameterEffect(AEffect* e, int32_t index)
{
    AudioEffect* effect = effectOf(e);
    if (!effect || index < 0 || index >= e->numParams)
        return 0.0f;
    return guarded(0.0f, [&] { return effect->getParameter(index); });
}
