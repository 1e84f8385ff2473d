#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/DataModel/Bool.h"
#include "Zarvo/DataModel/GUIWidgets/NativeParamWidgets.h"
#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/DataModel/Objects/MultipleCaptureLinks.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Wrappers/CaptureValueWrapper.h"
#include "Zarvo/GUI/Events.h"
#include "Zarvo/GUI/LightWidgetAdapter.h"
#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/GUI/Widgets/ScrollablePane.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Layout/GroupLayoutCell.h"

#include <memory>
#include <vector>

// The frame shared by the tabs of the settings dialog: a scroll pane whose
// content (a light-widget adapter over a background in the platform's text
// background colour) is built each time the pane's view is created and torn
// down when the view goes, and the use-global link that disables the pane's
// editing widgets while its "use global" flag is set.
//
// Everything the build makes is kept by the pane and deleted by
// ClearContent in an order that leaves nothing pointing at something gone:
// links stop listening first, then the layout, the native widgets, the light
// widgets and at last the values they were bound to.
//
// User-interface thread only.
namespace Zarvo
{
namespace Audio
{
namespace Plugin
{

// The wrappers through which the panes bind widgets to plain objects.
using CSettingsBoolWrapper =
    DataModel::TCaptureValueWrapper<DataModel::IBool, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>;
using CSettingsEnableWrapper =
    DataModel::TCaptureValueWrapper<Core::IEnable, DataModel::Objects::IConstParamInfo,
                                    DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>;

// A boolean description: type boolean, range 0 to 1, default 0.
void BuildBooleanInfo(DataModel::Objects::CParamInfo& info, const char* name);
// A wrapper over an object's enabled state, with the boolean description
// and without the object's own event: it raises its own at every write.
CSettingsEnableWrapper* CreateEnableWrapper(Core::IEnable& object, const char* name);

class CSettingsPane : public GUI::Widgets::CScrollablePane, public GUI::CWidgetEventsTarget
{
public:
    // The flag (may be null: no use-global box) is not owned and must
    // outlive the pane.
    explicit CSettingsPane(DataModel::CBool* useGlobal);
    // Derived panes detach and clear their content in their own destructor
    // (DestroyContent), while their members still exist.
    ~CSettingsPane() override;

    CSettingsPane(const CSettingsPane&) = delete;
    CSettingsPane& operator=(const CSettingsPane&) = delete;

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    // Builds the content in the pane's view: called when the view is made.
    virtual void BuildContent() = 0;
    // Deletes everything that the build made; called when the view goes.
    virtual void ClearContent();

    // CWidgetEventsTarget.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;
    void OnDestroy(const GUI::IEvent& event) override;

    // One more editing widget that the use-global flag disables; nothing
    // without a flag.
    void AddEnableTarget(Core::IEnable& widget);

    DataModel::CBool* GetUseGlobalFlag() const { return m_pUseGlobal; }
    GUI::CLightWidgetAdapter& GetContent() { return m_content; }
    // The use-global box of the current build; null without a flag or
    // without content.
    DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return m_pUseGlobalBox; }
    // The size that the content took at the last build.
    Core::C2DSize GetContentSize() const { return m_content.GetSize(); }

protected:
    // Detaches the content and clears it: the first thing of every derived
    // destructor.
    void DestroyContent();

    // Makes the content's view in the pane and shows it there; false when
    // the view could not be made.
    bool BeginContent();
    // Lays the layout out at the content's origin and sizes the content to
    // it; the pane keeps the layout until the content is cleared.
    void FinishContent(Layout::CBaseGroupLayoutCell* layout);

    // Creates the native widget in the content, redraws it and keeps it;
    // null when it could not be made (it is deleted then).
    template <class W> W* AddNative(W* widget)
    {
        m_widgets.emplace_back(widget);
        if (!widget->Create(&m_content))
            return nullptr;
        widget->InvalidateAll();
        return widget;
    }
    // A text on the content's background, in the platform's text colour.
    GUI::LightWidgets::CTextLightWidget* AddText(const char* text, const Graphics::IFont& font);
    // Adds the light widget to the content's root, owned by it.
    void AddLight(GUI::ILightWidget& widget);
    // Keeps a value object until the content is cleared.
    template <class V> V* KeepValue(V* value)
    {
        m_values.emplace_back(value);
        return value;
    }
    DataModel::Objects::CMultipleCaptureParamLink* KeepLink(DataModel::Objects::CMultipleCaptureParamLink* link);
    DataModel::Objects::CCaptureParamLink* KeepLink(DataModel::Objects::CCaptureParamLink* link);

    // The use-global link of this build (enabled, reversed) with the flag as
    // its source; with a flag, also the row holding its check box and the
    // label, which is returned (null without a flag) for the caller to add.
    Layout::ILayoutCell* BuildUseGlobal(const char* label, const Graphics::IFont& font);

    // Cells at the widget's own size.
    static Layout::ILayoutCell* MakeCell(GUI::IWidget& widget);
    static Layout::ILayoutCell* MakeCell(GUI::ILightWidget& widget);
    // An empty cell of the size.
    static Layout::ILayoutCell* MakeSpace(int width, int height);
    // Options of a child: the alignments given.
    static Layout::CLayoutOptions Align(Core::Align::EHAlign h, Core::Align::EVAlign v = Core::Align::kVAlignCenter);

    // The body font (the text widgets' default font at size 14), the header
    // font (bold) and the "All" font (bold italic).
    const Graphics::IFont& GetBodyFont() const { return *m_bodyFont; }
    const Graphics::IFont& GetHeaderFont() const { return *m_headerFont; }
    const Graphics::IFont& GetAllFont() const { return *m_allFont; }

private:
    DataModel::CBool* m_pUseGlobal;
    GUI::CLightWidgetAdapter m_content;
    std::unique_ptr<Graphics::IFont> m_bodyFont;
    std::unique_ptr<Graphics::IFont> m_headerFont;
    std::unique_ptr<Graphics::IFont> m_allFont;

    // What a build made.
    std::unique_ptr<Layout::CBaseGroupLayoutCell> m_layout;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_paramLinks;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_multiLinks;
    std::vector<std::unique_ptr<GUI::CWidget>> m_widgets;
    std::vector<std::unique_ptr<DataModel::Objects::IConstCaptureParam>> m_values;
    DataModel::Objects::CMultipleCaptureParamLink* m_pUseGlobalLink = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_pUseGlobalBox = nullptr;
    bool m_bBuilt = false;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zarvo
