#include "Zarvo/DataModel/Bool.h"

namespace Zarvo
{
namespace DataModel
{

CBool::CBool(bool value) : m_bValue(value) {}

CBool::~CBool() = default;

bool CBool::GetValue() const
{
    return m_bValue;
}

Core::IEventProvider& CBool::GetValueChangedEvent()
{
    return m_valueChangedEvent;
}

void CBool::SetValue(bool value)
{
    if (value == m_bValue)
        return;
    m_bValue = value;
    m_valueChangedEvent.Notify();
}

} // namespace DataModel
} // namespace Zarvo
