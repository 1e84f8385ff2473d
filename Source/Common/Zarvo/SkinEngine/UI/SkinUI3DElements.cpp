// The 3-D elements: VIEW_3D makes an OpenGL viewer of a scene, and the
// objects nested in it (COLOR_SURFACE_3D, XY_CURVES_3D, GRID_3D) are added to
// the innermost open scene or object.

#include "Zarvo/DataModel/GUIWidgets/CurvePlotBase.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/GUI/OpenGL/3DColorSurface.h"
#include "Zarvo/GUI/OpenGL/3DGrid.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/GUI/OpenGL/3DObjectViewer.h"
#include "Zarvo/GUI/OpenGL/3DXYZCurves.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

#include <string>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::COpenGLWidgetBase;
using GUI::OpenGL::I3DObject;
namespace W = DataModel::GUIWidgets;

namespace
{

// 2^31 as a float: the largest count a published count describes.
const float kLargestCount = 2147483648.0f;

Core::CCharString PrefixedAttributeName(const char* prefix, const char* name)
{
    Core::CCharString text(prefix);
    text.Append(name, false);
    return text;
}

// One published component of the view: its attribute and publication name,
// its default, its range, its getter and setter, and its change event.
struct CViewComponent
{
    const char* name;
    float defaultValue;
    float min;
    float max;
    float (COpenGLWidget::*get)() const;
    void (COpenGLWidget::*set)(float);
    Core::IEventProvider& (COpenGLWidget::*event)();
};

const CViewComponent kRatios[] = {
    {"x_ratio", 1.0f, 0.0f, 1.0f, &COpenGLWidget::GetScaleX, &COpenGLWidget::SetScaleX, nullptr},
    {"y_ratio", 1.0f, 0.0f, 1.0f, &COpenGLWidget::GetScaleY, &COpenGLWidget::SetScaleY, nullptr},
    {"z_ratio", 1.0f, 0.0f, 1.0f, &COpenGLWidget::GetScaleZ, &COpenGLWidget::SetScaleZ, nullptr},
};

// In the order the attributes are applied: translations, then rotations.
const CViewComponent kTransform[] = {
    {"transform.tx", 0.0f, -10.0f, 10.0f, &COpenGLWidget::GetTranslationX, &COpenGLWidget::SetTranslationX,
     &COpenGLWidget::GetTranslationXEvent},
    {"transform.ty", 0.0f, -10.0f, 10.0f, &COpenGLWidget::GetTranslationY, &COpenGLWidget::SetTranslationY,
     &COpenGLWidget::GetTranslationYEvent},
    {"transform.tz", -2.0f, -20.0f, 0.0f, &COpenGLWidget::GetTranslationZ, &COpenGLWidget::SetTranslationZ,
     &COpenGLWidget::GetTranslationZEvent},
    {"transform.rx", 0.0f, -180.0f, 180.0f, &COpenGLWidget::GetRotationX, &COpenGLWidget::SetRotationX,
     &COpenGLWidget::GetRotationXEvent},
    {"transform.ry", 0.0f, -180.0f, 180.0f, &COpenGLWidget::GetRotationY, &COpenGLWidget::SetRotationY,
     &COpenGLWidget::GetRotationYEvent},
    {"transform.rz", 0.0f, -180.0f, 180.0f, &COpenGLWidget::GetRotationZ, &COpenGLWidget::SetRotationZ,
     &COpenGLWidget::GetRotationZEvent},
};

} // namespace

void CSkinUIElementsHandler::Register3DElements()
{
    RegisterStart("VIEW_3D", &CSkinUIElementsHandler::OnView3D);
    RegisterEnd("VIEW_3D", &CSkinUIElementsHandler::EndView3D);
    RegisterStart("COLOR_SURFACE_3D", &CSkinUIElementsHandler::OnColorSurface3D);
    RegisterEnd("COLOR_SURFACE_3D", &CSkinUIElementsHandler::End3DObject);
    RegisterStart("XY_CURVES_3D", &CSkinUIElementsHandler::OnXYCurves3D);
    RegisterEnd("XY_CURVES_3D", &CSkinUIElementsHandler::End3DObject);
    RegisterStart("GRID_3D", &CSkinUIElementsHandler::OnGrid3D);
    RegisterEnd("GRID_3D", &CSkinUIElementsHandler::End3DObject);
}

