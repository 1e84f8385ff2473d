#pragma once

// The setting of the skin user-interface builder's tests: the headless
// display layer with a shown window, a stand-in skin window (a custom widget
// with its own skin data that records what the SKIN element tells it), skin
// files written into a scratch folder, and a test-only widget element that
// places a coloured light widget and binds it to a parameter.

#include "../graphics/PngFixtures.h"

#include "ManualTimerProvider.h"
#include "QueueInvoker.h"

#include "Platform/Display/Headless/Headless.h"
#include "Platform/Display/RunLoop.h"
#include "Platform/Display/View.h"
#include "Platform/Display/Window.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/GUI/CustomWidget.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/GUI/ResourcesManager.h"
#include "Zarvo/Graphics/PlainDrawers.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/UI/GUISkinData.h"
#include "Zarvo/SkinEngine/UI/SkinUIFactory.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SkinUITest
{

namespace D = Platform::Display;
namespace G = Zarvo::GUI;
using namespace Zarvo::SkinEngine;
using Zarvo::Containers::IConstNamedAttributes;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DSize;
using Zarvo::CoreUtilities::CMemMessageLog;

// Opaque ARGB colours; a suite takes the ones it uses by name.
namespace Colours
{
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
} // namespace Colours

// A private folder for skin files and pictures; removed with the object.
class CScratchFolder : public ZarvoTest::CScratchFolder
{
public:
    // Writes a SKIN file whose body is `body`; answers its path.
    std::string WriteSkin(const std::string& body, const std::string& rootAttributes = "")
    {
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SKIN" + rootAttributes + ">\n" + body +
                                 "\n</SKIN>\n";
        return Write("skin" + std::to_string(m_nFiles++) + ".xml", std::vector<std::uint8_t>(text.begin(), text.end()));
    }

private:
    int m_nFiles = 0;
};

// The window a skin is built into: a custom widget with a skin data of its
// own, recording what the SKIN element sets.
class CFakeSkinWindow : public G::CIsolationWidget, public virtual ISkinWindow
{
public:
    CFakeSkinWindow() : m_skinData(&m_timers, &m_invoker, &log) {}
    ~CFakeSkinWindow() override
    {
        // The skin goes before the window's view and members.
        m_skinData.Reset();
        delete m_pSizeTarget;
    }

    void SetAuthor(const char* text) override { author = text; }
    void SetComment(const char* text) override { comment = text; }
    void SetName(const char* text) override { name = text; }
    void SetLanguageVersion(const char* text) override { languageVersion = text; }
    void SetEngineVersion(const char* text) override { engineVersion = text; }
    void SetShowInfo(bool show) override { showInfo = show; }
    void SetShowWarnings(bool show) override { showWarnings = show; }
    ISkinUI& GetSkinUI() override { return m_skinData; }
    void SetRefreshPriority(int priority) override { m_skinData.SetRefreshMode(priority); }
    bool IsLoaded() const override { return loaded; }
    Zarvo::Core::IEventProvider& GetLoadedEvent() override { return loadedEvent; }
    void SetSizeTarget(Zarvo::Graphics::I2DGraphics* graphics) override
    {
        delete m_pSizeTarget;
        m_pSizeTarget = graphics;
    }
    void SetOpacity(float opacity) override { G::CIsolationWidget::SetOpacity(opacity); }
    float GetOpacity() const override { return G::CIsolationWidget::GetOpacity(); }

    CGUISkinData& GetSkinData() { return m_skinData; }
    CSkinModel& GetModel() { return m_skinData.GetModel(); }
    // The skin model's timers: each Tick is one turn of the window's thread.
    ZarvoTest::CManualTimerProvider& GetTimers() { return m_timers; }
    Zarvo::Graphics::I2DGraphics* GetSizeTarget() const { return m_pSizeTarget; }

    CMemMessageLog log;
    std::string author, comment, name, languageVersion, engineVersion;
    bool showInfo = false;
    bool showWarnings = true;
    bool loaded = false;
    Zarvo::Core::CEventProvider loadedEvent;

private:
    ZarvoTest::CManualTimerProvider m_timers;
    ZarvoTest::CQueueInvoker m_invoker;
    CGUISkinData m_skinData;
    Zarvo::Graphics::I2DGraphics* m_pSizeTarget = nullptr;
};

// A start handler made of a function.
class CStartFunction : public IStartElementHandler
{
public:
    explicit CStartFunction(std::function<bool(const IConstNamedAttributes&)> start) : m_start(std::move(start)) {}
    bool Execute(const IConstNamedAttributes& attributes) override { return m_start(attributes); }

private:
    std::function<bool(const IConstNamedAttributes&)> m_start;
};

class CEndFunction : public IEndElementHandler
{
public:
    explicit CEndFunction(std::function<bool()> end) : m_end(std::move(end)) {}
    bool Execute() override { return m_end(); }

private:
    std::function<bool()> m_end;
};

// The test-only widget element: a light widget of one colour, 20 x 10 by
// default ("width" and "height" of its own), built on the fallback parameter
// and bound to "param_id" when it has one. It records the text style it was
// built with, what it was connected to and how often it was placed.
class CTestWidget : public G::LightWidgets::CGraphicsLightWidget,
                    public virtual Zarvo::Core::TIConnect<ModelTypes::Param>
{
public:
    CTestWidget(Zarvo::Containers::CColor colour, std::vector<CTestWidget*>& connections)
        : G::LightWidgets::CGraphicsLightWidget(new Zarvo::Graphics::CColorDrawer(colour, true), true),
          m_connections(connections)
    {
    }
    void Connect(ModelTypes::Param& param) override
    {
        this->param = &param;
        m_connections.push_back(this);
    }
    void SetPosition(const C2DPoint& position) override
    {
        ++placements;
        G::LightWidgets::CGraphicsLightWidget::SetPosition(position);
    }

    ModelTypes::Param* param = nullptr;
    int fontSize = 0;
    int fontWidth = 0;
    Zarvo::Containers::CColor textColor{0, 0, 0};
    int placements = 0;

private:
    std::vector<CTestWidget*>& m_connections;
};

// Every widget the TEST_WIDGET element made, in element order, and every
// connection made to them, in order.
struct CTestWidgets
{
    std::vector<CTestWidget*> widgets;
    std::vector<CTestWidget*> connections;
};

inline void RegisterTestWidget(CSkinParser& parser, CSkinUIElementsHandler& handler, CTestWidgets& made)
{
    parser.RegisterElementHandler(
        "TEST_WIDGET",
        new CStartFunction(
            [&handler, &made](const IConstNamedAttributes& attributes)
            {
                handler.PushTextStyle(attributes);
                const auto colour = Zarvo::Containers::CNamedAttributes::GetColor(
                    attributes, "color", Zarvo::Containers::CColor{255, 0, 0});
                auto* widget = new CTestWidget(colour, made.connections);
                made.widgets.push_back(widget);
                widget->param = &handler.GetModelFactory().GetModel()->GetFallbackParam();
                widget->fontSize = handler.GetCurrentFont().GetSize();
                widget->fontWidth = handler.GetCurrentFont().GetWidth();
                widget->textColor = handler.GetCurrentTextColor();
                const int width = ReadSizeAttribute(attributes, "width", 20);
                const int height = ReadSizeAttribute(attributes, "height", 10);
                widget->SetSize(C2DSize(width, height));
                const bool placed =
                    handler.PlaceWidget(widget, attributes, true, C2DSize(width, height), false, false, true);
                if (attributes.GetValue("param_id") != nullptr)
                    handler.ConnectParam(*widget, attributes);
                return placed;
            }));
    parser.RegisterElementEndHandler("TEST_WIDGET",
                                     new CEndFunction([&handler] { return handler.EndWidgetElement(); }));
}

// Where the TEST_WIDGET elements of every handler (collection items' too)
// record what they make; set by the fixture.
inline CTestWidgets*& TestWidgets()
{
    static CTestWidgets* widgets = nullptr;
    return widgets;
}

inline void RegisterTestElements(CSkinUIElementsHandler& handler, CSkinParser& parser)
{
    RegisterTestWidget(parser, handler, *TestWidgets());
}

// The pre-parse marks the test widget's "param_id" as the parameter
// elements do.
inline void RegisterTestPreParseElements(CSkinUIElementsHandler& handler, CSkinParser& parser)
{
    CSkinModelFactory& model = handler.GetModelFactory();
    parser.RegisterElementHandler("TEST_WIDGET", new CStartFunction(
                                                     [&model](const IConstNamedAttributes& attributes)
                                                     {
                                                         model.MarkReferencedObject(attributes, "param_id");
                                                         return true;
                                                     }));
}

// A shown, key headless window and the test widget element registered on
// every handler; skin files go to a scratch folder.
class HeadlessSkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(D::Headless::Select());
        TestWidgets() = &made;
        CSkinUIElementsHandler::SetExtraElements(&RegisterTestElements, &RegisterTestPreParseElements);
        window = D::CWindow::Create(D::SRect{0, 0, 600, 400});
        window->OrderFront();
        window->MakeKeyWindow();
    }

    void TearDown() override
    {
        for (D::CWindow* w : D::CWindow::GetAll())
            w->Close();
        Pump();
        CSkinUIElementsHandler::SetExtraElements(nullptr, nullptr);
        TestWidgets() = nullptr;
    }

    static void Pump() { D::CRunLoop::Get().PumpOnce(0, D::kRunModeDefault); }

    CScratchFolder folder;
    CTestWidgets made;
    D::CWindow* window = nullptr;
};

