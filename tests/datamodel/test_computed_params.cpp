// Parameters read from a curve, a surface or a constant.

#include "DataModelTestSupport.h"
#include "LinkTestSupport.h"
#include "ProxyTestSources.h"

#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ComputedParams.h"
#include "Zarvo/Math/Constants.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel::Objects;
using ZarvoTest::CEventJournal;
using ZarvoTest::CProbeParam;
using ZarvoTest::CScaledProduct;
using ZarvoTest::CSlopeFunction;
using ZarvoTest::SetUpParam;

namespace
{

using Events = std::vector<std::string>;

void ListenToAll(CEventJournal& journal, DataModel::TIConstCaptureValue<float>& value)
{
    journal.Listen(value.GetValueChangedEvent(), "value");
    journal.Listen(value.GetCaptureStartedEvent(), "started");
    journal.Listen(value.GetCaptureEndedEvent(), "ended");
}

// The identity curve (Y axis default 0.7) read at a position (0..1 at 0.3).
struct SCurveValueFixture
{
    CCaptureCurve curve;
    CCaptureParam position;
    std::unique_ptr<CCaptureCurveValueParam> param;
    CEventJournal journal;

    SCurveValueFixture()
    {
        curve.GetEditableInfo().SetYInfo(CParamInfo(2, "gain", "dB", "", nullptr, -1.0f, 1.0f, 0.7f));
        SetUpParam(position, 0.0f, 1.0f, 0.3f);
        param = std::make_unique<CCaptureCurveValueParam>(&curve, &position);
        ListenToAll(journal, *param);
    }
};

// The surface f(x, y) = 2 x y (Z axis default 0.4) read at x = 0.5, y = 0.25.
struct SSurfaceValueFixture
{
    CCaptureSurface surface;
    CCaptureParam x;
    CCaptureParam y;
    std::unique_ptr<CCaptureSurfaceValueParam> param;
    CEventJournal journal;

    SSurfaceValueFixture()
    {
        surface.GetEditableInfo().SetZInfo(CParamInfo(2, "level", "", "", nullptr, 0.0f, 1.0f, 0.4f));
        surface.SetValue(CScaledProduct(2.0f));
        SetUpParam(x, 0.0f, 1.0f, 0.5f);
        SetUpParam(y, 0.0f, 1.0f, 0.25f);
        param = std::make_unique<CCaptureSurfaceValueParam>(&surface, &x, &y);
        ListenToAll(journal, *param);
    }
};

} // namespace

TEST(CurveValueParam, ReadsTheCurveAtThePositionAndRaisesOncePerChange)
{
    SCurveValueFixture f;
    EXPECT_FLOAT_EQ(f.param->GetValue(), 0.3f);
    EXPECT_STREQ(f.param->GetInfo().GetName(), "gain");
    EXPECT_EQ(f.param->GetInfo().GetMin(), -1.0f);

    f.position.SetValue(0.6f);
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_FLOAT_EQ(f.param->GetValue(), 0.6f);

    f.journal.Clear();
    f.curve.SetValue(CSlopeFunction(0.5f));
    EXPECT_EQ(f.journal.Entries(), Events({"value"}));
    EXPECT_FLOAT_EQ(f.param->GetValue(), 0.3f);
}

TEST(CurveValueParam, UnboundItReadsTheLastYDefaultOrZero)
{
    SCurveValueFixture f;
    f.param->SetCurve(nullptr);
    EXPECT_EQ(f.param->GetValue(), 0.7f);
    f.param->SetCurve(&f.curve);
    f.param->SetXParam(nullptr);
    EXPECT_EQ(f.param->GetValue(), 0.7f);
    // Unbound sources are no longer heard.
    f.curve.SetValue(CSlopeFunction(2.0f));
    f.param->SetCurve(nullptr);
    f.journal.Clear();
    f.curve.SetValue(CSlopeFunction(3.0f));
    f.position.SetValue(0.9f);
    EXPECT_TRUE(f.journal.Entries().empty());

    CCaptureCurveValueParam never(nullptr, &f.position);
    EXPECT_EQ(never.GetValue(), 0.0f);
}

TEST(CurveValueParam, FollowsChangesOfTheCurvesDescription)
{
    SCurveValueFixture f;
    f.curve.GetEditableInfo().SetYInfo(CParamInfo(2, "gain", "dB", "", nullptr, -2.0f, 2.0f, 0.1f));
    EXPECT_EQ(f.param->GetInfo().GetMin(), -2.0f);
    EXPECT_EQ(f.param->GetInfo().GetDefault(), 0.1f);
}

TEST(CurveValueParam, GesturesOfCurveAndPositionMergeIntoOneStartAndOneEnd)
{
    SCurveValueFixture f;
    f.curve.StartCapture();
    f.position.StartCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"started"}));
    EXPECT_TRUE(f.param->IsCapturing());
    f.position.StopCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"started"}));
    EXPECT_TRUE(f.param->IsCapturing());
    f.curve.StopCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"started", "ended"}));
    EXPECT_FALSE(f.param->IsCapturing());
}

