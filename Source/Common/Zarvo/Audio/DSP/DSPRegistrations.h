#pragma once

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// Registers the creatable classes of the DSP library, the two biquad
// response functions (Algorithm::CBiquadGain, Algorithm::CBiquadPhaseShift),
// with the process-wide object registry, each under (class identifier,
// class identifier) and (class identifier, IFunction identifier), after the
// math library's classes (Math::RegisterMathClasses, which registers the
// foundation's first).
//
// Runs its body once however often and from however many threads it is
// called; call it before anything deserialises. The registry is not locked
// for readers, so it must be over before other threads read it.
void RegisterDSPClasses();

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
