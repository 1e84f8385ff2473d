#include "TestHost/Host.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <iomanip>
#include <locale>
#include <sstream>
#include <unordered_map>

namespace TestHost
{

namespace
{

// Which host an effect record belongs to. The callback has no context
// argument, so the record is the key; while an entry function runs, its
// record is not known yet and the calling thread's host takes the calls.
std::mutex routesMutex;
std::unordered_map<const AEffect*, Host*> routes;
thread_local Host* startingHost = nullptr;

Host* routeOf(const AEffect* effect)
{
    if (effect)
    {
        std::lock_guard<std::mutex> lock(routesMutex);
        auto it = routes.find(effect);
        if (it != routes.end())
            return it->second;
    }
    return startingHost;
}

constexpr size_t kTextBufferSize = 512;

} // namespace

std::string HostOpcodeName(int32_t opcode)
{
    switch (opcode)
    {
    case audioMasterAutomate:
        return "audioMasterAutomate";
    case audioMasterVersion:
        return "audioMasterVersion";
    case audioMasterWantMidi:
        return "audioMasterWantMidi";
    case audioMasterProcessEvents:
        return "audioMasterProcessEvents";
    case audioMasterSizeWindow:
        return "audioMasterSizeWindow";
    case audioMasterUpdateDisplay:
        return "audioMasterUpdateDisplay";
    case audioMasterBeginEdit:
        return "audioMasterBeginEdit";
    case audioMasterEndEdit:
        return "audioMasterEndEdit";
    default:
        return "opcode " + std::to_string(opcode);
    }
}

std::string DescribeCall(const HostCall& call)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "thread " << call.thread << ": " << HostOpcodeName(call.opcode) << " index " << call.index
        << " value " << call.value << " opt " << call.opt << (call.hasPtr ? " ptr" : "")
        << (call.effect ? "" : " (no effect)") << " -> " << call.answer;
    for (const VstEvent& event : call.events)
    {
        out << "\n    event type " << event.type << " delta " << event.deltaFrames;
        if (event.type == kVstMidiType)
        {
            const VstMidiEvent midi = AsMidiEvent(event);
            out << " midi" << std::hex << std::setfill('0');
            for (char byte : midi.midiData)
                out << ' ' << std::setw(2) << (static_cast<unsigned>(byte) & 0xFFu);
            out << std::dec;
        }
    }
    return out.str();
}

VstMidiEvent MakeMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, int32_t deltaFrames)
{
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = deltaFrames;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    return event;
}

VstMidiEvent AsMidiEvent(const VstEvent& event)
{
    VstMidiEvent midi;
    std::memcpy(&midi, &event, sizeof midi);
    return midi;
}

int CountProcessThreads()
{
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count;
}

// Host

Host::Host()
{
    answers[audioMasterVersion] = kVstVersion;
    answers[audioMasterWantMidi] = 1;
    answers[audioMasterProcessEvents] = 1;
    answers[audioMasterSizeWindow] = 1;
    answers[audioMasterBeginEdit] = 1;
    answers[audioMasterEndEdit] = 1;
}

Host::~Host()
{
    std::lock_guard<std::mutex> lock(routesMutex);
    for (auto it = routes.begin(); it != routes.end();)
        it = it->second == this ? routes.erase(it) : std::next(it);
}

void Host::SetAnswer(int32_t opcode, intptr_t answer)
{
    std::lock_guard<std::mutex> lock(mutex);
    answerFunctions.erase(opcode);
    answers[opcode] = answer;
}

void Host::SetAnswer(int32_t opcode, std::function<intptr_t()> answer)
{
    std::lock_guard<std::mutex> lock(mutex);
    answerFunctions[opcode] = std::move(answer);
}

