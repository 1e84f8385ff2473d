#pragma once

// A comma-decimal process locale for the duration of a scope, as a host may
// set it: the C locale (setlocale) and the global C++ locale both switch to
// German. Tests that check locale independence create one (or use the
// fixture CCommaLocaleTest) and skip when the machine has no German locale
// (tools/install-deps.sh provides de_DE.UTF-8).

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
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
            m_name = name;
            break;
        }
    }

    ~CScopedCommaLocale()
    {
        if (m_name == nullptr)
            return;
        std::locale::global(m_previousGlobal);
        std::setlocale(LC_ALL, m_previous.c_str());
    }

    CScopedCommaLocale(const CScopedCommaLocale&) = delete;
    CScopedCommaLocale& operator=(const CScopedCommaLocale&) = delete;

    // False when no German locale could be set; nothing was changed then.
    bool IsActive() const { return m_name != nullptr; }
    // The name of the German locale in force, or null.
    const char* GetName() const { return m_name; }

private:
    std::string m_previous;
    std::locale m_previousGlobal;
    const char* m_name = nullptr;
};

// Why a test that needs a German locale was skipped.
constexpr char kNoCommaLocale[] = "no German locale installed (tools/install-deps.sh provides de_DE.UTF-8)";

// Runs each test under a CScopedCommaLocale, checked to use a decimal comma;
// skips the test when the machine has no German locale.
class CCommaLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_locale = std::make_unique<CScopedCommaLocale>();
        if (!m_locale->IsActive())
            GTEST_SKIP() << kNoCommaLocale;
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

    void TearDown() override { m_locale.reset(); }

    // The name of the German locale in force.
    const char* GetLocaleName() const { return m_locale->GetName(); }

private:
    std::unique_ptr<CScopedCommaLocale> m_locale;
};

} // namespace ZarvoTest
