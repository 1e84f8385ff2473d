// The editor adapter between the host's editor calls and the editor object,
// on the display layer's headless back end: an embedded window records the
// host's window id as its parent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Display/Backend.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Platform/VST2/AudioEffectX.h"
#include "Zarvo/Audio/Plugin/PluginGUI.h"
#include "Zarvo/Core/EventProvider.h"
#include "ZarvoExt/VSTPlugin/VSTPlugEditor.h"

using namespace Zarvo;
using ZarvoExt::VSTPlugin::VSTPlugEditor;
namespace D = Platform::Display;

namespace
{

// The host's window id that the view's window is embedded in; 0 for none.
std::uintptr_t EmbeddedIn(void* view)
{
    auto* v = static_cast<D::CView*>(view);
    return v != nullptr && v->GetWindow() != nullptr ? v->GetWindow()->GetParentHandle() : 0;
}

// An editor object that journals the calls it gets, with the host window id
// that each parent view is embedded in at the time.
class CFakeGUI : public Audio::Plugin::IPluginGUI
{
public:
    void OnIdle() override { journal.push_back("idle"); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
    void SetConnections(const Audio::Plugin::IPluginGUIConnections*) override {}
    bool Open(void* parent) override
    {
        journal.push_back("open");
        parents.push_back(parent);
        hosts.push_back(EmbeddedIn(parent));
        return true;
    }
    void Close() override { journal.push_back("close"); }
    void SetVisible(bool visible) override { journal.push_back(visible ? "show" : "hide"); }
    void SetRect(int, int, int, int) override {}
    void Redraw() override {}
    void GetSize(int& w, int& h) const override
    {
        w = width;
        h = height;
    }
    const char* GetText() const override { return ""; }
    void* GetNativeHandle() override { return nullptr; }
    Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }
    Core::IEventProvider& GetStateChangedEvent() override { return stateChanged; }
    float GetOpacity() const override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return opacityChanged; }

    void Resize(int w, int h)
    {
        width = w;
        height = h;
        sizeChanged.Notify();
    }

    std::vector<std::string> journal;
    std::vector<void*> parents;
    std::vector<std::uintptr_t> hosts;
    int width = 600;
    int height = 400;
    Core::CEventProvider sizeChanged;
    Core::CEventProvider stateChanged;
    Core::CEventProvider opacityChanged;
};

std::vector<std::pair<int, intptr_t>> g_sizes;

intptr_t RecordSizes(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float)
{
    if (opcode == audioMasterSizeWindow)
        g_sizes.emplace_back(index, value);
    return 1;
}

class CQuietEffect : public AudioEffectX
{
public:
    CQuietEffect() : AudioEffectX(&RecordSizes, 1, 1) {}
    void processReplacing(float**, float**, int32_t) override {}
};

// A host's X11 window id, as hosts pass it to effEditOpen.
void* HostWindow(intptr_t id)
{
    return reinterpret_cast<void*>(id);
}

class EditorAdapter : public ::testing::Test
{
protected:
    EditorAdapter()
    {
        // The headless back end, in use before any adapter could choose X11.
        D::GetBackend();
        g_sizes.clear();
    }
    ~EditorAdapter() override
    {
        for (D::CWindow* window : D::CWindow::GetAll())
            window->Close();
    }
    CQuietEffect effect;
    CFakeGUI gui;
};

} // namespace

TEST_F(EditorAdapter, GetRectBeforeOpenLoadsTheEditorIntoItsOwnParentOnce)
{
    VSTPlugEditor editor(&effect, &gui);
    ERect* rect = nullptr;
    EXPECT_TRUE(editor.getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 400);
    EXPECT_EQ(rect->right, 600);
    ASSERT_EQ(gui.parents.size(), 1u);
    EXPECT_EQ(gui.parents[0], editor.GetPrivateParent());
    EXPECT_NE(editor.GetPrivateParent(), nullptr);

    auto* privateParent = static_cast<D::CView*>(editor.GetPrivateParent());
    EXPECT_TRUE(D::CView::IsView(privateParent));
    EXPECT_EQ(privateParent->GetWindow(), nullptr) << "the early open makes no window";
    EXPECT_TRUE(D::CWindow::GetAll().empty());

    // The host's open moves it into a window embedded in the host's window, of
    // the editor's size; getRect opens nothing more.
    EXPECT_TRUE(editor.open(HostWindow(0x3a00007)));
    ASSERT_NE(editor.GetWindow(), nullptr);
    EXPECT_EQ(editor.GetWindow()->GetParentHandle(), 0x3a00007u);
    EXPECT_EQ(editor.GetWindow()->GetFrame().width, 600);
    EXPECT_EQ(editor.GetWindow()->GetFrame().height, 400);
    EXPECT_TRUE(editor.GetWindow()->IsVisible());
    editor.getRect(&rect);
    editor.close();
    EXPECT_EQ(editor.GetWindow(), nullptr);
    EXPECT_TRUE(D::CWindow::GetAll().empty()) << "close ends the window";
    editor.getRect(&rect);
    EXPECT_EQ(gui.journal, (std::vector<std::string>{"open", "show", "open", "show", "close"}));
    ASSERT_EQ(gui.parents.size(), 2u);
    EXPECT_EQ(gui.hosts[1], 0x3a00007u);
    EXPECT_TRUE(editor.IsOpened()) << "close keeps the adapter opened";
}