TEST(CurveValueParam, UnbindingASourceInItsGestureEndsItsPartOfTheGesture)
{
    struct SCase
    {
        const char* name;
        bool otherCapturing;
        Events expected;
    };
    const std::vector<SCase> cases = {
        {"the last gesture", false, {"started", "ended"}},
        {"another source still in a gesture", true, {"started"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SCurveValueFixture f;
        f.curve.StartCapture();
        if (c.otherCapturing)
            f.position.StartCapture();
        f.param->SetCurve(nullptr);
        EXPECT_EQ(f.journal.Entries(), c.expected);
        EXPECT_EQ(f.param->IsCapturing(), c.otherCapturing);
        // The unbound curve's end no longer counts.
        f.curve.StopCapture();
        EXPECT_EQ(f.journal.Entries(), c.expected);
        if (c.otherCapturing)
        {
            f.param->SetXParam(nullptr);
            EXPECT_EQ(f.journal.Entries(), Events({"started", "ended"}));
        }
    }
}

TEST(CurveValueParam, DisconnectAndDestructionRemoveEveryListener)
{
    CProbeParam position(0.5f);
    CCaptureCurve curve;
    {
        CCaptureCurveValueParam param(&curve, &position);
        EXPECT_EQ(position.ListenerCount(), 3);
        param.Disconnect();
        EXPECT_EQ(position.ListenerCount(), 0);
        param.SetXParam(&position);
        param.SetXParam(&position);
        EXPECT_EQ(position.ListenerCount(), 3);
    }
    EXPECT_EQ(position.ListenerCount(), 0);
    // The curve is no longer heard either (the param is gone).
    curve.SetValue(CSlopeFunction(1.0f));
}

TEST(SurfaceValueParam, ReadsTheSurfaceAtTheTwoPositions)
{
    SSurfaceValueFixture f;
    EXPECT_FLOAT_EQ(f.param->GetValue(), 0.25f);
    EXPECT_STREQ(f.param->GetInfo().GetName(), "level");
    f.y.SetValue(0.5f);
    f.x.SetValue(1.0f);
    f.surface.SetValue(CScaledProduct(3.0f));
    EXPECT_EQ(f.journal.Entries(), Events({"value", "value", "value"}));
    EXPECT_FLOAT_EQ(f.param->GetValue(), 1.5f);
}

TEST(SurfaceValueParam, WithAPositionOrTheSurfaceUnboundItReadsTheDefault)
{
    using Unbind = std::function<void(CCaptureSurfaceValueParam&)>;
    const std::vector<std::pair<const char*, Unbind>> cases = {
        {"y", [](CCaptureSurfaceValueParam& p) { p.SetYParam(nullptr); }},
        {"x", [](CCaptureSurfaceValueParam& p) { p.SetXParam(nullptr); }},
        {"surface", [](CCaptureSurfaceValueParam& p) { p.SetSurface(nullptr); }},
        {"all", [](CCaptureSurfaceValueParam& p) { p.Disconnect(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        SSurfaceValueFixture f;
        c.second(*f.param);
        EXPECT_FLOAT_EQ(f.param->GetValue(), 0.4f);
    }
}

TEST(SurfaceValueParam, GesturesOfItsThreeSourcesMergeAndUnbindingEndsThem)
{
    SSurfaceValueFixture f;
    f.x.StartCapture();
    f.surface.StartCapture();
    f.y.StartCapture();
    f.x.StopCapture();
    f.y.StopCapture();
    EXPECT_EQ(f.journal.Entries(), Events({"started"}));
    f.param->SetSurface(nullptr);
    EXPECT_EQ(f.journal.Entries(), Events({"started", "ended"}));
    EXPECT_FALSE(f.param->IsCapturing());
}

TEST(ConstantAdapter, ReadsTheConstantEachTimeAndReportsNoGesture)
{
    CConstantToCaptureParamAdapter empty(nullptr, 0);
    EXPECT_EQ(empty.GetValue(), 0.0f);
    EXPECT_FALSE(empty.IsCapturing());
    EXPECT_EQ(empty.GetInfo().GetType(), 2);
    EXPECT_EQ(&empty.GetObjectInfo(), static_cast<const DataModel::IConstObjectInfo*>(&empty.GetInfo()));

    Math::CConstant constant(1.5f);
    CConstantToCaptureParamAdapter adapter(&constant, 0);
    CEventJournal journal;
    ListenToAll(journal, adapter);
    EXPECT_EQ(adapter.GetValue(), 1.5f);
    constant.SetValue(-2.0f);
    EXPECT_EQ(adapter.GetValue(), -2.0f);
    EXPECT_TRUE(journal.Entries().empty());

    CConstantToCaptureParamAdapter owning(new Math::CConstant(4.0f), 1);
    EXPECT_EQ(owning.GetValue(), 4.0f);
}
