// The graphic resources cache and cursors.

#include "FifoSupport.h"
#include "PngFixtures.h"

#include "Zarvo/Graphics/Cursor.h"
#include "Zarvo/Graphics/GraphicResources.h"

#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Zarvo::Graphics;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;
using Zarvo::GUI::CCursor;
using Zarvo::GUI::ICursor;
using ZarvoTest::CPngWriter;
namespace PG = Platform::Graphics;

class ResourcesCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image = m_folder.Write("knob.png", CPngWriter::EncodeRGBA(2, 1, {0xFFFFFFFFu, 0xFF204060u}));
        // Transparent, half-transparent white, grey.
        m_mask = m_folder.Write("mask.png", CPngWriter::EncodeRGBA(2, 1, {0x00FFFFFFu, 0x80FFFFFFu}));
        m_missing = m_folder.Path("missing.png");
    }

    ZarvoTest::CScratchFolder m_folder;
    std::string m_image, m_mask, m_missing;
    CGraphicResourcesManager m_cache;
};

TEST_F(ResourcesCache, CallersShareOneNativeImageAndReleaseDropsOnlyUnusedEntries)
{
    std::unique_ptr<ISharedImage> a(m_cache.GetImage(m_image.c_str()));
    std::unique_ptr<ISharedImage> b(m_cache.GetImage(m_image.c_str()));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->GetNativeImage(), b->GetNativeImage());
    EXPECT_EQ(a->GetReferenceCount(), 3);

    a.reset();
    m_cache.ReleaseResources(false);
    EXPECT_EQ(b->GetReferenceCount(), 2); // still held by b, kept
    const int opens = PG::GetImageFileOpenCount();
    std::unique_ptr<ISharedImage> c(m_cache.GetImage(m_image.c_str()));
    EXPECT_EQ(c->GetNativeImage(), b->GetNativeImage());
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens);

    b.reset();
    c.reset();
    m_cache.ReleaseResources(false);
    std::unique_ptr<ISharedImage> d(m_cache.GetImage(m_image.c_str()));
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 1);
    EXPECT_EQ(d->GetReferenceCount(), 2);
    m_cache.ReleaseResources(true);
    EXPECT_EQ(d->GetReferenceCount(), 1);
}

TEST_F(ResourcesCache, AMissingFileIsReadOnceUntilTheNextReleaseOfEitherKind)
{
    EXPECT_EQ(m_cache.GetImage(""), nullptr);
    EXPECT_EQ(m_cache.GetImage(nullptr), nullptr);
    const int opens = PG::GetImageFileOpenCount();
    EXPECT_EQ(m_cache.GetImage(m_missing.c_str()), nullptr);
    EXPECT_EQ(m_cache.GetImage(m_missing.c_str()), nullptr);
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 1);
    // A release of the unused entries drops the failures too: the file is
    // tried again.
    m_cache.ReleaseResources(false);
    EXPECT_EQ(m_cache.GetImage(m_missing.c_str()), nullptr);
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 2);
    m_cache.ReleaseResources(true);
    EXPECT_EQ(m_cache.GetImage(m_missing.c_str()), nullptr);
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 3);
}

TEST_F(ResourcesCache, AFileRepairedAfterAFailedLoadIsReadAfterTheRelease)
{
    m_folder.Write("late.png", {'n', 'o', 't', ' ', 'y', 'e', 't'});
    const std::string late = m_folder.Path("late.png");
    EXPECT_EQ(m_cache.GetImage(late.c_str()), nullptr);
    EXPECT_EQ(m_cache.GetMaskedImage(late.c_str(), m_mask.c_str()), nullptr);
    m_folder.Write("late.png", CPngWriter::EncodeRGBA(3, 2, std::vector<std::uint32_t>(6, 0xFF112233u)));
    EXPECT_EQ(m_cache.GetImage(late.c_str()), nullptr) << "remembered until released";
    m_cache.ReleaseResources(false);
    std::unique_ptr<ISharedImage> image(m_cache.GetImage(late.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize(), C2DSize(3, 2));
    std::unique_ptr<ISharedImage> masked(m_cache.GetMaskedImage(late.c_str(), m_mask.c_str()));
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->GetSize(), C2DSize(3, 2));
}

