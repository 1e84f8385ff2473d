#pragma once

#include "Zarvo/Core/Capabilities.h"

namespace Zarvo
{
namespace DataModel
{

// An object that binds data-model values together (a link, a connection, an
// animator) and can be frozen: a paused object keeps its bindings but stops
// moving values until it is resumed.
class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    ~IDisconnectAndPause() override = default;
    virtual void SetPaused(bool paused) = 0;
};

} // namespace DataModel
} // namespace Zarvo
