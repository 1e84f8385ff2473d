#pragma once

// A real skin window inside an isolation widget in a shown headless window,
// with the test widget element registered, skin files and PNG pictures
// written into a scratch folder, recorded parse reports and a counting
// history manager.

#include "SkinUITestSupport.h"

#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/Native/Utilities.h"
#include "Zarvo/Serialization/HistoryManager.h"
#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"
#include "Zarvo/SkinEngine/UI/SkinWindow.h"

namespace SkinUITest
{


class CRecordingReports : public ISkinParsingReportSink
{
public:
    CRecordingReports() : m_pPrevious(SetSkinParsingReportSink(this)) {}
    ~CRecordingReports() override { SetSkinParsingReportSink(m_pPrevious); }
    void Show(ESkinParsingReportKind, const char* title, const char* text, void*) override
    {
        titles.emplace_back(title);
        texts.emplace_back(text != nullptr ? text : "");
    }
    std::vector<std::string> titles;
    std::vector<std::string> texts;

    // The texts shown: none without `warning`, else one report of that one
    // warning.
    std::vector<std::string> Expected(const char* warning) const
    {
        if (warning == nullptr)
            return {};
        return {std::string("There were warnings while parsing the skin:\n- warning: ") + warning};
    }

private:
    ISkinParsingReportSink* m_pPrevious;
};

class CCountingHistory : public Zarvo::Serialization::IHistoryManager
{
public:
    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return false; }
    void Redo() override {}
    void Undo() override {}
    void SaveState() override { ++snapshots; }
    void UpdateCurrent() override {}
    void Clear() override {}
    Zarvo::Core::IEventProvider& GetRedoChangedEvent() override { return m_event; }
    Zarvo::Core::IEventProvider& GetUndoChangedEvent() override { return m_event; }
    int snapshots = 0;

private:
    Zarvo::Core::CEventProvider m_event;
};

// A real skin window inside an isolation widget in a shown headless window.
class SkinWindowTest : public HeadlessSkinTest
{
protected:
    void SetUp() override
    {
        HeadlessSkinTest::SetUp();
        host.SetSize(C2DSize(400, 300));
        ASSERT_TRUE(host.CreateInNativeView(window->GetContentView()));
        skin = std::make_unique<CGUISkinWindow>();
    }

    void TearDown() override
    {
        skin.reset();
        host.DestroyNative();
        HeadlessSkinTest::TearDown();
    }

    bool Open(const std::string& body, const std::string& rootAttributes = "")
    {
        return skin->CreateForSkinFile(&host, folder.WriteSkin(body, rootAttributes).c_str(), true);
    }

    ModelTypes::Param* FindParam(const char* id)
    {
        return FindModelObject<ModelTypes::Param>(skin->GetSkinModel().GetAllObjects(), id, false);
    }

    uint32_t Pixel(int x, int y)
    {
        window->DisplayIfNeeded();
        return D::Headless::GetPixel(window, x, y);
    }

    void WritePng(const std::string& name, int width, int height, const std::vector<uint32_t>& words)
    {
        folder.Write(name, ZarvoTest::CPngWriter::EncodeRGBA(width, height, words));
    }

    // The light widgets of the skin in document order: the trees of the
    // light-widget hosts in the skin window, depth first.
    std::vector<G::ILightWidget*> LightWidgets()
    {
        std::vector<G::ILightWidget*> found;
        std::function<void(G::ILightWidget&)> walk = [&](G::ILightWidget& widget)
        {
            found.push_back(&widget);
            std::unique_ptr<Zarvo::Containers::TI2WaysIterator<G::ILightWidget>> children(
                widget.GetChildrenIterator());
            if (children == nullptr)
                return;
            for (children->First(); !children->IsEnd(); children->Next())
                walk(children->Get());
        };
        for (D::CView* view : static_cast<D::CView*>(skin->GetNativeHandle())->GetSubviews())
        {
            auto* host = dynamic_cast<G::CLightWidgetAdapter*>(G::Native::GetWidgetObject(view));
            if (host != nullptr && host->GetLightWidget() != nullptr)
                walk(*host->GetLightWidget());
        }
        return found;
    }

    // The index-th light widget of the class, or null.
    template <class Widget> Widget* Find(size_t index = 0)
    {
        for (G::ILightWidget* widget : LightWidgets())
        {
            if (auto* typed = dynamic_cast<Widget*>(widget))
            {
                if (index-- == 0)
                    return typed;
            }
        }
        return nullptr;
    }

    G::CIsolationWidget host;
    std::unique_ptr<CGUISkinWindow> skin;
};

} // namespace SkinUITest
