#pragma once

#include <atomic>
#include <cstdint>

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"
#include "Zarvo/System/TimerProvider.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// A MIDI control change: channel (1 to 16 as received), controller number
// and value (0 to 127 each).
class IConstMIDICCMessage
{
public:
    virtual int GetChannel() const = 0;
    virtual int GetNumber() const = 0;
    virtual int GetValue() const = 0;
    // Raised after a setter changed the message; see each implementation
    // for which writes raise it.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    // The three values as one consistent reading (never mixed from two
    // writes, as three getter calls may be).
    virtual void GetMessage(int& channel, int& number, int& value) const = 0;
    // A count that grows with every announced change of the message: a
    // reader that finds it unchanged since its last look has missed nothing.
    virtual uint64_t GetChangeCount() const = 0;
    virtual ~IConstMIDICCMessage() = default;
};

class IMIDICCMessage : public virtual IConstMIDICCMessage
{
public:
    virtual void SetChannel(int channel) = 0;
    virtual void SetNumber(int number) = 0;
    virtual void SetValue(int value) = 0;
    // Takes the other message's three values. The change is announced when
    // any value differs, or whatever they are when `force` is true.
    virtual void CopyFrom(const IConstMIDICCMessage& other, bool force) = 0;
};

// The last control change that the plug-in received. All 0 when new.
//
// The audio thread writes it with CopyFrom while other threads read it and
// subscribe to it, so the message is one lock-free atomic word holding the
// three values (each kept in -32768..32767; MIDI needs 0 to 127) beside a
// lock-free change count. CopyFrom only stores the values and counts the
// change: it raises no event, and followers on other threads compare the
// count (CConstMIDICCMessageTimerProxy). The setters, used on other
// threads, count their change and raise the changed event (a multi-threaded
// provider) when the value differs.
class CMIDICCMessage : public virtual IMIDICCMessage
{
public:
    CMIDICCMessage();
    ~CMIDICCMessage() override;

    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;

    int GetChannel() const override;
    int GetNumber() const override;
    int GetValue() const override;
    Core::IEventProvider& GetChangedEvent() override;
    void GetMessage(int& channel, int& number, int& value) const override;
    uint64_t GetChangeCount() const override;

    void SetChannel(int channel) override;
    void SetNumber(int number) override;
    void SetValue(int value) override;
    // Never waits and raises nothing: safe on the audio thread.
    void CopyFrom(const IConstMIDICCMessage& other, bool force) override;

private:
    // Stores `value` in the field at bit `shift`; true when it changed.
    bool StoreField(int shift, int value);

    std::atomic<uint64_t> m_message;
    std::atomic<uint64_t> m_changeCount;
    System::CMTEventProvider m_changedEvent;
};

// Follows a message that changes on another thread (the audio thread) for
// listeners on the thread of a timer provider: on each tick it compares the
// source's change count with the one it saw last and, when it grew, raises
// its own changed event once, however many changes came between two ticks.
// Its getters answer the source's current values; its change count counts
// its own announcements.
//
// It does not listen to the source, so the source never reaches it from the
// audio thread. The source and the timer provider must outlive the proxy;
// the proxy is used on the timer provider's thread.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime
{
public:
    static constexpr int kDefaultRefreshTime = 50;

    CConstMIDICCMessageTimerProxy(IConstMIDICCMessage* source, System::ITimerProvider* timerProvider);
    ~CConstMIDICCMessageTimerProxy() override;

    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;

    int GetChannel() const override;
    int GetNumber() const override;
    int GetValue() const override;
    Core::IEventProvider& GetChangedEvent() override;
    void GetMessage(int& channel, int& number, int& value) const override;
    uint64_t GetChangeCount() const override;

    // Restarts the timer with the new period (milliseconds).
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override;

    // The timer's tick.
    virtual void OnTimer();

private:
    void StartTimer(int milliseconds);

    Core::CEventProvider m_changedEvent;
    std::atomic<uint64_t> m_announcements;
    uint64_t m_nSeenChangeCount;
    IConstMIDICCMessage* m_pSource;
    System::ITimerProvider* m_pTimerProvider;
    Core::ICommand* m_pTimerCommand;
    int m_nRefreshTime;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
