#pragma once

#include "Zarvo/Core/EventProvider.h"

namespace Zarvo
{
namespace DataModel
{

// A switch that reverses the direction in which an object maps values (a
// link, a connection, a view axis).
class IReverse
{
public:
    // Stores the flag; on a change raises the reverse-changed event.
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReversed() const = 0;
    // Raised after the flag changed.
    virtual Core::IEventProvider& GetReverseChangedEvent() = 0;
    virtual ~IReverse() = default;
};

} // namespace DataModel
} // namespace Zarvo
