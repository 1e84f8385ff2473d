#pragma once

#include "Zarvo/Core/EventProvider.h"

#include <cmath>

namespace Zarvo::Core
{

// Whether storing newValue over oldValue is a change that setters report.
template <class T> bool IsValueChange(const T& oldValue, const T& newValue)
{
    return !(oldValue == newValue);
}

// Floating-point values change when one is less than or greater than the other,
// or when exactly one of them is NaN: a stored NaN can be replaced, and NaN
// over NaN is no change.
inline bool IsValueChange(float oldValue, float newValue)
{
    return oldValue < newValue || oldValue > newValue || std::isnan(oldValue) != std::isnan(newValue);
}

inline bool IsValueChange(double oldValue, double newValue)
{
    return oldValue < newValue || oldValue > newValue || std::isnan(oldValue) != std::isnan(newValue);
}

// An object that reports changes of its value.
class IValueChangedEventProvider
{
public:
    // The event raised after the value changed.
    virtual IEventProvider& GetValueChangedEvent() = 0;
    virtual ~IValueChangedEventProvider() = default;
};

// A read-only observable value.
template <class T> class TIConstValue : public virtual IValueChangedEventProvider
{
public:
    virtual T GetValue() const = 0;
};

// A writable observable value: SetValue stores the value and raises the
// value-changed event only when the value changes.
template <class T> class TIValue : public virtual TIConstValue<T>
{
public:
    virtual void SetValue(T value) = 0;
};

// A stored observable value with its own value-changed event; Provider is
// CEventProvider, or System::CMTEventProvider where several threads reach the
// event. The value itself is not locked.
template <class T, class Provider = CEventProvider> class TValue : public virtual TIValue<T>
{
public:
    TValue() = default;
    explicit TValue(const T& value) : m_value(value) {}

    TValue(const TValue&) = delete;
    TValue& operator=(const TValue&) = delete;

    IEventProvider& GetValueChangedEvent() override { return m_valueChangedEvent; }
    T GetValue() const override { return m_value; }

    void SetValue(T value) override
    {
        if (!IsValueChange(m_value, value))
            return;
        m_value = value;
        m_valueChangedEvent.Notify();
    }

protected:
    T m_value{};
    Provider m_valueChangedEvent;
};

} // namespace Zarvo::Core
