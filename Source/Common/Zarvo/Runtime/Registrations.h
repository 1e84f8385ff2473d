#pragma once

namespace Zarvo
{
namespace Runtime
{

// Registers the creatable classes of the foundation library (the value
// holder CDataBuffer) with the process-wide object registry. Runs its body
// once however often and from however many threads it is called; call it
// before anything deserialises. The registry is not locked for readers, so
// every registration must be over before other threads read it.
void RegisterFoundationClasses();

} // namespace Runtime
} // namespace Zarvo