TEST_F(ResourcesCache, MaskedImagesAreComposedOnceUnderTheCombinedKey)
{
    std::unique_ptr<ISharedImage> masked(m_cache.GetMaskedImage(m_image.c_str(), m_mask.c_str()));
    ASSERT_TRUE(masked);
    const std::uint32_t* pixels = PG::GetImagePixels(masked->GetNativeImage());
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[1], 0x80102030u); // grey 128 of the premultiplied mask; colours scaled by 128/255

    const int opens = PG::GetImageFileOpenCount();
    std::unique_ptr<ISharedImage> again(m_cache.GetMaskedImage(m_image.c_str(), m_mask.c_str()));
    EXPECT_EQ(again->GetNativeImage(), masked->GetNativeImage());
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens);
    // The key is exactly path "<+>" mask path: GetImage reaches the same entry.
    const std::string key = m_image + "<+>" + m_mask;
    std::unique_ptr<ISharedImage> byKey(m_cache.GetImage(key.c_str()));
    ASSERT_TRUE(byKey);
    EXPECT_EQ(byKey->GetNativeImage(), masked->GetNativeImage());
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens);
}

TEST_F(ResourcesCache, WithoutAUsableMaskTheMaskedImageIsThePlainOne)
{
    std::unique_ptr<ISharedImage> plain(m_cache.GetImage(m_image.c_str()));
    std::unique_ptr<ISharedImage> empty(m_cache.GetMaskedImage(m_image.c_str(), ""));
    std::unique_ptr<ISharedImage> none(m_cache.GetMaskedImage(m_image.c_str(), nullptr));
    std::unique_ptr<ISharedImage> missing(m_cache.GetMaskedImage(m_image.c_str(), m_missing.c_str()));
    ASSERT_TRUE(empty && none && missing);
    EXPECT_EQ(empty->GetNativeImage(), plain->GetNativeImage());
    EXPECT_EQ(none->GetNativeImage(), plain->GetNativeImage());
    EXPECT_EQ(missing->GetNativeImage(), plain->GetNativeImage());
    // Nothing was kept under the combined key: asking for it by key reads a
    // file of that name, which does not exist.
    const int opens = PG::GetImageFileOpenCount();
    const std::string key = m_image + "<+>" + m_missing;
    EXPECT_EQ(m_cache.GetImage(key.c_str()), nullptr);
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 1);
    EXPECT_EQ(m_cache.GetMaskedImage(m_missing.c_str(), m_mask.c_str()), nullptr);
}

TEST_F(ResourcesCache, AMaskBitmapIsEightBitGreyWithTransparentPartsBlack)
{
    std::unique_ptr<ISharedBitmap> bitmap(m_cache.GetMaskBitmap(m_mask.c_str()));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetBitsPerPixel(), 8);
    EXPECT_EQ(bitmap->GetSize(), C2DSize(2, 1));
    const auto* grey = static_cast<const unsigned char*>(bitmap->GetData());
    EXPECT_EQ(grey[0], 0);
    EXPECT_EQ(grey[1], 128);
    std::unique_ptr<ISharedBitmap> again(m_cache.GetMaskBitmap(m_mask.c_str()));
    EXPECT_EQ(again->GetNativeContext(), bitmap->GetNativeContext());
    EXPECT_EQ(bitmap->GetReferenceCount(), 3);
    EXPECT_EQ(m_cache.GetMaskBitmap(m_missing.c_str()), nullptr);
    EXPECT_EQ(m_cache.GetMaskBitmap(""), nullptr);
}

TEST_F(ResourcesCache, ImagesMasksAndMouseMasksThatArePipesAreRefusedAtOnce)
{
    // Each pipe, opened, would keep the host in fopen for ever.
    const std::string pipe = m_folder.Path("pipe.png");
    ASSERT_TRUE(ZarvoTest::MakeFifo(pipe));
    ZarvoTest::CFifoGuard guard(pipe);
    EXPECT_EQ(m_cache.GetImage(pipe.c_str()), nullptr);
    EXPECT_EQ(m_cache.GetMaskedImage(pipe.c_str(), m_mask.c_str()), nullptr);
    std::unique_ptr<ISharedImage> unmasked(m_cache.GetMaskedImage(m_image.c_str(), pipe.c_str()));
    EXPECT_EQ(m_cache.GetMaskBitmap(pipe.c_str()), nullptr);
    EXPECT_EQ(PG::CreateImageFromFile(pipe.c_str()), nullptr);
    EXPECT_TRUE(guard.Finish()) << guard.ElapsedMilliseconds() << " ms";
    ASSERT_NE(unmasked, nullptr) << "the plain image, as without a mask";
    EXPECT_EQ(unmasked->GetSize(), C2DSize(2, 1));
}

// A pixel budget that records what it was asked.
class CRecordingBudget final : public IImagePixelBudget
{
public:
    explicit CRecordingBudget(unsigned long long limit) : m_nLeft(limit) {}
    bool TakePixels(unsigned long long pixels, const char* path) override
    {
        asked.push_back(std::string(path) + " " + std::to_string(pixels));
        if (m_bSpent || pixels > m_nLeft)
        {
            m_bSpent = true;
            return false;
        }
        m_nLeft -= pixels;
        return true;
    }
    bool IsSpent() const override { return m_bSpent; }
    std::vector<std::string> asked;

private:
    unsigned long long m_nLeft;
    bool m_bSpent = false;
};

