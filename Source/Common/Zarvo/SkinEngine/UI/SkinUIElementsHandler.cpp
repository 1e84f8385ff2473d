#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

#include "Zarvo/DataModel/Wrappers/OpenCommands.h"
#include "Zarvo/GUI/LightWidget.h"
#include "Zarvo/GUI/ResourcesManager.h"
#include "Zarvo/Layout/TableLayoutCell.h"
#include "Zarvo/SkinEngine/Parser/TemplateParser.h"
#include "Zarvo/SkinEngine/UI/SkinUICollectionItem.h"

#include <algorithm>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;

// ---------------------------------------------------------------------------
// CHandlerState

namespace
{

std::unique_ptr<Graphics::CSharedFont> NewDefaultFont()
{
    auto font = std::make_unique<Graphics::CSharedFont>(GUI::CResourcesManager::GetFontManager(),
                                                        Graphics::CFont::GetDefaultFont());
    font->SetWeight(400);
    font->SetUnderline(false);
    return font;
}

std::unique_ptr<Graphics::CSharedFont> CopyFont(const Graphics::CSharedFont& font)
{
    return std::make_unique<Graphics::CSharedFont>(font);
}

} // namespace

CSkinUIElementsHandler::CHandlerState::CHandlerState() : font(NewDefaultFont()) {}

CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other)
    : cell(other.cell), cellPosition(other.cellPosition), table(other.table), tablePosition(other.tablePosition),
      nativeParent(other.nativeParent), lightParent(other.lightParent), lastNative(other.lastNative),
      lastLight(other.lastLight), container3D(other.container3D), font(CopyFont(*other.font)),
      textColor(other.textColor), lightMode(other.lightMode)
{
}

CSkinUIElementsHandler::CHandlerState&
CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
    if (this == &other)
        return *this;
    cell = other.cell;
    cellPosition = other.cellPosition;
    table = other.table;
    tablePosition = other.tablePosition;
    nativeParent = other.nativeParent;
    lightParent = other.lightParent;
    lastNative = other.lastNative;
    lastLight = other.lastLight;
    container3D = other.container3D;
    font = CopyFont(*other.font);
    textColor = other.textColor;
    lightMode = other.lightMode;
    return *this;
}

CSkinUIElementsHandler::CHandlerState::~CHandlerState() = default;

void CSkinUIElementsHandler::CHandlerState::Assign(const CSkinUIElementsHandler& handler)
{
    *this = handler.m_state;
    lastNative = handler.m_lastClosed.native;
    lastLight = handler.m_lastClosed.light;
    cellPosition = cell != nullptr ? cell->GetCurrent() : nullptr;
    tablePosition = table != nullptr ? table->GetCurrentRow() : nullptr;
}

// ---------------------------------------------------------------------------
// Construction and registration

CSkinUIElementsHandler::CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser* parser, ISkinUI* skinData,
                                               GUI::CResourcesManager* resources, ISkinUI* parentSkinData)
    : m_pLog(log), m_pParser(parser), m_pResources(resources), m_pSkinData(skinData),
      m_pParentSkinData(parentSkinData),
      m_modelFactory(log, parser, &skinData->GetSkinModel(),
                     parentSkinData != nullptr ? &parentSkinData->GetSkinModel() : nullptr),
      m_pOpenList(this)
{
    Clear();
    RegisterElements();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
    Clear();
}

namespace
{

using StartMember = CSkinUIElementsHandler::StartMember;
using EndMember = CSkinUIElementsHandler::EndMember;

class CStartHandler : public IStartElementHandler
{
public:
    CStartHandler(CSkinUIElementsHandler& handler, StartMember member) : m_handler(handler), m_member(member) {}
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        return (m_handler.*m_member)(attributes);
    }

private:
    CSkinUIElementsHandler& m_handler;
    StartMember m_member;
};

class CEndHandler : public IEndElementHandler
{
public:
    CEndHandler(CSkinUIElementsHandler& handler, EndMember member) : m_handler(handler), m_member(member) {}
    bool Execute() override { return (m_handler.*m_member)(); }

private:
    CSkinUIElementsHandler& m_handler;
    EndMember m_member;
};

} // namespace

void CSkinUIElementsHandler::RegisterStart(const char* name, StartMember member)
{
    m_pParser->RegisterElementHandler(name, new CStartHandler(*this, member));
}

void CSkinUIElementsHandler::RegisterEnd(const char* name, EndMember member)
{
    m_pParser->RegisterElementEndHandler(name, new CEndHandler(*this, member));
}

