#include "ZarvoExt/VSTPlugin/ProgramBank.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <unordered_map>

#include "Platform/Log/Log.h"
#include "ZarvoExt/VSTPlugin/HostText.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

using namespace Zarvo;

namespace
{

constexpr size_t kProgramNameBytes = kVstProgramNameSize - 1;

// "Preset" followed by the program number.
struct SPresetName
{
    explicit SPresetName(int program) { std::snprintf(text, sizeof text, "Preset%d", program); }
    char text[32];
};

// The name a program's state reads as when it holds none (as the core reads
// it).
const char* const kUnnamedProgram = "Default";

// The program a program element names ("Preset" followed by the number as
// "Preset%d" writes it), or -1.
long ProgramOfElement(const char* name)
{
    if (name == nullptr || std::strncmp(name, "Preset", 6) != 0 || name[6] == '\0')
        return -1;
    long program = 0;
    for (const char* c = name + 6; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9' || program > INT32_MAX / 10)
            return -1;
        program = program * 10 + (*c - '0');
    }
    // Leading zeros name no program: the bank looks programs up by the
    // name it writes.
    if (program > INT32_MAX || std::strcmp(SPresetName(static_cast<int>(program)).text, name) != 0)
        return -1;
    return program;
}

// Reads a stored program into the core through the owner.
class CProgramReader : public virtual Serialization::IDeSerialize
{
public:
    CProgramReader(CProgramBank::IOwner& owner, bool withValues) : m_owner(owner), m_bWithValues(withValues)
    {
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        return m_owner.ReadProgram(stream, m_bWithValues);
    }

private:
    CProgramBank::IOwner& m_owner;
    bool m_bWithValues;
};

// Reads a stored program's values and name, without the core.
class CRowReader : public virtual Serialization::IDeSerialize
{
public:
    CRowReader(CProgramBank::IOwner& owner, float* values) : m_owner(owner), m_pValues(values) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        char* text = nullptr;
        hasName = stream.ReadString("progName", text);
        if (hasName)
            CopyHostText(name, text, kProgramNameBytes);
        delete[] text;
        m_owner.ReadValues(stream, m_pValues);
        return true;
    }

    bool hasName = false;
    char name[kVstProgramNameSize] = {};

private:
    CProgramBank::IOwner& m_owner;
    float* m_pValues;
};

// The records of a program's values, written as the state writes them.
class CValuesWriter : public virtual Serialization::ISerialize
{
public:
    CValuesWriter(CProgramBank::IOwner& owner, const float* values) : m_owner(owner), m_pValues(values) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        m_owner.WriteValues(stream, m_pValues);
        return true;
    }

private:
    CProgramBank::IOwner& m_owner;
    const float* m_pValues;
};

} // namespace

bool CProgramDocument::HoldsPrograms(int count) const
{
    if (m_pElement == nullptr)
        return false;
    for (const TiXmlElement* child = m_pElement->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const long program = ProgramOfElement(child->Value());
        if (program >= 0 && program < count)
            return true;
    }
    return false;
}

bool CProgramDocument::IsProgram() const
{
    return m_pElement != nullptr && std::strcmp(m_pElement->Value(), "Preset") == 0;
}

// Each program's values (a row of the table), the name its state reads as,
// whether the row holds values newer than the document's (a program the
// audio thread left) and whether its name is a rename of the audio path
// that the document and the core do not hold yet.
struct CProgramBank::STable
{
    STable(int programs, int values)
        : count(programs), values(static_cast<size_t>(programs) * static_cast<size_t>(values) * 2),
          names(static_cast<size_t>(programs)), newer(static_cast<size_t>(programs)),
          renamed(static_cast<size_t>(programs))
    {
    }
    struct SName
    {
        char text[kVstProgramNameSize];
    };
    int count;
    std::vector<float> values;
    std::vector<SName> names;
    std::vector<char> newer;
    std::vector<char> renamed;
};

