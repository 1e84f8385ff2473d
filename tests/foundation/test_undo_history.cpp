#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SerializeLambdas.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Serialization/IncrementalDataObject.h"
#include "Zarvo/Serialization/IncrementalHistoryManager.h"

using namespace Zarvo;
using namespace Zarvo::Serialization;

namespace
{

using CWriter = ZarvoTest::CLambdaWriter;

// A plug-in-like state: scalars, a text, a byte block and a nested object.
struct CState : ISerializable
{
    struct CNested : ISerializable
    {
        int x = 0;
        float y = 0.5f;
        bool Serialize(IWriteDataStream& s) const override
        {
            return s.WriteInt("x", x) && s.WriteFloat("y", y);
        }
        bool DeSerialize(const IReadDataStream& s) override
        {
            return s.ReadInt("x", x) && s.ReadFloat("y", y);
        }
    };

    int program = 0;
    float gain = 0;
    double rate = 44100;
    bool bypass = false;
    std::string name = "init";
    std::vector<unsigned char> block;
    CNested nested;
    bool writeRate = true;

    bool Serialize(IWriteDataStream& s) const override
    {
        bool r = s.WriteInt("program", program);
        r = s.WriteFloat("gain", gain) && r;
        if (writeRate)
            r = s.WriteDouble("rate", rate) && r;
        r = s.WriteBool("bypass", bypass) && r;
        r = s.WriteString("name", name.c_str()) && r;
        r = s.WriteData("block", block.data(), static_cast<int>(block.size())) && r;
        r = s.WriteObject("nested", nested) && r;
        return r;
    }

    bool DeSerialize(const IReadDataStream& s) override
    {
        bool r = s.ReadInt("program", program);
        r = s.ReadFloat("gain", gain) && r;
        r = s.ReadDouble("rate", rate) && r;
        r = s.ReadBool("bypass", bypass) && r;
        char* text = nullptr;
        if (s.ReadString("name", text))
            name = text != nullptr ? text : "";
        delete[] text;
        void* data = nullptr;
        int size = 0;
        if (s.ReadData("block", data, size))
            block.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        delete[] static_cast<unsigned char*>(data);
        r = s.ReadObject("nested", nested) && r;
        return r;
    }
};

class CRecorder : public Core::ICommand
{
public:
    CRecorder(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void Execute() override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// A history over a CState with both events recorded in one list.
class UndoHistory : public ::testing::Test
{
protected:
    UndoHistory() : history(&state), undo(events, "undo"), redo(events, "redo")
    {
        history.GetUndoChangedEvent().AddListener(&undo);
        history.GetRedoChangedEvent().AddListener(&redo);
    }

    ~UndoHistory() override
    {
        history.GetUndoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&undo));
        history.GetRedoChangedEvent().RemoveListener(static_cast<Core::ICommand*>(&redo));
    }

    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    using Events = std::vector<std::string>;

    CState state;
    CIncrementalHistoryManager history;
    Events events;
    CRecorder undo;
    CRecorder redo;
};

} // namespace

// --- Snapshots ---

TEST(IncrementalSnapshot, SharesEveryValueThatEqualsTheBaseAndIsIdenticalWhenAllDo)
{
    CState state;
    state.block.assign(1000, 7);
    CIncrementalMemDataObject first;
    EXPECT_FALSE(first.IsIdentical()); // no base
    ASSERT_TRUE(state.Serialize(first));
    EXPECT_FALSE(first.IsIdentical());

    CIncrementalMemDataObject second(&first);
    EXPECT_TRUE(second.IsIdentical());
    ASSERT_TRUE(state.Serialize(second));
    EXPECT_TRUE(second.IsIdentical());
    for (const char* name : {"program", "gain", "rate", "bypass", "name", "block", "nested"})
    {
        ASSERT_NE(second.FindValue(name), nullptr) << name;
        EXPECT_EQ(second.FindValue(name), first.FindValue(name)) << name;
        EXPECT_EQ(first.FindValue(name)->references, 2) << name;
    }

    state.gain = 0.25f;
    CIncrementalMemDataObject third(&second);
    ASSERT_TRUE(state.Serialize(third));
    EXPECT_FALSE(third.IsIdentical());
    EXPECT_NE(third.FindValue("gain"), second.FindValue("gain"));
    EXPECT_EQ(third.FindValue("block"), first.FindValue("block"));
    EXPECT_EQ(first.FindValue("block")->references, 3);
    EXPECT_EQ(first.FindValue("gain")->references, 2);

    CState back;
    EXPECT_TRUE(back.DeSerialize(third));
    EXPECT_EQ(back.gain, 0.25f);
    EXPECT_EQ(back.block, state.block);
}

