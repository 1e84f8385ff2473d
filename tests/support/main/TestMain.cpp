// The main function of every test program. A test program holds the test
// files of one folder (or of one group of it); CTest runs it once per file:
//   <program> --test_source=test_name.cpp [GoogleTest flags...]
// runs only the tests defined in that file, so each file runs in a process
// of its own, as a program of its own would (fresh globals, its own
// fixtures' statics, its own crash). Without --test_source every test of the
// program runs. A --gtest_filter given as well narrows the file's tests
// further, with GoogleTest's own pattern rules.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const char kSourceFlag[] = "--test_source=";

// GoogleTest's glob: '*' any run of characters, '?' any one character.
bool GlobMatches(const char* pattern, const char* name)
{
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0')
    {
        if (*pattern == '*')
        {
            starPattern = ++pattern;
            starName = name;
        }
        else if (*pattern == '?' || *pattern == *name)
        {
            ++pattern;
            ++name;
        }
        else if (starPattern != nullptr)
        {
            pattern = starPattern;
            name = ++starName;
        }
        else
            return false;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// True when the name matches one of the ':'-separated patterns.
bool MatchesAny(const std::string& patterns, const std::string& name)
{
    size_t start = 0;
    while (start <= patterns.size())
    {
        size_t end = patterns.find(':', start);
        if (end == std::string::npos)
            end = patterns.size();
        if (GlobMatches(patterns.substr(start, end - start).c_str(), name.c_str()))
            return true;
        start = end + 1;
    }
    return false;
}

// GoogleTest's filter: positive patterns, then optionally '-' and negative
// ones; an empty positive part means every test.
bool FilterMatches(const std::string& filter, const std::string& name)
{
    const size_t dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    if (positive.empty())
        positive = "*";
    return MatchesAny(positive, name) && (negative.empty() || !MatchesAny(negative, name));
}

std::string BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

} // namespace

int main(int argc, char** argv)
{
    // Take --test_source out before GoogleTest sees the arguments, so that a
    // death test's child (which reruns the program with the arguments kept
    // here and a filter naming one test) never sees it.
    std::string source;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], kSourceFlag, sizeof kSourceFlag - 1) == 0)
            source = argv[i] + sizeof kSourceFlag - 1;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;

    ::testing::InitGoogleTest(&argc, argv);

    if (!source.empty())
    {
        const std::string filter = ::testing::GTEST_FLAG(filter);
        std::string selected;
        size_t inFile = 0;
        ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        for (int s = 0; s < unit.total_test_suite_count(); ++s)
        {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t)
            {
                const ::testing::TestInfo& test = *suite.GetTestInfo(t);
                if (BaseName(test.file()) != source)
                    continue;
                ++inFile;
                const std::string name = std::string(suite.name()) + "." + test.name();
                if (!FilterMatches(filter, name))
                    continue;
                if (!selected.empty())
                    selected += ':';
                selected += name;
            }
        }
        // A file that defines no test is a mistake in the build (a wrong
        // name): fail rather than pass having run nothing.
        if (inFile == 0)
        {
            std::fprintf(stderr, "%s: no test of this program is defined in %s\n", argv[0], source.c_str());
            return 1;
        }
        // Nothing left after the user's filter: select a name no test has.
        ::testing::GTEST_FLAG(filter) = selected.empty() ? std::string("-*") : selected;
    }
    return RUN_ALL_TESTS();
}
