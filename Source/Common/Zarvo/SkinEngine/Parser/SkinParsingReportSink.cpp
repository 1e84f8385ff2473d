#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"

#include <atomic>

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

class CSilentSink : public ISkinParsingReportSink
{
public:
    void Show(ESkinParsingReportKind, const char*, const char*, void*) override {}
};

CSilentSink g_silentSink;
std::atomic<ISkinParsingReportSink*> g_pSink{nullptr};

} // namespace

ISkinParsingReportSink* SetSkinParsingReportSink(ISkinParsingReportSink* sink)
{
    return g_pSink.exchange(sink);
}

ISkinParsingReportSink& GetSkinParsingReportSink()
{
    ISkinParsingReportSink* sink = g_pSink.load();
    return sink != nullptr ? *sink : static_cast<ISkinParsingReportSink&>(g_silentSink);
}

} // namespace SkinEngine
} // namespace Zarvo