TEST(IncrementalSnapshot, ComparesByKindAndTreatsNaNAsEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CIncrementalMemDataObject base;
    base.WriteInt("n", 1);
    base.WriteFloat("f", 0.5f);
    base.WriteFloat("g", nan);
    base.WriteString("s", "abc");
    base.WriteString("null", nullptr);
    base.WriteData("empty", nullptr, 0);

    struct
    {
        std::function<void(CIncrementalMemDataObject&)> write;
        bool identical;
    } cases[] = {
        {[](CIncrementalMemDataObject& s) { s.WriteInt("n", 1); }, true},
        {[](CIncrementalMemDataObject& s) { s.WriteInt("n", 2); }, false},
        {[](CIncrementalMemDataObject& s) { s.WriteFloat("n", 1.0f); }, false}, // another kind
        {[](CIncrementalMemDataObject& s) { s.WriteDouble("f", 0.5); }, false},
        {[=](CIncrementalMemDataObject& s) { s.WriteFloat("f", nan); }, true}, // to NaN
        {[](CIncrementalMemDataObject& s) { s.WriteFloat("g", 3.0f); }, true}, // from NaN
        {[](CIncrementalMemDataObject& s) { s.WriteString("s", "abc"); }, true},
        {[](CIncrementalMemDataObject& s) { s.WriteString("s", "abd"); }, false},
        {[](CIncrementalMemDataObject& s) { s.WriteString("s", nullptr); }, false},
        {[](CIncrementalMemDataObject& s) { s.WriteString("null", nullptr); }, true},
        {[](CIncrementalMemDataObject& s) { s.WriteString("null", ""); }, false},
        {[](CIncrementalMemDataObject& s) { s.WriteData("empty", nullptr, 0); }, true},
        // An empty block is empty whatever its pointer: the stored value
        // cannot tell them apart, so neither may the comparison (a block
        // would otherwise differ from itself).
        {[](CIncrementalMemDataObject& s) { s.WriteData("empty", "", 0); }, true},
        {[](CIncrementalMemDataObject& s) { s.WriteData("empty", "x", 1); }, false},
        {[](CIncrementalMemDataObject& s) { s.WriteInt("new", 0); }, false},
        {[](CIncrementalMemDataObject&) {}, true}, // names of the base left out
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        CIncrementalMemDataObject snapshot(&base);
        cases[i].write(snapshot);
        EXPECT_EQ(snapshot.IsIdentical(), cases[i].identical) << "case " << i;
    }
}

TEST(IncrementalSnapshot, AnEmptyBlockGivenWithAPointerIsIdenticalToItself)
{
    // An unchanged state holding such a block must not count as changed (and
    // take an undo step) at every snapshot.
    const char bytes[] = "x";
    CIncrementalMemDataObject base;
    base.WriteData("block", bytes, 0);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteData("block", bytes, 0);
    EXPECT_TRUE(snapshot.IsIdentical());
    EXPECT_EQ(base.FindValue("block")->references, 2) << "the base's value is shared";
}

TEST(IncrementalSnapshot, AnUnchangedNestedObjectIsSharedWholeAndAChangedOneSharesItsUnchangedValues)
{
    CState::CNested nested;
    CIncrementalMemDataObject first;
    ASSERT_TRUE(first.WriteObject("nested", nested));

    CIncrementalMemDataObject second(&first);
    ASSERT_TRUE(second.WriteObject("nested", nested));
    EXPECT_TRUE(second.IsIdentical());
    EXPECT_EQ(second.FindValue("nested"), first.FindValue("nested"));

    nested.x = 5;
    CIncrementalMemDataObject third(&second);
    ASSERT_TRUE(third.WriteObject("nested", nested));
    EXPECT_FALSE(third.IsIdentical());
    const CSharedValue* changed = third.FindValue("nested");
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, first.FindValue("nested"));
    const CIncrementalMemDataObject* inner = changed->buffer->GetNestedObject();
    const CIncrementalMemDataObject* innerBase = first.FindValue("nested")->buffer->GetNestedObject();
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(innerBase, nullptr);
    EXPECT_EQ(inner->FindValue("y"), innerBase->FindValue("y"));
    EXPECT_NE(inner->FindValue("x"), innerBase->FindValue("x"));

    CState::CNested back;
    EXPECT_TRUE(third.ReadObject("nested", back));
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 0.5f);
}

