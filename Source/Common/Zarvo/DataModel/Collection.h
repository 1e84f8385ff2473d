#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace DataModel
{

// A run of items whose number is a model value. Its count is the number of
// items it wants; whoever builds the items follows it through the two
// events. Disconnect releases what the collection is bound to.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
    ~IConstCollection() override = default;
    // Raised with the new count before items are created or destroyed.
    virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() = 0;
    // Raised after the items match the new count.
    virtual Core::IEventProvider& GetCountChangedEvent() = 0;
};

// A collection whose count can be set.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
public:
    ~ICollection() override = default;
};

} // namespace DataModel
} // namespace Zarvo

ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_IConstCollection, Zarvo::DataModel::IConstCollection)
ZARVO_DECLARE_IDENTIFIER(Zarvo::Runtime::IID_ICollection, Zarvo::DataModel::ICollection)
