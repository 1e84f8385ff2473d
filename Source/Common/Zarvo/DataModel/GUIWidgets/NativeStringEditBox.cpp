#include "Zarvo/DataModel/GUIWidgets/NativeStringEditBox.h"

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{

CGUISysStringEditBox::CGUISysStringEditBox(TICaptureObject<const char*, Objects::IConstStringInfo>& string)
    : Core::TRefHolder<Controls::CStringControl, 0>(string), GUI::Widgets::CTextEditBoxBase(&GetHeld())
{
    SetChangeOnType(true);
}

CGUISysStringEditBox::~CGUISysStringEditBox() = default;

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zarvo
