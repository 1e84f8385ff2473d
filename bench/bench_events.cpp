// Cost of raising an event and of taking the recursive lock.

#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/Core/MTEventProvider.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

class CCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { benchmark::DoNotOptimize(++m_calls); }

private:
    long m_calls = 0;
};

template <class Provider> void RaiseWithListeners(benchmark::State& state)
{
    Provider provider;
    std::vector<CCounter> listeners(static_cast<size_t>(state.range(0)));
    for (auto& listener : listeners)
        provider.AddListener(&listener);
    for (auto _ : state)
        provider.Notify();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_TEMPLATE(RaiseWithListeners, Zarvo::Core::CEventProvider)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK_TEMPLATE(RaiseWithListeners, Zarvo::System::CMTEventProvider)->Arg(1)->Arg(8)->Arg(64);

void LockAndUnlock(benchmark::State& state)
{
    Zarvo::System::CCriticalSection lock;
    for (auto _ : state)
    {
        Zarvo::Core::CAutoLock guard(lock);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LockAndUnlock);

} // namespace

BENCHMARK_MAIN();
