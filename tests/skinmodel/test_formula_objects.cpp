// Formula objects: a formula whose variables are bound to model objects
// follows their values and passes their gestures on as one gesture; and
// the report of the names a formula refers to.

#include "SkinModelTestSupport.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/SkinEngine/Model/FormulaVariables.h"
#include "Zarvo/SkinEngine/Model/ParametrizedCaptureObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace SkinModelTest;
using Zarvo::DataModel::Objects::CCaptureCurve;
using Zarvo::DataModel::Objects::CCaptureSurface;
using Zarvo::DataModel::Objects::CFormulaCurve;
using Zarvo::DataModel::Objects::CFormulaParam;
using Zarvo::DataModel::Objects::CFormulaSurface;
using Zarvo::Math::FormulaToFunction;
using Zarvo::Math::FormulaToParametrizedBinaryFunction;
using Zarvo::Math::FormulaToParametrizedConstant;
using Zarvo::Math::FormulaToParametrizedFunction;
using Zarvo::Math::IBinaryFunction;
using Zarvo::Math::IFunction;

std::unique_ptr<CFormulaCurve> MakeCurve(const char* formula)
{
    auto* parametrized = FormulaToParametrizedFunction(formula, "x");
    EXPECT_NE(parametrized, nullptr) << formula;
    return std::make_unique<CFormulaCurve>(parametrized);
}

// A formula curve over two read-only parameters a and b, with counters on
// its three events. Declared first, the parameters outlive the curve.
class FormulaCurve : public ::testing::Test
{
protected:
    void Watch(CFormulaCurve& watched)
    {
        changes = std::make_unique<CRaiseCounter>(watched.GetValueChangedEvent());
        starts = std::make_unique<CRaiseCounter>(watched.GetCaptureStartedEvent());
        ends = std::make_unique<CRaiseCounter>(watched.GetCaptureEndedEvent());
    }

    void TearDown() override
    {
        changes.reset();
        starts.reset();
        ends.reset();
        curve.reset();
    }

    CFakeParam a{3.0f};
    CFakeParam b{1.0f};
    std::unique_ptr<CFormulaCurve> curve = MakeCurve("a * x + b");
    std::unique_ptr<CRaiseCounter> changes, starts, ends;
};

TEST_F(FormulaCurve, BindingPushesTheValueAndEveryChangeOfAUsedNameFires)
{
    Watch(*curve);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(2.0f), 0.0f); // unbound constants are 0
    curve->ConnectParam("a", a);
    EXPECT_EQ(changes->count, 1);
    curve->ConnectParam("b", b);
    EXPECT_EQ(changes->count, 2);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(2.0f), 7.0f);

    a.Set(4.0f);
    EXPECT_EQ(changes->count, 3);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(2.0f), 9.0f);
    // Unchanged result, still announced.
    a.Set(4.0f);
    EXPECT_EQ(changes->count, 4);
}

TEST_F(FormulaCurve, ANameTheFormulaLacksFiresNothing)
{
    Watch(*curve);
    CFakeParam other;
    curve->ConnectParam("c", other);
    other.Set(5.0f);
    EXPECT_EQ(changes->count, 0);
    // A parameter name is not bound as a curve.
    CCaptureCurve function;
    curve->ConnectCurve("a", function);
    EXPECT_EQ(changes->count, 0);
    curve->Disconnect();
}

TEST_F(FormulaCurve, OverlappingGesturesOfTwoInputsAreOneGestureAndIsCapturingStaysFalse)
{
    curve->ConnectParam("a", a);
    curve->ConnectParam("b", b);
    Watch(*curve);
    a.Start();
    b.Start();
    EXPECT_FALSE(curve->IsCapturing());
    a.Stop();
    EXPECT_EQ(ends->count, 0);
    b.Stop();
    EXPECT_EQ(starts->count, 1);
    EXPECT_EQ(ends->count, 1);
    EXPECT_FALSE(curve->IsCapturing());
}

TEST_F(FormulaCurve, AnInputBoundInTheMiddleOfItsGestureLeavesLaterGesturesInStep)
{
    Watch(*curve);
    a.Start();
    curve->ConnectParam("a", a);
    a.Stop(); // no start was counted: ignored
    EXPECT_EQ(ends->count, 0);
    a.Start();
    a.Stop();
    EXPECT_EQ(starts->count, 1);
    EXPECT_EQ(ends->count, 1);
}

TEST_F(FormulaCurve, BindingANameAgainReplacesTheOldBinding)
{
    CFakeParam replacement(10.0f);
    curve->ConnectParam("a", a);
    curve->ConnectParam("a", replacement);
    EXPECT_EQ(a.GetListenerCount(), 0);
    EXPECT_EQ(replacement.GetListenerCount(), 3);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(1.0f), 10.0f);
    Watch(*curve);
    a.Set(7.0f);
    EXPECT_EQ(changes->count, 0);
    replacement.Set(2.0f);
    EXPECT_EQ(changes->count, 1);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(1.0f), 2.0f);
    curve->Disconnect(); // before the replacement goes
}