std::unique_ptr<Effect> Host::Load(const std::string& path, std::string& error)
{
    dlerror();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char* why = dlerror();
        error = "cannot load '" + path + "': " + (why ? why : "unknown error");
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(library, "VSTPluginMain"));
    if (!entry)
    {
        error = "'" + path + "' has no VSTPluginMain";
        dlclose(library);
        return nullptr;
    }
    std::unique_ptr<Effect> effect = Start(entry, library, error);
    if (!effect)
    {
        error = "'" + path + "': " + error;
        dlclose(library);
    }
    return effect;
}

std::unique_ptr<Effect> Host::Create(EntryPoint entry, std::string& error)
{
    if (!entry)
    {
        error = "no entry function";
        return nullptr;
    }
    return Start(entry, nullptr, error);
}

std::unique_ptr<Effect> Host::Start(EntryPoint entry, void* library, std::string& error)
{
    // Calls made during the entry function go to this host; a plug-in built
    // into the process may throw, which a library's entry point must not.
    struct Starting
    {
        Host* previous;
        explicit Starting(Host* host) : previous(startingHost) { startingHost = host; }
        ~Starting() { startingHost = previous; }
    };
    AEffect* record = nullptr;
    {
        Starting starting(this);
        try
        {
            record = entry(&Host::Callback);
        }
        catch (...)
        {
            error = "the entry function threw an exception";
            return nullptr;
        }
    }
    if (!record)
    {
        error = "the entry function gave no effect";
        return nullptr;
    }
    if (record->magic != kEffectMagic)
    {
        error = "the effect record has the wrong magic number";
        return nullptr;
    }
    if (!record->dispatcher)
    {
        error = "the effect record has no dispatcher";
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(routesMutex);
        routes[record] = this;
    }
    return std::unique_ptr<Effect>(new Effect(*this, record, library));
}

std::vector<HostCall> Host::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
}

std::vector<HostCall> Host::CallsOf(int32_t opcode) const
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<HostCall> result;
    for (const HostCall& call : calls)
        if (call.opcode == opcode)
            result.push_back(call);
    return result;
}

size_t Host::CountCalls(int32_t opcode) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                             [opcode](const HostCall& c) { return c.opcode == opcode; }));
}

void Host::ClearCalls()
{
    std::lock_guard<std::mutex> lock(mutex);
    calls.clear();
}

intptr_t Host::Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    Host* host = routeOf(effect);
    return host ? host->Answer(effect, opcode, index, value, ptr, opt) : 0;
}

intptr_t Host::Answer(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    HostCall call;
    call.thread = std::this_thread::get_id();
    call.effect = effect;
    call.opcode = opcode;
    call.index = index;
    call.value = value;
    call.hasPtr = ptr != nullptr;
    call.opt = opt;
    if (opcode == audioMasterProcessEvents && ptr)
    {
        const VstEvents* list = static_cast<const VstEvents*>(ptr);
        // More pointers follow the two that the record declares.
        VstEvent* const* pointers = list->events;
        for (int32_t i = 0; i < list->numEvents; ++i)
        {
            VstEvent copy{};
            if (pointers[i])
                std::memcpy(&copy, pointers[i], sizeof copy);
            call.events.push_back(copy);
        }
    }
    std::function<intptr_t()> function;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = answerFunctions.find(opcode);
        if (found != answerFunctions.end())
            function = found->second;
    }
    const bool computed = static_cast<bool>(function);
    const intptr_t answer = computed ? function() : 0;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = answers.find(opcode);
    call.answer = computed ? answer : it != answers.end() ? it->second : 0;
    calls.push_back(std::move(call));
    return calls.back().answer;
}

void Host::Forget(const AEffect* effect)
{
    std::lock_guard<std::mutex> lock(routesMutex);
    routes.erase(effect);
}

bool ParseProcessCall(const std::string& name, ProcessCall& call)
{
    if (name == "replacing")
        call = ProcessCall::Replacing;
    else if (name == "inplace")
        call = ProcessCall::InPlace;
    else if (name == "accumulating")
        call = ProcessCall::Accumulating;
    else
        return false;
    return true;
}

// Effect

