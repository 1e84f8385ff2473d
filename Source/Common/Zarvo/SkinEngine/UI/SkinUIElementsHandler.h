#pragma once

#include <string>

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/Connect.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/DataModel/Wrappers/ConnectByRefCommand.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Layout/GroupLayoutCell.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/UI/SkinUI.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace Zarvo
{
namespace DataModel
{
namespace GUIWidgets
{
class CPushableImageWidgetGraphics;
} // namespace GUIWidgets
namespace Controls
{
class CParamControl;
class CParamViewerConfig;
class IParamViewer;
class IParamViewerConfig;
class ICurveViewer;
class ISurfaceViewer;
} // namespace Controls
} // namespace DataModel
namespace Graphics
{
class CTextDrawer;
class ISharedImage;
class ISharedBitmap;
} // namespace Graphics
namespace GUI
{
class CCursor;
class CResourcesManager;
class CWidgetLayoutCell;
class CLightWidgetLayoutCell;
namespace OpenGL
{
class C3DCompositeObject;
class I3DObject;
} // namespace OpenGL
} // namespace GUI
namespace Layout
{
class CTableLayoutCell;
class ITableLayoutRow;
} // namespace Layout

// --- Text, string, tooltip, image and action elements ---
namespace GUI
{
namespace Widgets
{
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Widgets
} // namespace GUI
namespace DataModel
{
namespace GUIWidgets
{
class CImageGroupBoxGraphics;
} // namespace GUIWidgets
} // namespace DataModel

namespace SkinEngine
{

class CSkinUICollectionItemFactory;

// The builder of a skin's user interface: receives every user-interface
// element of a skin file from the parser and turns it into layout cells,
// widgets and deferred bindings, while it keeps, as stacks, the context that
// nested elements inherit (parent cell, table, widget parent, 3-D container,
// font, text colour). It embeds the model builder, so that one parse builds
// both the model section and the user interface.
//
// Nothing that needs another object is done while the file is read: widgets
// are bound to their model objects by identifier at the model's linking
// step, after the whole file was read, and native views are created from
// the open list after that, in document order. Every element's start pushes
// and its end pops, so the stacks always describe the element being read;
// the state can be captured and restored, which is how the items of a
// collection are built later in the context of the collection element.
//
// The element readers below are shared by the elements' create operations.
// Each answers whether it succeeded; a false answer fails the element (and
// so the parse) while the rest of the file is still read and built.
// Messages go to the log as (kind, text, 0): kind 0 error, 1 warning, 2
// information. GUI thread only.
class CSkinUIElementsHandler : public virtual ISkinWidgetOpenList
{
public:
    using IConstNamedAttributes = Containers::IConstNamedAttributes;
    using CColor = Containers::CColor;

    // A widget parent: a native widget, a light widget inside it, or both.
    struct CWidgetPair
    {
        GUI::IWidget* native = nullptr;
        GUI::ILightWidget* light = nullptr;
    };

    // The base context of a handler: what its stacks fall back to when they
    // are empty. A value, copied and stored by collection item factories.
    class CHandlerState
    {
    public:
        // No cell, table or parent; the default user-interface font, weight
        // 400, not underlined; black text; light mode on.
        CHandlerState();
        CHandlerState(const CHandlerState& other);
        CHandlerState& operator=(const CHandlerState& other);
        ~CHandlerState();

        // The handler's state record (not its stacks) with the handler's
        // last closed element, and the current insertion points of the cell
        // and of the table.
        void Assign(const CSkinUIElementsHandler& handler);

        Layout::IGroupLayoutCell* cell = nullptr;
        Layout::ILayoutCell* cellPosition = nullptr;
        Layout::CTableLayoutCell* table = nullptr;
        Layout::ITableLayoutRow* tablePosition = nullptr;
        GUI::IWidget* nativeParent = nullptr;
        GUI::ILightWidget* lightParent = nullptr;
        GUI::IWidget* lastNative = nullptr;
        GUI::ILightWidget* lastLight = nullptr;
        GUI::OpenGL::I3DObject* container3D = nullptr;
        std::unique_ptr<Graphics::CSharedFont> font;
        CColor textColor{0, 0, 0};
        bool lightMode = true;
    };

    // Builds into `skinData`, with `parentSkinData` (null for a whole skin)
    // when the handler builds an item of a collection of that skin: the
    // model factory then creates the item's objects in the item's model and
    // publishes them in the parent's. Registers the model and user-interface
    // element handlers on the parser. None of the arguments is owned; the
    // log may be null.
    CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinData,
                           GUI::CResourcesManager* resources, ISkinUI* parentSkinData = nullptr);
    ~CSkinUIElementsHandler() override;

    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;

    // --- Registration and passes ---
    void RegisterElements();
    void RegisterPreParseElements();
    // Elements registered on every handler after its own, for the parse and
    // for the pre-parse (each may be null): how a test adds an element of
    // its own, also to the handlers that build collection items. Not for
    // use while a skin is being built; GUI thread only.
    using ElementRegistrar = void (*)(CSkinUIElementsHandler& handler, CSkinParser& parser);
    static void SetExtraElements(ElementRegistrar parse, ElementRegistrar preParse);
    // Deletes every pending open command unrun, empties the stacks and has
    // the model factory drop its deferred commands.
    void Clear();
    // The end of a skin or of a collection item: the model's end (linking,
    // then the bindings by identifier), the root cell attached or not,
    // "Building widgets...", the handler's own open list run front to back,
    // and the item factories told that the build is over. Answers the model
    // end's answer.
    bool EndSkin();
    // The model start of a collection item, and the parent's refresh mode.
    bool StartItemModel(const IConstNamedAttributes& attributes);
    // Null: the handler's own list.
    void SetOpenList(ISkinWidgetOpenList* list);
    // Whether the end of the skin attaches the root cell (collection items
    // are built with false).
    void SetCollectionState(bool attachOnBuild);
    void RestoreState(const CHandlerState& state);
    // The context at this point: the top of each stack, else the state's.
    void CaptureState(CHandlerState& state) const;
    const CHandlerState& GetState() const { return m_state; }

    // --- ISkinWidgetOpenList ---
    void AddPending(const void* key, Core::ICommand* command) override;
    void CancelPending(const void* key) override;

    // --- Stacks ---
    Layout::IGroupLayoutCell* GetCurrentCell() const;
    Layout::CTableLayoutCell* GetCurrentTable() const;
    CWidgetPair GetCurrentWidgetParent() const;
    GUI::OpenGL::I3DObject* Get3DContainer() const;
    const Graphics::CSharedFont& GetCurrentFont() const;
    CColor GetCurrentTextColor() const;
    CWidgetPair GetLastClosed() const { return m_lastClosed; }
    void PushWidgetParent(const CWidgetPair& pair);
    void Push3DContainer(GUI::OpenGL::I3DObject* container);
    void Pop3DContainer();
    void PushTable(Layout::CTableLayoutCell* table);
    // Pops the font, text colour and layout cell stacks (each when not
    // empty).
    void PopElement();
    // Pops the font and text colour stacks only.
    void PopTextStyle();
    // The last closed element becomes the top pair, which is popped; with an
    // empty stack it becomes the state's last pair.
    void PopWidgetParent();
    void PopTable();
    // The end of a widget element: PopWidgetParent, then PopElement.
    bool EndWidgetElement();

    // --- Shared readers: text style, placement, common attributes ---
    // The current font with the element's font attributes, and "text_color"
    // over the current colour, pushed.
    bool PushTextStyle(const IConstNamedAttributes& attributes);
    void ReadFontAttributes(Graphics::IFontDescription& font, const IConstNamedAttributes& attributes) const;
    // Puts a new light widget into the widget tree and the layout: a light
    // child of the current light parent, or a widget of a native host of its
    // own when there is no light parent, light mode is off or
    // "system_widget" is "true". Takes the widget over in every case.
    bool PlaceWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes, bool mouseSensitive,
                     const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool useSize);
    // The cell, the open command and the widget parent pair of a native
    // widget (hostedLight: the light widget it hosts, or null).
    bool PlaceNativeWidget(GUI::ICreatableWidget* widget, GUI::ILightWidget* hostedLight,
                           const IConstNamedAttributes& attributes, const Core::C2DSize& size, bool autoWidth,
                           bool autoHeight, bool useSize);
    // A native widget of the skin itself (a text box, a 3-D view): its
    // cell, its open command, the skin data keeping it, and its pair pushed
    // as the parent of what the element holds.
    bool PlaceSystemWidget(GUI::ICreatableWidget* widget, const IConstNamedAttributes& attributes,
                           const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool useSize);
    bool ReadCommonWidgetAttributes(GUI::IWidget& widget, const IConstNamedAttributes& attributes);
    bool ReadCommonLightWidgetAttributes(GUI::ILightWidget& widget, const IConstNamedAttributes& attributes);
    // An owned cursor, or null (with a warning for an unknown system
    // cursor or a file that does not load).
    GUI::CCursor* ReadCursor(const IConstNamedAttributes& attributes);
    // "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, else 0.
    static int ReadPenStyle(const IConstNamedAttributes& attributes, const char* name);
    bool ReadTextFormat(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes) const;
    // The image named by the parts (composed with its mask file when there
    // is one) and the grey bitmap of its mouse mask file, from the graphic
    // resources cache; either may come back null. The caller owns what it
    // gets. Answers whether a mask file was used.
    bool LoadImageWithMasks(const IConstNamedAttributes& attributes, const CFileNameParts& parts,
                            Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& mouseMask);
    bool LoadImage(const IConstNamedAttributes& attributes, const char* name, Graphics::ISharedImage*& image,
                   Graphics::ISharedBitmap*& mouseMask);
    bool OnLoadFont(const IConstNamedAttributes& attributes);

    // --- Layout ---
    // Adds the cell (taken over) to the current cell with the element's
    // layout options, and pushes it.
    bool AddLayoutCell(Layout::IGroupLayoutCell* cell, const IConstNamedAttributes& attributes);
    bool ReadLayoutOptions(Layout::ILayoutOptions& options, const IConstNamedAttributes& attributes);
    bool ReadGroupCellAttributes(Layout::IGroupLayoutCell& cell, const IConstNamedAttributes& attributes);
    bool ReadGroupLayoutAttributes(Layout::CGroupLayoutCell& cell, const IConstNamedAttributes& attributes);
    bool StartGroupElement(const IConstNamedAttributes& attributes, Layout::ELayoutType type);
    GUI::CLightWidgetLayoutCell* CreateLightWidgetCell(GUI::ILightWidget& widget,
                                                       const IConstNamedAttributes& attributes,
                                                       const Core::C2DSize& size, bool autoWidth,
                                                       bool autoHeight, bool useSize);
    GUI::CWidgetLayoutCell* CreateNativeWidgetCell(GUI::IWidget& widget, const IConstNamedAttributes& attributes,
                                                   const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                   bool useSize);

    // --- Mapping readers (prefix: null for none, else before each name) ---
    // Positions, response curve, reverse, zoom, offset, zoom positions and
    // scale of a view's mapping, and the published "positions_count",
    // "zoom" and "offset".
    bool ReadParamMapping(DataModel::Controls::IParamViewerConfig& config, const IConstNamedAttributes& attributes,
                          const char* prefix);
    // The mapping, "fine_ratio", the published "value", and the control's
    // gestures followed by the skin data.
    bool ReadParamControlAttributes(DataModel::Controls::CParamControl& control,
                                    const IConstNamedAttributes& attributes, const char* prefix);
    bool PublishControlValue(DataModel::Controls::CParamControl& control, const IConstNamedAttributes& attributes,
                             const char* prefix);
    // The mapping and the published read-only "value" of a meter.
    bool ReadViewerAttributes(DataModel::Controls::IParamViewer& viewer, const IConstNamedAttributes& attributes);
    // The x and y mappings of a curve view (prefix + "x_", prefix + "y_"),
    // the shared "orientation" and its publication under prefix +
    // "orientation".
    bool ReadCurveViewerAttributes(DataModel::Controls::ICurveViewer& viewer,
                                   const IConstNamedAttributes& attributes, const char* prefix);
    // The x, y and z mappings of a surface view.
    bool ReadXYZMapping(DataModel::Controls::ISurfaceViewer& viewer, const IConstNamedAttributes& attributes,
                        const char* prefix);
    // "opacity", "visible" and the position of a 3-D object, and the
    // published "opacity" and "visible".
    bool Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const IConstNamedAttributes& attributes);
    // prefix + "draw_style": "points" 0, "wireframe" 1, else 2 (solid).
    static int ReadDrawStyle(const IConstNamedAttributes& attributes, const char* prefix);

    // --- 3-D elements ---
    bool OnView3D(const IConstNamedAttributes& attributes);
    bool OnColorSurface3D(const IConstNamedAttributes& attributes);
    bool OnXYCurves3D(const IConstNamedAttributes& attributes);
    bool OnGrid3D(const IConstNamedAttributes& attributes);
    // The end of a 3-D object: its container is popped.
    bool End3DObject();
    // The end of a 3-D view: its scene, then as a widget.
    bool EndView3D();

    // --- State images: one slot of a graphics' catalog from the image
    // named by the parts (an alpha entry of 255 when a mask file was used,
    // else a normal entry, both with the mouse mask). False when no image
    // was found; the slot then keeps what it had.
    template <class Graphics>
    bool SetStateImage(Graphics& graphics, const IConstNamedAttributes& attributes, const CFileNameParts& parts,
                       int index);

    // --- Deferred opening ---
    // Queues the native creation of the widget in the current parent (its
    // light widget, else its native widget), placed above the last closed
    // element's native widget; nothing without a parent.
    void AddWidgetOpenCommand(GUI::ICreatableWidget* widget);
    // The same for an object that opens itself in the current widget.
    void AddWindowOpenCommand(GUI::IChildCreate* window);

    // --- Bindings by identifier ---
    // Each builds the attribute name (prefix, may be null, + base name),
    // queues the binding of `target` to the object of that identifier at
    // the model's linking step, and registers with the skin data the
    // rebinding to the kind's fallback object.
    void ConnectParam(Core::TIConnect<ModelTypes::Param>& target, const IConstNamedAttributes& attributes,
                      const char* prefix = nullptr);
    void ConnectConstParam(Core::TIConnect<ModelTypes::ConstParam>& target,
                           const IConstNamedAttributes& attributes);
    void ConnectParamInfo(DataModel::Controls::CParamViewerConfig& target, const IConstNamedAttributes& attributes,
                          const char* prefix = nullptr);
    void ConnectString(Core::TIConnect<ModelTypes::String>& target, const IConstNamedAttributes& attributes,
                       const char* prefix = nullptr);
    void ConnectConstString(Core::TIConnect<ModelTypes::ConstString>& target,
                            const IConstNamedAttributes& attributes, const char* prefix = nullptr);
    void ConnectConstCurve(Core::TIConnect<ModelTypes::ConstCurve>& target,
                           const IConstNamedAttributes& attributes, const char* prefix = nullptr);
    void ConnectConstSurface(Core::TIConnect<ModelTypes::ConstSurface>& target,
                             const IConstNamedAttributes& attributes);
    // "action", or "action_id" when "action" is absent.
    void ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                       const IConstNamedAttributes& attributes);

    // --- Publications ---
    // The wanted parts of a name in the model's object filter (0: not
    // wanted).
    int GetWantedParts(const char* name) const;
    // Hands a writable (resp. read-only) published parameter to the model
    // that the builder fills, with ownership. False when refused.
    bool PublishParam(const char* name, ModelTypes::ParamWrapper& wrapper, int parts);
    bool PublishConstParam(const char* name, ModelTypes::ConstParamWrapper& wrapper, int parts);

    // --- Parameter widget elements ---
    bool OnImageParamKnob(const IConstNamedAttributes& attributes);
    bool OnParamTextControl(const IConstNamedAttributes& attributes);
    bool OnImageParamSlider(const IConstNamedAttributes& attributes);
    bool OnImageParamLinearMeter(const IConstNamedAttributes& attributes);
    bool OnImageParamMeter(const IConstNamedAttributes& attributes);
    bool OnImageParamButton(const IConstNamedAttributes& attributes);
    bool OnImageParamToggleSwitch(const IConstNamedAttributes& attributes);
    bool OnImageParamMenuButton(const IConstNamedAttributes& attributes);
    bool OnInvisibleParamMenuButton(const IConstNamedAttributes& attributes);
    bool OnInvisibleParamButton(const IConstNamedAttributes& attributes);
    bool OnInvisibleParamToggleSwitch(const IConstNamedAttributes& attributes);
    bool OnInvisibleActionButton(const IConstNamedAttributes& attributes);
    // Places a widget that draws nothing: "width" and "height" when at least
    // 0 (else 0), each axis automatic while its attribute is absent.
    bool PlaceInvisibleWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes);
    // The five state images of pushable image graphics ("image" and its
    // "_disabled", "_hover", "_focus", "_pushed" variants), then the size
    // they give. Always true.
    bool LoadStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                         const IConstNamedAttributes& attributes);
    // The size of a text widget: a given "width"/"height", else the text's
    // measured size (without "width" no word breaks); the drawer follows
    // the text in the directions not given.
    Core::C2DSize ReadTextSize(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes) const;
    // The skin model's fallback parameter, on which widgets are built.
    ModelTypes::Param& GetFallbackParam();

    // --- Pad, joystick and zoom elements ---
    // Each axis is bound only when its prefixed "param_id" is given; an
    // element with none warns (the zoom selector excepted) and still builds
    // its widget.
    void RegisterPadElements();
    bool OnXYZParamScratchPad(const IConstNamedAttributes& attributes);
    bool OnXYZImageParamJoystick(const IConstNamedAttributes& attributes);
    bool OnXYParamPad(const IConstNamedAttributes& attributes);
    bool OnXYZoomSelectPad(const IConstNamedAttributes& attributes);

    // --- Curve, grid, ruler, colour-scale and surface elements ---
    // Registers the elements below with their common widget end.
    void RegisterPlotElements();
    bool OnCurveGraph(const IConstNamedAttributes& attributes);
    bool OnXYCurvesGraph(const IConstNamedAttributes& attributes);
    bool OnCurveGrid(const IConstNamedAttributes& attributes);
    bool OnCurveXScale(const IConstNamedAttributes& attributes);
    bool OnCurveYScale(const IConstNamedAttributes& attributes);
    bool OnGrid(const IConstNamedAttributes& attributes);
    bool OnRuler(const IConstNamedAttributes& attributes);
    bool OnColorScale(const IConstNamedAttributes& attributes);
    bool OnSurfaceColormap2DPlot(const IConstNamedAttributes& attributes);

    // --- Access ---
    CSkinModelFactory& GetModelFactory() { return m_modelFactory; }
    ISkinUI& GetSkinData() { return *m_pSkinData; }
    ISkinUI* GetParentSkinData() const { return m_pParentSkinData; }
    CSkinParser& GetParser() { return *m_pParser; }
    GUI::CResourcesManager* GetResourcesManager() const { return m_pResources; }
    Core::IMessageLog* GetMessageLog() const { return m_pLog; }
    ISkinWidgetOpenList& GetOpenList() { return *m_pOpenList; }
    // Logs (kind, text, 0) when there is a log.
    void Log(int kind, const char* text) const;
    // The warning that an element asks for more than a limit allows:
    // "<element> '<id>', <asked>: <outcome>" (without the id part when `id`
    // is null or empty).
    void WarnAboveLimit(const char* element, const char* id, const std::string& asked,
                        const std::string& outcome) const;

    // Registers a start (resp. end) operation of this handler for an
    // element name on the parser.
    using StartMember = bool (CSkinUIElementsHandler::*)(const IConstNamedAttributes&);
    using EndMember = bool (CSkinUIElementsHandler::*)();
    void RegisterStart(const char* name, StartMember member);
    void RegisterEnd(const char* name, EndMember member);

    // --- Text, string, tooltip, image and action elements ---
    bool OnText(const IConstNamedAttributes& attributes);
    bool OnTextField(const IConstNamedAttributes& attributes);
    bool OnParamText(const IConstNamedAttributes& attributes);
    bool OnTextEditBox(const IConstNamedAttributes& attributes);
    bool OnParamTextEditBox(const IConstNamedAttributes& attributes);
    bool OnTooltip(const IConstNamedAttributes& attributes);
    bool OnParamTooltip(const IConstNamedAttributes& attributes);
    bool OnImageActionButton(const IConstNamedAttributes& attributes);
    bool OnImage(const IConstNamedAttributes& attributes);
    bool OnImageGroupBox(const IConstNamedAttributes& attributes);
    // The inherited text colour and font, "background_color",
    // "background_edit_color", "show_edges", "change_on_type", the common
    // widget attributes, the size ("width" 100, "height" 20) and the
    // placement of a native text box (taken over).
    bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase* box, const IConstNamedAttributes& attributes);
    // "background_color", "text_color", "delay_ms", "show_time_ms",
    // "show_on_click" and the font: the default font with the element's own
    // font attributes (tooltips inherit neither font nor colour).
    void ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const IConstNamedAttributes& attributes);
    // One piece of a group box from the image named by the parts.
    bool SetGroupBoxImage(DataModel::GUIWidgets::CImageGroupBoxGraphics& graphics,
                          const IConstNamedAttributes& attributes, const CFileNameParts& parts, int index);
    ModelTypes::String& GetFallbackString();
    DataModel::Objects::IConstAction& GetFallbackAction();
    void RegisterTextAndImageElements();

