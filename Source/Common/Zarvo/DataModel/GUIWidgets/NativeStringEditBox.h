#pragma once

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Controls/StringViewer.h"
#include "Zarvo/GUI/Widgets/TextEditBox.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

// A string on the platform's single-line text box: it shows the string and
// follows it, and writes what is typed unchanged (the empty text included)
// inside one gesture per edit, at every change while change-on-type is on
// (the default) and when the edit ends. The string is not owned.
class CGUISysStringEditBox : public Core::TRefHolder<Controls::CStringControl, 0>,
                             public GUI::Widgets::CTextEditBoxBase
{
public:
    explicit CGUISysStringEditBox(TICaptureObject<const char*, Objects::IConstStringInfo>& string);
    ~CGUISysStringEditBox() override;

    Controls::CStringControl& GetControl() { return GetHeld(); }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
