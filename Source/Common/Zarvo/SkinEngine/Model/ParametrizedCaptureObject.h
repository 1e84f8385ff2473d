#pragma once

#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ComputedParams.h"
#include "Zarvo/DataModel/Objects/CurveInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/SurfaceInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureObjectWrapper.h"
#include "Zarvo/Math/Formula/ParametrizedFunction.h"
#include "Zarvo/Math/Function.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{

// Most change events that formula objects raise for one change coming from
// outside them (one wave, below); past it the rest of the wave is dropped.
// Formulas that read each other in a cycle would otherwise never stop.
constexpr long kMaxFormulaChangeEvents = 1000000;
// Most times one formula object is raised in one wave. An object is raised
// again only when an input raises after it, which in formulas that do not
// read themselves happens once for each different length of the paths that
// lead to it; more means that the change comes back to it (formulas that
// read each other, maybe through links), and the wave stops there long
// before the event bound.
constexpr int kMaxFormulaRaisesPerChange = 1024;

// How formula objects pass their changes on: in waves rather than by
// recursion. A formula object whose input changed is queued, once, on its
// thread's wave; the wave raises the queued objects' value-changed events
// in order, and the formula objects that those events reach are queued in
// turn (again at most once while they wait). When formulas read formulas
// along many paths (each level reading both values of the level below),
// an object is raised once per wave rather than once per path, so one
// change costs in proportion to the objects and their bindings, not to the
// number of paths (2^levels).
//
// The wave starts when the first object is queued while no wave runs, and
// runs to its end before that call returns: a change that does not come
// from a formula object has been passed on through every formula object
// when its value-changed event returns, as before. Within a wave an object
// has been given the new values of the inputs that raised so far when its
// own event is raised, and is raised again if an input raises after it.
//
// A wave that would raise more than kMaxFormulaChangeEvents events, or one
// object more than kMaxFormulaRaisesPerChange times, stops: the objects
// still queued are not raised (they keep the values given to them) and the
// object due next reports it once (OnChangesDropped).
// Everything runs on one thread per wave (the waves are per thread). A wave
// lives only while it runs, on the stack of the call that started it: the
// thread keeps nothing between waves (no thread-local object with a
// destructor, which would keep the library loaded while the thread lives).
// An object deleted while queued leaves the wave.
class CFormulaChangeWave
{
public:
    CFormulaChangeWave(const CFormulaChangeWave&) = delete;
    CFormulaChangeWave& operator=(const CFormulaChangeWave&) = delete;

protected:
    CFormulaChangeWave() = default;
    // Leaves the wave if queued.
    virtual ~CFormulaChangeWave();

    // Queues the object's change; runs the wave when none runs.
    void QueueChange();
    // Raises the object's value-changed event.
    virtual void RaiseChange() = 0;
    // The wave stopped at its bound when this object was due; `comesBack`:
    // at the bound of this object's raises.
    virtual void OnChangesDropped(bool comesBack) = 0;

private:
    bool m_bQueued = false;
    // The wave this object was last raised in, and how often there.
    unsigned m_wave = 0;
    int m_raises = 0;
};

// A read-only model value computed by a formula whose named variables stand
// for other model objects: a formula parameter, curve or surface.
//
// F is the formula's function interface (IConstant, IFunction or
// IBinaryFunction), Base the read-only value class that presents the
// formula's function object (held, not owned: the formula owns it) with a
// description and events, and Wrapper the read-only wrapper face that adds
// Disconnect.
//
// Each variable name is bound to at most one parameter, one curve and one
// surface (ConnectParam, ConnectCurve, ConnectSurface); binding a name again
// replaces its earlier binding. A bound object's value is pushed into the
// formula under the name when it is bound and on each of its value changes;
// whenever the formula uses the name, the formula object raises its
// value-changed event, also when the result does not change, through its
// thread's change wave (CFormulaChangeWave): several inputs that change in
// one wave raise it once. Readers then evaluate the formula with the
// current values. The formula shares the
// functions of bound curves and surfaces (a snapshot of each, taken at each
// change), so formulas that call formulas cost memory in proportion to their
// texts; a curve or surface that would make one evaluation go through more
// than Math::kMaxFormulaSize functions is taken as 0 instead, and
// GetFormula()->GetRefusedParameter() names it (the model builder reports
// it once the links are made).
//
// Gestures of the bound objects are counted: the formula object raises
// capture-started when the first one starts and capture-ended when the last
// one ends. An end for which no start was counted (an object bound in the
// middle of its gesture) is ignored, so the count never goes below 0.
// IsCapturing answers the base's own flag, which stays false.
//
// The bound objects are not owned: they must outlive the formula object or
// be let go by Disconnect first. Everything runs on the model's thread; no
// lock is taken.
template <class F, class Base, class Wrapper>
class TParametrizedCaptureObject : public Base, public virtual Wrapper, private CFormulaChangeWave
{
public:
    using Formula = Math::TIParametrizedFunction<F>;
    using ParamSource = TIConstCaptureObject<float, IConstParamInfo>;
    using CurveSource = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
    using SurfaceSource = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;

    // Takes ownership of the formula; the base presents its function object.
    explicit TParametrizedCaptureObject(Formula* formula)
        : Base(formula != nullptr ? formula->GetObject() : nullptr, 0), m_pFormula(formula),
          m_nGestureCount(0)
    {
    }

    // Disconnect, then the formula (and with it the function object).
    ~TParametrizedCaptureObject() override
    {
        Disconnect();
        delete m_pFormula;
        m_pFormula = nullptr;
    }

    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

