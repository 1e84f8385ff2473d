#include "Zarvo/Audio/Plugin/MIDICCMessage.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

static_assert(std::atomic<uint64_t>::is_always_lock_free,
              "the audio thread writes the message without waiting");

namespace
{

// Bit positions of the three values in the message word, 16 bits each.
constexpr int kChannelShift = 0;
constexpr int kNumberShift = 16;
constexpr int kValueShift = 32;
constexpr uint64_t kFieldMask = 0xFFFF;

uint64_t EncodeField(int value)
{
    if (value < -32768)
        value = -32768;
    else if (value > 32767)
        value = 32767;
    return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(value)));
}

int DecodeField(uint64_t message, int shift)
{
    return static_cast<int16_t>(static_cast<uint16_t>((message >> shift) & kFieldMask));
}

uint64_t Encode(int channel, int number, int value)
{
    return (EncodeField(channel) << kChannelShift) | (EncodeField(number) << kNumberShift) |
           (EncodeField(value) << kValueShift);
}

using CProxyCommand = Core::TCommand<CConstMIDICCMessageTimerProxy>;

} // namespace

CMIDICCMessage::CMIDICCMessage() : m_message(Encode(0, 0, 0)), m_changeCount(0) {}

CMIDICCMessage::~CMIDICCMessage() = default;

int CMIDICCMessage::GetChannel() const
{
    return DecodeField(m_message.load(std::memory_order_acquire), kChannelShift);
}

int CMIDICCMessage::GetNumber() const
{
    return DecodeField(m_message.load(std::memory_order_acquire), kNumberShift);
}

int CMIDICCMessage::GetValue() const
{
    return DecodeField(m_message.load(std::memory_order_acquire), kValueShift);
}

Core::IEventProvider& CMIDICCMessage::GetChangedEvent()
{
    return m_changedEvent;
}

void CMIDICCMessage::GetMessage(int& channel, int& number, int& value) const
{
    const uint64_t message = m_message.load(std::memory_order_acquire);
    channel = DecodeField(message, kChannelShift);
    number = DecodeField(message, kNumberShift);
    value = DecodeField(message, kValueShift);
}

uint64_t CMIDICCMessage::GetChangeCount() const
{
    return m_changeCount.load(std::memory_order_acquire);
}

bool CMIDICCMessage::StoreField(int shift, int value)
{
    const uint64_t field = EncodeField(value) << shift;
    uint64_t current = m_message.load(std::memory_order_relaxed);
    for (;;)
    {
        if ((current & (kFieldMask << shift)) == field)
            return false;
        const uint64_t wanted = (current & ~(kFieldMask << shift)) | field;
        if (m_message.compare_exchange_weak(current, wanted, std::memory_order_acq_rel,
                                            std::memory_order_relaxed))
            break;
    }
    m_changeCount.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void CMIDICCMessage::SetChannel(int channel)
{
    if (StoreField(kChannelShift, channel))
        m_changedEvent.Notify();
}

void CMIDICCMessage::SetNumber(int number)
{
    if (StoreField(kNumberShift, number))
        m_changedEvent.Notify();
}

void CMIDICCMessage::SetValue(int value)
{
    if (StoreField(kValueShift, value))
        m_changedEvent.Notify();
}

void CMIDICCMessage::CopyFrom(const IConstMIDICCMessage& other, bool force)
{
    int channel = 0;
    int number = 0;
    int value = 0;
    other.GetMessage(channel, number, value);
    const uint64_t message = Encode(channel, number, value);
    const uint64_t previous = m_message.exchange(message, std::memory_order_acq_rel);
    if (force || previous != message)
        m_changeCount.fetch_add(1, std::memory_order_acq_rel);
}

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage* source,
                                                             System::ITimerProvider* timerProvider)
    : m_announcements(0), m_nSeenChangeCount(source->GetChangeCount()), m_pSource(source),
      m_pTimerProvider(timerProvider), m_pTimerCommand(nullptr), m_nRefreshTime(kDefaultRefreshTime)
{
    StartTimer(kDefaultRefreshTime);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    m_pTimerProvider->StopTimer(m_pTimerCommand, true);
}

int CConstMIDICCMessageTimerProxy::GetChannel() const
{
    return m_pSource->GetChannel();
}

int CConstMIDICCMessageTimerProxy::GetNumber() const
{
    return m_pSource->GetNumber();
}

int CConstMIDICCMessageTimerProxy::GetValue() const
{
    return m_pSource->GetValue();
}

Core::IEventProvider& CConstMIDICCMessageTimerProxy::GetChangedEvent()
{
    return m_changedEvent;
}

void CConstMIDICCMessageTimerProxy::GetMessage(int& channel, int& number, int& value) const
{
    m_pSource->GetMessage(channel, number, value);
}

uint64_t CConstMIDICCMessageTimerProxy::GetChangeCount() const
{
    return m_announcements.load(std::memory_order_acquire);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
    m_pTimerProvider->StopTimer(m_pTimerCommand, true);
    StartTimer(milliseconds);
}

int CConstMIDICCMessageTimerProxy::GetRefreshTime() const
{
    return m_nRefreshTime;
}

void CConstMIDICCMessageTimerProxy::StartTimer(int milliseconds)
{
    m_nRefreshTime = milliseconds;
    m_pTimerCommand = new CProxyCommand(&CConstMIDICCMessageTimerProxy::OnTimer, this);
    m_pTimerProvider->StartTimer(milliseconds, m_pTimerCommand);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
    const uint64_t count = m_pSource->GetChangeCount();
    if (count == m_nSeenChangeCount)
        return;
    m_nSeenChangeCount = count;
    m_announcements.fetch_add(1, std::memory_order_acq_rel);
    m_changedEvent.Notify();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