void CSkinUIElementsHandler::RegisterElements()
{
    m_modelFactory.RegisterParseHandlers();
    RegisterStart("LOAD_FONT", &CSkinUIElementsHandler::OnLoadFont);
    RegisterStart("COLUMN", &CSkinUIElementsHandler::OnColumnStart);
    RegisterEnd("COLUMN", &CSkinUIElementsHandler::EndElement);
    RegisterStart("ROW", &CSkinUIElementsHandler::OnRowStart);
    RegisterEnd("ROW", &CSkinUIElementsHandler::EndElement);
    RegisterStart("CELL", &CSkinUIElementsHandler::OnCellStart);
    RegisterEnd("CELL", &CSkinUIElementsHandler::EndElement);
    RegisterStart("LAYER_STACK", &CSkinUIElementsHandler::OnLayerStackStart);
    RegisterEnd("LAYER_STACK", &CSkinUIElementsHandler::EndElement);
    RegisterStart("TABLE", &CSkinUIElementsHandler::OnTableStart);
    RegisterEnd("TABLE", &CSkinUIElementsHandler::EndTable);
    RegisterStart("TABLE_ROW", &CSkinUIElementsHandler::OnTableRowStart);
    RegisterEnd("TABLE_ROW", &CSkinUIElementsHandler::EndTableRow);
    Register3DElements();
    RegisterParamElements();
    // Pad, joystick and zoom elements.
    RegisterPadElements();
    // Curve, grid, ruler, colour-scale and surface elements.
    RegisterPlotElements();
    // The model builder's COLLECTION and FOREACH starts stay; their ends
    // hand the recorded body to a user-interface item factory.
    RegisterEnd("COLLECTION", &CSkinUIElementsHandler::EndCollectionElement);
    RegisterEnd("FOREACH", &CSkinUIElementsHandler::EndForEachElement);
    RegisterTextAndImageElements();
    if (s_extraElements != nullptr)
        s_extraElements(*this, *m_pParser);
}

CSkinUIElementsHandler::ElementRegistrar CSkinUIElementsHandler::s_extraElements = nullptr;
CSkinUIElementsHandler::ElementRegistrar CSkinUIElementsHandler::s_extraPreParseElements = nullptr;

void CSkinUIElementsHandler::SetExtraElements(ElementRegistrar parse, ElementRegistrar preParse)
{
    s_extraElements = parse;
    s_extraPreParseElements = preParse;
}

void CSkinUIElementsHandler::Clear()
{
    m_openList.clear();
    m_cells.clear();
    m_tables.clear();
    m_widgetParents.clear();
    m_textColors.clear();
    m_fonts.clear();
    m_containers3D.clear();
    // Factories handed to collections are theirs; this list only points at
    // them while the skin is built.
    m_itemFactories.clear();
    m_modelFactory.ClearDeferredCommands();
}

// ---------------------------------------------------------------------------
// State

void CSkinUIElementsHandler::SetOpenList(ISkinWidgetOpenList* list)
{
    m_pOpenList = list != nullptr ? list : this;
}

void CSkinUIElementsHandler::SetCollectionState(bool attachOnBuild)
{
    m_bAttachOnBuild = attachOnBuild;
}

void CSkinUIElementsHandler::RestoreState(const CHandlerState& state)
{
    m_state = state;
    if (m_state.cell != nullptr)
        m_state.cell->SetCurrent(m_state.cellPosition);
    if (m_state.table != nullptr)
        m_state.table->SetCurrentRow(m_state.tablePosition);
    m_lastClosed.native = m_state.lastNative;
    m_lastClosed.light = m_state.lastLight;
}

void CSkinUIElementsHandler::CaptureState(CHandlerState& state) const
{
    state.cell = GetCurrentCell();
    state.table = GetCurrentTable();
    const CWidgetPair parent = GetCurrentWidgetParent();
    state.nativeParent = parent.native;
    state.lightParent = parent.light;
    state.container3D = Get3DContainer();
    state.textColor = GetCurrentTextColor();
    state.font = CopyFont(GetCurrentFont());
    state.lastNative = m_lastClosed.native;
    state.lastLight = m_lastClosed.light;
    state.lightMode = m_state.lightMode;
    state.cellPosition = state.cell != nullptr ? state.cell->GetCurrent() : nullptr;
    state.tablePosition = state.table != nullptr ? state.table->GetCurrentRow() : nullptr;
}