    // Binds the formula's constant, function or binary-function parameter
    // `name` to the object.
    void ConnectParam(const char* name, ParamSource& source) { Bind(m_params, name, source); }
    void ConnectCurve(const char* name, CurveSource& source) { Bind(m_curves, name, source); }
    void ConnectSurface(const char* name, SurfaceSource& source) { Bind(m_surfaces, name, source); }

    // Releases every binding and forgets running gestures, raising nothing;
    // the formula keeps the values it was last given.
    void Disconnect() override
    {
        m_nGestureCount = 0;
        m_params.clear();
        m_curves.clear();
        m_surfaces.clear();
    }

    // The formula (owned by this object).
    Formula* GetFormula() const { return m_pFormula; }
    // Called when a change wave stopped at a bound at this object (the
    // builder logs it, naming the object), told whether at the bound of
    // this object's raises; none by default.
    void SetDroppedChangesReport(std::function<void(bool comesBack)> report)
    {
        m_droppedReport = std::move(report);
    }
    // How many waves stopped at this object.
    int GetDroppedChangesCount() const { return m_nDroppedChanges; }
    // The description, for the builder to fill.
    auto& GetEditableInfo() { return this->m_info; }

private:
    // One binding: a variable name and the object it follows, with the three
    // commands registered at that object's events while the record exists.
    template <class Source> class THandler
    {
    public:
        THandler(TParametrizedCaptureObject& owner, const char* name, Source& source)
            : m_owner(owner), m_name(name), m_source(source), m_started(&THandler::OnCaptureStarted, this),
              m_ended(&THandler::OnCaptureEnded, this), m_value(&THandler::OnValueChanged, this)
        {
        }

        // Withdraws the commands; removing one that was never added (a
        // subscription cut short by an exception) does nothing.
        ~THandler()
        {
            m_source.GetCaptureStartedEvent().RemoveListener(&m_started);
            m_source.GetCaptureEndedEvent().RemoveListener(&m_ended);
            m_source.GetValueChangedEvent().RemoveListener(&m_value);
        }

        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;

        void Subscribe()
        {
            m_source.GetCaptureStartedEvent().AddListener(&m_started);
            m_source.GetCaptureEndedEvent().AddListener(&m_ended);
            m_source.GetValueChangedEvent().AddListener(&m_value);
        }

        // Hands the object's current value to the formula; raises the owner's
        // value-changed event when the formula uses the name.
        void OnValueChanged()
        {
            if (m_owner.SetParameter(m_name.GetString(), m_source.GetValue()))
                m_owner.QueueChange();
        }

        void OnCaptureStarted() { m_owner.OnInputCaptureStarted(); }
        void OnCaptureEnded() { m_owner.OnInputCaptureEnded(); }

    private:
        TParametrizedCaptureObject& m_owner;
        Core::CCharString m_name;
        Source& m_source;
        Core::TCommand<THandler> m_started;
        Core::TCommand<THandler> m_ended;
        Core::TCommand<THandler> m_value;
    };

    template <class Source> using TTable = std::map<std::string, std::unique_ptr<THandler<Source>>>;

    template <class Source> void Bind(TTable<Source>& table, const char* name, Source& source)
    {
        const std::string key(name != nullptr ? name : "");
        table.erase(key);
        auto handler = std::make_unique<THandler<Source>>(*this, key.c_str(), source);
        handler->Subscribe();
        THandler<Source>& bound = *handler;
        table.emplace(key, std::move(handler));
        bound.OnValueChanged();
    }

    bool SetParameter(const char* name, float value)
    {
        return m_pFormula != nullptr && m_pFormula->SetConstantParameter(name, value);
    }
    bool SetParameter(const char* name, const Math::IFunction& function)
    {
        return m_pFormula != nullptr && m_pFormula->SetFunctionParameter(name, function);
    }
    bool SetParameter(const char* name, const Math::IBinaryFunction& function)
    {
        return m_pFormula != nullptr && m_pFormula->SetBinaryFunctionParameter(name, function);
    }

    void RaiseChange() override { this->m_valueChangedEvent.Notify(); }

    void OnChangesDropped(bool comesBack) override
    {
        ++m_nDroppedChanges;
        if (m_droppedReport)
            m_droppedReport(comesBack);
    }

    void OnInputCaptureStarted()
    {
        if (++m_nGestureCount == 1)
            this->m_captureStartedEvent.Notify();
    }

    void OnInputCaptureEnded()
    {
        if (m_nGestureCount == 0)
            return;
        if (--m_nGestureCount == 0)
            this->m_captureEndedEvent.Notify();
    }

    Formula* m_pFormula;
    TTable<ParamSource> m_params;
    TTable<CurveSource> m_curves;
    TTable<SurfaceSource> m_surfaces;
    int m_nGestureCount;
    int m_nDroppedChanges = 0;
    std::function<void(bool)> m_droppedReport;
};

// A parameter defined by a formula without variables.
using CFormulaParam = TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                 TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
// A curve defined by a formula of one variable.
using CFormulaCurve =
    TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                               TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
// A surface defined by a formula of two variables.
using CFormulaSurface =
    TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                               TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

// Compiled once, in ParametrizedCaptureObject.cpp.
extern template class TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                                 TIConstCaptureObjectWrapper<float, IConstParamInfo>>;
extern template class TParametrizedCaptureObject<
    Math::IFunction, CConstCaptureCurve,
    TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>>;
extern template class TParametrizedCaptureObject<
    Math::IBinaryFunction, CConstCaptureSurface,
    TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>>;

} // namespace Objects
} // namespace DataModel
} // namespace Zarvo