bool CSkinUIElementsHandler::End3DObject()
{
    Pop3DContainer();
    return true;
}

bool CSkinUIElementsHandler::EndView3D()
{
    Pop3DContainer();
    return EndWidgetElement();
}

int CSkinUIElementsHandler::ReadDrawStyle(const IConstNamedAttributes& attributes, const char* prefix)
{
    const Core::CCharString name = PrefixedAttributeName(prefix, "draw_style");
    if (CNamedAttributes::IsValue(attributes, name.GetString(), "points"))
        return W::k3DDrawPoints;
    if (CNamedAttributes::IsValue(attributes, name.GetString(), "wireframe"))
        return W::k3DDrawWireframe;
    return W::k3DDrawSolid;
}

bool CSkinUIElementsHandler::Read3DObjectAttributes(I3DObject& object, const IConstNamedAttributes& attributes)
{
    object.SetOpacity(ReadFloatAttribute(attributes, "opacity", 1.0f));
    object.SetVisible(!CNamedAttributes::IsValue(attributes, "visible", "false"));
    object.SetPosition(GUI::OpenGL::C3DPoint(ReadFloatAttribute(attributes, "x_position", 0.0f),
                                             ReadFloatAttribute(attributes, "y_position", 0.0f),
                                             ReadFloatAttribute(attributes, "z_position", 0.0f)));
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    I3DObject* owner = &object;
    const bool opacity = PublishProperty(*this, id, "opacity",
                                         CPropertyDescription{kRealType, nullptr, 0.0f, 1.0f, object.GetOpacity()},
                                         [owner]
                                         {
                                             return std::make_unique<C3DOpacityWrapper>(
                                                 owner, &I3DObject::GetOpacity, &I3DObject::SetOpacity, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
                                         });
    const bool visible = PublishProperty(*this, id, "visible",
                                         CPropertyDescription{kBooleanType, nullptr, 0.0f, 1.0f,
                                                              object.IsVisible() ? 1.0f : 0.0f, "false;true"},
                                         [owner]
                                         {
                                             return std::make_unique<C3DVisibleWrapper>(
                                                 owner, &I3DObject::IsVisible, &I3DObject::SetVisible, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
                                         });
    return opacity && visible;
}

bool CSkinUIElementsHandler::OnView3D(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    if (Get3DContainer() != nullptr)
    {
        Log(0, "Cannot instantiate a 3D viewer within another");
        return false;
    }
    auto* scene = new C3DCompositeObject();
    Push3DContainer(scene);
    auto* viewer = new CGUI3DObjectViewer(scene);

    for (const CViewComponent& ratio : kRatios)
        (viewer->*ratio.set)(ReadFloatAttribute(attributes, ratio.name, ratio.defaultValue));
    for (const CViewComponent& component : kTransform)
        (viewer->*component.set)(ReadFloatAttribute(attributes, component.name, component.defaultValue));
    // What the attributes gave is where a reset of the view returns to.
    viewer->SetDefaultTranslationX(viewer->GetTranslationX());
    viewer->SetDefaultTranslationY(viewer->GetTranslationY());
    viewer->SetDefaultTranslationZ(viewer->GetTranslationZ());
    viewer->SetDefaultRotationX(viewer->GetRotationX());
    viewer->SetDefaultRotationY(viewer->GetRotationY());
    viewer->SetDefaultRotationZ(viewer->GetRotationZ());

    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    const Core::C2DSize size(width > 0 ? width : 0, height > 0 ? height : 0);
    viewer->SetSize(size);

    bool published = true;
    if (const char* id = GetElementId(attributes))
    {
        COpenGLWidget* owner = viewer;
        for (const CViewComponent& ratio : kRatios)
        {
            published = PublishProperty(*this, id, ratio.name,
                                        CPropertyDescription{kRealType, nullptr, ratio.min, ratio.max,
                                                             (viewer->*ratio.get)()},
                                        [owner, &ratio]
                                        {
                                            return std::make_unique<CViewComponentWrapper>(
                                                owner, ratio.get, ratio.set, nullptr, nullptr, nullptr, nullptr,
                                                nullptr);
                                        }) &&
                        published;
        }
        m_pSkinData->AddCaptureSource(&viewer->GetCapture());
        const bool persistent = CNamedAttributes::IsValue(attributes, "persistent_viewpoint", "true");
        // Rotations first, then translations.
        for (int i : {3, 4, 5, 0, 1, 2})
        {
            const CViewComponent& component = kTransform[i];
            published = PublishProperty(*this, id, component.name,
                                        CPropertyDescription{kRealType, nullptr, component.min, component.max,
                                                             (viewer->*component.get)()},
                                        [owner, &component]
                                        {
                                            Core::CCapture& capture = owner->GetCapture();
                                            return std::make_unique<CViewComponentWrapper>(
                                                owner, component.get, component.set, nullptr, nullptr,
                                                &(owner->*component.event)(), &capture.GetCaptureStartedEvent(),
                                                &capture.GetCaptureEndedEvent());
                                        }) &&
                        published;
            if (persistent)
                m_modelFactory.AddPersistentId(PropertyName(id, component.name).GetString());
        }
        COpenGLWidgetBase* base = viewer;
        for (const auto& text : {std::make_pair("vendor", &COpenGLWidgetBase::GetVendor),
                                 std::make_pair("renderer", &COpenGLWidgetBase::GetRenderer),
                                 std::make_pair("version", &COpenGLWidgetBase::GetVersion)})
        {
            const Core::CCharString name = PropertyName(id, text.first);
            const int flags = m_modelFactory.GetFilter().GetObjectFlags(name.GetString());
            if (flags == 0)
                continue;
            auto* wrapper = new CViewTextWrapper(base, text.second, nullptr, nullptr, nullptr);
            wrapper->m_info.SetName(name.GetString());
            published = m_modelFactory.GetModel()->AddConstString(
                            name.GetString(), static_cast<ModelTypes::ConstStringWrapper&>(*wrapper), flags, true) &&
                        published;
        }
    }

    const bool common = ReadCommonWidgetAttributes(*viewer, attributes);
    const bool placed = PlaceSystemWidget(viewer, attributes, size, width == -1, height == -1, true);
    return common && published && placed;
}

bool CSkinUIElementsHandler::OnColorSurface3D(const IConstNamedAttributes& attributes)
{
    I3DObject* container = Get3DContainer();
    if (container == nullptr)
    {
        Log(0, "Cannot create 3D Object outside of a 3D Viewer");
        return false;
    }
    auto* surface = new W::C3DColorSurface(m_modelFactory.GetModel()->GetFallbackSurface());
    container->AddChild(surface);
    // Objects may nest: the next one is added to this one.
    Push3DContainer(surface);
    const bool object = Read3DObjectAttributes(*surface, attributes);
    ConnectConstSurface(surface->GetViewer(), attributes);
    const bool axes = ReadXYZMapping(surface->GetViewer(), attributes, nullptr);
    surface->SetLowColor(CNamedAttributes::GetColor(attributes, "low_color", CColor{0, 0, 0}));
    surface->SetHighColor(CNamedAttributes::GetColor(attributes, "high_color", CColor{255, 255, 255}));
    surface->SetDrawStyle(ReadDrawStyle(attributes, nullptr));
    bool published = true;
    if (const char* id = GetElementId(attributes))
    {
        W::C3DColorSurface* owner = surface;
        published = PublishProperty(*this, id, "draw_style",
                                    CPropertyDescription{kIntegerType, nullptr, 1.0f, 2.0f,
                                                         static_cast<float>(surface->GetDrawStyle()),
                                                         "wireframe;solid", 1},
                                    [owner]
                                    {
                                        return std::make_unique<C3DDrawStyleWrapper>(
                                            owner, &W::C3DColorSurface::GetDrawStyle,
                                            &W::C3DColorSurface::SetDrawStyle, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
                                    });
    }
    return object && axes && published;
}

bool CSkinUIElementsHandler::OnXYCurves3D(const IConstNamedAttributes& attributes)
{
    I3DObject* container = Get3DContainer();
    if (container == nullptr)
    {
        Log(0, "Cannot create 3D Object outside of a 3D Viewer");
        return false;
    }
    ModelTypes::ConstCurve& fallback = m_modelFactory.GetModel()->GetFallbackCurve();
    auto* curves = new W::C3DXYZCurves(fallback, fallback);
    container->AddChild(curves);
    Push3DContainer(curves);
    const bool object = Read3DObjectAttributes(*curves, attributes);
    ConnectConstCurve(curves->GetXViewer(), attributes, "x_");
    ConnectConstCurve(curves->GetYViewer(), attributes, "y_");
    const bool x = ReadCurveViewerAttributes(curves->GetXViewer(), attributes, "x_curve.");
    const bool y = ReadCurveViewerAttributes(curves->GetYViewer(), attributes, "y_curve.");
    curves->SetColor(CNamedAttributes::GetColor(attributes, "color", GetCurrentTextColor()));
    // The skin is told when it asks for more points than a curve draws.
    static_assert(W::C3DXYZCurves::kMaxResolution == W::kMaxPlotCount,
                  "a 3-D curve draws as many points as a 2-D curve graph");
    const int positions = CNamedAttributes::GetInt(attributes, "positions_count", 1024);
    curves->SetResolution(positions);
    if (positions > curves->GetResolution())
        WarnAboveLimit(m_pParser->GetCurrentElementName(), GetElementId(attributes),
                       "positions_count " + std::to_string(positions),
                       "more than the " + std::to_string(W::C3DXYZCurves::kMaxResolution) +
                           " points a curve draws, drawn with " + std::to_string(curves->GetResolution()));
    bool published = true;
    if (const char* id = GetElementId(attributes))
    {
        W::C3DXYZCurves* owner = curves;
        published = PublishProperty(*this, id, "positions_count",
                                    CPropertyDescription{kIntegerType, nullptr, 0.0f, kLargestCount,
                                                         static_cast<float>(curves->GetResolution())},
                                    [owner]
                                    {
                                        return std::make_unique<C3DResolutionWrapper>(
                                            owner, &W::C3DXYZCurves::GetResolution, &W::C3DXYZCurves::SetResolution,
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
                                    });
    }
    return x && y && object && published;
}

bool CSkinUIElementsHandler::OnGrid3D(const IConstNamedAttributes& attributes)
{
    I3DObject* container = Get3DContainer();
    if (container == nullptr)
    {
        Log(0, "Cannot create 3D Object outside of a 3D Viewer");
        return false;
    }
    const DataModel::Objects::IConstParamInfo& fallback = GetFallbackParam().GetInfo();
    auto* grid = new W::C3DGrid(fallback, fallback, fallback);
    container->AddChild(grid);
    Push3DContainer(grid);
    bool mapped = true;
    const struct
    {
        const char* prefix;
        DataModel::Controls::CParamViewerConfig& config;
    } axes[] = {{"x_", grid->GetXViewerConfig()}, {"y_", grid->GetYViewerConfig()}, {"z_", grid->GetZViewerConfig()}};
    for (const auto& axis : axes)
    {
        mapped = ReadParamMapping(axis.config, attributes, axis.prefix) && mapped;
        ConnectParamInfo(axis.config, attributes, axis.prefix);
    }
    const bool object = Read3DObjectAttributes(*grid, attributes);
    return mapped && object;
}

} // namespace SkinEngine
} // namespace Zarvo
