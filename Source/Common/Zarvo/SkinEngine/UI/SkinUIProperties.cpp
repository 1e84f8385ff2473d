#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"

namespace Zarvo
{
namespace DataModel
{
#define ZARVO_UI_WRAPPER_INSTANCE(Object, T)                                                                 \
    template class TConstCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, T,       \
                                             Core::CEventProvider>;                                          \
    template class TCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, T, T,         \
                                        Core::CEventProvider>;
ZARVO_UI_WRAPPER_INSTANCE(GUI::IObject, bool)
ZARVO_UI_WRAPPER_INSTANCE(GUI::IObject, float)
ZARVO_UI_WRAPPER_INSTANCE(GUI::CLightWidgetLayoutCell, bool)
ZARVO_UI_WRAPPER_INSTANCE(GUI::CWidgetLayoutCell, bool)
ZARVO_UI_WRAPPER_INSTANCE(Layout::ILayoutOptions, Core::Align::EHAlign)
ZARVO_UI_WRAPPER_INSTANCE(Layout::ILayoutOptions, Core::Align::EVAlign)
ZARVO_UI_WRAPPER_INSTANCE(Layout::ILayoutOptions, float)
ZARVO_UI_WRAPPER_INSTANCE(Layout::IGroupLayoutCell, int)
ZARVO_UI_WRAPPER_INSTANCE(Layout::IGroupLayoutCell, Core::Align::EHAlign)
ZARVO_UI_WRAPPER_INSTANCE(Layout::IGroupLayoutCell, Core::Align::EVAlign)
ZARVO_UI_WRAPPER_INSTANCE(Layout::ILayoutCell, bool)
ZARVO_UI_WRAPPER_INSTANCE(Layout::CGroupLayoutCell, Layout::ELayoutType)
ZARVO_UI_WRAPPER_INSTANCE(Layout::CGroupLayoutCell, int)
ZARVO_UI_WRAPPER_INSTANCE(Controls::CParamControl, float)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::CParamScratchPad, int)
ZARVO_UI_WRAPPER_INSTANCE(Controls::IParamViewerConfig, int)
ZARVO_UI_WRAPPER_INSTANCE(Controls::IParamViewerConfig, float)
ZARVO_UI_WRAPPER_INSTANCE(Controls::ICurveViewer, bool)
ZARVO_UI_WRAPPER_INSTANCE(GUI::OpenGL::I3DObject, float)
ZARVO_UI_WRAPPER_INSTANCE(GUI::OpenGL::I3DObject, bool)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::C3DColorSurface, int)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::C3DXYZCurves, int)
ZARVO_UI_WRAPPER_INSTANCE(GUI::OpenGL::COpenGLWidget, float)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::CCurveGraphics, bool)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::CXYCurvesGraphics, bool)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::CXYCurvesGraphics, GUIWidgets::CXYCurvesGraphics::EGraphStyle)
ZARVO_UI_WRAPPER_INSTANCE(GUIWidgets::CXYCurvesGraphics, int)
#undef ZARVO_UI_WRAPPER_INSTANCE
template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
template class TConstCaptureValueWrapper<Controls::IParamViewer, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
template class TConstCaptureValueWrapper<GUI::OpenGL::COpenGLWidgetBase, Objects::IConstStringInfo,
                                         Objects::CStringInfo, const char*, Core::CEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CCurveGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::CEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CGridGraphics, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
template class TConstCaptureValueWrapper<GUIWidgets::CGUISurfaceColorMapDrawer, Objects::IConstParamInfo,
                                         Objects::CParamInfo, float, Core::CEventProvider>;
} // namespace DataModel

namespace SkinEngine
{

Core::CCharString PropertyName(const char* id, const char* suffix)
{
    Core::CCharString name(id);
    name.Append(".", false);
    name.Append(suffix, false);
    return name;
}

void DescribeProperty(DataModel::Objects::CParamInfo& description, const char* identifier,
                      const CPropertyDescription& values)
{
    description.SetType(2);
    description.SetUnit("");
    description.SetComment("");
    description.SetName(values.name != nullptr ? values.name : identifier);
    description.SetMin(values.min);
    description.SetMax(values.max);
    description.SetDefault(values.defaultValue);
    if (values.texts != nullptr)
        description.SetValueToText(new DataModel::Objects::CEnumToText(values.texts, values.firstValue), 1);
    else if (values.format != nullptr)
        description.SetValueToText(new DataModel::Objects::CParamValueToText(values.format, false, "{value}"), 1);
    description.SetType(values.type);
}

const char* GetElementId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && *id != '\0' ? id : nullptr;
}

} // namespace SkinEngine
} // namespace Zarvo

#include <cmath>
#include <cstring>

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

bool EndsWithPercent(const char* text)
{
    const size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == '%';
}

} // namespace

Core::CCharString PrefixedName(const char* prefix, const char* name)
{
    Core::CCharString text(prefix);
    text.Append(name, false);
    return text;
}

int ReadSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || EndsWithPercent(text))
        return defaultValue;
    return Containers::CNamedAttributes::GetInt(attributes, name, defaultValue);
}

float ReadFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                         float defaultValue)
{
    const float value = Containers::CNamedAttributes::GetFloat(attributes, name, defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}

bool ReadPercentAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, float& share)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr || !EndsWithPercent(text))
        return false;
    const float nan = std::nanf("");
    const float value = Containers::CNamedAttributes::GetFloat(attributes, name, nan);
    if (!std::isfinite(value))
        return false;
    share = value * 0.01f;
    return true;
}

} // namespace SkinEngine
} // namespace Zarvo
