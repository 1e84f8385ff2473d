// The mono plug-in's about box, and the manual built beside both plug-ins.
#include "EditorTestSupport.h"

#include <fstream>

using namespace EditorTest;

namespace
{

TEST_F(EditorFixture, TheMonoAboutBoxNamesItsProductVersionAndEngine)
{
    ASSERT_EQ(Open(*effect), 1);
    const std::string product = Plug(*effect).GetInternals().GetConnections().GetProductInfo()->GetName();
    EXPECT_NE(product.find("Mono"), std::string::npos);
    EXPECT_EQ(std::string(editor->GetAboutTitle().GetString()), "About " + product);
    const std::string text = editor->GetAboutText().GetString();
    EXPECT_EQ(text.rfind(product + " (v3.53)\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nSkinning engine version: 1.7\n"), std::string::npos);
    EXPECT_EQ(text.find("\nSkin: "), std::string::npos) << "the test skin sets no name";
}

#ifdef ZARVO_BUILT_PLUGINS_DIR
TEST(BuiltManual, EachPluginsDataFolderHoldsAPdfManual)
{
    for (const char* name : {"BrannelEQStereo", "BrannelEQMono"})
    {
        std::ifstream manual(std::string(ZARVO_BUILT_PLUGINS_DIR) + "/" + name + " data/manual.pdf",
                             std::ios::binary);
        ASSERT_TRUE(manual.good()) << name;
        char head[5] = {};
        manual.read(head, 5);
        EXPECT_EQ(std::string(head, 5), "%PDF-") << name;
    }
}
#endif

} // namespace