TEST_F(EditorAdapter, OpenBeforeGetRectUsesTheHostsWindowDirectly)
{
    VSTPlugEditor editor(&effect, &gui);
    editor.open(HostWindow(0x1200001));
    ERect* rect = nullptr;
    editor.getRect(&rect);
    ASSERT_EQ(gui.parents.size(), 1u);
    EXPECT_EQ(gui.hosts[0], 0x1200001u);
}

TEST_F(EditorAdapter, OpenTwiceWithoutCloseEndsTheFirstWindowAndANullParentOpensNothing)
{
    {
        VSTPlugEditor editor(&effect, &gui);
        EXPECT_FALSE(editor.open(nullptr));
        EXPECT_TRUE(gui.journal.empty());
        ASSERT_TRUE(editor.open(HostWindow(0x100)));
        ASSERT_TRUE(editor.open(HostWindow(0x200)));
        ASSERT_EQ(D::CWindow::GetAll().size(), 1u);
        EXPECT_EQ(D::CWindow::GetAll()[0], editor.GetWindow());
        EXPECT_EQ(editor.GetWindow()->GetParentHandle(), 0x200u);
        EXPECT_EQ(gui.journal, (std::vector<std::string>{"open", "show", "close", "open", "show"}));
        EXPECT_EQ(gui.hosts, (std::vector<std::uintptr_t>{0x100, 0x200}));
    }
    // A host that never closed: the adapter's end closes the editor and its window.
    EXPECT_EQ(gui.journal.back(), "close");
    EXPECT_TRUE(D::CWindow::GetAll().empty());
}

TEST_F(EditorAdapter, SizeChangesReachTheHostOnlyAfterTheFirstOpen)
{
    {
        VSTPlugEditor editor(&effect, &gui);
        gui.Resize(300, 200);
        EXPECT_TRUE(g_sizes.empty());
        editor.open(HostWindow(0x4400001));
        EXPECT_EQ(editor.GetWindow()->GetFrame().width, 300);
        gui.Resize(640, 480);
        ASSERT_EQ(g_sizes.size(), 1u);
        EXPECT_EQ(g_sizes[0], std::make_pair(640, static_cast<intptr_t>(480)));
        // The window follows as well.
        EXPECT_EQ(editor.GetWindow()->GetFrame().width, 640);
        EXPECT_EQ(editor.GetWindow()->GetFrame().height, 480);
        EXPECT_EQ(editor.GetWindow()->GetContentView()->GetFrame().width, 640);
        editor.idle();
        EXPECT_EQ(gui.journal.back(), "idle");
    }
    // The adapter is gone and no longer listens.
    gui.Resize(100, 100);
    EXPECT_EQ(g_sizes.size(), 1u);
}

TEST_F(EditorAdapter, AnEffectWithAnEditorAnnouncesItAndRoutesTheHostsCalls)
{
    CQuietEffect owner;
    owner.setEditor(new VSTPlugEditor(&owner, &gui));
    AEffect* record = owner.getAeffect();
    EXPECT_NE(record->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    EXPECT_EQ(record->dispatcher(record, effEditGetRect, 0, 0, &rect, 0.0f), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 600);
    // A host gives its X11 window id as the pointer.
    void* const windowId = reinterpret_cast<void*>(static_cast<intptr_t>(0x3a00007));
    EXPECT_EQ(record->dispatcher(record, effEditOpen, 0, 0, windowId, 0.0f), 1);
    EXPECT_EQ(gui.hosts.back(), 0x3a00007u);
    record->dispatcher(record, effEditIdle, 0, 0, nullptr, 0.0f);
    record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(gui.journal.back(), "close");
}
