#pragma once

#include <locale.h>

namespace Zarvo
{
namespace CoreUtilities
{

// The classic "C" locale, made once per process. Numbers are parsed and
// printed with it whatever locale the host set with setlocale. Null
// ((locale_t)0) only when it could not be made.
locale_t GetClassicLocale();

// Makes the classic locale the calling thread's locale for the lifetime of
// the object (for the printf family, which has no _l variants), then
// restores the thread's previous locale.
class CScopedClassicLocale
{
public:
    CScopedClassicLocale();
    ~CScopedClassicLocale();
    CScopedClassicLocale(const CScopedClassicLocale&) = delete;
    CScopedClassicLocale& operator=(const CScopedClassicLocale&) = delete;

private:
    locale_t m_previous;
};

} // namespace CoreUtilities
} // namespace Zarvo
