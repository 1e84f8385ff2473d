// Native message records and the framework events read from input records:
// key codes and characters, modifiers, buttons, wheel deltas, positions and
// the default handling that records hand back to a view's delegate.
#include "DisplayFixture.h"

#include "Zarvo/GUI/Native/NativeEvents.h"

#include <cmath>

using namespace DisplayTest;
namespace P = Zarvo::GUI::Private;
namespace G = Zarvo::GUI;

namespace
{

D::EventRecord Key(int type, std::u16string characters, std::u16string ignoring, uint32_t flags = 0)
{
    D::EventRecord event;
    event.type = type;
    event.characters = std::move(characters);
    event.charactersIgnoringModifiers = std::move(ignoring);
    event.modifierFlags = flags;
    return event;
}

struct SKeyCase
{
    const char* name;
    int type;
    std::u16string ignoring;
    std::u16string characters;
    uint32_t flags;
    int keyCode;
    int character;
};

TEST(NativeEventsTest, KeyCodesAndCharacters)
{
    const SKeyCase cases[] = {
        {"A with Shift", D::kEventKeyDown, u"a", u"A", D::kModifierShift, G::kKeyCharacter, 'A'},
        {"A without Shift", D::kEventKeyDown, u"a", u"a", 0, G::kKeyCharacter, 'a'},
        {"return", D::kEventKeyUp, u"\r", u"\r", 0, G::kKeyReturn, 13},
        {"space", D::kEventKeyDown, u" ", u" ", 0, G::kKeySpace, 32},
        {"escape", D::kEventKeyDown, u"\x1b", u"\x1b", 0, G::kKeyEscape, 27},
        {"up", D::kEventKeyDown, u"\uF700", u"\uF700", 0, G::kKeyUp, 0xF700},
        {"down", D::kEventKeyDown, u"\uF701", u"\uF701", 0, G::kKeyDown, 0xF701},
        {"left", D::kEventKeyDown, u"\uF702", u"\uF702", 0, G::kKeyLeft, 0xF702},
        {"right", D::kEventKeyDown, u"\uF703", u"\uF703", 0, G::kKeyRight, 0xF703},
        {"page up", D::kEventKeyDown, u"\uF72C", u"\uF72C", 0, G::kKeyPageUp, 0xF72C},
        {"page down", D::kEventKeyDown, u"\uF72D", u"\uF72D", 0, G::kKeyPageDown, 0xF72D},
        {"F50", D::kEventKeyDown, u"\uF735", u"\uF735", 0, G::kKeyAlternate, 0xF735},
        {"F736", D::kEventKeyDown, u"\uF736", u"\uF736", 0, G::kKeyNone, 0xF736},
        {"F73B", D::kEventKeyDown, u"\uF73B", u"\uF73B", 0, G::kKeyNone, 0xF73B},
        {"F73C", D::kEventKeyDown, u"\uF73C", u"\uF73C", 0, G::kKeyCharacter, 0xF73C},
        {"F73F", D::kEventKeyDown, u"\uF73F", u"\uF73F", 0, G::kKeyNone, 0xF73F},
        {"F747", D::kEventKeyDown, u"\uF747", u"\uF747", 0, G::kKeyNone, 0xF747},
        {"F748", D::kEventKeyDown, u"\uF748", u"\uF748", 0, G::kKeyCharacter, 0xF748},
        {"two code units", D::kEventKeyDown, u"\xD83D\xDE00", u"\xD83D\xDE00", 0, G::kKeyNone, -1},
        {"empty", D::kEventKeyDown, u"", u"", 0, G::kKeyNone, -1},
        {"dead key: no character", D::kEventKeyDown, u"e", u"", 0, G::kKeyCharacter, -1},
        {"mouse record", D::kEventLeftMouseDown, u"a", u"a", 0, G::kKeyNone, 'a'},
        {"wheel record", D::kEventScrollWheel, u"a", u"a", 0, G::kKeyNone, 'a'},
        {"flags: Option", D::kEventFlagsChanged, u"", u"", D::kModifierOption, G::kKeyAlternate, -1},
        {"flags: Option and Shift", D::kEventFlagsChanged, u"", u"", D::kModifierOption | D::kModifierShift,
         G::kKeyAlternate, -1},
        {"flags: Shift", D::kEventFlagsChanged, u"", u"", D::kModifierShift, G::kKeyShift, -1},
        {"flags: Control", D::kEventFlagsChanged, u"", u"", D::kModifierControl, G::kKeyNone, -1},
    };
    for (const SKeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const D::EventRecord event = Key(c.type, c.characters, c.ignoring, c.flags);
        P::COSXNativeNSEvent record(nullptr, P::Selectors::kKeyDown, &event);
        P::COSXKeyEvent key(record);
        EXPECT_EQ(key.GetKeyCode(), c.keyCode);
        EXPECT_EQ(key.GetCharacter(), c.character);
        EXPECT_TRUE(key.IsValid());
        EXPECT_EQ(&key.GetNativeEvent(), static_cast<const G::INativeEvent*>(&record));
    }
}

TEST(NativeEventsTest, ModifierIndexes)
{
    const D::EventRecord event = Key(D::kEventKeyDown, u"a", u"a", D::kModifierShift | D::kModifierCommand);
    P::COSXNativeNSEvent record(nullptr, P::Selectors::kKeyDown, &event);
    P::COSXKeyEvent key(record);
    EXPECT_FALSE(key.IsModifierDown(G::kModifierAlternate));
    EXPECT_TRUE(key.IsModifierDown(G::kModifierShift));
    EXPECT_FALSE(key.IsModifierDown(G::kModifierControl));
    EXPECT_FALSE(key.IsModifierDown(3));
    EXPECT_FALSE(key.IsModifierDown(-1));
    const D::EventRecord all = Key(D::kEventKeyDown, u"a", u"a", D::kModifierOption | D::kModifierControl);
    P::COSXNativeNSEvent allRecord(nullptr, P::Selectors::kKeyDown, &all);
    P::COSXMouseWheelEvent wheel(allRecord);
    EXPECT_TRUE(wheel.IsModifierDown(G::kModifierAlternate));
    EXPECT_TRUE(wheel.IsModifierDown(G::kModifierControl));
    EXPECT_FALSE(wheel.IsModifierDown(G::kModifierShift));
}

TEST(NativeEventsTest, ARecordWithoutInputAnswersNeutralValues)
{
    P::COSXNativeNSEvent record(nullptr, P::Selectors::kMouseDown, nullptr);
    EXPECT_EQ(record.GetNSEvent(), nullptr);
    P::COSXMouseEvent mouse(record, true, true, true);
    EXPECT_EQ(mouse.GetPosition(), Zarvo::Core::C2DPoint(0, 0));
    for (int index = -1; index <= 4; ++index)
        EXPECT_FALSE(mouse.IsButtonDown(index)) << index;
    EXPECT_FALSE(mouse.IsAnyButtonDown());
    EXPECT_FALSE(mouse.IsModifierDown(G::kModifierShift));
    P::COSXKeyEvent key(record);
    EXPECT_EQ(key.GetCharacter(), -1);
    EXPECT_EQ(key.GetKeyCode(), G::kKeyNone);
    P::COSXMouseWheelEvent wheel(record);
    EXPECT_EQ(wheel.GetDelta(), 0);
    record.CallDefault(&D::GetDefaultViewDelegate()); // nothing to hand on
}

TEST(NativeEventsTest, ButtonsFollowTheDispatchersFlags)
{
    D::EventRecord event;
    event.type = D::kEventLeftMouseDown;
    P::COSXNativeNSEvent record(nullptr, P::Selectors::kMouseDown, &event);
    P::COSXMouseEvent left(record, true, false, false);
    EXPECT_TRUE(left.IsButtonDown(G::kButtonLeft));
    EXPECT_FALSE(left.IsButtonDown(G::kButtonRight));
    EXPECT_TRUE(left.IsAnyButtonDown());
    P::COSXMouseEvent right(record, false, false, true);
    EXPECT_TRUE(right.IsButtonDown(G::kButtonRight));
    EXPECT_FALSE(right.IsButtonDown(G::kButtonLeft));
    P::COSXMouseEvent middle(record, false, true, false);
    EXPECT_TRUE(middle.IsButtonDown(G::kButtonMiddle));
    EXPECT_FALSE(middle.IsButtonDown(3));
    P::COSXMouseEvent none(record, false, false, false);
    EXPECT_FALSE(none.IsAnyButtonDown());
}

TEST(NativeEventsTest, WheelDeltasTruncateTowardZero)
{
    const struct
    {
        double delta;
        int expected;
    } cases[] = {{0.9, 0}, {-0.9, 0}, {-1.5, -1}, {1.5, 1}, {3.0, 3}, {1e300, 2147483647},
                 {-1e300, -2147483647 - 1}, {std::nan(""), 0}};
    for (const auto& c : cases)
    {
        D::EventRecord event;
        event.type = D::kEventScrollWheel;
        event.deltaY = c.delta;
        event.deltaX = 7.0; // not read
        P::COSXNativeNSEvent record(nullptr, P::Selectors::kScrollWheel, &event);
        EXPECT_EQ(P::COSXMouseWheelEvent(record).GetDelta(), c.expected) << c.delta;
    }
}

// Records the modifier key events that reach it.
class CKeyLog : public G::IKeyboardTarget
{
public:
    void OnKeyDown(const G::IKeyEvent& event) override { log.push_back("down " + Code(event)); }
    void OnKeyUp(const G::IKeyEvent& event) override { log.push_back("up " + Code(event)); }
    void OnKeyChar(const G::IKeyEvent&) override {}
    bool AcceptsKey(const G::IKeyEvent& event) override
    {
        EXPECT_EQ(event.GetCharacter(), -1);
        EXPECT_EQ(event.GetNativeEvent().GetReceiver(), nullptr);
        return accepts;
    }
    void OnFocusGained(const G::IEvent&) override {}
    void OnFocusLost(const G::IEvent&) override {}
    static std::string Code(const G::IKeyEvent& event) { return std::to_string(event.GetKeyCode()); }

