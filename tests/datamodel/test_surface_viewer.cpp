// Surface viewer: values at view positions through three axis
// configurations, relayed events and rebinding.

#include "DataModelTestSupport.h"
#include "ProxyTestSources.h"

#include "Zarvo/DataModel/Controls/SurfaceViewer.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"

#include <string>
#include <vector>

using namespace Zarvo;
using DataModel::Controls::CSurfaceViewer;
using DataModel::Objects::CCaptureSurface;
using DataModel::Objects::CParamInfo;
using ZarvoTest::CEventJournal;
using ZarvoTest::CScaledProduct;

namespace
{

using Events = std::vector<std::string>;

CParamInfo SurfaceAxis(float min, float max, int type = 2)
{
    return CParamInfo(type, "axis", "", "", nullptr, min, max, 0.0f);
}

// A surface f(x, y) = scale * x * y over x 0..10, y 0..1, value 0..1.
struct SSurface
{
    CCaptureSurface surface;

    explicit SSurface(float scale, float xMax = 10.0f)
    {
        surface.GetEditableInfo().SetXInfo(SurfaceAxis(0.0f, xMax));
        surface.GetEditableInfo().SetYInfo(SurfaceAxis(0.0f, 1.0f));
        surface.GetEditableInfo().SetZInfo(SurfaceAxis(0.0f, 1.0f));
        surface.SetValue(CScaledProduct(scale));
    }
};

void ListenToSurfaceViewer(CEventJournal& journal, CSurfaceViewer& viewer)
{
    journal.Listen(viewer.GetChangedEvent(), "changed");
    journal.Listen(viewer.GetConfigChangedEvent(), "config");
    journal.Listen(viewer.GetZoomChangedEvent(), "zoom");
    journal.Listen(viewer.GetCaptureStartedEvent(), "started");
    journal.Listen(viewer.GetCaptureEndedEvent(), "ended");
}

} // namespace

