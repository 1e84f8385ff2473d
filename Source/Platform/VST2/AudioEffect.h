#pragma once

#include <atomic>
#include <cstdint>

#include "Platform/VST2/AEffect.h"
#include "Platform/VST2/AEffEditor.h"

// The plug-in side of the effect record: an AudioEffect owns the AEffect
// that the host drives and turns the host's calls into virtual calls on
// itself. A plug-in derives from it (usually through AudioEffectX), sets its
// record up in its constructor and hands getAeffect() to the host.
//
// The record's entry points are static functions of this class. None of them
// lets an exception reach the host: a call that throws answers 0 (null for
// pointers, 0.0 for a parameter value) and an audio call that throws leaves
// silence in the replacing outputs. Calls on a record whose object is null are
// answered the same way.
//
// Indices and values from the host are checked before they reach a virtual:
// - parameter calls (set, get, the three texts, automatable) with an index
//   outside 0 .. numParams - 1 are answered 0, an empty text or nothing;
// - effGetProgramNameIndexed outside 0 .. numPrograms - 1 answers 0 with an
//   empty text; effSetProgram passes the value on, saturated to 32 bits (the
//   effect decides what an out-of-range program selects);
// - effSetSampleRate ignores a rate that is not finite or below 1 Hz;
//   effSetBlockSize ignores a size below 1;
// - a text buffer is emptied before the virtual that fills it runs; a null
//   pointer where the opcode needs one is answered 0 without a call;
// - audio calls with a negative frame count, or with a null channel pointer
//   among the counted channels, process nothing (replacing outputs that exist
//   are cleared).
//
// Every call this class makes to the host carries the effect's own record.
class AudioEffect
{
public:
    // The record starts with the given numbers of programs and parameters (a
    // negative count counts as 0), one input and one output, no flags, unique
    // ID 0 and version 1. The sample rate is 44100 Hz and the block size 1024
    // until the host sets them.
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);

    // Deletes the editor that is still attached.
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // The record to hand to the host; its `object` is this effect.
    AEffect* getAeffect() { return &cEffect; }

    // Maps a host opcode onto the virtuals below. effOpen runs open and
    // answers 0; effClose runs close, deletes this effect and answers 1 (the
    // record is gone afterwards); effMainsChanged runs suspend for 0 and resume
    // otherwise. Opcodes this class does not handle answer 0.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}

    // Programs. The base selects `program` when it lies in
    // 0 .. numPrograms - 1 and ignores it otherwise; names are empty.
    // getProgram may be called from any thread.
    virtual void setProgram(int32_t program);
    virtual int32_t getProgram() { return curProgram.load(std::memory_order_acquire); }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);

    // Parameters, normalised to 0 .. 1. The base keeps no values (set is
    // ignored, get answers 0) and gives empty texts.
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    // setParameter, then audioMasterAutomate with the index and the value.
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);

    // Stream set-up. The base stores the rate and the block size (ignoring a
    // rate that is not finite or below 1 Hz and a size below 1); suspend and
    // resume do nothing.
    virtual void setSampleRate(float rate);
    virtual void setBlockSize(int32_t size);
    virtual void suspend() {}
    virtual void resume() {}

    // Audio. `process` adds the effect's output into `outputs`; the base adds
    // nothing. `processReplacing` overwrites `outputs`. The base of
    // `processDoubleReplacing` writes silence into numOutputs channels.
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames);

    // Chunks (when programsAreChunks is set). getChunk points *data at the
    // effect's own copy, valid until the effect's next chunk call, and answers
    // its size in bytes; setChunk answers non-zero when it took the data. The
    // base has no chunk: 0 for both.
    virtual int32_t getChunk(void** data, bool isPreset);
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset);

    // Record set-up, usually from the constructor.
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state = true);
    void programsAreChunks(bool state = true);
    void setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }

    // Attaches an editor (owned by the effect from now on; a previous one is
    // not deleted) and sets or clears the record's editor flag accordingly.
    void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

    // The host's rate and largest block as last set (44100 Hz and 1024 before).
    // Safe to read from any thread.
    float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    int32_t getBlockSize() const { return blockSize.load(std::memory_order_relaxed); }

    // An edit gesture on a parameter: audioMasterBeginEdit and
    // audioMasterEndEdit. Answer whether the host answered non-zero.
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);

    audioMasterCallback getAudioMaster() const { return audioMaster; }

protected:
    // Calls the host with this effect's record; answers 0 without a host.
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);

    audioMasterCallback audioMaster;
    AEffEditor* editor;
    int32_t numPrograms; // the effect's own copy; the host reads cEffect.numPrograms
    int32_t numParams;
    // The current program, read by the dispatcher on any thread.
    std::atomic<int32_t> curProgram;
    AEffect cEffect;

private:
    static intptr_t dispatchEffect(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                   float opt);
    static void processEffect(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames);
    static void processReplacingEffect(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames);
    static void processDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs,
                                             int32_t sampleFrames);
    static void setParameterEffect(AEffect* e, int32_t index, float value);
    static float getParameterEffect(AEffect* e, int32_t index);

    std::atomic<float> sampleRate;
    std::atomic<int32_t> blockSize;
};
