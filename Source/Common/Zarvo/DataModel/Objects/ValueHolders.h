#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/System/CriticalSection.h"

#include <atomic>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// The value stores of the thread-crossing value proxies. A proxy keeps two:
// the latest value, written on the source's thread, and the published one,
// written on the target thread and compared on the source's thread. Both
// sides write first and compare afterwards, so that one of them always sees
// the other's change (see StoreAndCompare and PublishTo).

// One float, read and written whole. Values are compared with NaN counting
// as equal to anything.
class CParamFloatValueHolder
{
public:
    using ValueType = float;

    CParamFloatValueHolder() = default;
    CParamFloatValueHolder(const CParamFloatValueHolder&) = delete;
    CParamFloatValueHolder& operator=(const CParamFloatValueHolder&) = delete;

    float Get() const { return m_value.load(); }
    void Set(float value) { m_value.store(value); }
    // Whether `value` differs from the held one.
    bool Differs(float value) const;
    // Stores `value` here, then answers whether it differs from `published`.
    bool StoreAndCompare(float value, const CParamFloatValueHolder& published);
    // Copies the value held here into `published` when they differ; answers
    // whether it did.
    bool PublishTo(CParamFloatValueHolder& published) const;

private:
    std::atomic<float> m_value{0.0f};
};

// One string and the lock that guards it. A null text is stored, and
// compared, as the empty text. Get reads without the lock: only the thread
// that alone writes the holder may call it, and the text is valid until that
// thread writes it again.
class CStringValueHolder
{
public:
    using ValueType = const char*;

    CStringValueHolder() = default;
    CStringValueHolder(const CStringValueHolder&) = delete;
    CStringValueHolder& operator=(const CStringValueHolder&) = delete;

    const char* Get() const { return m_value.GetString(); }
    void Set(const char* value);
    bool Differs(const char* value) const;
    // Under this holder's lock, stores `value` and compares it with
    // `published` under that holder's lock (always taken in this order).
    bool StoreAndCompare(const char* value, const CStringValueHolder& published);
    // Copies the text held here under this holder's lock; when it differs
    // from `published`, assigns it there under that holder's lock. Called by
    // the only thread that writes `published`.
    bool PublishTo(CStringValueHolder& published) const;

private:
    Core::CCharString m_value;
    mutable System::CCriticalSection m_lock;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
