#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Platform/VST2/AEffect.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/XmlDataObject.h"
#include "ZarvoExt/VSTPlugin/HostText.h"

namespace ZarvoExt
{
namespace VSTPlugin
{

// An XML document of programs with its root element at hand: a bank
// ("Preset<i>" elements under any root) or one program (root "Preset").
class CProgramDocument : public Zarvo::Serialization::CXmlDataObject
{
public:
    explicit CProgramDocument(const char* rootName) : CXmlDataObject(rootName) {}
    TiXmlElement* GetRoot() const { return m_pElement; }
    // Whether the document holds at least one program element ("Preset"
    // followed by the number of a program of a bank of `count`: 0 to
    // count - 1, written as the bank writes it), whatever its root.
    bool HoldsPrograms(int count) const;
    // Whether the root element is "Preset".
    bool IsProgram() const;
};

// How a call may use the program lock, by what its thread does.
enum class EPath
{
    // A thread inside a block of this library (processReplacing): it tries
    // the lock and never waits.
    Block,
    // A thread that processes blocks, between its blocks, or that the host
    // says processes in real time (and does not say renders offline):
    // program changes, names and renames never wait; a chunk waits for the
    // lock, never for the editor's thread.
    Audio,
    // Any other thread: it waits for the lock (and, where the call reads or
    // writes the plug-in state, once for the editor's record first).
    Other,
};

// The effect's bank of programs: the XML document the host's chunks carry,
// each program's parameter values kept ready beside it, the program lock,
// and the work left for later.
//
// Threading rules (the effect's programs, bank, chunks and names, and the
// editor's changes of the plug-in state, all hold to these):
// - One program lock (recursive; CHold) orders every use and change of the
//   plug-in state and of its undo history: program changes, chunks, the
//   current program's name, and, through the core's state lock, the
//   editor's and the script model's (gesture snapshots, Undo and Redo, a
//   preset file or factory preset applied). How a call takes it follows
//   its EPath: the thread that processes audio is known by its blocks, not
//   only by what the host answers, since hosts answer per instance, per
//   thread or not at all.
// - No holder of the program lock waits for the editor's thread: a request
//   that may have to ask the editor's thread for its record (a chunk, a
//   program change, the editor's own state change from another thread)
//   makes that one bounded wait (up to 1 s) before it takes the lock, and
//   every call inside the lock takes the record the editor kept last. So
//   the editor's thread may itself wait for the lock: what holds it ends
//   without the editor. A thread that processes blocks never makes that
//   wait.
// - A program change on the audio path with the lock free costs about as
//   much as setting the parameters: the program's values, kept ready, are
//   copied into the parameters, the values of the program left go to its
//   row of the table, and the program's number changes once its values are
//   in. Nothing is allocated, parsed or waited for. The XML bank, the name
//   of the program and the undo snapshot follow: the next hold of another
//   thread (a chunk, a program call, a name read, the editor's idle) brings
//   them up to date first (CatchUp), before it reads them.
// - A program change that the audio path asks for while the lock is taken
//   is left for later (one, the latest): the holder makes it as it
//   releases the lock, or else the next block or the next call of any
//   other thread that reads programs, values or names; a later program
//   change of another thread replaces it.
// - A rename on the audio path is kept (a fixed buffer, no allocation) and
//   applied as the documents catch up; until then every name read answers
//   it.
// - Chunks never answer 0 because the lock is taken, but inside a block:
//   between blocks the thread that processes them waits for the lock (a
//   chunk allocates and reads the whole state, so it is no real-time call
//   in any host).
// - The document and the programs' names change under the program lock
//   and, for the moment of the change, a short bank lock; a name of another
//   program is read under either, so that it never waits for a chunk. The
//   rows of values are used under the program lock only.
// - Each thread's chunk text stays until that thread's next getChunk or the
//   bank's end, however many threads ask; a thread's entry goes when it
//   asks again or ends.
class CProgramBank
{
public:
    // Parameter values: bypass, then the DSP inputs, in their units.
    // What the bank needs of the effect; called with the program lock held.
    class IOwner
    {
    public:
        // The plug-in state with `values` in place of the current values.
        virtual bool WriteProgram(Zarvo::Serialization::IWriteDataStream& stream, const float* values) = 0;
        // Reads a stored program into the core; without `withValues` the
        // parameter values stay.
        virtual bool ReadProgram(const Zarvo::Serialization::IReadDataStream& stream, bool withValues) = 0;
        // A program the bank does not hold: the defaults (the values only
        // `withValues`), named "User".
        virtual void ReadMissingProgram(bool withValues) = 0;
        // The values a stored program holds, and those of a missing one; the
        // core is not changed.
        virtual void ReadValues(const Zarvo::Serialization::IReadDataStream& stream, float* values) = 0;
        virtual void DefaultValues(float* values) = 0;
        // The records of the values as the state writes them.
        virtual void WriteValues(Zarvo::Serialization::IWriteDataStream& stream, const float* values) = 0;
        // The host-normalised values of `values`.
        virtual void Normalize(const float* values, float* normalized) = 0;
        // Without allocation or wait (the audio thread's program change):
        // the current values (in units and normalised), and new ones in
        // place of them; `audio` when the change is made on the audio path,
        // which must not wait for the parameters' listeners.
        virtual void TakeValues(float* values, float* normalized) = 0;
        virtual void PutValues(const float* values, const float* normalized, bool audio) = 0;
        // After PutValues: the values reach the DSP object while no block
        // runs (on the audio path without allocation or wait).
        virtual void ApplyValuesWhenIdle() = 0;
        // The core's program name and an undo snapshot.
        virtual const char* ProgramName() = 0;
        virtual void SetProgramName(const char* name) = 0;
        virtual void TakeUndoSnapshot() = 0;
        // Before the lock: the one wait of a request for the editor's
        // record, where it may wait.
        virtual void PrepareStateRequest() = 0;
        virtual ~IOwner() = default;
    };

