// Clones of formulas that call formulas share what they call with the
// formulas and with each other. Clones handed to other threads are
// evaluated and deleted there while the model's thread binds the formulas
// again, which lets go of the functions the clones still share.

#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Math/Formula/ParametrizedFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Zarvo/Math/Constants.h"

using namespace Zarvo::Math;

namespace
{

using Formula = std::unique_ptr<TIParametrizedFunction<IFunction>>;

// A clone and the value it must give at x = 1.
struct SWork
{
    std::unique_ptr<IFunction> clone;
    float expected;
};

class CWorkQueue
{
public:
    void Push(SWork work)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(std::move(work));
        }
        m_ready.notify_one();
    }

    void Close()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_all();
    }

    // False once closed and empty.
    bool Pop(SWork& work)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this] { return m_closed || !m_items.empty(); });
        if (m_items.empty())
            return false;
        work = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<SWork> m_items;
    bool m_closed = false;
};

} // namespace

TEST(FormulaSharingThreads, ClonesEvaluatedAndDeletedOnOtherThreadsWhileTheFormulasAreBoundAgain)
{
    constexpr int kLevels = 8;
    constexpr int kRounds = 200;
    constexpr int kThreads = 3;

    std::vector<Formula> chain;
    chain.emplace_back(FormulaToParametrizedFunction("g(x)", "x"));
    for (int level = 1; level <= kLevels; ++level)
        chain.emplace_back(FormulaToParametrizedFunction("f(x) + f(x)", "x"));
    for (const Formula& formula : chain)
        ASSERT_NE(formula, nullptr);

    CWorkQueue queue;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
    {
        workers.emplace_back(
            [&]
            {
                SWork work;
                while (queue.Pop(work))
                {
                    if (work.clone->GetValue(1.0f) != work.expected)
                        ++mismatches;
                    work.clone.reset();
                }
            });
    }

    for (int round = 0; round < kRounds; ++round)
    {
        // Bind the bottom again and every level above it, as a change of
        // the bottom's input does; each binding lets go of what the level
        // held, which the clones in flight may still share.
        const float factor = static_cast<float>(round % 7 + 1);
        ASSERT_TRUE(chain[0]->SetFunctionParameter("g", CConstantFunction(factor)));
        for (int level = 1; level <= kLevels; ++level)
            ASSERT_TRUE(chain[level]->SetFunctionParameter("f", *chain[level - 1]->GetObject()));
        const float expected = factor * static_cast<float>(1 << kLevels);
        for (int level = 0; level <= kLevels; level += 2)
        {
            const float value = factor * static_cast<float>(1 << level);
            queue.Push(SWork{std::unique_ptr<IFunction>(chain[level]->GetObject()->Clone()), value});
        }
        queue.Push(SWork{std::unique_ptr<IFunction>(chain[kLevels]->GetObject()->Clone()), expected});
    }
    // The formulas go while the last clones may still be evaluated.
    chain.clear();
    queue.Close();
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(mismatches.load(), 0);
}
