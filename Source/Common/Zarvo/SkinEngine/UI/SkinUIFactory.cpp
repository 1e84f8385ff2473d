#include "Zarvo/SkinEngine/UI/SkinUIFactory.h"

#include "Zarvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zarvo/Graphics/ImageDrawers.h"
#include "Zarvo/Graphics/PlainDrawers.h"
#include "Zarvo/Layout/TableLayoutCell.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;

namespace
{

class CSkinStartHandler : public IStartElementHandler
{
public:
    CSkinStartHandler(CSkinUIFactory& factory, bool (CSkinUIFactory::*member)(const Containers::IConstNamedAttributes&))
        : m_factory(factory), m_member(member)
    {
    }
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        return (m_factory.*m_member)(attributes);
    }

private:
    CSkinUIFactory& m_factory;
    bool (CSkinUIFactory::*m_member)(const Containers::IConstNamedAttributes&);
};

class CSkinEndHandler : public IEndElementHandler
{
public:
    CSkinEndHandler(CSkinUIFactory& factory, bool (CSkinUIFactory::*member)()) : m_factory(factory), m_member(member)
    {
    }
    bool Execute() override { return (m_factory.*m_member)(); }

private:
    CSkinUIFactory& m_factory;
    bool (CSkinUIFactory::*m_member)();
};

const char* NonNull(const char* text)
{
    return text != nullptr ? text : "";
}

using CWindowOpacityWrapper = TUIValueWrapper<ISkinWindow, float>;
using CWindowLoadedWrapper = TConstUIValueWrapper<ISkinWindow, bool>;

} // namespace

CSkinUIFactory::CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                               GUI::CResourcesManager* resources)
    : m_pLog(log), m_pParser(parser), m_pWindow(window), m_handler(log, parser, &window->GetSkinUI(), resources)
{
    Reset();
    RegisterSkinElements();
}

CSkinUIFactory::~CSkinUIFactory()
{
    Reset();
}

void CSkinUIFactory::Reset()
{
    m_handler.RestoreState(CSkinUIElementsHandler::CHandlerState());
    m_handler.Clear();
}

void CSkinUIFactory::RegisterSkinElements()
{
    m_pParser->RegisterElementHandler("SKIN", new CSkinStartHandler(*this, &CSkinUIFactory::OnSkin));
    m_pParser->RegisterElementEndHandler("SKIN", new CSkinEndHandler(*this, &CSkinUIFactory::EndSkinElement));
    m_handler.RegisterElements();
}

bool CSkinUIFactory::PreParse(const char* path)
{
    m_bPreParsed = true;
    m_pParser->ResetElementHandlers();
    m_pParser->SetRootElementName("SKIN");
    if (m_pLog != nullptr)
        m_pLog->Log(2, "Pre-Parsing the model...", 0);
    m_handler.RegisterPreParseElements();
    m_bPreParsed = m_pParser->Parse(path);
    return m_bPreParsed;
}

bool CSkinUIFactory::Parse(const char* path)
{
    bool result = m_bPreParsed || PreParse(path);
    if (result)
    {
        if (m_pLog != nullptr)
            m_pLog->Log(2, "Parsing the skin...", 0);
        m_pParser->ResetElementHandlers();
        m_pParser->SetRootElementName("SKIN");
        RegisterSkinElements();
        result = m_pParser->Parse(path);
    }
    m_bPreParsed = false;
    if (!result && m_pLog != nullptr)
        m_pLog->Log(0, "Fatal error: skin parsing failed", 0);
    return result;
}

