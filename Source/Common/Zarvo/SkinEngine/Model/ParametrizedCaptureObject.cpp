#include "Zarvo/SkinEngine/Model/ParametrizedCaptureObject.h"

#include <algorithm>
#include <deque>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

namespace
{

// The objects waiting in this thread's wave, whether it runs, and how many
// events it raised.
struct SWave
{
    std::deque<CFormulaChangeWave*> queue;
    bool running = false;
    long raised = 0;
    // Numbers the waves, so that an object counts its raises per wave.
    unsigned id = 0;
};

thread_local SWave t_wave;

} // namespace

CFormulaChangeWave::~CFormulaChangeWave()
{
    if (m_bQueued)
    {
        auto& queue = t_wave.queue;
        queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
    }
}

void CFormulaChangeWave::QueueChange()
{
    SWave& wave = t_wave;
    if (!m_bQueued)
    {
        wave.queue.push_back(this);
        m_bQueued = true;
    }
    if (wave.running)
        return;

    // Whatever a raised event throws, the next change starts a fresh wave.
    struct SRun
    {
        SWave& wave;
        explicit SRun(SWave& w) : wave(w)
        {
            wave.running = true;
            wave.raised = 0;
            if (++wave.id == 0)
                wave.id = 1;
        }
        ~SRun()
        {
            for (CFormulaChangeWave* waiting : wave.queue)
                waiting->m_bQueued = false;
            wave.queue.clear();
            wave.running = false;
        }
    } run(wave);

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
