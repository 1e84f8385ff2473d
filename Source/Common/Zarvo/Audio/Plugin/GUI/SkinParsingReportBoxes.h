#pragma once

namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The parse report of skins shown as modal message boxes (error, warning,
// information) over the skin window that parsed. Every editor holds the
// boxes while it lives: the first one installs them as the skin parser's
// report sink, the last one puts back the sink that was there before.
void AcquireSkinParsingReportBoxes();
void ReleaseSkinParsingReportBoxes();

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