TEST(IncrementalSnapshot, ReadsNeverLookAtTheBaseAndAFailedObjectLeavesItsNameAbsent)
{
    CIncrementalMemDataObject base;
    base.WriteInt("only", 1);
    base.WriteInt("both", 2);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteInt("both", 2);
    int n = 0;
    EXPECT_FALSE(snapshot.ReadInt("only", n));
    EXPECT_FALSE(snapshot.HasValue("only"));
    EXPECT_TRUE(snapshot.ReadInt("both", n));
    EXPECT_EQ(n, 2);
    float f = 0;
    EXPECT_FALSE(snapshot.ReadFloat("both", f)); // no conversion

    const CWriter failing([](IWriteDataStream& s) { return s.WriteInt("x", 1) && false; });
    EXPECT_FALSE(snapshot.WriteObject("object", failing));
    EXPECT_FALSE(snapshot.HasValue("object"));
    EXPECT_FALSE(snapshot.IsIdentical());

    EXPECT_FALSE(snapshot.WriteData("bad", nullptr, 2));
    EXPECT_TRUE(snapshot.RemoveValue("absent"));
    EXPECT_TRUE(snapshot.RemoveValue("both"));
    EXPECT_EQ(base.FindValue("both")->references, 1);
    EXPECT_EQ(snapshot.GetCount(), 0);
}

TEST(IncrementalSnapshot, ClearMakesItDifferentAndResetIdenticalStartsARewriteAgainstTheBase)
{
    CIncrementalMemDataObject base;
    base.WriteInt("n", 1);
    CIncrementalMemDataObject snapshot(&base);
    snapshot.WriteInt("n", 1);
    EXPECT_TRUE(snapshot.IsIdentical());
    snapshot.Clear();
    EXPECT_FALSE(snapshot.IsIdentical());
    EXPECT_EQ(base.FindValue("n")->references, 1);
    snapshot.ResetIdentical();
    snapshot.WriteInt("n", 1);
    EXPECT_TRUE(snapshot.IsIdentical());
    snapshot.SetBase(nullptr);
    EXPECT_FALSE(snapshot.IsIdentical());
    snapshot.ResetIdentical();
    EXPECT_FALSE(snapshot.IsIdentical());
}

// --- History ---

TEST_F(UndoHistory, AnUnchangedSaveAddsNothingAndRaisesNothing)
{
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    history.SaveState();
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(TakeEvents(), Events());

    // A state that stops writing a name but keeps the others is no change.
    state.writeRate = false;
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 1);

    // Nor is a float that becomes NaN.
    state.gain = std::numeric_limits<float>::quiet_NaN();
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(TakeEvents(), Events());
}

TEST_F(UndoHistory, ANaNThatChangesAddsNoStep)
{
    state.gain = std::numeric_limits<float>::quiet_NaN();
    history.SaveState();
    state.gain = 2.0f;
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 1);
    state.program = 1;
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 2);
    EXPECT_EQ(TakeEvents(), Events({"undo"}));
}