TEST(SurfaceViewer, ValueAtIsTheSurfaceValueAtTheMappedPositionsOnTheValueAxis)
{
    SSurface s(0.1f);
    CSurfaceViewer viewer(s.surface);
    struct SCase
    {
        bool clamp;
        float x;
        float y;
        float expected;
    };
    // f = 0.1 * (10 x) * y = x * y on the value axis 0..1.
    const std::vector<SCase> cases = {{true, 0.5f, 0.5f, 0.25f},
                                      {true, 1.0f, 1.0f, 1.0f},
                                      {true, 0.0f, 0.7f, 0.0f},
                                      {true, 0.2f, 0.9f, 0.18f}};
    for (const SCase& c : cases)
        EXPECT_NEAR(viewer.ValueAt(c.clamp, c.x, c.y), c.expected, 1e-6f) << c.x << " " << c.y;

    // Beyond the value axis: limited to 0..1 only when clamped.
    SSurface steep(0.3f);
    CSurfaceViewer steepViewer(steep.surface);
    EXPECT_FLOAT_EQ(steepViewer.ValueAt(true, 1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(steepViewer.ValueAt(false, 1.0f, 1.0f), 3.0f);
}

TEST(SurfaceViewer, AxisConfigurationsShapeTheLookup)
{
    SSurface s(0.1f);
    CSurfaceViewer viewer(s.surface);
    viewer.GetXViewerConfig().SetReverse(true);
    EXPECT_NEAR(viewer.ValueAt(true, 0.0f, 1.0f), 1.0f, 1e-6f);
    viewer.GetYViewerConfig().SetZoom(2.0f);
    EXPECT_NEAR(viewer.ValueAt(true, 0.0f, 1.0f), 0.5f, 1e-6f);
    viewer.GetZViewerConfig().SetPositionsCount(3);
    EXPECT_NEAR(viewer.ValueAt(true, 0.0f, 0.6f), 0.5f, 1e-6f);

    const CSurfaceViewer& readOnly = viewer;
    EXPECT_TRUE(readOnly.GetXViewerConfig().IsReversed());
    EXPECT_EQ(readOnly.GetYViewerConfig().GetZoom(), 2.0f);
    EXPECT_EQ(readOnly.GetZViewerConfig().GetPositionsCount(), 3);

    viewer.RefreshPositions();
    EXPECT_EQ(viewer.GetZViewerConfig().GetPositionsCount(), -1);
}

TEST(SurfaceViewer, AxesFollowTheSurfacesDescription)
{
    SSurface s(0.1f);
    CSurfaceViewer viewer(s.surface);
    CEventJournal journal;
    ListenToSurfaceViewer(journal, viewer);
    s.surface.GetEditableInfo().SetXInfo(SurfaceAxis(0.0f, 5.0f));
    EXPECT_EQ(journal.Entries(), Events({"config", "changed"}));
    EXPECT_NEAR(viewer.ValueAt(true, 1.0f, 1.0f), 0.5f, 1e-6f);
}

TEST(SurfaceViewer, ValueChangesRaiseChangedOnce)
{
    SSurface s(0.1f);
    CSurfaceViewer viewer(s.surface);
    CEventJournal journal;
    ListenToSurfaceViewer(journal, viewer);
    s.surface.SetValue(CScaledProduct(0.05f));
    EXPECT_EQ(journal.Entries(), Events({"changed"}));
    EXPECT_NEAR(viewer.ValueAt(true, 1.0f, 1.0f), 0.5f, 1e-6f);
}

TEST(SurfaceViewer, ZoomOfAnyAxisRaisesZoomConfigAndChanged)
{
    SSurface s(0.1f);
    CSurfaceViewer viewer(s.surface);
    CEventJournal journal;
    ListenToSurfaceViewer(journal, viewer);
    viewer.GetXViewerConfig().SetZoom(2.0f);
    viewer.GetYViewerConfig().SetZoom(3.0f);
    viewer.GetZViewerConfig().SetZoom(4.0f);
    EXPECT_EQ(journal.Entries(), Events({"zoom", "config", "changed", "zoom", "config", "changed", "zoom",
                                         "config", "changed"}));

    journal.Clear();
    viewer.GetYViewerConfig().SetOffset(0.5f);
    EXPECT_EQ(journal.Entries(), Events({"config", "changed"}));
}

TEST(SurfaceViewer, BindingAnotherSurfaceRebindsTheThreeAxes)
{
    SSurface first(0.1f);
    SSurface second(0.1f, 20.0f);
    CSurfaceViewer viewer(first.surface);
    CEventJournal journal;
    ListenToSurfaceViewer(journal, viewer);

    viewer.Connect(second.surface);
    EXPECT_EQ(journal.Entries(), Events({"config", "changed", "config", "changed", "config", "changed"}));
    EXPECT_EQ(&viewer.GetSurface(), &second.surface);
    EXPECT_EQ(&viewer.GetXViewerConfig().GetParamInfo(), &second.surface.GetInfo().GetXInfo());
    EXPECT_NEAR(viewer.ValueAt(false, 1.0f, 1.0f), 2.0f, 1e-6f);

    journal.Clear();
    first.surface.SetValue(CScaledProduct(0.2f));
    first.surface.StartCapture();
    first.surface.GetEditableInfo().SetXInfo(SurfaceAxis(0.0f, 1.0f));
    EXPECT_EQ(journal.Entries(), Events());
    EXPECT_FALSE(viewer.IsCapturing());
    first.surface.StopCapture();
}

TEST(SurfaceViewer, GestureStateIsTheSurfaces)
{
    SSurface s(0.1f);
    CSurfaceViewer viewer(s.surface);
    CEventJournal journal;
    ListenToSurfaceViewer(journal, viewer);
    s.surface.StartCapture();
    EXPECT_TRUE(viewer.IsCapturing());
    s.surface.StopCapture();
    EXPECT_FALSE(viewer.IsCapturing());
    EXPECT_EQ(journal.Entries(), Events({"started", "ended"}));
}