Effect::Effect(Host& host, AEffect* record, void* library) : host(host), record(record), library(library) {}

Effect::~Effect()
{
    Close();
}

void Effect::Close()
{
    if (!record)
        return;
    AEffect* closing = record;
    record = nullptr;
    closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f);
    // Calls made while closing still reach the host; the record is forgotten
    // afterwards, before its address can be reused.
    host.Forget(closing);
    if (library)
    {
        dlclose(library);
        library = nullptr;
    }
}

intptr_t Effect::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (!record)
        return 0;
    if (opcode == effClose)
    {
        Close();
        return 1;
    }
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}

std::string Effect::DispatchText(int32_t opcode, int32_t index, intptr_t value)
{
    char text[kTextBufferSize] = {};
    Dispatch(opcode, index, value, text);
    text[kTextBufferSize - 1] = '\0';
    return text;
}

EffectInfo Effect::Info()
{
    EffectInfo info;
    if (!record)
        return info;
    info.magic = record->magic;
    info.uniqueID = record->uniqueID;
    info.version = record->version;
    info.flags = record->flags;
    info.numPrograms = record->numPrograms;
    info.numParams = record->numParams;
    info.numInputs = record->numInputs;
    info.numOutputs = record->numOutputs;
    info.initialDelay = record->initialDelay;
    info.effectName = DispatchText(effGetEffectName);
    info.vendor = DispatchText(effGetVendorString);
    info.product = DispatchText(effGetProductString);
    info.vendorVersion = Dispatch(effGetVendorVersion);
    info.vstVersion = Dispatch(effGetVstVersion);
    info.category = Dispatch(effGetPlugCategory);
    info.midiInputChannels = Dispatch(effGetNumMidiInputChannels);
    info.midiOutputChannels = Dispatch(effGetNumMidiOutputChannels);
    info.tailSize = Dispatch(effGetTailSize);
    return info;
}

intptr_t Effect::CanDo(const std::string& text)
{
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return Dispatch(effCanDo, 0, 0, copy.data());
}

int32_t Effect::ParameterCount() const
{
    return record ? record->numParams : 0;
}

float Effect::GetParameter(int32_t index)
{
    return record && record->getParameter ? record->getParameter(record, index) : 0.0f;
}

void Effect::SetParameter(int32_t index, float value)
{
    if (record && record->setParameter)
        record->setParameter(record, index, value);
}

int32_t Effect::ProgramCount() const
{
    return record ? record->numPrograms : 0;
}

bool Effect::GetChunk(bool program, std::vector<char>& chunk)
{
    void* data = nullptr;
    const intptr_t size = Dispatch(effGetChunk, program ? 1 : 0, 0, &data);
    if (size <= 0 || !data)
        return false;
    const char* bytes = static_cast<const char*>(data);
    chunk.assign(bytes, bytes + size);
    return true;
}

intptr_t Effect::SetChunk(const std::vector<char>& chunk, bool program)
{
    // The effect gets its own copy, as from a host that read the chunk from a
    // file; an empty chunk still has a valid pointer.
    std::vector<char> copy(chunk);
    copy.reserve(1);
    return Dispatch(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(copy.size()), copy.data());
}

intptr_t Effect::SendEvents(const std::vector<VstMidiEvent>& events)
{
    std::vector<VstMidiEvent> storage(events);
    // A VstEvents record followed by the rest of the pointers.
    std::vector<unsigned char> list(offsetof(VstEvents, events) +
                                    std::max<size_t>(storage.size(), 2) * sizeof(VstEvent*));
    VstEvents* header = reinterpret_cast<VstEvents*>(list.data());
    header->numEvents = static_cast<int32_t>(storage.size());
    header->reserved = 0;
    VstEvent** pointers = reinterpret_cast<VstEvent**>(list.data() + offsetof(VstEvents, events));
    for (size_t i = 0; i < storage.size(); ++i)
        pointers[i] = reinterpret_cast<VstEvent*>(&storage[i]);
    return Dispatch(effProcessEvents, 0, 0, header);
}

