// The readers of how a widget maps a value onto its positions (a parameter
// control's, a meter's), and the run-time settings they publish.

#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/Controls/SurfaceViewer.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using DataModel::Controls::CParamControl;
using DataModel::Controls::IParamViewer;
using DataModel::Controls::IParamViewerConfig;

namespace
{

auto& Prefixed = PrefixedName;

} // namespace

bool CSkinUIElementsHandler::ReadParamMapping(IParamViewerConfig& config, const IConstNamedAttributes& attributes,
                                              const char* prefix)
{
    const int positions =
        CNamedAttributes::GetInt(attributes, Prefixed(prefix, "positions_count").GetString(), -1);
    if (positions != -1)
        config.SetPositionsCount(positions);
    config.SetResponseCurve(
        CSkinModelFactory::ReadResponseCurveKind(attributes, Prefixed(prefix, "response_curve").GetString()));
    bool result = m_modelFactory.ReadReverseAttribute(config, attributes, prefix);
    config.SetZoom(ReadFloatAttribute(attributes, Prefixed(prefix, "zoom").GetString(), 1.0f));
    config.SetOffset(ReadFloatAttribute(attributes, Prefixed(prefix, "offset").GetString(), 0.0f));
    config.SetZoomPositions(!CNamedAttributes::IsValue(attributes, Prefixed(prefix, "zoom_positions").GetString(),
                                                       "false"));
    config.SetLogScale(CNamedAttributes::IsValue(attributes, Prefixed(prefix, "scale").GetString(), "log"));

    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return result;
    IParamViewerConfig* owner = &config;
    const float maxZoom = ReadFloatAttribute(attributes, Prefixed(prefix, "max_zoom").GetString(), 10.0f);
    // Each is tried, whatever the ones before answered.
    result = PublishProperty(*this, id, Prefixed(prefix, "positions_count").GetString(),
                             CPropertyDescription{kIntegerType, nullptr, 0.0f, 1.0f,
                                                  static_cast<float>(config.GetPositionsCount())},
                             [owner]
                             {
                                 return std::make_unique<CPositionsCountWrapper>(
                                     owner, &IParamViewerConfig::GetPositionsCount,
                                     &IParamViewerConfig::SetPositionsCount, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
                             }) &&
             result;
    result = PublishProperty(*this, id, Prefixed(prefix, "zoom").GetString(),
                             CPropertyDescription{kRealType, nullptr, 1.0f, maxZoom, config.GetZoom()},
                             [owner]
                             {
                                 return std::make_unique<CViewFloatWrapper>(
                                     owner, &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom, nullptr,
                                     nullptr, &owner->GetZoomChangedEvent(), nullptr, nullptr);
                             }) &&
             result;
    result = PublishProperty(*this, id, Prefixed(prefix, "offset").GetString(),
                             CPropertyDescription{kRealType, nullptr, 0.0f, 1.0f, config.GetOffset()},
                             [owner]
                             {
                                 return std::make_unique<CViewFloatWrapper>(
                                     owner, &IParamViewerConfig::GetOffset, &IParamViewerConfig::SetOffset, nullptr,
                                     nullptr, &owner->GetOffsetChangedEvent(), nullptr, nullptr);
                             }) &&
             result;
    return result;
}

bool CSkinUIElementsHandler::ReadParamControlAttributes(CParamControl& control,
                                                        const IConstNamedAttributes& attributes, const char* prefix)
{
    const bool mapped = ReadParamMapping(control, attributes, prefix);
    control.SetFineRatio(CNamedAttributes::GetInt(attributes, Prefixed(prefix, "fine_ratio").GetString(), 10));
    const bool published = PublishControlValue(control, attributes, prefix);
    m_pSkinData->AddCaptureSource(&control);
    return mapped && published;
}

bool CSkinUIElementsHandler::PublishControlValue(CParamControl& control, const IConstNamedAttributes& attributes,
                                                 const char* prefix)
{
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    CParamControl* owner = &control;
    return PublishProperty(*this, id, Prefixed(prefix, "value").GetString(),
                           CPropertyDescription{kIntegerType, nullptr, 0.0f, 1.0f, control.GetDisplayedValue()},
                           [owner]
                           {
                               Core::IConstCapture& capture = owner->GetParamCapture();
                               return std::make_unique<CControlValueWrapper>(
                                   owner, &CParamControl::GetDisplayedValue, &CParamControl::SetNormalizedValue,
                                   &CParamControl::StartParamCapture, &CParamControl::StopParamCapture,
                                   &owner->GetChangedEvent(), &capture.GetCaptureStartedEvent(),
                                   &capture.GetCaptureEndedEvent());
                           });
}

bool CSkinUIElementsHandler::ReadViewerAttributes(IParamViewer& viewer, const IConstNamedAttributes& attributes)
{
    const bool mapped = ReadParamMapping(viewer, attributes, nullptr);
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return mapped;
    IParamViewer* owner = &viewer;
    const bool published = PublishProperty(
        *this, id, "value", CPropertyDescription{kRealType, nullptr, 0.0f, 1.0f, viewer.GetDisplayedValue()},
        [owner]
        {
            Core::IConstCapture& capture = owner->GetParamCapture();
            return std::make_unique<CViewerValueWrapper>(owner, &IParamViewer::GetDisplayedValue,
                                                         &owner->GetChangedEvent(), &capture.GetCaptureStartedEvent(),
                                                         &capture.GetCaptureEndedEvent());
        });
    return mapped && published;
}

bool CSkinUIElementsHandler::ReadCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer,
                                                       const IConstNamedAttributes& attributes, const char* prefix)
{
    bool result = ReadParamMapping(viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").GetString());
    result = ReadParamMapping(viewer.GetYViewerConfig(), attributes, Prefixed(prefix, "y_").GetString()) && result;
    // No prefix: the curve views of one element share it.
    viewer.SetVertical(CNamedAttributes::IsValue(attributes, "orientation", "vertical"));
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return result;
    DataModel::Controls::ICurveViewer* owner = &viewer;
    return PublishProperty(*this, id, Prefixed(prefix, "orientation").GetString(),
                           CPropertyDescription{0, nullptr, 0.0f, 1.0f, viewer.IsVertical() ? 1.0f : 0.0f,
                                                "horizontal;vertical"},
                           [owner]
                           {
                               return std::make_unique<COrientationWrapper>(
                                   owner, &DataModel::Controls::ICurveViewer::IsVertical,
                                   &DataModel::Controls::ICurveViewer::SetVertical, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
                           }) &&
           result;
}

bool CSkinUIElementsHandler::ReadXYZMapping(DataModel::Controls::ISurfaceViewer& viewer,
                                            const IConstNamedAttributes& attributes, const char* prefix)
{
    const bool x = ReadParamMapping(viewer.GetXViewerConfig(), attributes, Prefixed(prefix, "x_").GetString());
    const bool y = ReadParamMapping(viewer.GetYViewerConfig(), attributes, Prefixed(prefix, "y_").GetString());
    const bool z = ReadParamMapping(viewer.GetZViewerConfig(), attributes, Prefixed(prefix, "z_").GetString());
    return x && y && z;
}

} // namespace SkinEngine
} // namespace Zarvo