// The chunk texts of the threads, one each; shared with the threads' own
// records, which take their entry away as the thread ends.
struct CProgramBank::SChunkTexts
{
    std::mutex mutex;
    std::unordered_map<std::thread::id, std::unique_ptr<char[]>> texts;
};

namespace
{

// The banks that hold a text of a thread, told as the thread ends. Kept
// through a thread key (a thread-local object with a destructor would keep
// the library loaded while the host's threads live); the key is made with
// the first bank of the process and deleted with the last, which frees the
// records of the threads that remain.
struct SThreadRecord
{
    std::thread::id thread;
    std::vector<std::weak_ptr<CProgramBank::SChunkTexts>> stores;
};

std::mutex g_threadRecordsMutex;
int g_banks = 0;
pthread_key_t g_threadKey;
std::vector<SThreadRecord*> g_threadRecords;

void ForgetRecord(SThreadRecord* record)
{
    for (const auto& weak : record->stores)
    {
        if (auto store = weak.lock())
        {
            std::lock_guard<std::mutex> guard(store->mutex);
            store->texts.erase(record->thread);
        }
    }
    delete record;
}

extern "C" void ChunkThreadEnded(void* value)
{
    auto* record = static_cast<SThreadRecord*>(value);
    {
        std::lock_guard<std::mutex> guard(g_threadRecordsMutex);
        auto found = std::find(g_threadRecords.begin(), g_threadRecords.end(), record);
        // Freed already with the last bank.
        if (found == g_threadRecords.end())
            return;
        g_threadRecords.erase(found);
    }
    ForgetRecord(record);
}

void AddBank()
{
    std::lock_guard<std::mutex> guard(g_threadRecordsMutex);
    if (g_banks++ == 0)
        pthread_key_create(&g_threadKey, &ChunkThreadEnded);
}

void RemoveBank()
{
    std::vector<SThreadRecord*> records;
    {
        std::lock_guard<std::mutex> guard(g_threadRecordsMutex);
        if (--g_banks != 0)
            return;
        pthread_key_delete(g_threadKey);
        records.swap(g_threadRecords);
    }
    for (SThreadRecord* record : records)
        delete record;
}

// The calling thread's record, made on its first chunk text.
SThreadRecord& ThreadRecord()
{
    auto* record = static_cast<SThreadRecord*>(pthread_getspecific(g_threadKey));
    if (record != nullptr)
        return *record;
    record = new SThreadRecord;
    record->thread = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> guard(g_threadRecordsMutex);
        g_threadRecords.push_back(record);
    }
    pthread_setspecific(g_threadKey, record);
    return *record;
}

// A program change left for later was made as a call released the program
// lock, but what follows it failed.
void LogLateChangeFailure(const char* what) noexcept
{
    try
    {
        const std::string line = std::string("A program change was made, but bringing the effect up to date "
                                             "after it failed (") +
                                 what + "); the next call tries again.";
        Platform::Log::WriteLine(line.c_str());
    }
    catch (...)
    {
        Platform::Log::WriteLine("A program change was made, but bringing the effect up to date after it "
                                 "failed; the next call tries again.");
    }
}

} // namespace

CProgramBank::CProgramBank(IOwner& owner, std::atomic<int32_t>& current, int valueCount)
    : m_owner(owner), m_current(current), m_nValues(valueCount > 0 ? valueCount : 1),
      m_document(new CProgramDocument("Presets")), m_table(new STable(0, m_nValues)),
      m_chunkTexts(std::make_shared<SChunkTexts>())
{
    std::strcpy(m_lastName, "User");
    AddBank();
}

CProgramBank::~CProgramBank()
{
    m_chunkTexts.reset();
    RemoveBank();
}