TEST_F(FormulaCurve, DisconnectFreezesTheValueAndDestructionLeavesNoListenerBehind)
{
    curve->ConnectParam("a", a);
    curve->ConnectParam("b", b);
    Watch(*curve);
    a.Start();
    curve->Disconnect();
    EXPECT_EQ(a.GetListenerCount() + b.GetListenerCount(), 0);
    a.Set(100.0f);
    a.Stop();
    EXPECT_EQ(changes->count, 0);
    EXPECT_EQ(ends->count, 0);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(1.0f), 4.0f);

    // A gesture after Disconnect starts from a count of 0 again.
    curve->ConnectParam("a", a);
    a.Start();
    a.Stop();
    EXPECT_EQ(starts->count, 2);
    EXPECT_EQ(ends->count, 1);

    changes.reset();
    starts.reset();
    ends.reset();
    curve.reset();
    EXPECT_EQ(a.GetListenerCount() + b.GetListenerCount(), 0);
    a.Set(1.0f); // reaches nobody
}

TEST(FormulaObjects, AFormulaParameterReadsItsFormulaWithTheBoundValuesUnclamped)
{
    CFakeParam a(3.0f);
    auto param = std::make_unique<CFormulaParam>(FormulaToParametrizedConstant("a * 2"));
    param->GetEditableInfo().SetMax(1.0f);
    CRaiseCounter changes(param->GetValueChangedEvent());
    EXPECT_FLOAT_EQ(param->GetValue(), 0.0f);
    param->ConnectParam("a", a);
    EXPECT_FLOAT_EQ(param->GetValue(), 6.0f);
    a.Set(4.0f);
    EXPECT_EQ(changes.count, 2);
    EXPECT_FLOAT_EQ(param->GetValue(), 8.0f);
    EXPECT_FALSE(param->IsCapturing());
    changes.Detach();

    // Destroyed while bound, it leaves nothing behind at its input.
    param.reset();
    EXPECT_EQ(a.GetListenerCount(), 0);
    a.Set(5.0f);

    CFormulaParam constant(FormulaToParametrizedConstant("6"));
    EXPECT_FLOAT_EQ(constant.GetValue(), 6.0f);
}

TEST(FormulaObjects, ANameUsedTwiceIsBoundOnceAndAnnouncedOnce)
{
    CFakeParam a(2.0f);
    CFormulaParam param(FormulaToParametrizedConstant("a * a + a"));
    param.ConnectParam("a", a);
    CRaiseCounter changes(param.GetValueChangedEvent());
    EXPECT_FLOAT_EQ(param.GetValue(), 6.0f);
    a.Set(3.0f);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(param.GetValue(), 12.0f);
    EXPECT_EQ(a.GetListenerCount(), 3);
    changes.Detach();
    param.Disconnect();
}

TEST(FormulaObjects, CurvesAndSurfacesBindAsFunctionInputs)
{
    CCaptureCurve shape;
    std::unique_ptr<IFunction> square(FormulaToFunction("x * x", "x"));
    shape.SetValue(*square);
    CCaptureSurface plane;
    std::unique_ptr<CFormulaSurface> product(
        new CFormulaSurface(FormulaToParametrizedBinaryFunction("x * y", "x", "y")));
    plane.SetValue(product->GetValue());

    std::unique_ptr<CFormulaCurve> curve = MakeCurve("f(x) + g(x, 2)");
    CRaiseCounter changes(curve->GetValueChangedEvent());
    curve->ConnectCurve("f", shape);
    curve->ConnectSurface("g", plane);
    EXPECT_EQ(changes.count, 2);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(3.0f), 9.0f + 6.0f);

    std::unique_ptr<IFunction> line(FormulaToFunction("x + 1", "x"));
    shape.SetValue(*line);
    EXPECT_EQ(changes.count, 3);
    EXPECT_FLOAT_EQ(curve->GetValue().GetValue(3.0f), 4.0f + 6.0f);
    changes.Detach();

    // A surface formula over a parameter.
    auto surface =
        std::make_unique<CFormulaSurface>(FormulaToParametrizedBinaryFunction("x + y * k", "x", "y"));
    CFakeParam k(10.0f);
    surface->ConnectParam("k", k);
    EXPECT_FLOAT_EQ(surface->GetValue().GetValue(1.0f, 2.0f), 21.0f);
    surface.reset();
    EXPECT_EQ(k.GetListenerCount(), 0);
}