    // `current` is the effect's current program number; `valueCount`
    // counts bypass and the DSP inputs.
    CProgramBank(IOwner& owner, std::atomic<int32_t>& current, int valueCount);
    ~CProgramBank();
    CProgramBank(const CProgramBank&) = delete;
    CProgramBank& operator=(const CProgramBank&) = delete;

    // What a call holds the program lock for.
    enum class EUse
    {
        // Names and values: no plug-in state is read or written.
        Names,
        // A program change: on another thread it reads and writes the
        // state; it replaces a change left for later rather than make it.
        ProgramChange,
        // Reads or writes the plug-in state: a chunk, a state change of the
        // editor or the script model.
        State,
        // Makes a program change left for later, where the lock is free: it
        // only tries the lock, on any path (a holder makes the change as it
        // releases the lock).
        Pending,
    };

    // Holds the program lock for one call. On EPath::Other it waits (but
    // for EUse::Pending), and a call of any use brings the documents up to
    // date first; on the audio path it only tries, but for a chunk between
    // blocks (EUse::State on EPath::Audio), which waits for the lock and
    // brings them up to date.
    // The outermost hold makes, as it ends, a program change that the audio
    // path left for later meanwhile; a failure of the work after that change
    // is logged there, never thrown. A hold whose catch-up throws as it is
    // made releases the lock and lets the exception through.
    class CHold
    {
    public:
        CHold(CProgramBank& bank, EPath path, EUse use);
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

        bool Owns() const { return m_bOwns; }
        bool IsOutermost() const { return m_bOwns && m_bank.m_depth == 1; }

    private:
        CProgramBank& m_bank;
        EPath m_path;
        bool m_bOwns;
        // Inside the lock no call waits for the editor's thread.
        std::optional<Zarvo::Audio::Plugin::CStateRequestScope> m_noWait;
    };

    // Program lock held for everything below, unless said otherwise.