CProgramBank::CHold::CHold(CProgramBank& bank, EPath path, EUse use)
    : m_bank(bank), m_path(path), m_bOwns(false)
{
    const bool waits =
        use != EUse::Pending && (path == EPath::Other || (path == EPath::Audio && use == EUse::State));
    if (!waits)
    {
        m_bOwns = bank.m_programLock.try_lock();
    }
    else
    {
        // The one wait for the editor's thread comes before the lock; a
        // thread that processes blocks takes the record kept last.
        if (path == EPath::Other && (use != EUse::Names || bank.NeedsCatchUp()))
            bank.m_owner.PrepareStateRequest();
        bank.m_programLock.lock();
        m_bOwns = true;
    }
    if (!m_bOwns)
        return;
    ++bank.m_depth;
    try
    {
        // The audio path's program changes and names read no state.
        if (path != EPath::Other && use != EUse::State)
        {
            if (use == EUse::Pending && bank.m_depth == 1)
                bank.TakePending(true);
            return;
        }
        m_noWait.emplace(false);
        if (bank.m_depth != 1)
            return;
        if (use != EUse::ProgramChange)
            bank.TakePending(path != EPath::Other);
        bank.CatchUp();
    }
    catch (...)
    {
        // The call fails without the lock; what was not brought up to date
        // is brought by the next hold.
        m_noWait.reset();
        --bank.m_depth;
        bank.m_programLock.unlock();
        m_bOwns = false;
        throw;
    }
}

CProgramBank::CHold::~CHold()
{
    if (!m_bOwns)
        return;
    // A change that the audio path left while this hold had the lock: made
    // now, so that no later block or call is needed to see it. Nothing may
    // leave a destructor: a failure of the work that follows the change
    // (the DSP object's values while no block runs, the documents' copies,
    // the undo snapshot) is logged, and the change stands with that work
    // left for the next hold (see Change).
    if (m_bank.m_depth == 1 && m_bank.HasPending())
    {
        try
        {
            m_bank.TakePending(m_path != EPath::Other);
        }
        catch (const std::exception& failure)
        {
            LogLateChangeFailure(failure.what());
        }
        catch (...)
        {
            LogLateChangeFailure("unknown error");
        }
    }
    m_noWait.reset();
    if (--m_bank.m_depth == 0)
        m_bank.NoteName();
    m_bank.m_programLock.unlock();
}

float* CProgramBank::Row(int32_t program)
{
    if (program < 0 || program >= m_table->count)
        return nullptr;
    return m_table->values.data() + static_cast<size_t>(program) * static_cast<size_t>(m_nValues) * 2;
}

void CProgramBank::TableName(int32_t program, char* text) const
{
    int32_t renamed = -1;
    if (m_rename.Read(renamed, text) && renamed == program)
        return;
    if (program < 0 || program >= m_table->count)
    {
        CopyHostText(text, "User", kProgramNameBytes);
        return;
    }
    CopyHostText(text, m_table->names[static_cast<size_t>(program)].text, kProgramNameBytes);
}