// With a budget, a picture the cache holds costs nothing; each file
// decoded, each composition with a mask and each hit-test mask is asked for
// before it is made; once a picture is refused no file is read, and the
// refusal is not remembered as a failure of the file.
TEST_F(ResourcesCache, APixelBudgetIsAskedBeforeEachPictureIsMadeAndNeverForAPictureHeld)
{
    const std::string other =
        m_folder.Write("other.png", CPngWriter::EncodeRGBA(3, 2, std::vector<std::uint32_t>(6, 0xFF112233u)));
    CRecordingBudget budget(2 + 2 + 2 + 2 + 6 - 1);
    std::unique_ptr<ISharedImage> image(m_cache.GetImage(m_image.c_str(), &budget));
    std::unique_ptr<ISharedImage> again(m_cache.GetImage(m_image.c_str(), &budget));
    std::unique_ptr<ISharedImage> masked(m_cache.GetMaskedImage(m_image.c_str(), m_mask.c_str(), &budget));
    std::unique_ptr<ISharedImage> maskedAgain(
        m_cache.GetMaskedImage(m_image.c_str(), m_mask.c_str(), &budget));
    std::unique_ptr<ISharedBitmap> hitMask(m_cache.GetMaskBitmap(m_mask.c_str(), &budget));
    ASSERT_TRUE(image && again && masked && maskedAgain && hitMask);
    EXPECT_EQ(again->GetNativeImage(), image->GetNativeImage());
    EXPECT_EQ(maskedAgain->GetNativeImage(), masked->GetNativeImage());
    // The knob, the mask file, the composition and the hit-test mask.
    EXPECT_EQ(budget.asked,
              (std::vector<std::string>{m_image + " 2", m_mask + " 2", m_image + " 2", m_mask + " 2"}));
    EXPECT_FALSE(budget.IsSpent());

    // 6 pixels where 5 are left: refused from the header, then nothing is
    // read any more.
    EXPECT_EQ(m_cache.GetImage(other.c_str(), &budget), nullptr);
    EXPECT_TRUE(budget.IsSpent());
    const int opens = PG::GetImageFileOpenCount();
    EXPECT_EQ(m_cache.GetImage(other.c_str(), &budget), nullptr);
    EXPECT_EQ(m_cache.GetMaskBitmap(other.c_str(), &budget), nullptr);
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens);
    EXPECT_EQ(budget.asked.size(), 5u);
    // What the cache holds is still handed out.
    std::unique_ptr<ISharedImage> held(m_cache.GetImage(m_image.c_str(), &budget));
    EXPECT_NE(held, nullptr);

    // Another budget, or none, reads the file again.
    CRecordingBudget fresh(6);
    std::unique_ptr<ISharedImage> made(m_cache.GetImage(other.c_str(), &fresh));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSize(), C2DSize(3, 2));
    EXPECT_EQ(PG::GetImageFileOpenCount(), opens + 1);
}

TEST(Cursors, ClonesShareTheNativeCursorAndTheLastReleasesIt)
{
    std::unique_ptr<CCursor> cursor(CCursor::CreateSystemCursor(12));
    ASSERT_TRUE(cursor);
    PG::CNativeCursor* native = cursor->GetNativeCursor();
    EXPECT_EQ(PG::GetCursorKind(native), 12);
    PG::Retain(native);
    std::unique_ptr<ICursor> clone(cursor->Clone());
    cursor.reset();
    EXPECT_EQ(clone->GetNativeCursor(), native);
    EXPECT_EQ(PG::GetRetainCount(native), 2);
    clone.reset();
    EXPECT_EQ(PG::GetRetainCount(native), 1);
    PG::Release(native);
}

TEST(Cursors, EveryKindGivesACursorAndFilesGiveNone)
{
    for (int kind : {0, 1, 2, 3, 7, 13, 99, -1})
    {
        std::unique_ptr<CCursor> cursor(CCursor::CreateSystemCursor(kind));
        ASSERT_TRUE(cursor && cursor->GetNativeCursor());
        const int shown = PG::GetCursorKind(cursor->GetNativeCursor());
        EXPECT_EQ(shown, (kind == 3 || kind == 99 || kind == -1) ? 0 : kind);
    }
    EXPECT_EQ(CCursor::CreateCursorFromFile("/usr/share/icons/any.cur"), nullptr);
    EXPECT_EQ(CCursor::CreateCursorFromFile(nullptr), nullptr);

    CCursor cursor(nullptr);
    EXPECT_EQ(cursor.GetNativeCursor(), nullptr);
    cursor.SetNativeCursor(PG::CreateSystemCursor(2));
    EXPECT_EQ(PG::GetCursorKind(cursor.GetNativeCursor()), 2);
}

} // namespace
