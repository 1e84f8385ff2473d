#pragma once

// The time per sample per channel of a benchmark case, and a console
// reporter that keeps it for every case, so that a benchmark program can
// print ratios between its cases after the runs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ZarvoBench
{

constexpr char kPerSampleCounter[] = "per_sample_per_channel";

// Sets the case's time per sample per channel, from the samples of one
// channel that one iteration processed.
inline void SetPerSampleCounter(benchmark::State& state, int samplesPerIteration, int channels)
{
    state.counters[kPerSampleCounter] =
        benchmark::Counter(static_cast<double>(state.iterations()) * samplesPerIteration * channels,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Shows the runs as usual and keeps each one's time per sample per channel:
// of a plain run, or the median of repetitions (under the case's own name).
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate)
            {
                if (run.aggregate_name != "median")
                    continue;
                name = name.substr(0, name.size() - std::string("_median").size());
            }
            else if (run.repetitions > 1)
                continue;
            const auto counter = run.counters.find(kPerSampleCounter);
            if (counter != run.counters.end())
                seconds[name] = counter->second.value;
        }
    }

    std::map<std::string, double> seconds;
};

} // namespace ZarvoBench
