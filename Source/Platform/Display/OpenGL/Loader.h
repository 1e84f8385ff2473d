#pragma once

#include "Platform/Display/OpenGL/Functions.h"

// Inside the OpenGL part of the layer: filling the table from a back end.
namespace Platform::Display::OpenGL
{

// Fills every entry through the lookup; an entry it cannot find does nothing.
// False when any was missing.
bool LoadFunctions(SFunctions& table, void* (*getProc)(const char*));
// The table that GL() answers without an override; null for none.
void SetBackendFunctions(const SFunctions* functions);

} // namespace Platform::Display::OpenGL
