#pragma once

#include <cstddef>
#include <cstdint>

// The binary interface between a VST 2 host and a plug-in on x86-64 Linux:
// the effect record the plug-in hands out, the callback types, the opcodes
// either side sends, the effect flags and the event records. Hosts find a
// plug-in's entry point under the name "VSTPluginMain"; it takes the host's
// callback and answers the effect record (or null).
//
// The declarations live in the global namespace under the names hosts and
// plug-ins know them by. Only what this project sends or answers is declared.
// The sizes and offsets are pinned below: a host reads these records
// field by field at these positions.

struct AEffect;

// The host's callback: effect (null only for audioMasterVersion), opcode,
// index, value, pointer, float option; answers an integer or pointer value.
typedef intptr_t (*audioMasterCallback)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                        void* ptr, float opt);

// The plug-in's entry points, reached by the host through the effect record.
typedef intptr_t (*AEffectDispatcherProc)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                          void* ptr, float opt);
typedef void (*AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
typedef void (*AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                         int32_t sampleFrames);
typedef void (*AEffectSetParameterProc)(AEffect* effect, int32_t index, float parameter);
typedef float (*AEffectGetParameterProc)(AEffect* effect, int32_t index);

// The value of AEffect::magic: the four characters 'VstP'.
constexpr int32_t kEffectMagic = 0x56737450;

// The version of the interface that this declaration describes (2.4).
constexpr int32_t kVstVersion = 2400;

// The record a plug-in hands to the host; 192 bytes.
struct AEffect
{
    int32_t magic; // kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating call: adds into the host's outputs
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;         // VstAEffectFlags
    intptr_t resvd1;       // reserved for the host, zero from the plug-in
    intptr_t resvd2;       // reserved, zero
    int32_t initialDelay;  // latency in samples
    int32_t realQualities; // unused, zero
    int32_t offQualities;  // unused, zero
    float ioRatio;         // unused, 1
    void* object;          // the plug-in's own object behind this record
    void* user;            // free for the plug-in's use
    int32_t uniqueID;
    int32_t version;                     // the plug-in's version
    AEffectProcessProc processReplacing; // replacing call: overwrites the host's outputs
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56]; // reserved, zero
};

// Bits of AEffect::flags.
enum VstAEffectFlags : int32_t
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
};