// The stand-in skin window in the window's content view, and a parser and
// factory that build skins into it.
class SkinFixture : public HeadlessSkinTest
{
protected:
    void SetUp() override
    {
        HeadlessSkinTest::SetUp();
        skinWindow = std::make_unique<CFakeSkinWindow>();
        skinWindow->SetSize(C2DSize(600, 400));
        parser = std::make_unique<CSkinParser>(&skinWindow->log);
        factory = std::make_unique<CSkinUIFactory>(&skinWindow->log, parser.get(), skinWindow.get(),
                                                   &G::CResourcesManager::GetInstance());
    }

    void TearDown() override
    {
        factory.reset();
        parser.reset();
        skinWindow.reset();
        HeadlessSkinTest::TearDown();
    }

    // Creates the skin window's view in the window's content view.
    void OpenSkinWindow()
    {
        ASSERT_TRUE(skinWindow->CreateInNativeView(window->GetContentView()));
    }

    bool PreParseWithTestWidget(const std::string& path) { return factory->PreParse(path.c_str()); }

    // Both passes, with the test widget element registered.
    bool ParseWithTestWidget(const std::string& path)
    {
        const bool result = factory->Parse(path.c_str());
        if (!result)
            PrintLog();
        return result;
    }

    // Shows every entry of the log (for a failure's message).
    void PrintLog() const
    {
        for (const auto& entry : skinWindow->log.GetEntries())
            std::fprintf(stderr, "  log %d: %s\n", entry.code, entry.text.GetString());
    }

    // The entries of the log with that code, in order.
    std::vector<std::string> Messages(int code) const
    {
        std::vector<std::string> texts;
        for (const auto& entry : skinWindow->log.GetEntries())
        {
            if (entry.code == code)
                texts.push_back(entry.text.GetString());
        }
        return texts;
    }
    bool Logged(int code, const std::string& text) const
    {
        for (const std::string& message : Messages(code))
        {
            if (message == text)
                return true;
        }
        return false;
    }

    ModelTypes::Param* FindParam(const char* id)
    {
        return FindModelObject<ModelTypes::Param>(skinWindow->GetModel().GetAllObjects(), id, false);
    }
    ModelTypes::ConstParam* FindConstParam(const char* id)
    {
        return FindModelObject<ModelTypes::ConstParam>(skinWindow->GetModel().GetAllObjects(), id, false);
    }

    std::unique_ptr<CFakeSkinWindow> skinWindow;
    std::unique_ptr<CSkinParser> parser;
    std::unique_ptr<CSkinUIFactory> factory;
};

} // namespace SkinUITest
