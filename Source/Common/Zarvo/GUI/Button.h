#pragma once

#include "Zarvo/GUI/GUIObject.h"

namespace Zarvo
{
namespace GUI
{

// A push button.
class IButton : public virtual IWidget
{
public:
    // Makes the button the default one of its window (the one the Return key
    // activates), or stops it being the default.
    virtual void SetDefault(bool isDefault) = 0;
    // Clicks the button as if the user had clicked it.
    virtual void PerformClick() = 0;
    ~IButton() override = default;
};

} // namespace GUI
} // namespace Zarvo