// Runs `action` at each raise of an event, until destroyed.
class CActionListener : public Zarvo::Core::ICommand
{
public:
    CActionListener(Zarvo::Core::IEventProvider& event, std::function<void()> action)
        : m_event(event), m_action(std::move(action))
    {
        event.AddListener(this);
    }
    ~CActionListener() override { m_event.RemoveListener(static_cast<Zarvo::Core::ICommand*>(this)); }
    CActionListener(const CActionListener&) = delete;
    CActionListener& operator=(const CActionListener&) = delete;

    void Execute() override { m_action(); }

private:
    Zarvo::Core::IEventProvider& m_event;
    std::function<void()> m_action;
};

// One change reaches three formulas through a fourth; the first one's
// listener deletes the second while the second waits in the same wave (as
// a collection rebuilt from a formula's value deletes the formulas of its
// items). The deleted formula leaves the wave: the third is still raised,
// once, and the next change starts a fresh wave.
TEST(FormulaObjects, AFormulaDeletedWhileItsChangeIsQueuedLeavesTheWave)
{
    CFakeParam a(1.0f);
    CFormulaParam sum(FormulaToParametrizedConstant("a + 1"));
    sum.ConnectParam("a", a);
    auto first = std::make_unique<CFormulaParam>(FormulaToParametrizedConstant("s * 2"));
    auto doomed = std::make_unique<CFormulaParam>(FormulaToParametrizedConstant("s * 3"));
    auto last = std::make_unique<CFormulaParam>(FormulaToParametrizedConstant("s * 4"));
    first->ConnectParam("s", sum);
    doomed->ConnectParam("s", sum);
    last->ConnectParam("s", sum);

    auto doomedChanges = std::make_unique<CRaiseCounter>(doomed->GetValueChangedEvent());
    int doomedRaisesBeforeDeletion = -1;
    CActionListener deleter(first->GetValueChangedEvent(),
                            [&]
                            {
                                if (doomed == nullptr)
                                    return;
                                doomedRaisesBeforeDeletion = doomedChanges->count;
                                doomedChanges.reset();
                                doomed.reset();
                            });
    CRaiseCounter lastChanges(last->GetValueChangedEvent());
    a.Set(2.0f);
    // Deleted while queued: the wave had not reached it yet.
    EXPECT_EQ(doomedRaisesBeforeDeletion, 0);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(lastChanges.count, 1);
    EXPECT_FLOAT_EQ(last->GetValue(), 12.0f);

    a.Set(3.0f);
    EXPECT_EQ(lastChanges.count, 2);
    EXPECT_FLOAT_EQ(first->GetValue(), 8.0f);
    EXPECT_FLOAT_EQ(last->GetValue(), 16.0f);
    lastChanges.Detach();
    first->Disconnect();
    last->Disconnect();
    sum.Disconnect();
}

TEST(FormulaObjects, TheReportOfVariablesListsEveryParameterNameButNotTheVariables)
{
    std::vector<std::string> names;
    const auto add = [&names](const char* name) { names.emplace_back(name); };

    std::unique_ptr<Zarvo::Math::TIParametrizedFunction<IFunction>> curve(
        FormulaToParametrizedFunction("a * x + band.gain + a + f(x) + s(x, 1)", "x"));
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(Zarvo::SkinEngine::ReportFormulaVariables(curve.get(), add));
    std::sort(names.begin(), names.begin() + 2);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "band.gain", "f", "s"}));

    names.clear();
    std::unique_ptr<Zarvo::Math::TIParametrizedFunction<IFunction>> twoNames(
        FormulaToParametrizedFunction("p * x + q", "x"));
    EXPECT_TRUE(Zarvo::SkinEngine::ReportFormulaVariables(twoNames.get(), add));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"p", "q"}));

    names.clear();
    std::unique_ptr<Zarvo::Math::TIParametrizedFunction<Zarvo::Math::IConstant>> constant(
        FormulaToParametrizedConstant("k * 2"));
    EXPECT_TRUE(Zarvo::SkinEngine::ReportFormulaVariables(constant.get(), add));
    EXPECT_EQ(names, (std::vector<std::string>{"k"}));

    names.clear();
    std::unique_ptr<Zarvo::Math::TIParametrizedFunction<IBinaryFunction>> surface(
        FormulaToParametrizedBinaryFunction("x * y + c", "x", "y"));
    EXPECT_TRUE(Zarvo::SkinEngine::ReportFormulaVariables(surface.get(), add));
    EXPECT_EQ(names, (std::vector<std::string>{"c"}));

    const Zarvo::Math::TIParametrizedFunction<IFunction>* none = nullptr;
    EXPECT_FALSE(Zarvo::SkinEngine::ReportFormulaVariables(none, add));
    EXPECT_EQ(names.size(), 1u);
}

} // namespace