// ---------------------------------------------------------------------------
// Stacks

Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentCell() const
{
    return m_cells.empty() ? m_state.cell : m_cells.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
    return m_tables.empty() ? m_state.table : m_tables.back();
}

CSkinUIElementsHandler::CWidgetPair CSkinUIElementsHandler::GetCurrentWidgetParent() const
{
    if (!m_widgetParents.empty())
        return m_widgetParents.back();
    CWidgetPair pair;
    pair.native = m_state.nativeParent;
    pair.light = m_state.lightParent;
    return pair;
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::Get3DContainer() const
{
    return m_containers3D.empty() ? m_state.container3D : m_containers3D.back();
}

const Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont() const
{
    return m_fonts.empty() ? *m_state.font : *m_fonts.back();
}

CSkinUIElementsHandler::CColor CSkinUIElementsHandler::GetCurrentTextColor() const
{
    return m_textColors.empty() ? m_state.textColor : m_textColors.back();
}

void CSkinUIElementsHandler::PushWidgetParent(const CWidgetPair& pair)
{
    m_widgetParents.push_back(pair);
}

void CSkinUIElementsHandler::Push3DContainer(GUI::OpenGL::I3DObject* container)
{
    m_containers3D.push_back(container);
}

void CSkinUIElementsHandler::Pop3DContainer()
{
    if (!m_containers3D.empty())
        m_containers3D.pop_back();
}

void CSkinUIElementsHandler::PushTable(Layout::CTableLayoutCell* table)
{
    m_tables.push_back(table);
}

void CSkinUIElementsHandler::PopTable()
{
    if (!m_tables.empty())
        m_tables.pop_back();
}

void CSkinUIElementsHandler::PopTextStyle()
{
    if (!m_fonts.empty())
        m_fonts.pop_back();
    if (!m_textColors.empty())
        m_textColors.pop_back();
}

void CSkinUIElementsHandler::PopElement()
{
    PopTextStyle();
    if (!m_cells.empty())
        m_cells.pop_back();
}

void CSkinUIElementsHandler::PopWidgetParent()
{
    if (m_widgetParents.empty())
    {
        m_lastClosed.native = m_state.lastNative;
        m_lastClosed.light = m_state.lastLight;
        return;
    }
    m_lastClosed = m_widgetParents.back();
    m_widgetParents.pop_back();
}

bool CSkinUIElementsHandler::PushTextStyle(const IConstNamedAttributes& attributes)
{
    std::unique_ptr<Graphics::CSharedFont> font = CopyFont(GetCurrentFont());
    ReadFontAttributes(*font, attributes);
    m_fonts.push_back(std::move(font));
    m_textColors.push_back(CNamedAttributes::GetColor(attributes, "text_color", GetCurrentTextColor()));
    return true;
}

bool CSkinUIElementsHandler::EndElement()
{
    PopElement();
    return true;
}

bool CSkinUIElementsHandler::EndWidgetElement()
{
    PopWidgetParent();
    PopElement();
    return true;
}

// ---------------------------------------------------------------------------
// Open list

void CSkinUIElementsHandler::AddPending(const void* key, Core::ICommand* command)
{
    if (command == nullptr)
        return;
    m_openList.push_back(CPendingOpen{key, std::unique_ptr<Core::ICommand>(command)});
}

void CSkinUIElementsHandler::CancelPending(const void* key)
{
    // The widgets that leave before the skin is built are those of the last
    // collection items: the search starts at the end.
    const auto it = std::find_if(m_openList.rbegin(), m_openList.rend(),
                                 [key](const CPendingOpen& entry) { return entry.key == key; });
    if (it != m_openList.rend())
        m_openList.erase(std::next(it).base());
}

void CSkinUIElementsHandler::AddWidgetOpenCommand(GUI::ICreatableWidget* widget)
{
    if (widget == nullptr)
        return;
    const CWidgetPair parent = GetCurrentWidgetParent();
    GUI::IWidget* below = m_lastClosed.native;
    // The key is the whole object, whatever face it is seen through.
    const void* key = dynamic_cast<const void*>(widget);
    if (parent.light != nullptr)
        m_pOpenList->AddPending(key, new TOpenWidgetCommand<GUI::ILightWidget>(widget, parent.light, below));
    else if (parent.native != nullptr)
        m_pOpenList->AddPending(key, new TOpenWidgetCommand<GUI::IWidget>(widget, parent.native, below));
}

void CSkinUIElementsHandler::AddWindowOpenCommand(GUI::IChildCreate* window)
{
    if (window == nullptr)
        return;
    const CWidgetPair parent = GetCurrentWidgetParent();
    const void* key = dynamic_cast<const void*>(window);
    if (parent.light != nullptr)
        m_pOpenList->AddPending(key, new TOpenWindowCommand<GUI::ILightWidget>(window, parent.light));
    else if (parent.native != nullptr)
        m_pOpenList->AddPending(key, new TOpenWindowCommand<GUI::IWidget>(window, parent.native));
}

// ---------------------------------------------------------------------------
// End of a skin or of a collection item

bool CSkinUIElementsHandler::EndSkin()
{
    const bool result = m_modelFactory.OnModelEnd();
    // An item leaves its collection's cell detached for the factory's
    // EndResize; a cell already detached is not walked again (once per item,
    // that walk over every cell built so far made a skin's items cost time
    // in proportion to their square).
    if (m_state.cell != nullptr && (m_bAttachOnBuild || m_state.cell->IsAttached()))
        m_state.cell->SetAttached(m_bAttachOnBuild);
    Log(2, "Building widgets...");
    // An open command may make a collection build items, which queue into
    // this list: the list is walked by index and taken over entry by entry.
    for (size_t i = 0; i < m_openList.size(); ++i)
    {
        std::unique_ptr<Core::ICommand> command = std::move(m_openList[i].command);
        if (command != nullptr)
            command->Execute();
    }
    m_openList.clear();
    for (CSkinUICollectionItemFactory* factory : m_itemFactories)
        factory->SetBuildContext(nullptr);
    m_itemFactories.clear();
    return result;
}

bool CSkinUIElementsHandler::StartItemModel(const IConstNamedAttributes& attributes)
{
    const bool result = m_modelFactory.OnModelStart(attributes);
    if (m_pParentSkinData != nullptr)
        m_pSkinData->SetRefreshMode(m_pParentSkinData->GetRefreshMode());
    return result;
}

// ---------------------------------------------------------------------------
// Collections

bool CSkinUIElementsHandler::EndCollectionElement()
{
    return EndCollection(false);
}

bool CSkinUIElementsHandler::EndForEachElement()
{
    return EndCollection(true);
}

bool CSkinUIElementsHandler::EndCollection(bool forEach)
{
    Containers::CNamedAttributes* kept = nullptr;
    IParsedTemplate* body = m_pParser->StopRecordingContent(kept);
    delete kept;
    if (body == nullptr)
        return true;
    CHandlerState state;
    CaptureState(state);
    ISkinUI& owner = m_pParentSkinData != nullptr ? *m_pParentSkinData : *m_pSkinData;
    auto* factory =
        new CSkinUICollectionItemFactory(owner, body, m_pResources, state, m_pParser->GetPublicState());
    factory->SetBuildContext(m_pOpenList);
    // Without a pending collection the model builder destroys the factory:
    // it is then not kept in the list.
    const bool attached =
        forEach ? m_modelFactory.HasPendingForEach() : m_modelFactory.HasPendingCollection();
    if (attached)
        m_itemFactories.push_back(factory);
    return forEach ? m_modelFactory.SetPendingForEachItemFactory(factory)
                   : m_modelFactory.SetPendingCollectionItemFactory(factory);
}

// ---------------------------------------------------------------------------
// Messages and publications

void CSkinUIElementsHandler::Log(int kind, const char* text) const
{
    if (m_pLog != nullptr)
        m_pLog->Log(kind, text, 0);
}

void CSkinUIElementsHandler::WarnAboveLimit(const char* element, const char* id, const std::string& asked,
                                            const std::string& outcome) const
{
    std::string text(element != nullptr ? element : "");
    if (id != nullptr && id[0] != '\0')
        text += std::string(" '") + id + "'";
    text += ", " + asked + ": " + outcome;
    Log(1, text.c_str());
}

int CSkinUIElementsHandler::GetWantedParts(const char* name) const
{
    return m_modelFactory.GetFilter().GetParamFlags(name);
}

bool CSkinUIElementsHandler::PublishParam(const char* name, ModelTypes::ParamWrapper& wrapper, int parts)
{
    return m_modelFactory.GetModel()->AddParam(name, wrapper, parts, true);
}

bool CSkinUIElementsHandler::PublishConstParam(const char* name, ModelTypes::ConstParamWrapper& wrapper,
                                               int parts)
{
    return m_modelFactory.GetModel()->AddConstParam(name, wrapper, parts, true);
}

} // namespace SkinEngine
} // namespace Zarvo
