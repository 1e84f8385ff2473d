// Costs of the string operations that run while skins and models are built:
// formatting numbered names into a reused buffer, appending path parts and
// hashing map keys.
#include <benchmark/benchmark.h>

#include "Zarvo/Core/CharString.h"
#include "Zarvo/CoreUtilities/StringHash.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"

using Zarvo::Core::CCharString;

static void FormatIntoReservedString(benchmark::State& state)
{
    CCharString name;
    name.Reserve(50, true);
    int i = 0;
    for (auto _ : state)
    {
        name.Format("dsp.output%d", i++ & 63);
        benchmark::DoNotOptimize(name.GetString());
    }
}
BENCHMARK(FormatIntoReservedString);

static void AppendPathParts(benchmark::State& state)
{
    CCharString path;
    for (auto _ : state)
    {
        path.Clear(false);
        for (int part = 0; part < 8; ++part)
        {
            path.Append("folder", false);
            path.Append("/", false);
        }
        path.Append("preset.xml", false);
        benchmark::DoNotOptimize(path.GetString());
    }
}
BENCHMARK(AppendPathParts);

static void HashKey(benchmark::State& state)
{
    const CCharString key("{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}");
    Zarvo::CoreUtilities::CCharStringHash hash;
    for (auto _ : state)
        benchmark::DoNotOptimize(hash(key));
}
BENCHMARK(HashKey);

static void IntToString(benchmark::State& state)
{
    CCharString out;
    int i = 0;
    for (auto _ : state)
    {
        Zarvo::CoreUtilities::ToString(i++, out, false);
        benchmark::DoNotOptimize(out.GetString());
    }
}
BENCHMARK(IntToString);

BENCHMARK_MAIN();