void CProgramBank::Change(int32_t program, bool audio)
{
    const int32_t current = m_current.load(std::memory_order_relaxed);
    float* left = Row(current);
    float* next = Row(program);
    if (program < 0 || program == current || next == nullptr)
        return;
    if (left != nullptr)
    {
        m_owner.TakeValues(left, left + m_nValues);
        m_table->newer[static_cast<size_t>(current)] = 1;
        if (!m_bBehind.load(std::memory_order_relaxed))
        {
            m_coreProgram = current;
            m_bBehind.store(true, std::memory_order_relaxed);
        }
        // The name goes with the program whose other parts the core holds
        // (unless the row holds a rename of it); a reader that finds the
        // bank lock taken is in the middle of a name, and the catch-up
        // stores it anyway.
        if (current == m_coreProgram && !m_table->renamed[static_cast<size_t>(current)] &&
            m_bankLock.try_lock())
        {
            CopyHostText(m_table->names[static_cast<size_t>(current)].text, m_owner.ProgramName(),
                         kProgramNameBytes);
            m_bankLock.unlock();
        }
        // A rename kept for the program left goes to its row, so that a
        // rename of the next program does not replace it.
        char kept[kVstProgramNameSize];
        int32_t renamed = -1;
        uint32_t sequence = 0;
        if (m_rename.Read(renamed, kept, sequence) && renamed == current && m_bankLock.try_lock())
        {
            CopyHostText(m_table->names[static_cast<size_t>(current)].text, kept, kProgramNameBytes);
            m_table->renamed[static_cast<size_t>(current)] = 1;
            m_bankLock.unlock();
            m_rename.Taken(sequence);
        }
    }
    m_owner.PutValues(next, next + m_nValues, audio);
    // The number shows once the values are in (once the DSP object has
    // them while no block runs, and off the audio thread the documents
    // followed). Should that work fail, the change stands as the audio
    // path's does: values and number in, the rest left for the next
    // catch-up.
    if (audio)
    {
        m_owner.ApplyValuesWhenIdle();
    }
    else
    {
        try
        {
            if (!m_bBehind.load(std::memory_order_relaxed))
                m_owner.ApplyValuesWhenIdle();
            CatchUpTo(program);
        }
        catch (...)
        {
            m_current.store(program, std::memory_order_release);
            throw;
        }
    }
    m_current.store(program, std::memory_order_release);
}

void CProgramBank::TakePending(bool audio)
{
    const int32_t program = m_pending.exchange(-1, std::memory_order_acquire);
    if (program >= 0)
        Change(program, audio);
}

void CProgramBank::CatchUp()
{
    CatchUpTo(m_current.load(std::memory_order_relaxed));
}

void CProgramBank::CatchUpTo(int32_t current)
{
    // Each step can be made again: a catch-up that fails half-way (an
    // allocation, the DSP object) leaves the documents behind, and the
    // next one makes what is left. A rename of the audio path names the
    // program that was current then; it stays kept until it is in place.
    char newName[kVstProgramNameSize];
    int32_t renamed = -1;
    uint32_t renameSequence = 0;
    if (!m_rename.Read(renamed, newName, renameSequence))
        renamed = -1;
    if (!m_bBehind.load(std::memory_order_relaxed))
    {
        if (renamed == current)
            m_owner.SetProgramName(newName);
        else if (renamed >= 0)
            PatchName(renamed, newName);
        if (renamed >= 0)
            m_rename.Taken(renameSequence);
        return;
    }
    // While no block runs, the DSP object takes the values of the program
    // in use (the audio path's change left that to this catch-up).
    m_owner.ApplyValuesWhenIdle();
    const int32_t left = m_coreProgram;
    // The program whose other parts the core holds, renamed and then left:
    // stored below with the core's name.
    if (renamed >= 0 && renamed == left && renamed != current)
        m_owner.SetProgramName(newName);
    STable& table = *m_table;
    for (int32_t program = 0; program < table.count; ++program)
    {
        const size_t row = static_cast<size_t>(program);
        if (!table.newer[row] && !table.renamed[row])
            continue;
        if (program != left)
        {
            if (table.newer[row])
                PatchValues(program, Row(program));
            table.newer[row] = 0;
            if (table.renamed[row])
            {
                const STable::SName name = table.names[row];
                PatchName(program, name.text);
            }
            table.renamed[row] = 0;
            continue;
        }
        // The program whose other parts the core holds: stored whole, with
        // the values it had when it was left (and its rename).
        if (table.renamed[row])
        {
            const STable::SName renamedName = table.names[row];
            m_owner.SetProgramName(renamedName.text);
        }
        const SPresetName name(program);
        CProgramDocument body(name.text);
        m_owner.WriteProgram(body, Row(program));
        if (body.GetRoot() != nullptr)
            ReplaceElement(program, *body.GetRoot());
        std::lock_guard<std::mutex> guard(m_bankLock);
        CopyHostText(table.names[row].text, m_owner.ProgramName(), kProgramNameBytes);
        table.newer[row] = 0;
        table.renamed[row] = 0;
    }
    // The core takes the other parts of the program in use; its values are
    // in already (and may have changed since).
    const SPresetName name(current);
    CProgramReader reader(m_owner, false);
    if (m_document->FindChildElement(name.text) == nullptr || !m_document->ReadObject(name.text, reader))
        m_owner.ReadMissingProgram(false);
    m_coreProgram = current;
    if (renamed == current)
        m_owner.SetProgramName(newName);
    else if (renamed >= 0 && renamed != left)
        PatchName(renamed, newName);
    if (renamed >= 0)
        m_rename.Taken(renameSequence);
    m_bBehind.store(false, std::memory_order_relaxed);
    // Undo and Redo start from the program the audio path changed to.
    m_owner.TakeUndoSnapshot();
}