// Opcodes the host sends through AEffect::dispatcher. Any other opcode
// is answered with 0.
enum AEffectOpcodes : int32_t
{
    effOpen = 0,
    effClose = 1,      // the plug-in deletes itself; the record is gone afterwards
    effSetProgram = 2, // value: program number
    effGetProgram = 3,
    effSetProgramName = 4,  // ptr: text
    effGetProgramName = 5,  // ptr: text buffer
    effGetParamLabel = 6,   // index: parameter; ptr: text buffer
    effGetParamDisplay = 7, // index: parameter; ptr: text buffer
    effGetParamName = 8,    // index: parameter; ptr: text buffer
    effSetSampleRate = 10,  // opt: sample rate
    effSetBlockSize = 11,   // value: largest block
    effMainsChanged = 12,   // value: 0 suspend, 1 resume
    effEditGetRect = 13,    // ptr: ERect**
    effEditOpen = 14,       // ptr: parent window (an X11 window id on Linux)
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23, // ptr: void** receiving the data; index: non-zero for one program; answers the size
    effSetChunk = 24, // ptr: data; value: size; index: non-zero for one program
    effProcessEvents = 25,         // ptr: VstEvents*
    effCanBeAutomated = 26,        // index: parameter
    effGetProgramNameIndexed = 29, // index: program; value: category; ptr: text buffer
    effGetPlugCategory = 35,
    effSetBypass = 44,        // value: non-zero to bypass
    effGetEffectName = 45,    // ptr: text buffer
    effGetVendorString = 47,  // ptr: text buffer
    effGetProductString = 48, // ptr: text buffer
    effGetVendorVersion = 49,
    effCanDo = 51, // ptr: text; answers 1 yes, -1 no, 0 don't know
    effGetTailSize = 52,
    effGetVstVersion = 58,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Opcodes the plug-in sends through the host's callback.
enum AudioMasterOpcodes : int32_t
{
    audioMasterAutomate = 0,      // index: parameter; opt: new value
    audioMasterVersion = 1,       // answers the host's interface version; 0 means a host that cannot load us
    audioMasterWantMidi = 6,      // value: filter (1)
    audioMasterProcessEvents = 8, // ptr: VstEvents*
    audioMasterSizeWindow = 15,   // index: width; value: height
    audioMasterGetCurrentProcessLevel = 23, // answers a VstProcessLevels value for the calling thread
    audioMasterUpdateDisplay = 42,          // the effect's values or program names changed: read them again
    audioMasterBeginEdit = 43,              // index: parameter
    audioMasterEndEdit = 44,                // index: parameter
};

// What the host answers to audioMasterGetCurrentProcessLevel: the kind of
// processing the calling thread does.
enum VstProcessLevels : int32_t
{
    kVstProcessLevelUnknown = 0,  // the host does not say
    kVstProcessLevelUser = 1,     // a thread of the user interface
    kVstProcessLevelRealtime = 2, // the real-time audio thread
    kVstProcessLevelPrefetch = 3, // a thread that processes ahead (streaming)
    kVstProcessLevelOffline = 4,  // offline processing
};

// The sizes of the text buffers that this project's plug-ins write into, the
// terminating NUL included: a longer text is cut to fit.
constexpr int kVstProgramNameSize = 24;
constexpr int kVstParameterTextSize = 24;
constexpr int kVstEffectNameSize = 32;
constexpr int kVstVendorStringSize = 64;
constexpr int kVstProductStringSize = 64;

// Event types.
enum VstEventTypes : int32_t
{
    kVstMidiType = 1,
};

// An event of any type; 32 bytes. `byteSize` counts the bytes after the
// first eight.
struct VstEvent
{
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames; // sample offset inside the current block
    int32_t flags;
    char data[16];
};

// A MIDI event (type kVstMidiType); 32 bytes.
struct VstMidiEvent
{
    int32_t type; // kVstMidiType
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength; // in samples, 0 when unknown
    int32_t noteOffset;
    char midiData[4]; // status and data bytes; the fourth is zero
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A list of events, in either direction. The record is declared with room for
// two pointers; senders allocate as many as they need (see TVstEvents).
struct VstEvents
{
    int32_t numEvents;
    intptr_t reserved; // zero
    VstEvent* events[2];
};

// A VstEvents record with room for `Capacity` event pointers. Its layout is
// that of VstEvents followed by more pointers, so a pointer to it can be handed
// wherever a VstEvents* is expected (AsVstEvents).
template <int Capacity> struct TVstEvents
{
    static_assert(Capacity >= 1, "an event list holds at least one pointer");
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[Capacity];

    VstEvents* AsVstEvents() { return reinterpret_cast<VstEvents*>(this); }
};

// The editor's rectangle in pixels.
struct ERect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// The layout hosts rely on (x86-64).
static_assert(sizeof(void*) == 8, "the VST 2 declarations describe the 64-bit interface");
static_assert(sizeof(AEffect) == 192, "AEffect size");
static_assert(offsetof(AEffect, magic) == 0, "AEffect::magic");
static_assert(offsetof(AEffect, dispatcher) == 8, "AEffect::dispatcher");
static_assert(offsetof(AEffect, process) == 16, "AEffect::process");
static_assert(offsetof(AEffect, setParameter) == 24, "AEffect::setParameter");
static_assert(offsetof(AEffect, getParameter) == 32, "AEffect::getParameter");
static_assert(offsetof(AEffect, numPrograms) == 40, "AEffect::numPrograms");
static_assert(offsetof(AEffect, numParams) == 44, "AEffect::numParams");
static_assert(offsetof(AEffect, numInputs) == 48, "AEffect::numInputs");
static_assert(offsetof(AEffect, numOutputs) == 52, "AEffect::numOutputs");
static_assert(offsetof(AEffect, flags) == 56, "AEffect::flags");
static_assert(offsetof(AEffect, resvd1) == 64, "AEffect::resvd1");
static_assert(offsetof(AEffect, resvd2) == 72, "AEffect::resvd2");
static_assert(offsetof(AEffect, initialDelay) == 80, "AEffect::initialDelay");
static_assert(offsetof(AEffect, realQualities) == 84, "AEffect::realQualities");
static_assert(offsetof(AEffect, offQualities) == 88, "AEffect::offQualities");
static_assert(offsetof(AEffect, ioRatio) == 92, "AEffect::ioRatio");
static_assert(offsetof(AEffect, object) == 96, "AEffect::object");
static_assert(offsetof(AEffect, user) == 104, "AEffect::user");
static_assert(offsetof(AEffect, uniqueID) == 112, "AEffect::uniqueID");
static_assert(offsetof(AEffect, version) == 116, "AEffect::version");
static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect::processReplacing");
static_assert(offsetof(AEffect, processDoubleReplacing) == 128, "AEffect::processDoubleReplacing");
static_assert(offsetof(AEffect, future) == 136, "AEffect::future");

static_assert(sizeof(VstEvent) == 32, "VstEvent size");
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent size");
static_assert(offsetof(VstMidiEvent, byteSize) == 4, "VstMidiEvent::byteSize");
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8, "VstMidiEvent::deltaFrames");
static_assert(offsetof(VstMidiEvent, noteLength) == 16, "VstMidiEvent::noteLength");
static_assert(offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent::midiData");
static_assert(offsetof(VstMidiEvent, detune) == 28, "VstMidiEvent::detune");
static_assert(offsetof(VstEvents, numEvents) == 0, "VstEvents::numEvents");
static_assert(offsetof(VstEvents, reserved) == 8, "VstEvents::reserved");
static_assert(offsetof(VstEvents, events) == 16, "VstEvents::events");
static_assert(offsetof(TVstEvents<1024>, events) == 16, "TVstEvents::events");
static_assert(sizeof(TVstEvents<1024>) == 16 + 1024 * sizeof(VstEvent*), "TVstEvents size");
static_assert(sizeof(ERect) == 8, "ERect size");
static_assert(offsetof(ERect, left) == 2 && offsetof(ERect, bottom) == 4 && offsetof(ERect, right) == 6,
              "ERect fields");
