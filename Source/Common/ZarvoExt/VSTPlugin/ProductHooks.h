#pragma once

#include <cstdint>

// The six functions that make one plug-in library a particular product. The
// framework declares them; every product build defines them once (they are
// the only code that differs between two builds of one product family), and
// the entry point asks them in the order of createEffectInstance.

namespace Zarvo
{
namespace Audio
{
namespace DSP
{
class IFilter;
}
namespace Plugin
{
class IPluginGUI;
}
} // namespace Audio
namespace DataModel
{
namespace Objects
{
class IConstProductInfo;
}
} // namespace DataModel
} // namespace Zarvo

namespace Product
{

// Whether an effect may be made at all.
bool CanCreatePlugin();
// The product's 32-bit VST unique identifier.
int32_t GetUniqueID();
// A new DSP object (the caller takes it over).
Zarvo::Audio::DSP::IFilter* CreateFilter();
// A new editor object (the caller takes it over), or null for none.
Zarvo::Audio::Plugin::IPluginGUI* CreateGUI();
// The product's description, one object for the life of the library.
const Zarvo::DataModel::Objects::IConstProductInfo* GetProductInfo();
// Publications of output values and curves per second.
double GetDefaultOutputRefreshRate();

} // namespace Product