    // Program `program` becomes current (a negative one or the current one
    // changes nothing). On the audio thread only the values change; on
    // another thread the documents follow at once.
    void Change(int32_t program, bool audio);
    // A change that the audio path asks for while the lock is taken (no
    // lock held).
    void Leave(int32_t program) { m_pending.store(program, std::memory_order_release); }
    void DropPending() { m_pending.store(-1, std::memory_order_relaxed); }
    bool HasPending() const { return m_pending.load(std::memory_order_relaxed) >= 0; }
    // Makes the change left for later.
    void TakePending(bool audio);
    // Brings the documents, the core's program and the undo history up to
    // date after the audio thread's changes, and while no block runs the DSP
    // object's values (not on the audio thread). A catch-up that throws
    // half-way is made whole by the next one.
    void CatchUp();
    bool IsBehind() const { return m_bBehind.load(std::memory_order_relaxed); }
    // Whether a hold of another thread has work to do first: the documents
    // behind, a change left for later or a rename kept (no lock needed).
    bool NeedsCatchUp() const { return IsBehind() || HasPending() || m_rename.IsKept(); }

    // Stores the core's state as program `program`, with its values and
    // name in the table.
    void StoreProgram(int32_t program);
    // Reads program `program` into the core (all of it).
    void LoadProgram(int32_t program);
    // Replaces the document (and the table, read from it) for `count`
    // programs; the old one is handed back to be freed outside the locks.
    std::unique_ptr<CProgramDocument> Replace(std::unique_ptr<CProgramDocument> document, int count);
    // The document itself, for the bank chunk and the bank's counts.
    const CProgramDocument& Document() const { return *m_document; }

    // The current program's name: the core's, or while the documents are
    // behind (the audio thread) the one kept ready.
    void CurrentName(char* text);
    // A rename of the current program. On the audio path it is kept, with
    // the program's number, for the catch-up (no lock needed).
    void Rename(const char* name, EPath path);
    // A program's stored name (a rename kept for it first), under the bank
    // lock (no program lock needed); false (nothing written) when the
    // program is the current one, whose name is the core's, unless
    // `evenCurrent`. "User" for a number outside the bank.
    bool StoredName(int32_t program, char* text, bool evenCurrent = false);
    // The name noted as the lock was last released (no lock needed; a rename
    // kept first), when it is program `program`'s (any program's for a
    // negative one).
    void LastName(int32_t program, char* text, bool& found);

    // Keeps the thread's chunk text (no lock needed); the thread's previous
    // one goes.
    void KeepChunkText(std::unique_ptr<char[]> text);
    // How many threads' chunk texts are kept.
    size_t ChunkTextCount() const;

    // The chunk texts of the threads (shared with each thread's record of
    // the banks that hold a text of it).
    struct SChunkTexts;

    // A rename of the audio path, kept for the catch-up without a lock: the
    // writers (threads that process blocks) never wait; a reader copies it
    // again when a writer changed it meanwhile.
    class CKeptRename
    {
    public:
        // False when another thread of the audio path writes it at this
        // very moment (its rename stands, as if made just after this one).
        bool Keep(int32_t program, const char* name);
        bool IsKept() const;
        // The rename kept, when there is one; `sequence` tells which.
        bool Read(int32_t& program, char* name) const;
        bool Read(int32_t& program, char* name, uint32_t& sequence) const
        {
            return Read(program, name, sequence, [] {});
        }
        // Read, with `seam` called between the first and the second word of
        // each copy: a test lets a writer overtake the reader there. The
        // effect's own reads pass an empty one, which costs nothing.
        template <class Seam>
        bool Read(int32_t& program, char* name, uint32_t& sequence, Seam seam) const;
        // The rename read as `sequence` is in place: no longer kept unless
        // a newer one came meanwhile (the program lock held).
        void Taken(uint32_t sequence);
        void Drop();

    private:
        static constexpr int kWords = (kVstProgramNameSize + 7) / 8;
        // Odd while a writer writes; counts the renames kept.
        std::atomic<uint32_t> m_sequence{0};
        // The sequence taken last (the program lock's holders only).
        std::atomic<uint32_t> m_taken{0};
        std::atomic<int32_t> m_program{-1};
        std::atomic<uint64_t> m_words[kWords] = {};
    };

private:
    struct STable;

