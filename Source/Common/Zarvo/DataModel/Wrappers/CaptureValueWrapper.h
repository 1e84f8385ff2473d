#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/DataModel/Wrappers/MemberCall.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Zarvo
{
namespace DataModel
{

// The value type that a wrapper publishes with a description interface:
// every parameter is a float whatever its getter returns; a string is the
// getter's text itself.
template <class IInfo> struct TWrappedValue;

template <> struct TWrappedValue<Objects::IConstParamInfo>
{
    using Type = float;
};

template <> struct TWrappedValue<Objects::IConstStringInfo>
{
    using Type = const char*;
};

namespace WrapperConversion
{

template <class> constexpr bool kUnsupported = false;

// A getter's result as a published float: false 0 and true 1; an
// enumerator's numeric value read as an unsigned 32-bit number; any other
// number converted.
template <class T> float ToFloat(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? 1.0f : 0.0f;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<float>(static_cast<std::uint32_t>(value));
    else if constexpr (std::is_arithmetic_v<T>)
        return static_cast<float>(value);
    else
        static_assert(kUnsupported<T>, "a parameter wrapper publishes a number");
}

template <class V, class T> V ToPublished(T value)
{
    if constexpr (std::is_same_v<V, float>)
        return ToFloat(value);
    else
        return value;
}

// x truncated toward zero, saturated to the int range; NaN gives 0 (the
// plain conversion is undefined for those).
inline int ToInt(float x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (x < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// A published float as a setter's argument: a bool is false for 0, -0 and
// NaN and true otherwise; an int is truncated (see ToInt); an enumeration
// with a fixed int representation gets the truncated number as its value,
// whether or not it names an enumerator; a float passes.
template <class SetT> SetT ToSetter(float x)
{
    if constexpr (std::is_same_v<SetT, bool>)
        return !std::isnan(x) && x != 0.0f;
    else if constexpr (std::is_same_v<SetT, int>)
        return ToInt(x);
    else if constexpr (std::is_enum_v<SetT>)
    {
        static_assert(std::is_same_v<std::underlying_type_t<SetT>, int>,
                      "an enumeration setter takes any int: give the enumeration an int representation");
        return static_cast<SetT>(ToInt(x));
    }
    else if constexpr (std::is_same_v<SetT, float>)
        return x;
    else
        static_assert(kUnsupported<SetT>, "a setter takes bool, int or float");
}

} // namespace WrapperConversion

// Publishes a getter of an owner object as a read-only capture object.
//
// Object is the owner's class, IInfo and Info the description interface and
// class (IConstParamInfo and CParamInfo for parameters, IConstStringInfo and
// CStringInfo for the string wrapper), T the getter's result. EventProvider
// names the class of the owner's providers (Core::CEventProvider, or
// System::CMTEventProvider for owners shared between threads); the wrapper
// uses them through IEventProvider only, so the class changes no behaviour
// and providers are handed over as IEventProvider pointers.
//
// The owner's value-changed provider and its begin-change and end-change
// providers (each may be null) reach the wrapper's own events through three
// relays, registered at construction and withdrawn by Disconnect or the
// destructor. Without an owner (null, or after Disconnect) GetValue answers
// the description's default. The wrapper owns neither the owner nor its
// providers and cannot notice their end: disconnect or delete it first.
//
// The relays run on whichever thread raises the owner's provider and raise
// the wrapper's events there; with CMTEventProvider owners that is under the
// owner provider's lock, so listeners of such a wrapper must not wait for
// another thread. The wrapper itself takes no lock.
template <class Object, class IInfo, class Info, class T, class EventProvider>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<typename TWrappedValue<IInfo>::Type, IInfo>
{
    static_assert(std::is_base_of_v<Core::IEventProvider, EventProvider>,
                  "the owner's providers are event providers");

public:
    using Value = typename TWrappedValue<IInfo>::Type;
    using Getter = TMemberCall<Object, T()>;

    // Starts with a neutral description (for a parameter: real, empty texts,
    // range and default 0, "%.2f" into "{value}"), then subscribes the begin
    // relay, the end relay and the value relay to the providers given, in
    // that order. When a subscription throws, those already made are
    // withdrawn before the exception leaves.
    TConstCaptureValueWrapper(Object* owner, Getter getter, Core::IEventProvider* valueChangedProvider,
                              Core::IEventProvider* beginChangeProvider,
                              Core::IEventProvider* endChangeProvider);
    // Withdraws the relays that are still registered, in the order of
    // subscription; raises nothing and never calls the owner.
    ~TConstCaptureValueWrapper() override;

    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

    // Withdraws the relays, forgets the owner and its providers and ends a
    // running gesture without an event. A second call does nothing.
    void Disconnect() override;
    const IConstObjectInfo& GetObjectInfo() const override;
    const IInfo& GetInfo() const override;
    // The getter's result converted, or the description's default without
    // an owner. A text is the owner's own, valid while the owner keeps it.
    Value GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    Core::IEventProvider& GetCaptureStartedEvent() override;
    Core::IEventProvider& GetCaptureEndedEvent() override;
    bool IsCapturing() const override;

    // The description. The creator copies the prepared description into it
    // (CopyFrom) before it hands the wrapper to anyone.
    Info m_info;

protected:
    Object* m_pOwner;
    Getter m_getter;
    Core::IEventProvider* m_pBeginChangeProvider;
    Core::IEventProvider* m_pEndChangeProvider;
    Core::IEventProvider* m_pValueChangedProvider;
    Core::CEventProvider m_valueChangedEvent;
    Core::CEventProvider m_captureStartedEvent;
    Core::CEventProvider m_captureEndedEvent;
    Core::TCommand<TConstCaptureValueWrapper> m_valueRelay;
    Core::TCommand<TConstCaptureValueWrapper> m_beginRelay;
    Core::TCommand<TConstCaptureValueWrapper> m_endRelay;
    bool m_bCapturing;

private:
    struct CSubscription
    {
        Core::IEventProvider* provider;
        Core::ICommand* relay;
    };

    static constexpr int kSubscriptions = 3;

    // The registrations in the order they are made and withdrawn.
    void GetSubscriptions(CSubscription (&subscriptions)[kSubscriptions]);
    void Withdraw();

    // The relays' targets: every raise of the owner's provider raises the
    // wrapper's event once, without looking at the gesture flag first.
    void OnOwnerValueChanged();
    void OnOwnerCaptureStarted();
    void OnOwnerCaptureEnded();
};

// Publishes a getter and a setter of an owner object as a writable capture
// object, with optional begin and end members that open and close an edit
// gesture on the owner. SetT is the setter's argument: bool, int, an
// enumeration of int representation, or float.
//
// SetValue passes the value converted (no clamping, no comparison) when
// there is an owner, then raises value-changed itself only when the owner
// gave no value-changed provider; otherwise the owner's event brings it.
// StartCapture calls the begin member when there is one and an owner; when
// the owner also gave a begin-change provider, the owner's event drives the
// gesture; otherwise the wrapper starts it itself, once. StopCapture mirrors
// it with the end side.
template <class Object, class IInfo, class Info, class T, class SetT, class EventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>,
                             public virtual TICaptureObjectWrapper<typename TWrappedValue<IInfo>::Type, IInfo>
{
    using Base = TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>;

public:
    using Value = typename Base::Value;
    using Getter = typename Base::Getter;
    using Setter = TMemberCall<Object, void(SetT)>;
    using GestureMember = TMemberCall<Object, void()>;

    static_assert(std::is_same_v<Value, float>, "strings are published read-only");

    // Builds the read-only part completely, subscriptions included, then
    // keeps the setter and the begin and end members (each may be null).
    TCaptureValueWrapper(Object* owner, Getter getter, Setter setter, GestureMember beginMember,
                         GestureMember endMember, Core::IEventProvider* valueChangedProvider,
                         Core::IEventProvider* beginChangeProvider, Core::IEventProvider* endChangeProvider)
        : Base(owner, getter, valueChangedProvider, beginChangeProvider, endChangeProvider), m_setter(setter),
          m_beginMember(beginMember), m_endMember(endMember)
    {
    }

    ~TCaptureValueWrapper() override = default;

    void Disconnect() override { Base::Disconnect(); }
    const IConstObjectInfo& GetObjectInfo() const override { return Base::GetObjectInfo(); }
    const IInfo& GetInfo() const override { return Base::GetInfo(); }
    Value GetValue() const override { return Base::GetValue(); }
    Core::IEventProvider& GetValueChangedEvent() override { return Base::GetValueChangedEvent(); }
    Core::IEventProvider& GetCaptureStartedEvent() override { return Base::GetCaptureStartedEvent(); }
    Core::IEventProvider& GetCaptureEndedEvent() override { return Base::GetCaptureEndedEvent(); }
    bool IsCapturing() const override { return Base::IsCapturing(); }

    void SetValue(Value value) override;
    void StartCapture() override;
    void StopCapture() override;

private:
    Setter m_setter;
    GestureMember m_beginMember;
    GestureMember m_endMember;
};

// ---------------------------------------------------------------------------

template <class Object, class IInfo, class Info, class T, class EventProvider>
TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::TConstCaptureValueWrapper(
    Object* owner, Getter getter, Core::IEventProvider* valueChangedProvider,
    Core::IEventProvider* beginChangeProvider, Core::IEventProvider* endChangeProvider)
    : m_info(), m_pOwner(owner), m_getter(getter), m_pBeginChangeProvider(beginChangeProvider),
      m_pEndChangeProvider(endChangeProvider), m_pValueChangedProvider(valueChangedProvider),
      m_valueRelay(&TConstCaptureValueWrapper::OnOwnerValueChanged, this),
      m_beginRelay(&TConstCaptureValueWrapper::OnOwnerCaptureStarted, this),
      m_endRelay(&TConstCaptureValueWrapper::OnOwnerCaptureEnded, this), m_bCapturing(false)
{
    CSubscription subscriptions[kSubscriptions];
    GetSubscriptions(subscriptions);
    int made = 0;
    try
    {
        for (; made < kSubscriptions; ++made)
        {
            if (subscriptions[made].provider != nullptr)
                subscriptions[made].provider->AddListener(subscriptions[made].relay);
        }
    }
    catch (...)
    {
        // No provider may keep a relay of a wrapper that never came to be.
        for (int i = 0; i < made; ++i)
        {
            if (subscriptions[i].provider != nullptr)
                subscriptions[i].provider->RemoveListener(subscriptions[i].relay);
        }
        throw;
    }
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::~TConstCaptureValueWrapper()
{
    Withdraw();
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
void TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetSubscriptions(
    CSubscription (&subscriptions)[kSubscriptions])
{
    subscriptions[0] = CSubscription{m_pBeginChangeProvider, &m_beginRelay};
    subscriptions[1] = CSubscription{m_pEndChangeProvider, &m_endRelay};
    subscriptions[2] = CSubscription{m_pValueChangedProvider, &m_valueRelay};
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
void TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::Withdraw()
{
    CSubscription subscriptions[kSubscriptions];
    GetSubscriptions(subscriptions);
    for (const CSubscription& subscription : subscriptions)
    {
        if (subscription.provider != nullptr)
            subscription.provider->RemoveListener(subscription.relay);
    }
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
void TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::Disconnect()
{
    Withdraw();
    m_pOwner = nullptr;
    m_pBeginChangeProvider = nullptr;
    m_pEndChangeProvider = nullptr;
    m_pValueChangedProvider = nullptr;
    m_bCapturing = false;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
const IConstObjectInfo&
TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetObjectInfo() const
{
    return m_info;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
const IInfo& TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetInfo() const
{
    return m_info;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
typename TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::Value
TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetValue() const
{
    if (m_pOwner == nullptr || !m_getter)
        return m_info.GetDefault();
    return WrapperConversion::ToPublished<Value>(m_getter(*m_pOwner));
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
Core::IEventProvider& TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
Core::IEventProvider&
TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetCaptureStartedEvent()
{
    return m_captureStartedEvent;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
Core::IEventProvider& TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::GetCaptureEndedEvent()
{
    return m_captureEndedEvent;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
bool TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::IsCapturing() const
{
    return m_bCapturing;
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
void TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::OnOwnerValueChanged()
{
    m_valueChangedEvent.Notify();
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
void TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::OnOwnerCaptureStarted()
{
    m_bCapturing = true;
    m_captureStartedEvent.Notify();
}

template <class Object, class IInfo, class Info, class T, class EventProvider>
void TConstCaptureValueWrapper<Object, IInfo, Info, T, EventProvider>::OnOwnerCaptureEnded()
{
    m_bCapturing = false;
    m_captureEndedEvent.Notify();
}

// The writable wrapper decides before it calls the owner whether the owner
// answers with its own event, so that it touches nothing of itself after a
// call through which a listener may have disconnected or deleted it.

template <class Object, class IInfo, class Info, class T, class SetT, class EventProvider>
void TCaptureValueWrapper<Object, IInfo, Info, T, SetT, EventProvider>::SetValue(Value value)
{
    const bool ownerAnnounces = this->m_pValueChangedProvider != nullptr;
    if (this->m_pOwner != nullptr && m_setter)
        m_setter(*this->m_pOwner, WrapperConversion::ToSetter<SetT>(value));
    if (ownerAnnounces)
        return;
    this->m_valueChangedEvent.Notify();
}

template <class Object, class IInfo, class Info, class T, class SetT, class EventProvider>
void TCaptureValueWrapper<Object, IInfo, Info, T, SetT, EventProvider>::StartCapture()
{
    const bool ownerAnnounces = this->m_pBeginChangeProvider != nullptr && m_beginMember;
    if (m_beginMember && this->m_pOwner != nullptr)
        m_beginMember(*this->m_pOwner);
    if (ownerAnnounces || this->m_bCapturing)
        return;
    this->m_bCapturing = true;
    this->m_captureStartedEvent.Notify();
}

template <class Object, class IInfo, class Info, class T, class SetT, class EventProvider>
void TCaptureValueWrapper<Object, IInfo, Info, T, SetT, EventProvider>::StopCapture()
{
    const bool ownerAnnounces = this->m_pEndChangeProvider != nullptr && m_endMember;
    if (m_endMember && this->m_pOwner != nullptr)
        m_endMember(*this->m_pOwner);
    if (ownerAnnounces || !this->m_bCapturing)
        return;
    this->m_bCapturing = false;
    this->m_captureEndedEvent.Notify();
}

} // namespace DataModel
} // namespace Zarvo