void CProgramBank::ReplaceElement(int32_t program, const TiXmlElement& element)
{
    const SPresetName name(program);
    std::unique_ptr<TiXmlNode> copy(element.Clone());
    if (!copy)
        return;
    std::lock_guard<std::mutex> guard(m_bankLock);
    TiXmlElement* root = m_document->GetRoot();
    if (root == nullptr)
        return;
    m_document->RemoveValue(name.text);
    root->LinkEndChild(copy.release());
}

void CProgramBank::PatchValues(int32_t program, const float* values)
{
    if (values == nullptr)
        return;
    const SPresetName name(program);
    const TiXmlElement* stored = m_document->FindChildElement(name.text);
    if (stored == nullptr)
    {
        // A program the bank did not hold, left with its values: stored as
        // its change would have stored it, named "User".
        StoreMissing(program, values, "User");
        return;
    }
    // The records written apart, then put in the place of the stored ones,
    // so that the program reads as the state writes it.
    CProgramDocument records("values");
    CValuesWriter(m_owner, values).Serialize(records);
    PatchStored(program, *stored, records);
}

void CProgramBank::PatchStored(int32_t program, const TiXmlElement& stored, const CProgramDocument& records)
{
    std::unique_ptr<TiXmlNode> patched(stored.Clone());
    TiXmlElement* element = patched ? patched->ToElement() : nullptr;
    if (element == nullptr || records.GetRoot() == nullptr)
        return;
    PutRecords(*element, *records.GetRoot());
    ReplaceElement(program, *element);
}

void CProgramBank::StoreMissing(int32_t program, const float* values, const char* name)
{
    const SPresetName element(program);
    CProgramDocument body(element.text);
    m_owner.WriteProgram(body, values);
    CProgramDocument named("name");
    named.WriteString("progName", name);
    if (body.GetRoot() != nullptr && named.GetRoot() != nullptr)
    {
        PutRecords(*body.GetRoot(), *named.GetRoot());
        ReplaceElement(program, *body.GetRoot());
    }
}

void CProgramBank::PatchName(int32_t program, const char* name)
{
    const float* values = Row(program);
    if (values == nullptr)
        return;
    const SPresetName element(program);
    const TiXmlElement* stored = m_document->FindChildElement(element.text);
    if (stored == nullptr)
    {
        StoreMissing(program, values, name);
    }
    else
    {
        CProgramDocument named("name");
        named.WriteString("progName", name);
        PatchStored(program, *stored, named);
    }
    std::lock_guard<std::mutex> guard(m_bankLock);
    CopyHostText(m_table->names[static_cast<size_t>(program)].text, name, kProgramNameBytes);
}

void CProgramBank::PutRecords(TiXmlElement& element, const TiXmlElement& records)
{
    for (const TiXmlElement* record = records.FirstChildElement(); record != nullptr;
         record = record->NextSiblingElement())
    {
        TiXmlElement* old = element.FirstChildElement(record->Value());
        if (old != nullptr)
            element.ReplaceChild(old, *record);
        else
            element.InsertEndChild(*record);
    }
}

