// The mono plug-in's editor in process on the headless back end: it
// announces its editor, sizes the host's window from its skin, shows the
// skin in the host's window and carries its record in program chunks.
#include "EditorTestSupport.h"

#include "Zarvo/Serialization/MemDataObject.h"

using namespace EditorTest;

namespace
{

TEST_F(EditorFixture, TheMonoPluginShowsItsSkinInTheHostWindow)
{
    EXPECT_EQ(effect->Info().flags & effFlagsHasEditor, effFlagsHasEditor);
    ERect* rect = GetRect(*effect);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 120);
    EXPECT_EQ(rect->bottom, 80);
    ASSERT_EQ(Open(*effect), 1);
    D::CWindow* window = AdapterOf(*effect)->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(D::Headless::GetPixel(window, 2, 2), 0xFF204060u);
    EXPECT_EQ(D::Headless::GetPixel(window, 12, 12), 0xFFC08020u);
    EXPECT_STREQ(editor->GetText(), "");
    EXPECT_EQ(effect->Dispatch(effEditClose), 1);
    EXPECT_FALSE(editor->GetSkinWindow().IsLoaded());
    EXPECT_TRUE(D::Headless::GetMessageBoxes().empty());
}

TEST_F(EditorFixture, TheMonoPluginsProgramChunkHoldsTheEditorsRecord)
{
    WriteFile(defaultSkin, SkinText(R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)",
                                    kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    FindParam("gain")->SetValue(3.0f);
    void* data = nullptr;
    const intptr_t size = effect->Dispatch(effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    const std::string chunk(static_cast<const char*>(data), static_cast<size_t>(size));
    EXPECT_NE(chunk.find("<GUI>"), std::string::npos);
    EXPECT_NE(chunk.find("<useDefault>"), std::string::npos);

    TestHost::Effect* fresh = MakeEffect();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->Dispatch(effSetChunk, 1, static_cast<intptr_t>(chunk.size()), const_cast<char*>(chunk.data())),
              1);
    GetRect(*fresh);
    ModelTypes::Param* gain = FindModelObject<ModelTypes::Param>(
        EditorOf(*fresh)->GetSkinWindow().GetSkinModel().GetAllObjects(), "gain", false);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetValue(), 3.0f);
}

} // namespace
