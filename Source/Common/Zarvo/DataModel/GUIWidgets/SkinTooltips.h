#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Controls/StringViewer.h"
#include "Zarvo/GUI/Native/Tooltip.h"

// Tooltips whose text follows a model object: the display text of a
// parameter's value, or the text of a string. The text is read when the
// tooltip is about to show, so it is the text of that moment. Each tooltip
// owns its viewer (built before the tooltip base and destroyed after it,
// which detaches the tooltip from its widget first); the parameter or string
// is not owned.
namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUISysParamTooltip : public Core::TRefHolder<Controls::CParamTextViewer, 0>,
                            public GUI::Widgets::CTooltipBase
{
public:
    CGUISysParamTooltip(TIConstCaptureObject<float, Objects::IConstParamInfo>& param, bool balloon);
    ~CGUISysParamTooltip() override;

    // The formatter and the connection that rebinds the tooltip.
    Controls::CParamTextViewer& GetViewer() { return GetHeld(); }
};

class CGUISysStringTooltip : public Core::TRefHolder<Controls::CStringViewer, 0>,
                             public GUI::Widgets::CTooltipBase
{
public:
    CGUISysStringTooltip(TIConstCaptureObject<const char*, Objects::IConstStringInfo>& string, bool balloon);
    ~CGUISysStringTooltip() override;

    Controls::CStringViewer& GetViewer() { return GetHeld(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
