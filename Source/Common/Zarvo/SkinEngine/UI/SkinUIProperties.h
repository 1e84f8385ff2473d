#pragma once

#include "Zarvo/Core/Align.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/DataModel/Controls/CurveViewer.h"
#include "Zarvo/DataModel/Controls/ParamViewer.h"
#include "Zarvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zarvo/DataModel/GUIWidgets/CurveGraph.h"
#include "Zarvo/DataModel/GUIWidgets/Grid.h"
#include "Zarvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zarvo/DataModel/GUIWidgets/XYCurves.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"
#include "Zarvo/GUI/GUIObject.h"
#include "Zarvo/GUI/OpenGL/3DColorSurface.h"
#include "Zarvo/GUI/OpenGL/3DObject.h"
#include "Zarvo/GUI/OpenGL/3DXYZCurves.h"
#include "Zarvo/GUI/OpenGL/OpenGLWidget.h"
#include "Zarvo/GUI/WidgetLayoutCell.h"
#include "Zarvo/Layout/GroupLayoutCell.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>
#include <type_traits>
#include <utility>

// The properties of widgets and layout cells that a skin's elements publish
// into the skin model as parameters named "<id>.<suffix>", and how one is
// published.
namespace Zarvo
{
namespace SkinEngine
{

template <class Object, class T>
using TUIValueWrapper = DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                                        DataModel::Objects::CParamInfo, T, T, Core::CEventProvider>;
template <class Object, class T>
using TConstUIValueWrapper =
    DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                         DataModel::Objects::CParamInfo, T, Core::CEventProvider>;

// Widgets.
using CMouseOverWrapper = TConstUIValueWrapper<GUI::IWidgetBase, bool>;
using CFocusWrapper = TUIValueWrapper<GUI::IObject, bool>;
using COpacityWrapper = TUIValueWrapper<GUI::IObject, float>;
// Layout: cells of widgets, options in the parent group, group cells.
using CLightCellVisibleWrapper = TUIValueWrapper<GUI::CLightWidgetLayoutCell, bool>;
using CWidgetCellVisibleWrapper = TUIValueWrapper<GUI::CWidgetLayoutCell, bool>;
using CHAlignWrapper = TUIValueWrapper<Layout::ILayoutOptions, Core::Align::EHAlign>;
using CVAlignWrapper = TUIValueWrapper<Layout::ILayoutOptions, Core::Align::EVAlign>;
using CFlexWrapper = TUIValueWrapper<Layout::ILayoutOptions, float>;
using CMarginWrapper = TUIValueWrapper<Layout::IGroupLayoutCell, int>;
using CInternalHAlignWrapper = TUIValueWrapper<Layout::IGroupLayoutCell, Core::Align::EHAlign>;
using CInternalVAlignWrapper = TUIValueWrapper<Layout::IGroupLayoutCell, Core::Align::EVAlign>;
using CDisplayWrapper = TUIValueWrapper<Layout::ILayoutCell, bool>;
using CLayoutTypeWrapper = TUIValueWrapper<Layout::CGroupLayoutCell, Layout::ELayoutType>;
using CSpacingWrapper = TUIValueWrapper<Layout::CGroupLayoutCell, int>;
// Pads: the pointer travel of a scratch pad's axis.
using CPadPixelRangeWrapper = TUIValueWrapper<DataModel::GUIWidgets::CParamScratchPad, int>;
// Parameter views: a control's position (with its gesture), a meter's
// position, and a mapping's positions count, zoom and offset.
using CControlValueWrapper = TUIValueWrapper<DataModel::Controls::CParamControl, float>;
using CViewerValueWrapper = TConstUIValueWrapper<DataModel::Controls::IParamViewer, float>;
using CPositionsCountWrapper = TUIValueWrapper<DataModel::Controls::IParamViewerConfig, int>;
using CViewFloatWrapper = TUIValueWrapper<DataModel::Controls::IParamViewerConfig, float>;
using COrientationWrapper = TUIValueWrapper<DataModel::Controls::ICurveViewer, bool>;
// 3-D: an object's opacity and visibility, a surface's draw style, a
// curve's resolution, a view's ratios and transform, a view's texts.
using C3DOpacityWrapper = TUIValueWrapper<GUI::OpenGL::I3DObject, float>;
using C3DVisibleWrapper = TUIValueWrapper<GUI::OpenGL::I3DObject, bool>;
using C3DDrawStyleWrapper = TUIValueWrapper<DataModel::GUIWidgets::C3DColorSurface, int>;
using C3DResolutionWrapper = TUIValueWrapper<DataModel::GUIWidgets::C3DXYZCurves, int>;
using CViewComponentWrapper = TUIValueWrapper<GUI::OpenGL::COpenGLWidget, float>;
using CViewTextWrapper =
    DataModel::TConstCaptureValueWrapper<GUI::OpenGL::COpenGLWidgetBase, DataModel::Objects::IConstStringInfo,
                                         DataModel::Objects::CStringInfo, const char*, Core::CEventProvider>;
// Graphs: the drawing switches of the curve graphs and how far their
// zoomed axes reach beyond them.
using CCurveGraphFlagWrapper = TUIValueWrapper<DataModel::GUIWidgets::CCurveGraphics, bool>;
using CCurveGraphExtraWrapper = TConstUIValueWrapper<DataModel::GUIWidgets::CCurveGraphics, float>;
using CXYCurvesFlagWrapper = TUIValueWrapper<DataModel::GUIWidgets::CXYCurvesGraphics, bool>;
using CXYCurvesStyleWrapper =
    TUIValueWrapper<DataModel::GUIWidgets::CXYCurvesGraphics, DataModel::GUIWidgets::CXYCurvesGraphics::EGraphStyle>;
using CXYCurvesCountWrapper = TUIValueWrapper<DataModel::GUIWidgets::CXYCurvesGraphics, int>;
using CXYCurvesExtraWrapper = TConstUIValueWrapper<DataModel::GUIWidgets::CXYCurvesGraphics, float>;
using CGridExtraWrapper = TConstUIValueWrapper<DataModel::GUIWidgets::CGridGraphics, float>;
using CColorMapExtraWrapper = TConstUIValueWrapper<DataModel::GUIWidgets::CGUISurfaceColorMapDrawer, float>;

// The types a published property's description carries.
constexpr int kBooleanType = 0;
constexpr int kIntegerType = 1;
constexpr int kRealType = 2;

// The description of a published property. A null name names the
// description after the published identifier. `texts` makes an enumeration
// list over the values from `firstValue` on; else `format` makes a number
// format into "{value}"; else the description keeps the real type's own.
struct CPropertyDescription
{
    int type;
    const char* name;
    float min;
    float max;
    float defaultValue;
    const char* texts = nullptr;
    int firstValue = 0;
    const char* format = nullptr;
};

// "<id>.<suffix>".
Core::CCharString PropertyName(const char* id, const char* suffix);

// The description as a published property carries it: real first, empty
// unit and comment, then name, range, default, value texts and the type.
void DescribeProperty(DataModel::Objects::CParamInfo& description, const char* identifier,
                      const CPropertyDescription& values);

// Publishes a property under `identifier` when the skin refers to it:
// `make` builds the wrapper (a unique pointer), which receives the
// description and goes to the model with ownership. Answers the
// registration's answer, and true when nothing was wanted.
template <class Make>
bool PublishNamedProperty(CSkinUIElementsHandler& handler, const char* identifier,
                          const CPropertyDescription& values, Make&& make)
{
    const int parts = handler.GetWantedParts(identifier);
    if (parts == 0)
        return true;
    auto wrapper = make();
    DescribeProperty(wrapper->m_info, identifier, values);
    using Wrapper = typename decltype(wrapper)::element_type;
    if constexpr (std::is_base_of_v<ModelTypes::ParamWrapper, Wrapper>)
        return handler.PublishParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper.release()), parts);
    else
        return handler.PublishConstParam(identifier, static_cast<ModelTypes::ConstParamWrapper&>(*wrapper.release()),
                                         parts);
}