void Effect::ProcessReplacing(float** inputs, float** outputs, int32_t frames)
{
    if (record && record->processReplacing)
        record->processReplacing(record, inputs, outputs, frames);
}

void Effect::ProcessAccumulating(float** inputs, float** outputs, int32_t frames)
{
    if (record && record->process)
        record->process(record, inputs, outputs, frames);
}

bool Effect::Render(const AudioData& input, const RenderOptions& options, AudioData& output,
                    std::string& error)
{
    if (!record)
    {
        error = "the effect is closed";
        return false;
    }
    if (options.blockSize < 1)
    {
        error = "the block size must be at least 1";
        return false;
    }
    const bool accumulating = options.call == ProcessCall::Accumulating;
    if ((accumulating && !record->process) || (!accumulating && !record->processReplacing))
    {
        error = "the effect lacks the process call asked for";
        return false;
    }
    for (const std::vector<float>& channel : input.channels)
        if (static_cast<int64_t>(channel.size()) != input.FrameCount())
        {
            error = "the input channels differ in length";
            return false;
        }
    const int32_t inputCount = std::max(record->numInputs, 0);
    const int32_t outputCount = std::max(record->numOutputs, 0);
    const int64_t frames = input.FrameCount();
    const size_t block = static_cast<size_t>(options.blockSize);

    // The host's block buffers, as a host owns them: the plug-in sees only
    // these, never the caller's audio.
    std::vector<std::vector<float>> inBuffers(static_cast<size_t>(inputCount), std::vector<float>(block));
    std::vector<std::vector<float>> outBuffers(static_cast<size_t>(outputCount), std::vector<float>(block));
    std::vector<float*> inPointers(static_cast<size_t>(inputCount) + 1, nullptr);
    std::vector<float*> outPointers(static_cast<size_t>(outputCount) + 1, nullptr);
    for (int32_t i = 0; i < inputCount; ++i)
        inPointers[i] = inBuffers[i].data();
    for (int32_t i = 0; i < outputCount; ++i)
        outPointers[i] = options.call == ProcessCall::InPlace && i < inputCount ? inBuffers[i].data()
                                                                                : outBuffers[i].data();

    AudioData result = AudioData::Silence(outputCount, input.sampleRate, frames);
    if (options.startStream)
    {
        SetSampleRate(static_cast<float>(input.sampleRate));
        SetBlockSize(options.blockSize);
        Resume();
    }
    for (int64_t start = 0; start < frames && record; start += options.blockSize)
    {
        const size_t n = static_cast<size_t>(std::min<int64_t>(options.blockSize, frames - start));
        if (options.beforeBlock)
            options.beforeBlock(*this, start);
        if (!record)
            break;
        for (int32_t i = 0; i < inputCount; ++i)
        {
            float* buffer = inBuffers[i].data();
            if (input.channels.empty())
                std::fill(buffer, buffer + n, 0.0f);
            else
            {
                const std::vector<float>& source =
                    input.channels[std::min<size_t>(i, input.channels.size() - 1)];
                std::copy(source.begin() + start, source.begin() + start + static_cast<int64_t>(n), buffer);
            }
        }
        for (int32_t i = 0; i < outputCount; ++i)
            if (outPointers[i] == outBuffers[i].data())
                std::fill(outBuffers[i].begin(), outBuffers[i].begin() + static_cast<int64_t>(n), 0.0f);
        if (accumulating)
            ProcessAccumulating(inPointers.data(), outPointers.data(), static_cast<int32_t>(n));
        else
            ProcessReplacing(inPointers.data(), outPointers.data(), static_cast<int32_t>(n));
        for (int32_t i = 0; i < outputCount; ++i)
            std::copy(outPointers[i], outPointers[i] + n, result.channels[i].begin() + start);
    }
    if (options.startStream)
        Suspend();
    output = std::move(result);
    return true;
}

} // namespace TestHost
