#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/GUI/GUIObject.h"

namespace Zarvo
{
namespace Graphics
{
class I2DGraphics;
} // namespace Graphics
namespace GUI
{
class ILightWidget;
} // namespace GUI
namespace Layout
{
class ILayoutCell;
class ITableLayoutRow;
} // namespace Layout

namespace SkinEngine
{

class ISkinModel;

// Where the widgets of a skin queue their native creation while the skin is
// read: the queued commands run, in the order they were queued, once the
// skin's objects are linked. The key is the address of the whole object
// that the command opens (a widget or a tooltip window), as
// dynamic_cast<const void*> gives it.
class ISkinWidgetOpenList
{
public:
    // Appends the entry; the list owns the command.
    virtual void AddPending(const void* key, Core::ICommand* command) = 0;
    // Deletes, unrun, the command of the first entry with that key and
    // removes the entry; nothing when no entry has the key.
    virtual void CancelPending(const void* key) = 0;
    virtual ~ISkinWidgetOpenList() = default;
};

// The registry of one skin (or of one item of a skin collection): the skin
// model, and every widget, layout cell, table row, font file and rebinding
// command that the skin user-interface builder made, so that they are
// disconnected and destroyed together. It also counts the edit gestures
// running anywhere in the skin: the capture-started event comes when the
// first one starts, the capture-ended event when the last one ends.
class ISkinUI : public virtual Core::IConstCapture, public virtual Core::IDisconnect
{
public:
    ~ISkinUI() override = default;

    // Keeps a copy of the path of a font file loaded by the skin.
    virtual void AddFontFile(const char* path) = 0;
    // Keeps a native widget of the skin; deleted when the skin data is
    // reset.
    virtual void AddNativeWidget(GUI::IWidget* widget) = 0;
    // Keeps a light widget added to a light parent: removed from its parent
    // when everything is disconnected, deleted when the skin data is reset.
    virtual void AddLightWidget(GUI::ILightWidget* widget) = 0;
    // Keeps a tooltip of the skin: deleted when the skin data is reset,
    // before the widgets it may be attached to, and its queued opening
    // cancelled with theirs.
    virtual void AddTooltip(GUI::IChildCreate* tooltip) = 0;
    // Keeps a layout cell added to a cell outside the skin's own tree (the
    // root cell, or the cell in which a collection item is built).
    virtual void AddLayoutCell(Layout::ILayoutCell* cell) = 0;
    // Keeps a row added to a table outside a collection item.
    virtual void AddTableRow(Layout::ITableLayoutRow* row) = 0;
    // Keeps a command that runs once when everything is disconnected.
    virtual void AddDisconnectCommand(Core::ICommand* command) = 0;
    // Follows (resp. stops following) the gestures of a control.
    virtual void AddCaptureSource(Core::IConstCapture* source) = 0;
    virtual void RemoveCaptureSource(Core::IConstCapture* source) = 0;
    // Keeps a child skin data (a collection item's) and counts its gestures
    // as gestures of this skin; RemoveChildSkinUI stops both.
    virtual void AddChildSkinUI(ISkinUI* child) = 0;
    virtual void RemoveChildSkinUI(ISkinUI* child) = 0;
    // 0 default, 1 "normal", 2 "high"; stored only.
    virtual int GetRefreshMode() const = 0;
    virtual void SetRefreshMode(int mode) = 0;
    virtual ISkinModel& GetSkinModel() = 0;
    // Disconnects the model's objects, unhooks the registered cells and
    // light widgets from their parents and runs the disconnect commands.
    virtual void DisconnectAll() = 0;
    // Cancels in `list` the queued opening of every registered native
    // widget.
    virtual void CancelPendingOpens(ISkinWidgetOpenList& list) = 0;
};

// The native widget that hosts one skin, as the skin's elements see it: the
// SKIN element fills its identity texts, log flags, refresh priority,
// background and opacity.
class ISkinWindow : public virtual GUI::ICreatableWidget
{
public:
    ~ISkinWindow() override = default;
    virtual void SetAuthor(const char* text) = 0;
    virtual void SetComment(const char* text) = 0;
    virtual void SetName(const char* text) = 0;
    virtual void SetLanguageVersion(const char* text) = 0;
    virtual void SetEngineVersion(const char* text) = 0;
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual ISkinUI& GetSkinUI() = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    virtual bool IsLoaded() const = 0;
    virtual Core::IEventProvider& GetLoadedEvent() = 0;
    // The skin's background, drawn by the window at its own size; the
    // window takes it over.
    virtual void SetSizeTarget(Graphics::I2DGraphics* graphics) = 0;
    virtual void SetOpacity(float opacity) override = 0;
    virtual float GetOpacity() const override = 0;
};

} // namespace SkinEngine
} // namespace Zarvo
