#pragma once

namespace Zarvo
{
namespace Math
{

// Registers the 64 function classes of the math library with the
// process-wide object registry, each under (class identifier, class
// identifier) and (class identifier, interface identifier), after the
// foundation's classes (RegisterFoundationClasses). It also builds every
// shared instance of the library classes and the table of scale mappings,
// so that no later caller (the audio thread above all) constructs one.
//
// Runs its body once however often and from however many threads it is
// called; call it before anything deserialises. The registry is not locked
// for readers, so it must be over before other threads read it.
void RegisterMathClasses();

} // namespace Math
} // namespace Zarvo
