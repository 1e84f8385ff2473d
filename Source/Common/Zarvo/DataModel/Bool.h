#pragma once

#include "Zarvo/Core/EventProvider.h"

namespace Zarvo
{
namespace DataModel
{

// A read-only observable boolean.
class IConstBool
{
public:
    virtual bool GetValue() const = 0;
    virtual Core::IEventProvider& GetValueChangedEvent() = 0;
    virtual ~IConstBool() = default;
};

class IBool : public virtual IConstBool
{
public:
    virtual void SetValue(bool value) = 0;
};

// A stored boolean; SetValue raises value-changed only on a change.
class CBool : public virtual IBool
{
public:
    explicit CBool(bool value = false);
    ~CBool() override;

    CBool(const CBool&) = delete;
    CBool& operator=(const CBool&) = delete;

    bool GetValue() const override;
    Core::IEventProvider& GetValueChangedEvent() override;
    void SetValue(bool value) override;

private:
    bool m_bValue;
    Core::CEventProvider m_valueChangedEvent;
};

} // namespace DataModel
} // namespace Zarvo
