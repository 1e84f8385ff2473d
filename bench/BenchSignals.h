#pragma once

// Signals that the benchmarks feed the equaliser and the plug-ins.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZarvoBench
{

// Uniform noise of peak 0.5, the same for the same seed.
inline std::vector<float> Noise(int n, std::uint32_t seed)
{
    std::vector<float> result(static_cast<std::size_t>(n));
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (float& sample : result)
    {
        state = state * 1664525u + 1013904223u;
        sample = 0.5f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return result;
}

} // namespace ZarvoBench
