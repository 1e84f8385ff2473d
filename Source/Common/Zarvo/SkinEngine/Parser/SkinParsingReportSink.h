#pragma once

namespace Zarvo
{
namespace SkinEngine
{

enum class ESkinParsingReportKind
{
    Error,
    Warning,
    Information
};

// Where the parsing report goes. The GUI core installs a sink that shows a
// modal message box of the kind over the widget's native view; until then
// the default sink shows nothing.
class ISkinParsingReportSink
{
public:
    // `widget` is the widget over which to show the report, passed through
    // untouched; null when there is none.
    virtual void Show(ESkinParsingReportKind kind, const char* title, const char* text, void* widget) = 0;
    virtual ~ISkinParsingReportSink() = default;
};

// Installs the process-wide sink (not owned) and answers the one installed
// before, or null when that was the default. Null brings the default back.
// A sink stays alive until it has been replaced and no report runs on it.
ISkinParsingReportSink* SetSkinParsingReportSink(ISkinParsingReportSink* sink);

// The installed sink, or the default one.
ISkinParsingReportSink& GetSkinParsingReportSink();

} // namespace SkinEngine
} // namespace Zarvo