// The same under "<id>.<suffix>".
template <class Make>
bool PublishProperty(CSkinUIElementsHandler& handler, const char* id, const char* suffix,
                     const CPropertyDescription& values, Make&& make)
{
    return PublishNamedProperty(handler, PropertyName(id, suffix).GetString(), values, std::forward<Make>(make));
}

// "id" when present and not empty, else null.
const char* GetElementId(const Containers::IConstNamedAttributes& attributes);

} // namespace SkinEngine

namespace DataModel
{
#define ZARVO_UI_WRAPPER_EXTERN(Object, T)                                                                   \
    extern template class TConstCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo,   \
                                                    T, Core::CEventProvider>;                                \
    extern template class TCaptureValueWrapper<Object, Objects::IConstParamInfo, Objects::CParamInfo, T, T,  \
                                               Core::CEventProvider>;
ZARVO_UI_WRAPPER_EXTERN(GUI::IObject, bool)
ZARVO_UI_WRAPPER_EXTERN(GUI::IObject, float)
ZARVO_UI_WRAPPER_EXTERN(GUI::CLightWidgetLayoutCell, bool)
ZARVO_UI_WRAPPER_EXTERN(GUI::CWidgetLayoutCell, bool)
ZARVO_UI_WRAPPER_EXTERN(Layout::ILayoutOptions, Core::Align::EHAlign)
ZARVO_UI_WRAPPER_EXTERN(Layout::ILayoutOptions, Core::Align::EVAlign)
ZARVO_UI_WRAPPER_EXTERN(Layout::ILayoutOptions, float)
ZARVO_UI_WRAPPER_EXTERN(Layout::IGroupLayoutCell, int)
ZARVO_UI_WRAPPER_EXTERN(Layout::IGroupLayoutCell, Core::Align::EHAlign)
ZARVO_UI_WRAPPER_EXTERN(Layout::IGroupLayoutCell, Core::Align::EVAlign)
ZARVO_UI_WRAPPER_EXTERN(Layout::ILayoutCell, bool)
ZARVO_UI_WRAPPER_EXTERN(Layout::CGroupLayoutCell, Layout::ELayoutType)
ZARVO_UI_WRAPPER_EXTERN(Layout::CGroupLayoutCell, int)
ZARVO_UI_WRAPPER_EXTERN(Controls::CParamControl, float)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::CParamScratchPad, int)
ZARVO_UI_WRAPPER_EXTERN(Controls::IParamViewerConfig, int)
ZARVO_UI_WRAPPER_EXTERN(Controls::IParamViewerConfig, float)
ZARVO_UI_WRAPPER_EXTERN(Controls::ICurveViewer, bool)
ZARVO_UI_WRAPPER_EXTERN(GUI::OpenGL::I3DObject, float)
ZARVO_UI_WRAPPER_EXTERN(GUI::OpenGL::I3DObject, bool)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::C3DColorSurface, int)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::C3DXYZCurves, int)
ZARVO_UI_WRAPPER_EXTERN(GUI::OpenGL::COpenGLWidget, float)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::CCurveGraphics, bool)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::CXYCurvesGraphics, bool)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::CXYCurvesGraphics, GUIWidgets::CXYCurvesGraphics::EGraphStyle)
ZARVO_UI_WRAPPER_EXTERN(GUIWidgets::CXYCurvesGraphics, int)
#undef ZARVO_UI_WRAPPER_EXTERN
extern template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo, Objects::CParamInfo,
                                                bool, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<Controls::IParamViewer, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<GUI::OpenGL::COpenGLWidgetBase, Objects::IConstStringInfo,
                                                Objects::CStringInfo, const char*, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CCurveGraphics, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CXYCurvesGraphics, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CGridGraphics, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
extern template class TConstCaptureValueWrapper<GUIWidgets::CGUISurfaceColorMapDrawer, Objects::IConstParamInfo,
                                                Objects::CParamInfo, float, Core::CEventProvider>;
} // namespace DataModel
} // namespace Zarvo

namespace Zarvo
{
namespace SkinEngine
{

// Attribute readers shared by the elements.
//
// The attribute name `name` after an axis prefix (null for none).
Core::CCharString PrefixedName(const char* prefix, const char* name);
// An integer size ("width", "height"): a value that ends in '%' is a layout
// share, not a size, and reads as absent (the default).
int ReadSizeAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultValue);
// A float; absent, unreadable, NaN or infinite values give the default.
float ReadFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                         float defaultValue);
// A share written as a number followed by '%' (the text ends in '%' and
// starts with a number): the number x 0.01 in `share`, and true.
bool ReadPercentAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, float& share);

} // namespace SkinEngine
} // namespace Zarvo