void CProgramBank::StoreProgram(int32_t program)
{
    const SPresetName name(program);
    CProgramDocument body(name.text);
    m_owner.WriteProgram(body, nullptr);
    if (body.GetRoot() != nullptr)
        ReplaceElement(program, *body.GetRoot());
    if (float* row = Row(program))
    {
        m_owner.TakeValues(row, row + m_nValues);
        m_table->newer[static_cast<size_t>(program)] = 0;
        m_table->renamed[static_cast<size_t>(program)] = 0;
        std::lock_guard<std::mutex> guard(m_bankLock);
        CopyHostText(m_table->names[static_cast<size_t>(program)].text, m_owner.ProgramName(),
                     kProgramNameBytes);
    }
}

void CProgramBank::LoadProgram(int32_t program)
{
    const SPresetName name(program);
    CProgramReader reader(m_owner, true);
    if (m_document->FindChildElement(name.text) == nullptr || !m_document->ReadObject(name.text, reader))
        m_owner.ReadMissingProgram(true);
    m_coreProgram = program;
}

void CProgramBank::ReadTable(const CProgramDocument& document, int count, STable& table)
{
    for (int32_t program = 0; program < count; ++program)
    {
        float* row = table.values.data() + static_cast<size_t>(program) * static_cast<size_t>(m_nValues) * 2;
        const SPresetName name(program);
        CRowReader reader(m_owner, row);
        STable::SName& stored = table.names[static_cast<size_t>(program)];
        if (document.FindChildElement(name.text) != nullptr && document.ReadObject(name.text, reader))
        {
            CopyHostText(stored.text, reader.hasName ? reader.name : kUnnamedProgram, kProgramNameBytes);
            m_owner.Normalize(row, row + m_nValues);
            continue;
        }
        m_owner.DefaultValues(row);
        m_owner.Normalize(row, row + m_nValues);
        CopyHostText(stored.text, "User", kProgramNameBytes);
    }
}

std::unique_ptr<CProgramDocument> CProgramBank::Replace(std::unique_ptr<CProgramDocument> document, int count)
{
    std::unique_ptr<STable> table(new STable(count > 0 ? count : 0, m_nValues));
    ReadTable(*document, table->count, *table);
    {
        std::lock_guard<std::mutex> guard(m_bankLock);
        m_document.swap(document);
        m_table.swap(table);
    }
    m_bBehind.store(false, std::memory_order_relaxed);
    // A rename kept for a program of the bank replaced goes with it.
    m_rename.Drop();
    return document;
}

void CProgramBank::CurrentName(char* text)
{
    int32_t renamed = -1;
    const int32_t current = m_current.load(std::memory_order_relaxed);
    if (m_rename.Read(renamed, text) && renamed == current)
        return;
    if (!m_bBehind.load(std::memory_order_relaxed))
    {
        CopyHostText(text, m_owner.ProgramName(), kProgramNameBytes);
        return;
    }
    // The audio thread's program, before the core took its name: the name
    // its state reads as.
    std::lock_guard<std::mutex> guard(m_bankLock);
    TableName(current, text);
}

void CProgramBank::Rename(const char* name, EPath path)
{
    if (name == nullptr)
        name = "";
    // The audio path changes no core name (that allocates, and while the
    // documents are behind the core's name is another program's): the
    // rename waits in its buffer for the catch-up.
    // It names the program the host made current last: a change left for
    // later is that one.
    if (path != EPath::Other)
    {
        const int32_t pending = m_pending.load(std::memory_order_acquire);
        m_rename.Keep(pending >= 0 ? pending : m_current.load(std::memory_order_acquire), name);
        return;
    }
    m_owner.SetProgramName(name);
}

bool CProgramBank::StoredName(int32_t program, char* text, bool evenCurrent)
{
    std::lock_guard<std::mutex> guard(m_bankLock);
    if (!evenCurrent && program == m_current.load(std::memory_order_acquire))
        return false;
    TableName(program, text);
    return true;
}

