#pragma once

// A comma-decimal process locale for the duration of a scope, as a host may
// set it: the C locale (setlocale) and the global C++ locale both switch to
// German. Tests that check locale independence create one and skip when the
// machine has no German locale (tools/install-deps.sh provides de_DE.UTF-8).

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace ZarvoTest
{

class CScopedCommaLocale
{
public:
    CScopedCommaLocale()
    {
        m_previous = std::setlocale(LC_ALL, nullptr);
        m_previousGlobal = std::locale();
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        {
            if (std::setlocale(LC_ALL, name) == nullptr)
                continue;
            try
            {
                std::locale::global(std::locale(name));
            }
            catch (const std::runtime_error&)
            {
                std::setlocale(LC_ALL, m_previous.c_str());
                continue;
            }
            m_bActive = true;
            break;
        }
    }

    ~CScopedCommaLocale()
    {
        if (!m_bActive)
            return;
        std::locale::global(m_previousGlobal);
        std::setlocale(LC_ALL, m_previous.c_str());
    }

    CScopedCommaLocale(const CScopedCommaLocale&) = delete;
    CScopedCommaLocale& operator=(const CScopedCommaLocale&) = delete;

    // False when no German locale could be set; nothing was changed then.
    bool IsActive() const { return m_bActive; }

private:
    std::string m_previous;
    std::locale m_previousGlobal;
    bool m_bActive = false;
};

} // namespace ZarvoTest
