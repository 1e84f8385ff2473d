// The deferred opening of native widgets: nothing is created while the file
// is read, hosts open in document order, and commands that never ran are
// deleted unrun.
#include "SkinUITestSupport.h"

using namespace SkinUITest;

namespace
{

using OpenListFixture = SkinFixture;

// Counts how often it ran and whether it was deleted.
class CCountingCommand : public Zarvo::Core::ICommand
{
public:
    CCountingCommand(int& runs, int& deletions) : m_runs(runs), m_deletions(deletions) {}
    ~CCountingCommand() override { ++m_deletions; }
    void Execute() override { ++m_runs; }

private:
    int& m_runs;
    int& m_deletions;
};

TEST_F(OpenListFixture, NativeHostsOpenAfterTheSkinIsReadInDocumentOrder)
{
    const std::string path = folder.WriteSkin(R"(
<PARAM id="gain"/>
<TEST_WIDGET param_id="gain"/>
<TEST_WIDGET/>
<TEST_WIDGET/>)",
                                              R"( light_mode="false")");
    OpenSkinWindow();
    // Each element's start sees no view yet, neither its own host's nor an
    // earlier one's.
    std::vector<bool> viewsWhileReading;
    ASSERT_TRUE(PreParseWithTestWidget(path));
    parser->ResetElementHandlers();
    parser->SetRootElementName("SKIN");
    factory->RegisterSkinElements();
    parser->RegisterElementHandler("PARAM", new CStartFunction(
                                                [this, &viewsWhileReading](const IConstNamedAttributes&)
                                                {
                                                    viewsWhileReading.push_back(
                                                        !static_cast<D::CView*>(skinWindow->GetNativeHandle())
                                                             ->GetSubviews()
                                                             .empty());
                                                    return true;
                                                }));
    parser->RegisterElementEndHandler("TEST_WIDGET", new CEndFunction(
                                                         [this, &viewsWhileReading]
                                                         {
                                                             viewsWhileReading.push_back(
                                                                 made.widgets.back()->GetNativeHost() != nullptr &&
                                                                 made.widgets.back()->GetNativeHost()->HasNativeHandle());
                                                             return factory->GetHandler().EndWidgetElement();
                                                         }));
    EXPECT_FALSE(parser->Parse(path.c_str())); // no PARAM: the binding fails
    EXPECT_EQ(viewsWhileReading, (std::vector<bool>{false, false, false, false}));

    // The skin window's view holds the hosts in document order.
    const std::vector<D::CView*>& views = static_cast<D::CView*>(skinWindow->GetNativeHandle())->GetSubviews();
    ASSERT_EQ(views.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(views[i], made.widgets[i]->GetNativeHost()->GetNativeHandle()) << i;
}

TEST_F(OpenListFixture, PendingCommandsAreCancelledOrDeletedUnrun)
{
    CSkinUIElementsHandler& handler = factory->GetHandler();
    int runs = 0;
    int deletions = 0;
    const int a = 0;
    const int b = 0;
    handler.AddPending(&a, new CCountingCommand(runs, deletions));
    handler.AddPending(&b, new CCountingCommand(runs, deletions));
    handler.AddPending(&a, new CCountingCommand(runs, deletions));
    // The first entry with the key goes; an unknown key changes nothing.
    handler.CancelPending(&a);
    handler.CancelPending(&runs);
    EXPECT_EQ(deletions, 1);
    factory->Reset();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(runs, 0);

    handler.AddPending(&a, new CCountingCommand(runs, deletions));
    factory.reset();
    EXPECT_EQ(deletions, 4);
    EXPECT_EQ(runs, 0);
}

} // namespace
