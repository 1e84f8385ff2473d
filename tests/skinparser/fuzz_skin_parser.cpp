// The skin parser with its structural elements on arbitrary files. The input
// is cut at "--8<--" lines into up to three files of a scratch folder,
// "skin.xml" (the one parsed), "a.xml" and "b.xml" (for INCLUDE and
// INCLUDE_ONCE). A handler of COLLECT records its body, which is then
// replayed into a second parser, as collections do; every other element
// name that the seeds use has a handler that accepts it.

#include "FuzzSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

using Zarvo::Containers::CNamedAttributes;
using Zarvo::Containers::IConstNamedAttributes;
using Zarvo::CoreUtilities::CMemMessageLog;
using Zarvo::SkinEngine::CSkinParser;
using Zarvo::SkinEngine::IEndElementHandler;
using Zarvo::SkinEngine::IParsedTemplate;
using Zarvo::SkinEngine::IParsedTemplateInstance;
using Zarvo::SkinEngine::IStartElementHandler;

namespace
{

class CAccept : public IStartElementHandler
{
public:
    bool Execute(const IConstNamedAttributes& attributes) override
    {
        (void)attributes.GetValue("id");
        return true;
    }
};

class CStartCollect : public IStartElementHandler
{
public:
    CStartCollect(CSkinParser& parser, CNamedAttributes& kept) : m_parser(parser), m_kept(kept) {}
    bool Execute(const IConstNamedAttributes&) override
    {
        m_parser.StartRecordingContent(&m_kept);
        return true;
    }

private:
    CSkinParser& m_parser;
    CNamedAttributes& m_kept;
};

class CEndCollect : public IEndElementHandler
{
public:
    CEndCollect(CSkinParser& parser, std::vector<std::unique_ptr<IParsedTemplate>>& bodies)
        : m_parser(parser), m_bodies(bodies)
    {
    }
    bool Execute() override
    {
        CNamedAttributes* kept = nullptr;
        if (IParsedTemplate* body = m_parser.StopRecordingContent(kept))
            m_bodies.emplace_back(body);
        return true;
    }

private:
    CSkinParser& m_parser;
    std::vector<std::unique_ptr<IParsedTemplate>>& m_bodies;
};

const char* const kElementNames[] = {"SKIN", "MODEL", "VIEW", "ITEM", "PARAM", "TEXT", "END", "A", "B"};

void RegisterAcceptors(CSkinParser& parser)
{
    for (const char* name : kElementNames)
        parser.RegisterElementHandler(name, new CAccept());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZarvoFuzz::CScratchFolder::Empty();
    const std::string& folder = ZarvoFuzz::CScratchFolder::Path();
    const std::vector<std::string> pieces = ZarvoFuzz::SplitInput(data, size, 3);
    const char* const names[] = {"skin.xml", "a.xml", "b.xml"};
    for (std::size_t i = 0; i < pieces.size(); ++i)
        ZarvoFuzz::WriteBytes(folder + "/" + names[i], pieces[i].data(), pieces[i].size());

    CMemMessageLog log;
    CSkinParser parser(&log);
    CNamedAttributes kept;
    std::vector<std::unique_ptr<IParsedTemplate>> bodies;
    RegisterAcceptors(parser);
    parser.RegisterElementHandler("COLLECT", new CStartCollect(parser, kept));
    parser.RegisterElementEndHandler("COLLECT", new CEndCollect(parser, bodies));
    parser.SetRootElementName((data[0] & 1) != 0 ? "SKIN" : nullptr);
    parser.Parse((folder + "/skin.xml").c_str());

    // Each recorded body replayed once into another parser, as a collection
    // builds an item.
    CMemMessageLog otherLog;
    CSkinParser other(&otherLog);
    RegisterAcceptors(other);
    CNamedAttributes itemName;
    itemName.SetValue("name", "item0");
    for (auto& body : bodies)
    {
        std::unique_ptr<IParsedTemplateInstance> paused(body->Instantiate(itemName, &other));
        if (paused)
            paused->Continue();
    }
    return 0;
}
