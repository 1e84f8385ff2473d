#pragma once

#include "Platform/Display/Backend.h"

#include <memory>

namespace Platform::Display::Headless
{

// A new headless back end (the layer's default).
std::unique_ptr<IBackend> CreateBackend();

} // namespace Platform::Display::Headless
