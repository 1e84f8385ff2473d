#pragma once

#include <cstddef>
#include <string>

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

// A box shows at most this many lines of a report, each cut after this
// many bytes (with "..."), then "and N more" for the lines left out: a skin
// may log thousands of lines, and a box taller than the screen cannot be
// closed. A message box wraps its text at 360 pixels, so a line of 100
// bytes takes two or three rows: the largest box stays within a screen of
// 768 pixels. A shortened report goes whole to the plug-in's log
// (Platform::Log).
constexpr int kMaxReportBoxLines = 12;
constexpr std::size_t kMaxReportBoxLineLength = 100;

// The text that a box shows of a report.
std::string ShortenSkinParsingReport(const char* text);

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
