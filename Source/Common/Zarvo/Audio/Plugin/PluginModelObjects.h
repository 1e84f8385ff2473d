#pragma once

#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelExposure.h"

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// Publishes the objects of one plug-in instance into `model` under their
// fixed names, through timer proxies on the model's timer provider:
// "dsp.input%d" (0 is bypass), "dsp.output%d", "dsp.output_curve%d", each
// with its pause switch (name + ".paused"), and, when the record has a MIDI
// controller, "midi.last_message" (always), "midi.last_message.channel",
// "midi.last_message.cc" and the five objects "midi.input%d.channel",
// ".cc", ".min", ".max", ".enabled" of every input mapping and the same
// under "midi.output%d". Each name is registered with the filter's flags
// for it (7 without a filter) and skipped when they are 0. Everything made
// here belongs to the model.
//
// The commands (each may be null, none owned) follow the published objects'
// value changes: the first every input parameter and MIDI mapping object,
// the second the same except input parameters of type 3, the third the
// MIDI input mapping objects, the fourth the MIDI output mapping objects.
// Nothing without input parameters in the record. Runs on the model's
// thread.
void ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         const SkinEngine::ISkinModelExposure* filter, Core::ICommand* first, Core::ICommand* second,
                         Core::ICommand* third, Core::ICommand* fourth);

// Reads a plug-in model file into `model`: a pre-parse marks the names that
// the file refers to, the plug-in's objects among them are published
// (ExposePluginObjects with the model's filter, the two commands as first
// and second), the exposed objects of `parentModel` (may be null) are
// exported into it, and then the file's own objects are built. False when a
// pass failed (the builder has logged why). Runs on the model's thread.
bool LoadPluginModel(const char* path, SkinEngine::ISkinModel& model, const IPluginGUIConnections& connections,
                     Core::IMessageLog* log, Core::ICommand* first, Core::ICommand* second,
                     SkinEngine::ISkinModel* parentModel);

// Reads a model file into `model`, building what the file refers to or
// keeps. False when a pass failed.
bool LoadModelFile(const char* path, SkinEngine::ISkinModel& model, Core::IMessageLog* log);

// Registers the exposed objects of `source` in the all-objects dictionary of
// `target` under the source's name, "." and their identifier (the bare
// identifier for an unnamed source), without ownership, when the filter
// (none: all) wants the name as a curve. False when any registration was
// refused; the others are still made.
bool ExportModelObjects(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& source,
                        const SkinEngine::ISkinModelExposure* filter);

// Publishes the exposed objects of `source`, a model that lives on another
// thread, into `target` through thread-crossing proxies (surfaces, curves,
// parameters and strings; other objects are skipped), named as
// ExportModelObjects names them. False when any registration was refused.
bool ExposeModelObjects(SkinEngine::ISkinModel& target, SkinEngine::ISkinModel& source,
                        const SkinEngine::ISkinModelExposure* filter);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