private:
    // Queues the binding of `target` through `member` to the object that
    // the identifier `id` names, and registers the rebinding to `fallback`.
    template <class Target, class Object>
    void Connect(Target& target, void (Target::*member)(Object&), const char* id,
                 Object& fallback);
    void RegisterParamElements();
    void Register3DElements();
    bool EndCollectionElement();
    bool EndForEachElement();
    bool EndCollection(bool forEach);
    bool OnTableStart(const IConstNamedAttributes& attributes);
    bool OnTableRowStart(const IConstNamedAttributes& attributes);
    bool OnColumnStart(const IConstNamedAttributes& attributes);
    bool OnRowStart(const IConstNamedAttributes& attributes);
    bool OnCellStart(const IConstNamedAttributes& attributes);
    bool OnLayerStackStart(const IConstNamedAttributes& attributes);
    bool EndElement();
    bool EndTable();
    bool EndTableRow();

    struct CPendingOpen
    {
        const void* key;
        std::unique_ptr<Core::ICommand> command;
    };

    Core::IMessageLog* m_pLog;
    CSkinParser* m_pParser;
    std::vector<Layout::IGroupLayoutCell*> m_cells;
    std::vector<Layout::CTableLayoutCell*> m_tables;
    std::vector<GUI::OpenGL::I3DObject*> m_containers3D;
    std::vector<CWidgetPair> m_widgetParents;
    std::vector<std::unique_ptr<Graphics::CSharedFont>> m_fonts;
    std::vector<CColor> m_textColors;
    CWidgetPair m_lastClosed;
    std::vector<CPendingOpen> m_openList;
    std::vector<CSkinUICollectionItemFactory*> m_itemFactories;
    GUI::CResourcesManager* m_pResources;
    ISkinUI* m_pSkinData;
    ISkinUI* m_pParentSkinData;
    CSkinModelFactory m_modelFactory;
    ISkinWidgetOpenList* m_pOpenList;
    bool m_bAttachOnBuild = true;
    static ElementRegistrar s_extraElements;
    static ElementRegistrar s_extraPreParseElements;
    CHandlerState m_state;
};

} // namespace SkinEngine
} // namespace Zarvo