bool CSkinUIFactory::OnSkin(const Containers::IConstNamedAttributes& attributes)
{
    bool result = m_handler.GetModelFactory().OnModelStart(attributes);
    ISkinUI& skinData = m_handler.GetSkinData();
    if (ISkinUI* parent = m_handler.GetParentSkinData())
        skinData.SetRefreshMode(parent->GetRefreshMode());
    m_handler.PushTextStyle(attributes);

    m_pWindow->SetShowInfo(CNamedAttributes::IsValue(attributes, "show_info", "true"));
    m_pWindow->SetShowWarnings(!CNamedAttributes::IsValue(attributes, "show_warnings", "false"));
    m_pWindow->SetName(NonNull(attributes.GetValue("name")));
    m_pWindow->SetAuthor(NonNull(attributes.GetValue("author")));
    m_pWindow->SetComment(NonNull(attributes.GetValue("comment")));
    m_pWindow->SetEngineVersion(kEngineVersion);
    m_pWindow->SetLanguageVersion(NonNull(attributes.GetValue("language_version")));
    if (attributes.GetValue("refresh_priority") != nullptr)
    {
        int priority = 0;
        if (CNamedAttributes::IsValue(attributes, "refresh_priority", "normal"))
            priority = 1;
        else if (CNamedAttributes::IsValue(attributes, "refresh_priority", "high"))
            priority = 2;
        m_pWindow->SetRefreshPriority(priority);
    }

    // The background: an image (drawn once, tiled or stretched) or a colour.
    // An image drawn once or only stretched fixes the skin's size; a tiled
    // one and a colour follow the content.
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    m_handler.LoadImage(attributes, "background_image", image, mouseMask);
    const std::unique_ptr<Graphics::ISharedImage> imageHolder(image);
    const std::unique_ptr<Graphics::ISharedBitmap> maskHolder(mouseMask);
    Graphics::I2DGraphics* background = nullptr;
    Core::C2DSize contentSize(0, 0);
    bool autoSizeAllowed = true;
    if (image != nullptr)
    {
        auto* graphics = new Graphics::CImageGraphics();
        graphics->SetMaskedImage(*image, mouseMask);
        const bool repeat = CNamedAttributes::IsValue(attributes, "repeat", "true");
        if (repeat)
            graphics->SetDrawMode(1);
        if (CNamedAttributes::IsValue(attributes, "stretch", "true"))
            graphics->SetDrawMode(2);
        if (!repeat)
            contentSize = graphics->GetImageSize();
        autoSizeAllowed = repeat;
        background = graphics;
    }
    else
    {
        background = new Graphics::CColorDrawer(
            CNamedAttributes::GetColor(attributes, "background_color", Containers::CColor{0, 0, 0}), true);
    }

    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    if (width != -1 || height != -1)
    {
        const Core::C2DSize current = m_pWindow->GetSize();
        contentSize = Core::C2DSize(width != -1 ? width : current.width, height != -1 ? height : current.height);
    }
    const bool autoWidth = width == -1 && autoSizeAllowed;
    const bool autoHeight = height == -1 && autoSizeAllowed;

    CSkinUIElementsHandler::CHandlerState state;
    state.lightMode = !CNamedAttributes::IsValue(attributes, "light_mode", "false");
    const bool nativeRoot = !state.lightMode || CNamedAttributes::IsValue(attributes, "system_widget", "true");

    CSkinUIElementsHandler::CWidgetPair windowPair;
    windowPair.native = m_pWindow;
    Layout::IGroupLayoutCell* rootCell = nullptr;
    if (nativeRoot)
    {
        m_pWindow->SetSizeTarget(background);
        m_bLightRoot = false;
        result = m_handler.ReadCommonWidgetAttributes(*m_pWindow, attributes) && result;
        const bool made =
            m_handler.CreateNativeWidgetCell(*m_pWindow, attributes, contentSize, autoWidth, autoHeight, true) !=
            nullptr;
        result = made && result;
        rootCell = m_handler.GetCurrentCell();
        m_handler.PushWidgetParent(windowPair);
    }
    else
    {
        m_bLightRoot = true;
        const CNamedAttributes none;
        const bool made = m_handler.CreateNativeWidgetCell(*m_pWindow, none, Core::C2DSize(0, 0), true, true,
                                                           false) != nullptr;
        result = made && result;
        rootCell = m_handler.GetCurrentCell();
        m_handler.PushWidgetParent(windowPair);
        auto* lightRoot = new GUI::LightWidgets::CGraphicsLightWidget(background, true);
        result = m_handler.PlaceWidget(lightRoot, attributes, false, contentSize, autoWidth, autoHeight, true) &&
                 result;
    }

    if (rootCell != nullptr)
    {
        skinData.AddLayoutCell(rootCell);
        rootCell->SetAttached(false);
    }
    state.cell = rootCell;
    m_handler.RestoreState(state);

    float opacity = 1.0f;
    if (const char* text = attributes.GetValue("window.opacity"); text != nullptr && *text != '\0')
    {
        opacity = std::strchr(text, '%') != nullptr ? ReadFloatAttribute(attributes, "window.opacity", 100.0f) * 0.01f
                                                     : ReadFloatAttribute(attributes, "window.opacity", 1.0f);
        opacity = std::max(0.0f, std::min(1.0f, opacity));
        m_pWindow->SetOpacity(opacity);
    }
    ISkinWindow* window = m_pWindow;
    result = PublishNamedProperty(m_handler, "window.opacity",
                                  CPropertyDescription{2, "Window Opacity", 0.0f, 1.0f, opacity, nullptr, 0, "%.2f"},
                                  [window]
                                  {
                                      return std::make_unique<CWindowOpacityWrapper>(
                                          window, &ISkinWindow::GetOpacity, &ISkinWindow::SetOpacity, nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
                                  }) &&
             result;
    result = PublishNamedProperty(m_handler, "window.loaded",
                                  CPropertyDescription{0, "Window Loaded", 0.0f, 1.0f, 0.0f, "Not loaded;Loaded"},
                                  [window]
                                  {
                                      return std::make_unique<CWindowLoadedWrapper>(window, &ISkinWindow::IsLoaded,
                                                                                    &window->GetLoadedEvent(),
                                                                                    nullptr, nullptr);
                                  }) &&
             result;
    return result;
}

bool CSkinUIFactory::EndSkinElement()
{
    m_handler.PopWidgetParent();
    if (m_bLightRoot)
    {
        m_handler.PopWidgetParent();
        m_handler.PopElement();
    }
    m_handler.PopElement();
    return m_handler.EndSkin();
}

} // namespace SkinEngine
} // namespace Zarvo

namespace Zarvo
{
namespace DataModel
{
template class TConstCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo, Objects::CParamInfo,
                                         bool, Core::CEventProvider>;
template class TConstCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo, Objects::CParamInfo,
                                         float, Core::CEventProvider>;
template class TCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                    float, Core::CEventProvider>;
} // namespace DataModel
} // namespace Zarvo