TEST_F(UndoHistory, UndoAndRedoRestoreTheStatesAndRaiseTheirEventsWhenAvailabilityChanges)
{
    history.SaveState(); // program 0
    state.program = 1;
    history.SaveState();
    EXPECT_EQ(TakeEvents(), Events({"undo"}));
    state.program = 2;
    history.SaveState();
    EXPECT_EQ(TakeEvents(), Events());
    EXPECT_EQ(history.GetCount(), 3);

    history.Undo();
    EXPECT_EQ(state.program, 1);
    EXPECT_EQ(TakeEvents(), Events({"redo"}));
    history.Undo();
    EXPECT_EQ(state.program, 0);
    EXPECT_EQ(TakeEvents(), Events({"undo"}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    history.Undo(); // nothing to undo
    EXPECT_EQ(state.program, 0);
    EXPECT_EQ(TakeEvents(), Events());

    history.Redo();
    EXPECT_EQ(state.program, 1);
    EXPECT_EQ(TakeEvents(), Events({"undo"}));
    history.Redo();
    EXPECT_EQ(state.program, 2);
    EXPECT_EQ(TakeEvents(), Events({"redo"}));
    history.Redo(); // nothing to redo
    EXPECT_EQ(state.program, 2);
    EXPECT_EQ(TakeEvents(), Events());
}

TEST_F(UndoHistory, ASaveAfterAnUndoDropsTheRedoStepsAndRaisesTheRedoEvent)
{
    for (int program = 0; program < 3; ++program)
    {
        state.program = program;
        history.SaveState();
    }
    history.Undo();
    history.Undo();
    TakeEvents();
    ASSERT_EQ(state.program, 0);

    state.program = 10;
    history.SaveState();
    EXPECT_EQ(TakeEvents(), Events({"undo", "redo"}));
    EXPECT_EQ(history.GetCount(), 2);
    EXPECT_FALSE(history.CanRedo());
    history.Undo();
    EXPECT_EQ(state.program, 0);
    history.Redo();
    EXPECT_EQ(state.program, 10);
}

TEST_F(UndoHistory, ClearRaisesRedoThenUndoForWhatWasAvailable)
{
    for (int program = 0; program < 3; ++program)
    {
        state.program = program;
        history.SaveState();
    }
    history.Undo();
    TakeEvents();
    history.Clear();
    EXPECT_EQ(TakeEvents(), Events({"redo", "undo"}));
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetCurrentSnapshot(), nullptr);
    history.Clear();
    EXPECT_EQ(TakeEvents(), Events());

    // The first save after a clear records the state anew.
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(TakeEvents(), Events());
}

TEST_F(UndoHistory, WithALimitOf128The129thSaveDropsTheOldest)
{
    history.SetMaxCount(128);
    for (int program = 1; program <= 129; ++program)
    {
        state.program = program;
        history.SaveState();
    }
    EXPECT_EQ(history.GetCount(), 128);
    int undos = 0;
    while (history.CanUndo())
    {
        history.Undo();
        ++undos;
    }
    EXPECT_EQ(undos, 127);
    EXPECT_EQ(state.program, 2);
}

TEST_F(UndoHistory, DroppedSnapshotsReleaseTheValuesTheyShared)
{
    state.block.assign(1 << 16, 0x5a);
    history.SetMaxCount(2);
    history.SaveState();
    const CSharedValue* block = history.GetCurrentSnapshot()->FindValue("block");
    ASSERT_NE(block, nullptr);

    state.program = 1;
    history.SaveState();
    // Consecutive snapshots of the unchanged block hold one copy of it.
    EXPECT_EQ(history.GetCurrentSnapshot()->FindValue("block"), block);
    EXPECT_EQ(block->references, 2);

    state.program = 2;
    history.SaveState(); // the limit drops the oldest snapshot
    EXPECT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetCurrentSnapshot()->FindValue("block"), block);
    EXPECT_EQ(block->references, 2);

    history.Undo(); // the redo step keeps its reference until it is dropped
    state.program = 3;
    history.SaveState();
    EXPECT_EQ(block->references, 2);

    // The new oldest snapshot has lost its base: a rewrite stores its
    // values anew rather than comparing with freed memory.
    history.Undo();
    history.UpdateCurrent();
    EXPECT_NE(history.GetCurrentSnapshot()->FindValue("block"), block);
}

TEST_F(UndoHistory, WithALimitOfZeroNothingIsKept)
{
    history.SetMaxCount(0);
    history.SaveState();
    state.program = 1;
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(history.GetCurrentSnapshot(), nullptr);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(TakeEvents(), Events());
}

TEST_F(UndoHistory, LoweringTheLimitShrinksTheHistoryByOnePerSave)
{
    for (int program = 0; program < 5; ++program)
    {
        state.program = program;
        history.SaveState();
    }
    history.SetMaxCount(2);
    state.program = 5;
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 5);
    state.program = 6;
    history.SaveState();
    EXPECT_EQ(history.GetCount(), 5);
}

TEST_F(UndoHistory, UpdateCurrentRewritesTheCurrentStepWithoutEventsAndSavesOnAnEmptyHistory)
{
    history.UpdateCurrent();
    EXPECT_EQ(history.GetCount(), 1);

    state.program = 1;
    history.SaveState();
    state.program = 2;
    history.SaveState();
    history.Undo();
    TakeEvents();

    state.name = "edited";
    history.UpdateCurrent();
    EXPECT_EQ(history.GetCount(), 3);
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(TakeEvents(), Events());

    history.Undo();
    EXPECT_EQ(state.name, "init");
    history.Redo();
    EXPECT_EQ(state.name, "edited");
    EXPECT_EQ(state.program, 1);
    history.Redo();
    EXPECT_EQ(state.program, 2);
}

TEST(UndoHistoryWithoutTarget, DoesNothing)
{
    CIncrementalHistoryManager history(nullptr);
    history.SaveState();
    history.UpdateCurrent();
    history.Undo();
    history.Redo();
    history.Clear();
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoHistoryLifetime, DestructionClearsAndRaisesTheEvents)
{
    std::vector<std::string> events;
    CRecorder undo(events, "undo");
    CRecorder redo(events, "redo");
    CState state;
    {
        CIncrementalHistoryManager history(&state);
        history.GetUndoChangedEvent().AddListener(&undo);
        history.GetRedoChangedEvent().AddListener(&redo);
        history.SaveState();
        state.program = 1;
        history.SaveState();
        state.program = 2;
        history.SaveState();
        history.Undo();
        events.clear();
    }
    EXPECT_EQ(events, std::vector<std::string>({"redo", "undo"}));
}