void CProgramBank::NoteName()
{
    if (m_bBehind.load(std::memory_order_relaxed))
    {
        // The audio thread's hold: its program's name is in the table.
        std::lock_guard<std::mutex> guard(m_nameLock);
        m_namedProgram = m_current.load(std::memory_order_relaxed);
        m_bNamedInTable = true;
        return;
    }
    char name[kVstProgramNameSize];
    CopyHostText(name, m_owner.ProgramName(), kProgramNameBytes);
    std::lock_guard<std::mutex> guard(m_nameLock);
    m_namedProgram = m_current.load(std::memory_order_relaxed);
    m_bNamedInTable = false;
    std::memcpy(m_lastName, name, sizeof name);
}

void CProgramBank::LastName(int32_t program, char* text, bool& found)
{
    int32_t named = 0;
    {
        std::lock_guard<std::mutex> guard(m_nameLock);
        named = m_namedProgram;
        found = program < 0 || program == named;
        if (!found)
            return;
        int32_t renamed = -1;
        if (m_rename.Read(renamed, text) && renamed == named)
            return;
        if (!m_bNamedInTable)
        {
            CopyHostText(text, m_lastName, kProgramNameBytes);
            return;
        }
    }
    std::lock_guard<std::mutex> guard(m_bankLock);
    TableName(named, text);
}

// The kept rename: a sequence lock whose reader is in the header.
bool CProgramBank::CKeptRename::Keep(int32_t program, const char* name)
{
    uint32_t sequence = m_sequence.load(std::memory_order_relaxed);
    if ((sequence & 1U) != 0 ||
        !m_sequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_relaxed))
        return false;
    std::atomic_thread_fence(std::memory_order_release);
    char text[kWords * 8] = {};
    CopyHostText(text, name, kProgramNameBytes);
    for (int w = 0; w < kWords; ++w)
    {
        uint64_t word = 0;
        std::memcpy(&word, text + w * 8, 8);
        m_words[w].store(word, std::memory_order_relaxed);
    }
    m_program.store(program, std::memory_order_relaxed);
    m_sequence.store(sequence + 2, std::memory_order_release);
    return true;
}

bool CProgramBank::CKeptRename::IsKept() const
{
    return m_sequence.load(std::memory_order_acquire) != m_taken.load(std::memory_order_relaxed);
}

bool CProgramBank::CKeptRename::Read(int32_t& program, char* name) const
{
    uint32_t sequence = 0;
    return Read(program, name, sequence);
}

void CProgramBank::CKeptRename::Taken(uint32_t sequence)
{
    m_taken.store(sequence, std::memory_order_relaxed);
}

void CProgramBank::CKeptRename::Drop()
{
    for (;;)
    {
        const uint32_t sequence = m_sequence.load(std::memory_order_acquire);
        if ((sequence & 1U) == 0)
        {
            m_taken.store(sequence, std::memory_order_relaxed);
            return;
        }
        std::this_thread::yield();
    }
}

void CProgramBank::KeepChunkText(std::unique_ptr<char[]> text)
{
    const std::thread::id self = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> guard(m_chunkTexts->mutex);
        if (text)
            m_chunkTexts->texts[self] = std::move(text);
        else
            m_chunkTexts->texts.erase(self);
    }
    // The thread's record names this bank once, and forgets banks gone.
    std::vector<std::weak_ptr<SChunkTexts>>& stores = ThreadRecord().stores;
    bool known = false;
    for (auto store = stores.begin(); store != stores.end();)
    {
        if (store->expired())
        {
            store = stores.erase(store);
            continue;
        }
        if (store->lock() == m_chunkTexts)
            known = true;
        ++store;
    }
    if (!known)
        stores.push_back(m_chunkTexts);
}

size_t CProgramBank::ChunkTextCount() const
{
    std::lock_guard<std::mutex> guard(m_chunkTexts->mutex);
    return m_chunkTexts->texts.size();
}

} // namespace VSTPlugin
} // namespace ZarvoExt
