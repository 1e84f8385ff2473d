// Font descriptions, native fonts, the font cache, the default font and font
// files. Only "DejaVu Sans" is assumed installed.

#include "Zarvo/Graphics/Font.h"

#include "Platform/Graphics/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PngFixtures.h"

namespace
{

using namespace Zarvo::Graphics;
namespace PG = Platform::Graphics;

class CCounter : public Zarvo::Core::ICommand
{
public:
    void Execute() override { ++calls; }
    int calls = 0;
};

CFontDescription Describe(const char* face, int size)
{
    CFontDescription description;
    description.SetFaceName(face);
    description.SetSize(size);
    return description;
}

TEST(FontDescriptions, SettersRaiseTheChangedEventOnlyForNewValues)
{
    CFontDescription description = Describe("DejaVu Sans", 16);
    CCounter counter;
    description.GetChangedEvent().AddListener(&counter);
    description.SetFaceName("DejaVu Sans");
    description.SetSize(16);
    description.SetQuality(1);
    description.SetWeight(400);
    description.SetAngle(0.0f);
    EXPECT_EQ(counter.calls, 0);
    description.SetUnderline(true);
    description.SetAngle(90.0f);
    EXPECT_EQ(counter.calls, 2);

    // Assign ignores what does not change the native font.
    CFontDescription underlined = Describe("DejaVu Sans", 16);
    underlined.SetAngle(90.0f);
    underlined.SetUnderline(false);
    underlined.SetQuality(3);
    description.Assign(underlined);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_TRUE(description.IsUnderline());
    EXPECT_EQ(description.GetQuality(), 1);

    underlined.SetSize(20);
    description.Assign(underlined);
    EXPECT_EQ(counter.calls, 3);
    EXPECT_EQ(description.GetSize(), 20);
    EXPECT_FALSE(description.IsUnderline());
    description.GetChangedEvent().RemoveListener(&counter);
}

TEST(NativeFonts, PixelsBecomeThreeQuartersOfAUnitAndReadBackRoundedDown)
{
    CFontDescription description = Describe("DejaVu Sans", 16);
    CNativeFont* native = CreateNativeFont(description);
    PG::CFontFace face;
    ASSERT_TRUE(PG::DescribeFont(native, face));
    EXPECT_DOUBLE_EQ(face.size, 12.0);
    EXPECT_EQ(face.family, "DejaVu Sans");
    PG::Release(native);

    struct CCase
    {
        double units;
        int pixels;
    };
    for (const CCase& c : {CCase{12.0, 16}, CCase{13.0, 17}})
    {
        CNativeFont* font = PG::CreateFont("DejaVu Sans", c.units, true, true);
        CFontDescription read;
        ReadFontDescription(font, read);
        EXPECT_EQ(read.GetSize(), c.pixels);
        EXPECT_STREQ(read.GetFaceName(), "DejaVu Sans");
        EXPECT_EQ(read.GetWeight(), 700);
        EXPECT_TRUE(read.IsItalic());
        EXPECT_EQ(read.GetQuality(), 2);
        PG::Release(font);
    }
}

TEST(NativeFonts, AnUnknownFaceStillGivesAFontOfAnInstalledFamily)
{
    CFont font(Describe("No Such Face Anywhere", 14));
    ASSERT_NE(font.GetNativeFont(), nullptr);
    CFontDescription read;
    ReadFontDescription(font.GetNativeFont(), read);
    EXPECT_STRNE(read.GetFaceName(), "");
    EXPECT_EQ(read.GetSize(), 14);
}

// A face that no installed font has is looked up in fontconfig once,
// whatever the sizes and styles asked of it, and its fonts are those of the
// family that fontconfig substitutes; an installed face keeps its name.
TEST(NativeFonts, AFaceNotInstalledIsLookedUpOnceAndMadeWithItsSubstitute)
{
    const char* missing = "Face Not Installed For The Look-up Test";
    const size_t lookups = PG::GetFamilyLookupCount();
    std::string substitute;
    for (int units = 8; units < 40; ++units)
    {
        CNativeFont* font = PG::CreateFont(missing, units, units % 2 == 0, units % 3 == 0);
        PG::CFontFace face;
        ASSERT_TRUE(PG::DescribeFont(font, face));
        EXPECT_NE(face.family, missing);
        EXPECT_FALSE(face.family.empty());
        if (substitute.empty())
            substitute = face.family;
        EXPECT_EQ(face.family, substitute);
        PG::Release(font);
    }
    EXPECT_EQ(PG::GetFamilyLookupCount() - lookups, 1u);

    CNativeFont* asked = PG::CreateFont(missing, 20.0, false, false);
    CNativeFont* substituted = PG::CreateFont(substitute.c_str(), 20.0, false, false);
    PG::CTextMetrics askedMetrics, substitutedMetrics;
    ASSERT_TRUE(PG::MeasureTextLine(asked, "Frequency 1 kHz", askedMetrics));
    ASSERT_TRUE(PG::MeasureTextLine(substituted, "Frequency 1 kHz", substitutedMetrics));
    EXPECT_EQ(askedMetrics.width, substitutedMetrics.width);
    EXPECT_EQ(askedMetrics.ascent, substitutedMetrics.ascent);
    PG::Release(asked);
    PG::Release(substituted);

    CNativeFont* installed = PG::CreateFont("DejaVu Sans", 20.0, false, false);
    PG::CFontFace face;
    ASSERT_TRUE(PG::DescribeFont(installed, face));
    EXPECT_EQ(face.family, "DejaVu Sans");
    PG::Release(installed);
}

TEST(Fonts, AFontMakesItsNativeFontAgainOnlyAfterAChange)
{
    CFont font(Describe("DejaVu Sans", 16));
    CNativeFont* first = font.GetNativeFont();
    ASSERT_NE(first, nullptr);
    font.SetSize(16);
    EXPECT_EQ(font.GetNativeFont(), first);

    std::unique_ptr<IFont> clone(font.Clone());
    ASSERT_NE(clone->GetNativeFont(), nullptr);
    EXPECT_NE(clone->GetNativeFont(), first);
    EXPECT_EQ(clone->GetSize(), 16);

    CNativeFont* detached = font.DetachNativeFont();
    EXPECT_EQ(detached, first);
    EXPECT_EQ(font.GetNativeFont(), nullptr);
    font.SetSize(18);
    EXPECT_NE(font.GetNativeFont(), nullptr);
    PG::Release(detached);
}

TEST(FontCache, SharedFontsDifferingOnlyInUnderlineShareOneEntry)
{
    CFontManager manager;
    const CFontDescription key = Describe("DejaVu Sans", 15);
    auto a = std::make_unique<CSharedFont>(manager, key);
    CFontDescription underlined = Describe("DejaVu Sans", 15);
    underlined.SetUnderline(true);
    auto b = std::make_unique<CSharedFont>(manager);
    b->SetFaceName("DejaVu Sans");
    b->SetSize(15);
    b->SetUnderline(true);

    CNativeFont* native = a->GetNativeFont();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(b->GetNativeFont(), native);
    EXPECT_EQ(manager.GetReferenceCount(key), 2);
    PG::Retain(native);
    a.reset();
    EXPECT_EQ(manager.GetReferenceCount(key), 1);
    b.reset();
    EXPECT_EQ(manager.GetReferenceCount(key), 0);
    EXPECT_EQ(PG::GetRetainCount(native), 1); // the cache let go of it once
    PG::Release(native);
}

TEST(FontCache, ASizeChangeGivesTheOldEntryBackAtTheNextFetch)
{
    CFontManager manager;
    const CFontDescription small = Describe("DejaVu Sans", 15);
    const CFontDescription large = Describe("DejaVu Sans", 30);
    CSharedFont keeper(manager, small);
    keeper.GetNativeFont();
    CSharedFont font(manager, small);
    CNativeFont* before = font.GetNativeFont();
    EXPECT_EQ(manager.GetReferenceCount(small), 2);

    font.SetSize(30);
    EXPECT_EQ(manager.GetReferenceCount(small), 2); // nothing until the next fetch
    CNativeFont* after = font.GetNativeFont();
    EXPECT_NE(after, before);
    EXPECT_EQ(manager.GetReferenceCount(small), 1);
    EXPECT_EQ(manager.GetReferenceCount(large), 1);

    // A clone fetches its own share of the same entry.
    std::unique_ptr<IFont> clone(font.Clone());
    EXPECT_EQ(clone->GetNativeFont(), after);
    EXPECT_EQ(manager.GetReferenceCount(large), 2);
    clone.reset();
    EXPECT_EQ(manager.GetReferenceCount(large), 1);
}

TEST(FontCache, ASharedFontChangedAfterItsLastFetchReleasesTheEntryItCameFrom)
{
    CFontManager manager;
    const CFontDescription small = Describe("DejaVu Sans", 15);
    {
        CSharedFont font(manager, small);
        font.GetNativeFont();
        font.SetSize(40); // never fetched again
    }
    EXPECT_EQ(manager.GetReferenceCount(small), 0);
    EXPECT_EQ(manager.GetReferenceCount(Describe("DejaVu Sans", 40)), 0);
}

// A description without a native font (a size of 0 or less) still has an
// entry in the cache: every count taken for it is given back.
TEST(FontCache, CountsOfEntriesWithoutANativeFontAreGivenBack)
{
    CFontManager manager;
    for (int size : {0, -12})
    {
        SCOPED_TRACE(size);
        const CFontDescription none = Describe("DejaVu Sans", size);
        {
            CSharedFont first(manager, none);
            CSharedFont second(manager, none);
            EXPECT_EQ(first.GetNativeFont(), nullptr);
            EXPECT_EQ(second.GetNativeFont(), nullptr);
            EXPECT_EQ(manager.GetReferenceCount(none), 2);
            // Moving away from it gives its count back at the next fetch.
            second.SetSize(15);
            EXPECT_NE(second.GetNativeFont(), nullptr);
            EXPECT_EQ(manager.GetReferenceCount(none), 1);
            second.SetSize(size);
            EXPECT_EQ(second.GetNativeFont(), nullptr);
            EXPECT_EQ(manager.GetReferenceCount(none), 2);
            EXPECT_EQ(manager.GetReferenceCount(Describe("DejaVu Sans", 15)), 0);
        }
        EXPECT_EQ(manager.GetReferenceCount(none), 0);
    }
}

TEST(DefaultFont, IsTheSansFontAtSeventeenPixels)
{
    IFont& font = CFont::GetDefaultFont();
    EXPECT_STREQ(font.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(font.GetSize(), 17);
    EXPECT_EQ(font.GetWeight(), 400);
    EXPECT_FALSE(font.IsItalic());
    EXPECT_NE(font.GetNativeFont(), nullptr);
    EXPECT_GE(CFont::GetFontManager().GetReferenceCount(font), 1);

    CNativeFont* native = CFont::GetDefaultNativeFont();
    EXPECT_EQ(CFont::GetDefaultNativeFont(), native);
    PG::Release(native);
    PG::Release(native);
}

std::string FontFileOf(const char* family)
{
    std::string command = std::string("fc-match -f '%{file}' '") + family + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::string();
    char buffer[4096];
    std::string result;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result += buffer;
    pclose(pipe);
    return result;
}

TEST(FontFiles, AFontFileLoadsAndOtherFilesDoNot)
{
    const std::string file = FontFileOf("DejaVu Sans");
    if (file.empty())
        GTEST_SKIP() << "fc-match names no file for DejaVu Sans";
    EXPECT_TRUE(LoadFontFile(file.c_str()));
    EXPECT_TRUE(LoadFontFile(file.c_str()));
    UnloadFontFile(file.c_str());

    ZarvoTest::CScratchFolder folder;
    const std::string text = folder.Write("notes.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    EXPECT_FALSE(LoadFontFile(text.c_str()));
    EXPECT_FALSE(LoadFontFile(folder.Path("missing.ttf").c_str()));
    EXPECT_FALSE(LoadFontFile(""));
    EXPECT_FALSE(LoadFontFile(nullptr));

    // Fonts made afterwards still work.
    CFont font(Describe("DejaVu Sans", 16));
    EXPECT_NE(font.GetNativeFont(), nullptr);
}

} // namespace
