// File attribute lookups: paths resolved against the root folder, image
// variants tried in a fixed order, and the cache of existence answers.

#include "SkinParserTestSupport.h"

#include "Zarvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

namespace
{

using namespace ZarvoTest;
using Zarvo::Containers::CNamedAttributes;
using Zarvo::SkinEngine::CFileNameParts;

CFileNameParts Parts(const std::vector<const char*>& texts)
{
    CFileNameParts parts;
    parts.SetSize(static_cast<int>(texts.size()), false);
    for (size_t i = 0; i < texts.size(); ++i)
        parts[static_cast<int>(i)] = texts[i];
    return parts;
}

// The answer as a string ("" for null), the text freed.
std::string Take(char* path)
{
    std::string text = path != nullptr ? path : "";
    delete[] path;
    return text;
}

class FileLookups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        // The lookups resolve against the root folder of the public state,
        // as in a collection item's parser.
        Zarvo::Serialization::CMemDataObject state;
        state.WriteString("rootFilePath", folder.Path().c_str());
        state.WriteString("currentFile", "");
        ASSERT_TRUE(parser.GetPublicState().DeSerialize(state));
    }

    std::string Root(const std::string& file) const { return folder.Path(file); }

    CTempFolder folder;
    CMemMessageLog log;
    CSkinParser parser{&log};
    CNamedAttributes attributes;
};

struct CVariantCase
{
    std::vector<const char*> files;
    const char* expected;
};

TEST_F(FileLookups, VariantsAreTriedFromTheFullAttributeNameDownToThePlainImage)
{
    attributes.SetValue("image", "a.png");
    attributes.SetValue("image_mouse", "b.png");
    attributes.SetValue("image_mouse_mask", "c.png");
    const CFileNameParts parts = Parts({"image", "_mouse", "_mask"});
    for (const CVariantCase& c : {CVariantCase{{"c.png", "b_mask.png", "a_mouse_mask.png"}, "c.png"},
                                  CVariantCase{{"b_mask.png", "a_mouse_mask.png"}, "b_mask.png"},
                                  CVariantCase{{"a_mouse_mask.png", "a.png"}, "a_mouse_mask.png"},
                                  CVariantCase{{"a.png", "b.png"}, ""}})
    {
        CTempFolder files;
        ASSERT_TRUE(files.IsValid());
        Zarvo::Serialization::CMemDataObject state;
        state.WriteString("rootFilePath", files.Path().c_str());
        state.WriteString("currentFile", "");
        parser.GetPublicState().DeSerialize(state);
        for (const char* file : c.files)
            files.Write(file, "");
        const std::string expected = *c.expected != '\0' ? files.Path(c.expected) : "";
        EXPECT_EQ(Take(parser.FindExistingFileVariant(attributes, parts)), expected) << c.expected;
    }
}

TEST_F(FileLookups, AMissingVariantFallsBackToThePlainerLook)
{
    attributes.SetValue("image", "a.png");
    folder.Write("a.png", "");
    folder.Write("a_mouse.png", "");
    EXPECT_EQ(Take(parser.FindExistingFileVariant(attributes, Parts({"image", "_mouse"}))),
              Root("a_mouse.png"));
    EXPECT_EQ(Take(parser.FindExistingFileVariant(attributes, Parts({"image", "_mouse", "_mask"}))), "");
    EXPECT_EQ(Take(parser.GetFileAttributeWithFallbacks(attributes, Parts({"image", "_mouse", "_mask"}))),
              Root("a_mouse.png"));
    EXPECT_EQ(Take(parser.GetFileAttributeWithFallbacks(attributes, Parts({"image", "_pressed"}))),
              Root("a.png"));
}

TEST_F(FileLookups, AnAttributeNamedByTheWholeConcatenationIsAnsweredWithoutExistenceCheck)
{
    attributes.SetValue("image", "a.png");
    attributes.SetValue("image_mouse_mask", "sub/../missing.png");
    folder.Write("a.png", "");
    const CFileNameParts parts = Parts({"image", "_mouse", "_mask"});
    const std::string missing = Root("sub/../missing.png");
    EXPECT_EQ(Take(parser.GetFileAttribute(attributes, parts)), missing);
    EXPECT_EQ(Take(parser.GetFileAttributeWithFallbacks(attributes, parts)), missing);
    EXPECT_EQ(Take(parser.GetCombinedFileAttribute(attributes, Parts({"image"}), Parts({"_mouse", "_mask"}))),
              missing);
    EXPECT_EQ(Take(parser.GetFileAttribute(attributes, Parts({"icon"}))), "");
}

TEST_F(FileLookups, CombinedLookupsDropBaseAndStatePartsInOrder)
{
    attributes.SetValue("image", "a.png");
    attributes.SetValue("imageon", "on.png");
    folder.Write("a_mask.png", "");
    folder.Write("on_mask.png", "");
    // Base parts image, on; state parts _mouse, _mask: the first existing
    // variant keeps the most base parts.
    EXPECT_EQ(
        Take(parser.GetCombinedFileAttribute(attributes, Parts({"image", "on"}), Parts({"_mouse", "_mask"}))),
        Root("on_mask.png"));
    EXPECT_EQ(Take(parser.GetCombinedFileAttribute(attributes, Parts({"image"}), Parts({"_mouse", "_mask"}))),
              Root("a_mask.png"));
    // Without state parts only the attribute of the base parts counts.
    EXPECT_EQ(Take(parser.GetCombinedFileAttribute(attributes, Parts({"image"}), Parts({}))), Root("a.png"));
    EXPECT_EQ(Take(parser.GetCombinedFileAttribute(attributes, Parts({"icon"}), Parts({}))), "");
}

TEST_F(FileLookups, AVariantOfANameOrOfAFileIsResolvedWithoutExistenceCheck)
{
    attributes.SetValue("cursor", "hand.png");
    attributes.SetValue("cursor_mouse", "other.png");
    EXPECT_EQ(Take(parser.GetFileAttributeVariant(attributes, "cursor", "_mouse", "_m")), Root("other.png"));
    EXPECT_EQ(Take(parser.GetFileAttributeVariant(attributes, "cursor", "_down", "_d")), Root("hand_d.png"));
    EXPECT_EQ(Take(parser.GetFileAttributeVariant(attributes, "cursor", nullptr, nullptr)), Root("hand.png"));
    EXPECT_EQ(Take(parser.GetFileAttributeVariant(attributes, "font", "_x", "_y")), "");
}

TEST_F(FileLookups, APathWithoutExtensionGetsNothingInserted)
{
    attributes.SetValue("image", "dir.v2/plain");
    folder.Write("dir.v2/plain", "");
    EXPECT_EQ(Take(parser.FindExistingFileVariant(attributes, Parts({"image", "_mouse"}))),
              Root("dir.v2/plain"));
}

TEST_F(FileLookups, AnExistenceAnswerIsRememberedUntilTheCacheIsCleared)
{
    const std::string late = Root("late.png");
    EXPECT_FALSE(parser.CheckFileExists(late.c_str()));
    folder.Write("late.png", "");
    EXPECT_FALSE(parser.CheckFileExists(late.c_str()));
    parser.ClearFileCache();
    EXPECT_TRUE(parser.CheckFileExists(late.c_str()));
    EXPECT_FALSE(parser.CheckFileExists(nullptr));
    EXPECT_FALSE(parser.CheckFileExists(""));
}

} // namespace