    std::vector<std::string> log;
    bool accepts = true;
};

TEST(NativeEventsTest, ModifierChangesBecomeKeyEvents)
{
    const struct
    {
        const char* name;
        std::vector<uint32_t> flags;
        std::vector<std::string> expected;
    } cases[] = {
        {"Option alone", {D::kModifierOption, 0}, {"down 6", "up 6"}},
        {"Control alone", {D::kModifierControl, 0}, {}},
        {"Command alone", {D::kModifierCommand, 0}, {}},
        {"Option and Shift at once", {D::kModifierOption | D::kModifierShift, 0}, {"down 6", "down 5", "up 6", "up 5"}},
        {"Shift then Option", {D::kModifierShift, D::kModifierShift | D::kModifierOption, D::kModifierOption},
         {"down 5", "down 6", "up 5"}},
        {"Control while Shift held", {D::kModifierShift, D::kModifierShift | D::kModifierControl}, {"down 5"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CKeyLog target;
        uint32_t previous = 0;
        for (uint32_t flags : c.flags)
        {
            const D::EventRecord event = Key(D::kEventFlagsChanged, u"", u"", flags);
            P::COSXNativeNSEvent record(nullptr, P::Selectors::kFlagsChanged, &event);
            P::DispatchModifierKeys(previous, record, target);
            EXPECT_EQ(previous, flags);
        }
        EXPECT_EQ(target.log, c.expected);
    }
    // Refused keys are not sent, the state still moves on.
    CKeyLog refusing;
    refusing.accepts = false;
    uint32_t previous = 0;
    const D::EventRecord event = Key(D::kEventFlagsChanged, u"", u"", D::kModifierOption);
    P::COSXNativeNSEvent record(nullptr, P::Selectors::kFlagsChanged, &event);
    P::DispatchModifierKeys(previous, record, refusing);
    EXPECT_TRUE(refusing.log.empty());
    EXPECT_EQ(previous, uint32_t(D::kModifierOption));
}

class NativeEventsViewTest : public DisplayFixture
{
};

TEST_F(NativeEventsViewTest, MousePositionsAreInTheReceivingViewTruncated)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{100, 100, 200, 200});
    D::CView* outer = AddView(window->GetContentView(), D::SRect{10, 20, 150, 150}, nullptr);
    D::CView* inner = AddView(outer, D::SRect{5, 5, 50, 50}, nullptr);
    D::EventRecord event;
    event.type = D::kEventLeftMouseDown;
    event.window = window;
    event.windowX = 30.7;
    event.windowY = 40.2;
    P::COSXNativeNSEvent record(inner, P::Selectors::kMouseDown, &event);
    EXPECT_EQ(P::COSXMouseEvent(record, true, false, false).GetPosition(), Zarvo::Core::C2DPoint(15, 15));
    P::COSXNativeNSEvent outerRecord(outer, P::Selectors::kMouseDown, &event);
    EXPECT_EQ(P::COSXMouseEvent(outerRecord, true, false, false).GetPosition(), Zarvo::Core::C2DPoint(20, 20));
    P::COSXNativeNSEvent noView(nullptr, P::Selectors::kMouseDown, &event);
    EXPECT_EQ(P::COSXMouseEvent(noView, true, false, false).GetPosition(), Zarvo::Core::C2DPoint(0, 0));
}

TEST_F(NativeEventsViewTest, BoolRecordsAnswerNoUntilSetAndDefaultsReachTheDelegate)
{
    D::CWindow* window = D::CWindow::Create(D::SRect{0, 0, 100, 100});
    CRecordingDelegate& delegate = Make("v", 0xFF00FF00);
    delegate.acceptsFocus = true;
    D::CView* view = AddView(window->GetContentView(), D::SRect{0, 0, 50, 50}, &delegate);

    P::COSXNativeBoolReturnEvent unanswered(view, P::Selectors::kAcceptsFirstResponder);
    EXPECT_FALSE(unanswered.GetResult());
    const struct
    {
        const char* selector;
        bool expected;
    } cases[] = {{P::Selectors::kAcceptsFirstResponder, true}, {P::Selectors::kIsOpaque, true},
                 {P::Selectors::kBecomeFirstResponder, true}, {P::Selectors::kResignFirstResponder, true},
                 {"noSuchMessage", false}};
    for (const auto& c : cases)
    {
        P::COSXNativeBoolReturnEvent record(view, c.selector);
        record.CallDefault(&delegate);
        EXPECT_EQ(record.GetResult(), c.expected) << c.selector;
    }
    // Without class or selector the default does nothing.
    P::COSXNativeBoolReturnEvent noClass(view, P::Selectors::kIsOpaque);
    noClass.CallDefault(nullptr);
    EXPECT_FALSE(noClass.GetResult());
    P::COSXNativeBoolReturnEvent noSelector(view, nullptr);
    noSelector.CallDefault(&delegate);
    EXPECT_FALSE(noSelector.GetResult());

    // A hit test answers null until its default ran.
    P::COSXNativeHitTestEvent hit(view, P::Selectors::kHitTest, D::SPoint{10, 10});
    EXPECT_EQ(hit.GetResult(), nullptr);
    hit.CallDefault(&delegate);
    EXPECT_EQ(hit.GetResult(), view);

    // Input goes to the delegate's own handling.
    D::EventRecord key = Key(D::kEventKeyDown, u"x", u"x");
    P::COSXNativeNSEvent keyRecord(view, P::Selectors::kKeyDown, &key);
    keyRecord.CallDefault(&delegate);
    ASSERT_EQ(delegate.events.size(), 1u);
    EXPECT_EQ(delegate.events[0].characters, u"x");

    P::COSXNativeBoolEvent disable(view, P::Selectors::kSetEnabled, false);
    P::COSXEnableEvent enable(disable);
    EXPECT_FALSE(enable.IsEnabled());
    disable.CallDefault(&delegate);
    EXPECT_FALSE(view->IsEnabled());
}

TEST(NativeEventsTest, SynthesisedEventsCarryADummyRecord)
{
    P::COSXSizeEvent size(Zarvo::Core::C2DSize(20, 9));
    EXPECT_EQ(size.GetSize(), Zarvo::Core::C2DSize(20, 9));
    const G::INativeEvent& dummy = size.GetNativeEvent();
    EXPECT_EQ(dummy.GetReceiver(), nullptr);
    EXPECT_EQ(dummy.GetSelector(), nullptr);
    EXPECT_EQ(dummy.GetNSEvent(), nullptr);
    EXPECT_EQ(dummy.GetData(), nullptr);
    dummy.CallDefault(&D::GetDefaultViewDelegate());
    P::COSXPositionEvent position(Zarvo::Core::C2DPoint(3, 4));
    EXPECT_EQ(position.GetPosition(), Zarvo::Core::C2DPoint(3, 4));
    P::COSXOpenEvent open(Zarvo::Core::C2DRectangle(1, 2, 3, 4));
    EXPECT_EQ(open.GetCreateRect(), Zarvo::Core::C2DRectangle(1, 2, 3, 4));
    P::COSXNativeEvent plain(nullptr, nullptr);
    P::CEvent carried(plain);
    EXPECT_EQ(&carried.GetNativeEvent(), static_cast<const G::INativeEvent*>(&plain));
}

} // namespace
