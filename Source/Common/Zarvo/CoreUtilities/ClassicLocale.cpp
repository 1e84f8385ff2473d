#include "Zarvo/CoreUtilities/ClassicLocale.h"

namespace Zarvo
{
namespace CoreUtilities
{

locale_t GetClassicLocale()
{
    // Made on first use (thread-safe) and kept for the life of the process.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

CScopedClassicLocale::CScopedClassicLocale() : m_previous(static_cast<locale_t>(0))
{
    locale_t classic = GetClassicLocale();
    if (classic != static_cast<locale_t>(0))
        m_previous = uselocale(classic);
}

CScopedClassicLocale::~CScopedClassicLocale()
{
    if (m_previous != static_cast<locale_t>(0))
        uselocale(m_previous);
}

} // namespace CoreUtilities
} // namespace Zarvo
