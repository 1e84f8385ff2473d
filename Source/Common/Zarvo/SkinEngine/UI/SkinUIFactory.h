#pragma once

#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/UI/SkinUI.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Zarvo
{
namespace SkinEngine
{

// Drives the two passes over a skin file for one skin window: the
// pre-parse, which only marks in the skin model's object filter what the
// skin refers to (so that the caller publishes exactly those objects), and
// the parse, which builds the skin into the window. Registers the SKIN root
// element and the builder's elements on the parser.
class CSkinUIFactory
{
public:
    // None of the arguments is owned; the window's skin data is where the
    // skin is built.
    CSkinUIFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                   GUI::CResourcesManager* resources);
    ~CSkinUIFactory();

    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;

    // Marks what the skin refers to; answers (and remembers as pre-parsed)
    // whether the file was read without failure.
    bool PreParse(const char* path);
    // Pre-parses first unless a pre-parse succeeded since the last parse,
    // then builds the skin. Logs "Fatal error: skin parsing failed" and
    // answers false when a pass failed. Never pre-parsed afterwards.
    bool Parse(const char* path);
    // A default handler state, then the handler cleared: drops what a parse
    // left (unrun open commands, stacks, deferred model commands).
    void Reset();
    void RegisterSkinElements();

    bool IsPreParsed() const { return m_bPreParsed; }
    CSkinUIElementsHandler& GetHandler() { return m_handler; }

    static constexpr const char* kEngineVersion = "1.7";

private:
    bool OnSkin(const Containers::IConstNamedAttributes& attributes);
    bool EndSkinElement();

    Core::IMessageLog* m_pLog;
    CSkinParser* m_pParser;
    bool m_bPreParsed = false;
    ISkinWindow* m_pWindow;
    bool m_bLightRoot = false;
    CSkinUIElementsHandler m_handler;
};

} // namespace SkinEngine
} // namespace Zarvo