    // A program's values in units; its normalised ones follow them.
    float* Row(int32_t program);
    // The name a program's state reads as: a rename kept for it, else the
    // table's (bank lock held).
    void TableName(int32_t program, char* text) const;
    // A program's name in the table and in its stored element (not the
    // core's program).
    void PatchName(int32_t program, const char* name);
    // Stores a program that the document does not hold: the core's other
    // parts with `values`, named `name`.
    void StoreMissing(int32_t program, const float* values, const char* name);
    // CatchUp, with `current` as the program in use.
    void CatchUpTo(int32_t current);
    void ReadTable(const CProgramDocument& document, int count, STable& table);
    // Program lock held, as its outermost hold ends.
    void NoteName();
    // Replaces the values records of a stored program by `values`, in
    // place.
    void PatchValues(int32_t program, const float* values);
    // Replaces stored program `program` by a copy of `stored` with the
    // records of `records` put in place.
    void PatchStored(int32_t program, const TiXmlElement& stored, const CProgramDocument& records);
    // Puts each record of `records` in the place of the element's record of
    // that name (at its end when it has none).
    static void PutRecords(TiXmlElement& element, const TiXmlElement& records);
    void ReplaceElement(int32_t program, const TiXmlElement& element);

    IOwner& m_owner;
    std::atomic<int32_t>& m_current;
    const int m_nValues;
    std::unique_ptr<CProgramDocument> m_document;
    std::unique_ptr<STable> m_table;
    mutable std::mutex m_bankLock;
    std::recursive_mutex m_programLock;
    int m_depth = 0;
    std::atomic<int32_t> m_pending{-1};
    // The documents are behind the audio thread's changes: the core's
    // other parts still are those of m_coreProgram's, the rows marked in
    // the table hold the values of programs left.
    std::atomic<bool> m_bBehind{false};
    int32_t m_coreProgram = 0;
    CKeptRename m_rename;
    // The current program's number and name as the lock was last released.
    std::mutex m_nameLock;
    int32_t m_namedProgram = 0;
    char m_lastName[kVstProgramNameSize] = {};
    // The noted program's name is its name in the table (noted by the audio
    // thread, which copies no name).
    bool m_bNamedInTable = false;
    std::shared_ptr<SChunkTexts> m_chunkTexts;
};

// A sequence lock by the C++ memory model. The writer (Keep) makes the
// sequence odd, then a release fence, then stores the words, then makes the
// sequence even with a release store. A reader loads the sequence with
// acquire, copies the words, makes an acquire fence and loads the sequence
// again: a reader whose copy holds a word of a writer that came after its
// first load synchronises, through that word, from the writer's fence to its
// own, so it sees the odd sequence (or a later one) in its second load and
// copies again. The fence is what makes that so: the release half of an
// acq_rel compare-exchange would only order what the writer did before
// taking the odd sequence, not the words it stores after it.
template <class Seam>
bool CProgramBank::CKeptRename::Read(int32_t& program, char* name, uint32_t& sequence, Seam seam) const
{
    for (;;)
    {
        sequence = m_sequence.load(std::memory_order_acquire);
        if (sequence == m_taken.load(std::memory_order_relaxed))
            return false;
        if ((sequence & 1U) != 0)
        {
            std::this_thread::yield();
            continue;
        }
        char text[kWords * 8];
        for (int w = 0; w < kWords; ++w)
        {
            const uint64_t word = m_words[w].load(std::memory_order_relaxed);
            std::memcpy(text + w * 8, &word, 8);
            if (w == 0)
                seam();
        }
        const int32_t copied = m_program.load(std::memory_order_relaxed);
        // The copy stands only if no writer began meanwhile.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (m_sequence.load(std::memory_order_relaxed) != sequence)
            continue;
        program = copied;
        CopyHostText(name, text, kVstProgramNameSize - 1);
        return true;
    }
}

} // namespace VSTPlugin
} // namespace ZarvoExt
