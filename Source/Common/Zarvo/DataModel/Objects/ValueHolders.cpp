#include "Zarvo/DataModel/Objects/ValueHolders.h"

#include "Zarvo/Core/Lock.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// NaN on either side counts as equal.
bool Differ(float a, float b)
{
    return a < b || a > b;
}

} // namespace

bool CParamFloatValueHolder::Differs(float value) const
{
    return Differ(m_value.load(), value);
}

bool CParamFloatValueHolder::StoreAndCompare(float value, const CParamFloatValueHolder& published)
{
    m_value.store(value);
    return Differ(value, published.m_value.load());
}

bool CParamFloatValueHolder::PublishTo(CParamFloatValueHolder& published) const
{
    const float latest = m_value.load();
    if (!Differ(latest, published.m_value.load()))
        return false;
    published.m_value.store(latest);
    return true;
}

void CStringValueHolder::Set(const char* value)
{
    Core::CAutoLock lock(m_lock);
    m_value.Assign(value, false);
}

bool CStringValueHolder::Differs(const char* value) const
{
    Core::CAutoLock lock(m_lock);
    return m_value != value;
}

bool CStringValueHolder::StoreAndCompare(const char* value, const CStringValueHolder& published)
{
    Core::CAutoLock lock(m_lock);
    m_value.Assign(value, false);
    Core::CAutoLock publishedLock(published.m_lock);
    return m_value != published.m_value;
}

bool CStringValueHolder::PublishTo(CStringValueHolder& published) const
{
    Core::CCharString latest;
    {
        Core::CAutoLock lock(m_lock);
        latest.Assign(m_value, false);
    }
    // Only this thread writes `published`, so it is read here without its lock.
    if (latest == published.m_value)
        return false;
    Core::CAutoLock publishedLock(published.m_lock);
    published.m_value.Assign(latest, false);
    return true;
}

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
