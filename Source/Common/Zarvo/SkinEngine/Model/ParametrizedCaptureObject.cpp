#include "Zarvo/SkinEngine/Model/ParametrizedCaptureObject.h"

#include <algorithm>
#include <atomic>
#include <deque>

#include "Zarvo/System/ThreadLocal.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// The objects waiting in a running wave, and how many events it raised.
struct SWave
{
    std::deque<CFormulaChangeWave*> queue;
    long raised = 0;
    // Numbers the waves, so that an object counts its raises per wave.
    unsigned id = 0;
};

// The wave running on this thread, null between waves. The wave lives on
// the stack of the call that started it; this plain pointer is all a
// thread keeps, so no thread-local object with a destructor holds the
// library loaded after the host unloads it (glibc keeps a library mapped
// while a thread that constructed one of its thread-local objects lives).
ZARVO_THREAD_LOCAL SWave* t_pWave = nullptr;

// Wave numbers, shared by every thread; 0 is never used.
std::atomic<unsigned> g_waveIds{0};

unsigned NextWaveId()
{
    unsigned id = g_waveIds.fetch_add(1, std::memory_order_relaxed) + 1;
    if (id == 0)
        id = g_waveIds.fetch_add(1, std::memory_order_relaxed) + 1;
    return id;
}

} // namespace

CFormulaChangeWave::~CFormulaChangeWave()
{
    // Queued only while a wave of this thread runs.
    if (m_bQueued && t_pWave != nullptr)
    {
        auto& queue = t_pWave->queue;
        queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
    }
}

void CFormulaChangeWave::QueueChange()
{
    if (SWave* running = t_pWave)
    {
        if (!m_bQueued)
        {
            running->queue.push_back(this);
            m_bQueued = true;
        }
        return;
    }

    // Whatever a raised event throws, the objects left are let go and the
    // next change starts a fresh wave.
    struct SRun
    {
        SWave wave;
        SRun()
        {
            wave.id = NextWaveId();
            t_pWave = &wave;
        }
        ~SRun()
        {
            for (CFormulaChangeWave* waiting : wave.queue)
                waiting->m_bQueued = false;
            t_pWave = nullptr;
        }
        SRun(const SRun&) = delete;
        SRun& operator=(const SRun&) = delete;
    } run;
    SWave& wave = run.wave;
    wave.queue.push_back(this);
    m_bQueued = true;

    while (!wave.queue.empty())
    {
        CFormulaChangeWave* next = wave.queue.front();
        wave.queue.pop_front();
        next->m_bQueued = false;
        if (next->m_wave != wave.id)
        {
            next->m_wave = wave.id;
            next->m_raises = 0;
        }
        const bool comesBack = ++next->m_raises > kMaxFormulaRaisesPerChange;
        if (comesBack || ++wave.raised > kMaxFormulaChangeEvents)
        {
            next->OnChangesDropped(comesBack);
            return;
        }
        next->RaiseChange();
    }
}

template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                          TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
template class TParametrizedCaptureObject<
    Math::IFunction, CConstCaptureCurve,
    TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
template class TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
