#include "Zarvo/SkinEngine/UI/GUISkinData.h"

#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Layout/LayoutCell.h"
#include "Zarvo/Layout/TableLayoutCell.h"

#include <algorithm>

namespace Zarvo
{
namespace SkinEngine
{

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, log),
      m_beginGestureCommand(&CGUISkinData::BeginGesture, this),
      m_endGestureCommand(&CGUISkinData::EndGesture, this)
{
}

CGUISkinData::~CGUISkinData()
{
    Reset();
}

void CGUISkinData::AddFontFile(const char* path)
{
    if (path != nullptr)
        m_fontFiles.emplace_back(path);
}

void CGUISkinData::AddNativeWidget(GUI::IWidget* widget)
{
    if (widget != nullptr)
        m_nativeWidgets.push_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
    if (widget != nullptr)
        m_lightWidgets.push_back(widget);
}

void CGUISkinData::AddTooltip(GUI::IChildCreate* tooltip)
{
    if (tooltip != nullptr)
        m_tooltips.push_back(tooltip);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell)
{
    if (cell != nullptr)
        m_layoutCells.push_back(cell);
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow* row)
{
    if (row != nullptr)
        m_tableRows.push_back(row);
}

void CGUISkinData::AddDisconnectCommand(Core::ICommand* command)
{
    if (command != nullptr)
        m_disconnectCommands.push_back(command);
}

void CGUISkinData::AddCaptureSource(Core::IConstCapture* source)
{
    if (source == nullptr)
        return;
    m_captureSources.push_back(source);
    source->GetCaptureStartedEvent().AddListener(&m_beginGestureCommand);
    source->GetCaptureEndedEvent().AddListener(&m_endGestureCommand);
}

void CGUISkinData::RemoveCaptureSource(Core::IConstCapture* source)
{
    const auto end = std::remove(m_captureSources.begin(), m_captureSources.end(), source);
    if (end == m_captureSources.end())
        return;
    m_captureSources.erase(end, m_captureSources.end());
    source->GetCaptureStartedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_beginGestureCommand));
    source->GetCaptureEndedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_endGestureCommand));
}

void CGUISkinData::AddChildSkinUI(ISkinUI* child)
{
    if (child == nullptr || child == this)
        return;
    m_children.push_back(child);
    child->GetCaptureStartedEvent().AddListener(&m_beginGestureCommand);
    child->GetCaptureEndedEvent().AddListener(&m_endGestureCommand);
}

void CGUISkinData::RemoveChildSkinUI(ISkinUI* child)
{
    // Collection items leave from the high end, the last added first: the
    // search starts there, so that removing n items costs in proportion to n.
    const auto found = std::find(m_children.rbegin(), m_children.rend(), child);
    if (found == m_children.rend())
        return;
    m_children.erase(std::next(found).base());
    child->GetCaptureStartedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_beginGestureCommand));
    child->GetCaptureEndedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_endGestureCommand));
}

void CGUISkinData::BeginGesture()
{
    if (m_nGestures++ == 0)
        m_captureStarted.Notify();
}

void CGUISkinData::EndGesture()
{
    // An end without a begin (a gesture that started before the source was
    // followed, or after a reset) is ignored.
    if (m_nGestures <= 0)
        return;
    if (--m_nGestures == 0)
        m_captureEnded.Notify();
}

void CGUISkinData::DisconnectAll()
{
    // The cells stop laying out first: the collection items that the model
    // lets go of take their cells out of these ones, which would otherwise
    // lay out every remaining cell once per item.
    for (auto it = m_layoutCells.rbegin(); it != m_layoutCells.rend(); ++it)
        (*it)->SetAttached(false);
    m_model.DisconnectObjects();
    for (auto it = m_layoutCells.rbegin(); it != m_layoutCells.rend(); ++it)
        (*it)->Detach();
    for (auto it = m_lightWidgets.rbegin(); it != m_lightWidgets.rend(); ++it)
    {
        if (GUI::ILightWidget* parent = (*it)->GetParent())
            parent->RemoveChild(**it);
    }
    // A command may register further commands; those run at the next pass.
    std::vector<Core::ICommand*> commands;
    commands.swap(m_disconnectCommands);
    for (Core::ICommand* command : commands)
    {
        command->Execute();
        delete command;
    }
}

void CGUISkinData::CancelPendingOpens(ISkinWidgetOpenList& list)
{
    // The open list knows each widget by the address of the whole object.
    for (GUI::IWidget* widget : m_nativeWidgets)
        list.CancelPending(dynamic_cast<const void*>(widget));
    for (GUI::IChildCreate* tooltip : m_tooltips)
        list.CancelPending(dynamic_cast<const void*>(tooltip));
}

void CGUISkinData::Reset()
{
    for (Core::IConstCapture* source : m_captureSources)
    {
        source->GetCaptureStartedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_beginGestureCommand));
        source->GetCaptureEndedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_endGestureCommand));
    }
    m_captureSources.clear();
    for (ISkinUI* child : m_children)
    {
        child->GetCaptureStartedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_beginGestureCommand));
        child->GetCaptureEndedEvent().RemoveListener(static_cast<Core::ICommand*>(&m_endGestureCommand));
    }
    m_children.clear();
    m_nGestures = 0;

    DisconnectAll();
    // A tooltip detaches from its widget as it goes: before any widget.
    std::vector<GUI::IChildCreate*> tooltips;
    tooltips.swap(m_tooltips);
    for (auto it = tooltips.rbegin(); it != tooltips.rend(); ++it)
        delete *it;
    m_model.Clear();

    std::vector<Layout::ILayoutCell*> cells;
    cells.swap(m_layoutCells);
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        delete *it;
    std::vector<Layout::ITableLayoutRow*> rows;
    rows.swap(m_tableRows);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        (*it)->Remove();
    std::vector<GUI::IWidget*> nativeWidgets;
    nativeWidgets.swap(m_nativeWidgets);
    for (auto it = nativeWidgets.rbegin(); it != nativeWidgets.rend(); ++it)
        delete *it;
    std::vector<GUI::ILightWidget*> lightWidgets;
    lightWidgets.swap(m_lightWidgets);
    for (auto it = lightWidgets.rbegin(); it != lightWidgets.rend(); ++it)
        delete *it;
    std::vector<Core::CCharString> fonts;
    fonts.swap(m_fontFiles);
    for (const Core::CCharString& path : fonts)
        Graphics::UnloadFontFile(path.GetString());
}

} // namespace SkinEngine
} // namespace Zarvo
