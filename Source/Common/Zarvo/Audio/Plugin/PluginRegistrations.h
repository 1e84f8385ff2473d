#pragma once

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// Registers the creatable classes of the plug-in core (the MIDI
// control-change mapping CMIDICCSetting, as itself only) with the
// process-wide object registry, after those of the libraries below it
// (DSP::RegisterDSPClasses, which registers the math and foundation ones first).
//
// Runs its body once however often and from however many threads it is
// called; call it before anything deserialises. The registry is not locked
// for readers, so it must be over before other threads read it.
void RegisterPluginClasses();

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
