#include "Zarvo/SkinEngine/Parser/SkinParser.h"

#include <sys/stat.h>

#include "Platform/File/RegularFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <new>
#include <optional>
#include <sstream>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "Zarvo/Core/StringTokenizer.h"
#include "Zarvo/CoreUtilities/FilePath.h"
#include "Zarvo/CoreUtilities/StringUtilities.h"
#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Serialization/DataStream.h"

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using Core::CCharString;

const char kRepeatTemplateId[] = "RepeatTemplate";
const char kRecordedContentId[] = "RecordedContent";

CCharString Concatenate(const char* const* parts, int first, int last)
{
    CCharString name;
    for (int i = first; i < last; ++i)
        name.Append(parts[i], false);
    return name;
}

// The value's text as VARIABLE stores it: an integral value as a decimal
// integer, any other as 11 significant digits of the value widened to double.
void FormatVariableNumber(float value, CCharString& text)
{
    if (std::trunc(value) == value && value >= -2147483648.0f && value < 2147483648.0f)
    {
        CoreUtilities::ToString<int>(static_cast<int>(value), text, false);
        return;
    }
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(11);
    stream << static_cast<double>(value);
    text = stream.str().c_str();
}

// Truncation toward zero, held within the int range (NaN gives 0).
int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

int CountNodes(const CTemplateNode& root)
{
    int count = 0;
    std::vector<const CTemplateNode*> pending{&root};
    while (!pending.empty())
    {
        const CTemplateNode* node = pending.back();
        pending.pop_back();
        ++count;
        for (int i = 0; i < node->GetChildCount(); ++i)
            pending.push_back(node->GetChild(i));
    }
    return count;
}

} // namespace

// How an element's start was dispatched, so that its end goes the same way.
struct CSkinParser::COpenElement
{
    enum EKind
    {
        kRefused,
        kRepeatRecorded,
        kTemplateRecorded,
        kContentRecorded,
        kDefineBody,
        kUndefineBody,
        kTemplateUse,
        kHandler
    };

    EKind kind = kRefused;
    // The emitter that delivered the start; its end comes from the same one.
    std::uint64_t emitter = 0;
    // The name as received.
    CCharString name;
    // The name after definitions: the end handler is found under it.
    CCharString handlerName;
    // A template use: the replay paused at the placeholder, and its emitter.
    std::unique_ptr<IParsedTemplateInstance> instance;
    std::uint64_t instanceEmitter = 0;
};

// --- CXMLNamedAttributes ---

CXMLNamedAttributes::CXMLNamedAttributes() = default;

CXMLNamedAttributes::~CXMLNamedAttributes() = default;

void CXMLNamedAttributes::AddXMLAttribute(const XMLCh* name, const XMLCh* value)
{
    CCharString nameText;
    CCharString valueText;
    AssignUTF8(nameText, name);
    AssignUTF8(valueText, value);
    SetValue(nameText.GetString(), valueText.GetString());
}

// --- CSkinParseBudget, CSkinItemBudget ---

void CSkinParseBudget::Close()
{
    if (m_nOpen > 0)
        --m_nOpen;
}

CSkinItemBudget::CSkinItemBudget(std::shared_ptr<CSkinParseBudget> origin) : m_pOrigin(std::move(origin)) {}

CSkinItemBudget::~CSkinItemBudget()
{
    if (m_pCurrent)
        m_pCurrent->Close();
}

void CSkinItemBudget::Take()
{
    if (m_pOrigin && m_pOrigin->IsOpen())
        m_pCurrent = m_pOrigin;
    else
        m_pCurrent = std::make_shared<CSkinParseBudget>();
    m_pCurrent->Open();
}

void CSkinItemBudget::Release()
{
    if (m_pCurrent)
        m_pCurrent->Close();
    m_pCurrent.reset();
}

void CSkinItemBudget::BeginResize()
{
    // A resize is never nested in another one of the same collection: one
    // still marked running was left by an exception.
    EndResize();
    m_bInResize = true;
    if (m_nItems == 0)
        Take();
}

void CSkinItemBudget::EndResize()
{
    if (!m_bInResize)
        return;
    m_bInResize = false;
    if (m_nItems == 0)
        Release();
}

void CSkinItemBudget::BeginItem()
{
    if (!m_bInResize && m_nItems == 0)
        Take();
    ++m_nItems;
}

void CSkinItemBudget::EndItem()
{
    if (m_nItems == 0)
        return;
    --m_nItems;
    if (!m_bInResize && m_nItems == 0)
        Release();
}

// --- CPublicState ---

CSkinParser::CPublicState::CPublicState(CSkinParser& parser) : m_parser(parser) {}

CSkinParser::CPublicState::~CPublicState() = default;

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool rootWritten = stream.WriteString("rootFilePath", m_parser.m_rootFolder.GetString());
    const bool fileWritten = stream.WriteString("currentFile", m_parser.m_currentFile.GetString());
    return rootWritten && fileWritten;
}

std::shared_ptr<CSkinParseBudget> CSkinParser::CPublicState::GetBudget() const
{
    return m_parser.m_pBudget;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    m_parser.m_rootFolder.Clear(false);
    m_parser.m_currentFile.Clear(false);
    char* text = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", text);
    if (rootRead)
        m_parser.m_rootFolder = text;
    delete[] text;
    text = nullptr;
    const bool fileRead = stream.ReadString("currentFile", text);
    if (fileRead)
        m_parser.m_currentFile = text;
    delete[] text;
    return rootRead && fileRead;
}

// --- Construction ---

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : m_pLog(log), m_bSuccess(true), m_bRootSeen(false), m_definitions(log),
      m_templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", log), m_repeatRecorder("REPEAT", nullptr, log),
      m_nRepeatCount(0), m_nRepeatStart(0), m_bRecordingRepeat(false), m_pKeptAttributes(nullptr),
      m_nRecorderNesting(0), m_bInDefine(false), m_bInUndefine(false), m_bInTemplate(false),
      m_pCurrentReader(nullptr), m_pLocator(nullptr), m_nDepth(0), m_publicState(*this), m_nEmitter(0),
      m_nLastEmitter(0), m_nReplayNesting(0), m_pBudget(std::make_shared<CSkinParseBudget>()),
      m_bNestingReported(false), m_nTextDepth(0), m_bStopped(false), m_bParsing(false), m_nRunningHandlers(0)
{
    m_securityManager.setEntityExpansionLimit(kMaxEntityExpansions);
    RegisterStructuralHandlers();
}

CSkinParser::~CSkinParser()
{
    // Item factories may keep the budget: it names no parser that is gone.
    if (m_pBudget->m_pOwner == this)
    {
        m_pBudget->m_pOwner = nullptr;
        m_pBudget->Close();
    }
    ClearFileCache();
    // Paused template uses refer to the recorded templates: they go first.
    m_openElements.clear();
    m_startHandlers.Clear();
    m_endHandlers.Clear();
    m_pContentRecorder.reset();
}

void CSkinParser::LogMessage(int code, const char* text)
{
    // Information is counted apart, and its limit is told as information:
    // a skin that logs thousands of lines nobody asked to see brings no box
    // and crowds out no error.
    const bool information = code >= 2;
    int& logged = information ? m_nLoggedInformation : m_nLoggedMessages;
    if (m_pLog == nullptr || logged > kMaxLoggedMessages)
        return;
    if (logged++ == kMaxLoggedMessages)
    {
        CCharString note(kMessageLimitPrefix);
        CCharString limit;
        limit.Reserve(120, false);
        limit.Format("more than %d %s in one parse; the rest are not logged", kMaxLoggedMessages,
                     information ? "information messages" : "errors and warnings");
        note.Append(limit, false);
        m_pLog->Log(information ? 2 : 1, note.GetString(), 0);
        return;
    }
    m_pLog->Log(code, text, 0);
}

void CSkinParser::LogLimitMessage(const char* text)
{
    if (m_pLog != nullptr)
        m_pLog->Log(0, text, 0);
}

// --- Handlers ---

void CSkinParser::RetireHandlers()
{
    if (m_nRunningHandlers > 0)
        return;
    m_retiredStartHandlers.clear();
    m_retiredEndHandlers.clear();
}

void CSkinParser::ClearElementHandlers()
{
    // A handler may clear the tables while it runs: it is deleted once no
    // handler runs any more.
    for (auto& entry : m_startHandlers)
        m_retiredStartHandlers.push_back(std::move(entry.GetValue()));
    for (auto& entry : m_endHandlers)
        m_retiredEndHandlers.push_back(std::move(entry.GetValue()));
    m_startHandlers.Clear();
    m_endHandlers.Clear();
    RetireHandlers();
}

void CSkinParser::ResetElementHandlers()
{
    ClearElementHandlers();
    RegisterStructuralHandlers();
}

bool CSkinParser::RegisterElementHandler(const char* name, IStartElementHandler* handler)
{
    std::unique_ptr<IStartElementHandler> owned(handler);
    if (name == nullptr || !owned)
        return false;
    if (std::unique_ptr<IStartElementHandler>* existing = m_startHandlers.Find(name))
    {
        m_retiredStartHandlers.push_back(std::move(*existing));
        *existing = std::move(owned);
        RetireHandlers();
        return true;
    }
    m_startHandlers.Insert(name, std::move(owned));
    return true;
}

bool CSkinParser::RegisterElementEndHandler(const char* name, IEndElementHandler* handler)
{
    std::unique_ptr<IEndElementHandler> owned(handler);
    if (name == nullptr || !owned)
        return false;
    if (std::unique_ptr<IEndElementHandler>* existing = m_endHandlers.Find(name))
    {
        m_retiredEndHandlers.push_back(std::move(*existing));
        *existing = std::move(owned);
        RetireHandlers();
        return true;
    }
    m_endHandlers.Insert(name, std::move(owned));
    return true;
}

void CSkinParser::RegisterStructuralHandlers()
{
    using CStart = Core::TArgReturnCommand<CSkinParser, bool, const IConstNamedAttributes&>;
    using CEnd = Core::TReturnCommand<CSkinParser, bool>;
    RegisterElementHandler("INCLUDE", new CStart(&CSkinParser::OnInclude, this));
    RegisterElementHandler("INCLUDE_ONCE", new CStart(&CSkinParser::OnIncludeOnce, this));
    RegisterElementHandler("DEFINE", new CStart(&CSkinParser::OnDefineStart, this));
    RegisterElementEndHandler("DEFINE", new CEnd(&CSkinParser::OnDefineEnd, this));
    RegisterElementHandler("UNDEFINE", new CStart(&CSkinParser::OnUndefineStart, this));
    RegisterElementEndHandler("UNDEFINE", new CEnd(&CSkinParser::OnUndefineEnd, this));
    RegisterElementHandler("TEMPLATE", new CStart(&CSkinParser::OnTemplateStart, this));
    RegisterElementEndHandler("TEMPLATE", new CEnd(&CSkinParser::OnTemplateEnd, this));
    RegisterElementHandler("VARIABLE", new CStart(&CSkinParser::OnVariable, this));
    RegisterElementHandler("LOCAL_VARIABLE", new CStart(&CSkinParser::OnLocalVariable, this));
    RegisterElementHandler("REPEAT", new CStart(&CSkinParser::OnRepeatStart, this));
    RegisterElementEndHandler("REPEAT", new CEnd(&CSkinParser::OnRepeatEnd, this));
    RegisterElementHandler("SCRIPT", new CStart(&CSkinParser::OnScript, this));
}

void CSkinParser::SetRootElementName(const char* name)
{
    m_rootElementName = name;
}

namespace
{

// Counts a running handler for the lifetime of the call.
class CRunningHandler
{
public:
    CRunningHandler(int& count) : m_count(count) { ++m_count; }
    ~CRunningHandler() { --m_count; }

private:
    int& m_count;
};

} // namespace

bool CSkinParser::RunStartHandler(IStartElementHandler* handler, const IConstNamedAttributes& attributes)
{
    bool answer;
    {
        CRunningHandler running(m_nRunningHandlers);
        answer = handler->Execute(attributes);
    }
    RetireHandlers();
    return answer;
}

bool CSkinParser::RunEndHandler(const char* name)
{
    std::unique_ptr<IEndElementHandler>* handler = m_endHandlers.Find(name);
    if (handler == nullptr || !*handler)
        return true;
    bool answer;
    {
        CRunningHandler running(m_nRunningHandlers);
        answer = (*handler)->Execute();
    }
    RetireHandlers();
    return answer;
}

// --- Parse ---

bool CSkinParser::Parse(const char* path)
{
    if (m_bParsing)
    {
        // Parse called from a handler of this parser's own parse.
        LogMessage(0, "Internal error");
        m_bSuccess = false;
        return false;
    }
    if (path == nullptr)
        path = "";
    struct CParsingFlag
    {
        bool& flag;
        explicit CParsingFlag(bool& f) : flag(f) { flag = true; }
        ~CParsingFlag() { flag = false; }
    } parsing(m_bParsing);

    BeginParse();
    bool result = false;
    if (m_xmlLibrary.IsInitialized())
    {
        CoreUtilities::CFilePath normalized(path);
        normalized.Normalize();
        m_rootFolder.Attach(normalized.GetFolder());
        result = ParseFile(path);
    }
    else
    {
        LogMessage(0, "Unknown internal error");
        m_bSuccess = false;
    }
    EndParse();
    return result;
}

void CSkinParser::ResetParseState()
{
    // Paused template uses go before the templates they replay.
    m_openElements.clear();
    m_localVariables.clear();
    m_definitions.Clear();
    m_templateRecorder.Clear();
    m_repeatRecorder.Clear();
    m_nRepeatCount = 0;
    m_nRepeatStart = 0;
    m_repeatIndexList.Clear(false);
    m_repeatIndexName.Clear(false);
    m_bRecordingRepeat = false;
    m_bInDefine = false;
    m_bInUndefine = false;
    m_bInTemplate = false;
    m_bRootSeen = false;
    m_variables.Clear();
    m_includedOnce.clear();
    m_nDepth = 0;
    m_bNestingReported = false;
    m_nTextDepth = 0;
    m_bStopped = false;
    m_recursionReported.clear();
}

void CSkinParser::BeginParse()
{
    ResetParseState();
    m_nLoggedMessages = 0;
    m_nLoggedInformation = 0;
    m_bSuccess = true;
    m_pBudget = std::make_shared<CSkinParseBudget>();
    m_pBudget->m_pOwner = this;
    m_pBudget->Open();
}

void CSkinParser::EndParse()
{
    ResetParseState();
    m_rootFolder.Clear(false);
    // Item factories made by this parse keep the budget; the items they
    // build from now on spend budgets of their own.
    m_pBudget->m_pOwner = nullptr;
    m_pBudget->Close();
    m_pBudget = std::make_shared<CSkinParseBudget>();
}

void CSkinParser::ShareBudget(std::shared_ptr<CSkinParseBudget> budget)
{
    if (budget && !m_bParsing)
        m_pBudget = std::move(budget);
}

bool CSkinParser::ParseFile(const char* path)
{
    // Once the budget is spent, every further file is skipped at once, with
    // no look at the file system: a repetition may still hold many INCLUDEs.
    if (m_pBudget->m_bFilesSpent || m_pBudget->m_bBytesSpent)
        return false;
    const CCharString savedFile(m_currentFile);
    const xercesc::Locator* savedLocator = m_pLocator;
    const int savedTextDepth = m_nTextDepth;
    CoreUtilities::CFilePath normalized(path);
    normalized.Normalize();
    m_currentFile = normalized;

    bool result = false;
    // The file's identity (for files that include themselves) and size.
    struct stat status;
    const bool identified = stat(path, &status) == 0;
    const unsigned long long size =
        identified && status.st_size > 0 ? static_cast<unsigned long long>(status.st_size) : 0;
    if (!CheckFileExists(path))
    {
        CCharString text(path);
        text.Append(": file does not exist", false);
        LogMessage(0, text.GetString());
    }
    else if (Platform::Files::CheckRegularFile(path) == Platform::Files::EOpenResult::kNotAFile)
    {
        // A folder, a pipe or a device: a pipe or a terminal would block
        // the parse for ever, a device like /dev/zero never end (the reader
        // opens the file through the same helper, without blocking).
        CCharString text(path);
        text.Append(": not a file", false);
        LogMessage(0, text.GetString());
    }
    else if (identified &&
             std::any_of(m_filesBeingRead.begin(), m_filesBeingRead.end(),
                         [&status](const CFileIdentity& file)
                         {
                             return file.device == static_cast<unsigned long long>(status.st_dev) &&
                                    file.inode == static_cast<unsigned long long>(status.st_ino);
                         }))
    {
        CCharString text(path);
        text.Append(": the file includes itself and is not read again", false);
        LogMessage(0, text.GetString());
    }
    else if (size > kMaxSkinFileSize)
    {
        // Like the budgets, the first such file ends the reading of files,
        // with one error: a thousand INCLUDEs of it make no more noise.
        m_pBudget->m_bBytesSpent = true;
        char limit[120];
        std::snprintf(limit, sizeof limit, "File too large: more than %llu bytes", kMaxSkinFileSize);
        ReportFileLimit(limit);
    }
    else if (SpendFileReadBudget() && SpendByteReadBudget(size))
    {
        if (identified)
            m_filesBeingRead.push_back({static_cast<unsigned long long>(status.st_dev),
                                        static_cast<unsigned long long>(status.st_ino)});
        xercesc::SAX2XMLReader* const savedReader = m_pCurrentReader;
        const std::uint64_t savedEmitter = m_nEmitter;
        const std::uint64_t emitter = ++m_nLastEmitter;
        m_nEmitter = emitter;
        std::unique_ptr<xercesc::SAX2XMLReader> reader;
        const char* problem = nullptr;
        try
        {
            reader.reset(xercesc::XMLReaderFactory::createXMLReader());
            reader->setContentHandler(this);
            reader->setErrorHandler(this);
            reader->setEntityResolver(this);
            reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
            reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
            reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &m_securityManager);
            m_pCurrentReader = reader.get();
            // No more than the bytes taken from the budget, should the
            // file have grown since.
            const CFileInputSource source(path, size);
            // Token by token, so that a parse stopped at the nesting limit
            // reads no further (in this file and in those that include it).
            xercesc::XMLPScanToken token;
            bool more = !m_bStopped && reader->parseFirst(source, token);
            while (more && !m_bStopped)
                more = reader->parseNext(token);
            // Stopped before the end: the reader lets go of the file.
            if (more)
                reader->parseReset(token);
        }
        catch (const xercesc::OutOfMemoryException&)
        {
            problem = "Out of memory";
        }
        catch (const std::bad_alloc&)
        {
            problem = "Out of memory";
        }
        catch (...)
        {
            problem = "Internal error";
        }
        if (problem != nullptr)
        {
            LogMessage(0, problem);
            m_bSuccess = false;
        }
        // The reader stops at a fatal error with elements still open: they
        // are closed as if the file ended there, so that the including file
        // goes on with the state it had at the INCLUDE.
        m_pLocator = nullptr;
        CloseOpenElements(emitter);
        result = m_bSuccess;
        reader.reset();
        m_pCurrentReader = savedReader;
        m_nEmitter = savedEmitter;
        if (identified)
            m_filesBeingRead.pop_back();
    }
    m_currentFile = savedFile;
    m_pLocator = savedLocator;
    m_nTextDepth = savedTextDepth;
    return result;
}

void CSkinParser::CloseOpenElements(std::uint64_t emitter)
{
    const std::uint64_t savedEmitter = m_nEmitter;
    m_nEmitter = emitter;
    for (;;)
    {
        auto open = std::find_if(m_openElements.rbegin(), m_openElements.rend(),
                                 [emitter](const std::unique_ptr<COpenElement>& element)
                                 { return element->emitter == emitter; });
        if (open == m_openElements.rend())
            break;
        const CCharString name((*open)->name);
        OnEndElement(name.GetString());
    }
    m_nEmitter = savedEmitter;
}

// --- Reader callbacks ---

xercesc::InputSource* CSkinParser::resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId)
{
    CCharString identifier;
    AssignUTF8(identifier, systemId != nullptr ? systemId : publicId);
    CCharString text;
    text.Reserve(32, false);
    text.Format("line %llu: ", GetCurrentLine());
    text.Append("external entity '", false);
    text.Append(identifier, false);
    text.Append("' is not read", false);
    text.Append(GetFileSuffix(), false);
    LogMessage(0, text.GetString());
    m_bSuccess = false;
    static const XMLByte kNothing[1] = {0};
    static const XMLCh kNoIdentifier[1] = {0};
    return new xercesc::MemBufInputSource(kNothing, 0, systemId != nullptr ? systemId : kNoIdentifier, false);
}

void CSkinParser::characters(const XMLCh* const, const XMLSize_t) {}

void CSkinParser::resetDocument() {}

void CSkinParser::resetErrors() {}

void CSkinParser::setDocumentLocator(const xercesc::Locator* const locator)
{
    m_pLocator = locator;
}

void CSkinParser::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                               const xercesc::Attributes& attrs)
{
    if (m_bStopped)
        return;
    AssignUTF8(m_currentElementName, qname);
    if (++m_nTextDepth > kMaxElementDepth)
    {
        ReportNestingLimit(m_currentElementName.GetString());
        return;
    }
    CXMLNamedAttributes attributes;
    const XMLSize_t count = attrs.getLength();
    for (XMLSize_t i = 0; i < count; ++i)
        attributes.AddXMLAttribute(attrs.getQName(i), attrs.getValue(i));
    // A copy: an included file changes the current element name meanwhile.
    const CCharString name(m_currentElementName);
    OnStartElement(name.GetString(), attributes);
}

void CSkinParser::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname)
{
    if (m_bStopped)
        return;
    --m_nTextDepth;
    CCharString name;
    AssignUTF8(name, qname);
    OnEndElement(name.GetString());
}

void CSkinParser::ReportNestingLimit(const char* name)
{
    m_bStopped = true;
    m_bSuccess = false;
    CCharString text;
    text.Reserve(32, false);
    text.Format("line %llu: '", GetCurrentLine());
    text.Append(name, false);
    CCharString limit;
    limit.Reserve(120, false);
    limit.Format("' is nested more than %d elements deep (the limit of a skin's nesting); "
                 "the skin is not read further",
                 kMaxElementDepth);
    text.Append(limit, false);
    text.Append(GetFileSuffix(), false);
    LogLimitMessage(text.GetString());
}

unsigned long long CSkinParser::GetCurrentLine() const
{
    return m_pLocator != nullptr ? static_cast<unsigned long long>(m_pLocator->getLineNumber()) : 0;
}

void CSkinParser::ReportFileLimit(const char* limit)
{
    CoreUtilities::CFilePath file(m_currentFile.GetString());
    file.MakeRelative(m_rootFolder.GetString());
    CCharString text(limit);
    text.Append("; '", false);
    text.Append(file, false);
    text.Append("' and the rest are skipped", false);
    ReportBudgetLimit(text.GetString());
}

CCharString CSkinParser::GetFileSuffix() const
{
    CoreUtilities::CFilePath file(m_currentFile.GetString());
    file.MakeRelative(m_rootFolder.GetString());
    CCharString suffix(" (");
    suffix.Append(file, false);
    suffix.Append(")", false);
    return suffix;
}

void CSkinParser::ReportReaderProblem(int code, const char* prefixFormat,
                                      const xercesc::SAXParseException& exc)
{
    CCharString text;
    text.Reserve(48, false);
    text.Format(prefixFormat, static_cast<unsigned long long>(exc.getLineNumber()));
    CCharString message;
    AssignUTF8(message, exc.getMessage());
    text.Append(message, false);
    text.Append(GetFileSuffix(), false);
    LogMessage(code, text.GetString());
}

void CSkinParser::error(const xercesc::SAXParseException& exc)
{
    ReportReaderProblem(0, "line %llu: ", exc);
    m_bSuccess = false;
}

void CSkinParser::fatalError(const xercesc::SAXParseException& exc)
{
    ReportReaderProblem(0, "Fatal error line %llu: ", exc);
    m_bSuccess = false;
}

void CSkinParser::warning(const xercesc::SAXParseException& exc)
{
    ReportReaderProblem(1, "%llu: ", exc);
}

// --- Dispatch ---

CSkinParser::COpenElement* CSkinParser::PushOpenElement(const char* name)
{
    auto open = std::make_unique<COpenElement>();
    open->emitter = m_nEmitter;
    open->name = name;
    COpenElement* pushed = open.get();
    m_openElements.push_back(std::move(open));
    return pushed;
}

std::unique_ptr<CSkinParser::COpenElement> CSkinParser::PopOpenElement(std::uint64_t emitter)
{
    for (auto it = m_openElements.end(); it != m_openElements.begin();)
    {
        --it;
        if ((*it)->emitter == emitter)
        {
            std::unique_ptr<COpenElement> open = std::move(*it);
            m_openElements.erase(it);
            return open;
        }
    }
    return nullptr;
}

template <class F> void CSkinParser::RunReplay(std::uint64_t emitter, F&& replay)
{
    struct CReplayScope
    {
        CSkinParser& parser;
        std::uint64_t saved;
        CReplayScope(CSkinParser& p, std::uint64_t emitter) : parser(p), saved(p.m_nEmitter)
        {
            parser.m_nEmitter = emitter;
            ++parser.m_nReplayNesting;
        }
        ~CReplayScope()
        {
            --parser.m_nReplayNesting;
            parser.m_nEmitter = saved;
        }
    } scope(*this, emitter);
    replay();
}

void CSkinParser::ReportBudgetLimit(const char* text)
{
    m_bSuccess = false;
    CSkinParser* owner = m_pBudget->m_pOwner;
    if (owner == nullptr)
        owner = this;
    owner->m_bSuccess = false;
    owner->LogLimitMessage(text);
}

bool CSkinParser::SpendReplayBudget(long cost)
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_bReplaySpent)
        return false;
    if (cost > kReplayBudget - budget.m_nReplayCost)
    {
        budget.m_bReplaySpent = true;
        CCharString text;
        text.Reserve(120, false);
        text.Format(
            "Replay limit reached: more than %ld elements replayed or repeated in one parse; the rest is "
            "skipped",
            kReplayBudget);
        ReportBudgetLimit(text.GetString());
        return false;
    }
    budget.m_nReplayCost += cost;
    return true;
}

bool CSkinParser::SpendFileReadBudget()
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_nFilesRead >= kFileReadBudget)
    {
        budget.m_bFilesSpent = true;
        char limit[120];
        std::snprintf(limit, sizeof limit, "Include limit reached: more than %d files read in one parse",
                      kFileReadBudget);
        ReportFileLimit(limit);
        return false;
    }
    ++budget.m_nFilesRead;
    return true;
}

bool CSkinParser::SpendByteReadBudget(unsigned long long size)
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_bBytesSpent)
        return false;
    if (size > kByteReadBudget - budget.m_nBytesRead)
    {
        budget.m_bBytesSpent = true;
        char limit[120];
        std::snprintf(limit, sizeof limit, "Size limit reached: more than %llu bytes read in one parse",
                      kByteReadBudget);
        ReportFileLimit(limit);
        return false;
    }
    budget.m_nBytesRead += size;
    return true;
}

bool CSkinParser::SpendItemBudget()
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_bItemsSpent)
        return false;
    if (budget.m_nItems >= kItemBudget)
    {
        budget.m_bItemsSpent = true;
        CCharString text;
        text.Reserve(120, false);
        text.Format(
            "Collection limit reached: more than %d collection items built in one parse; the rest are "
            "left empty",
            kItemBudget);
        ReportBudgetLimit(text.GetString());
        return false;
    }
    ++budget.m_nItems;
    return true;
}

bool CSkinParser::TakeItemReport()
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_nItemReports > kMaxItemReports)
        return false;
    if (budget.m_nItemReports++ < kMaxItemReports)
        return true;
    CCharString text;
    text.Reserve(120, false);
    text.Format("The errors of more than %d collection items are not shown, only those of the first %d",
                kMaxItemReports, kMaxItemReports);
    CSkinParser* owner = budget.m_pOwner != nullptr ? budget.m_pOwner : this;
    owner->LogMessage(1, text.GetString());
    return false;
}

bool CSkinParser::SubstituteValues(const char* name, const IConstNamedAttributes& variables,
                                   Containers::INamedAttributes& attributes)
{
    CSkinParseBudget& budget = *m_pBudget;
    Containers::CSubstitutionLimits limits{
        kMaxSubstitutedValueLength,
        budget.m_bSubstitutionsSpent ? 0 : kSubstitutionBudget - budget.m_nSubstituted};
    Containers::CSubstitutionCut cut;
    Containers::SubstituteAttributeVariables(variables, attributes, '$', limits, cut);
    if (!budget.m_bSubstitutionsSpent)
        budget.m_nSubstituted = kSubstitutionBudget - limits.remaining;
    if (cut.result == Containers::ESubstitution::kUnchanged ||
        cut.result == Containers::ESubstitution::kChanged)
        return true;
    m_bSuccess = false;
    // "the value of 'attribute' of 'element' made with '$variable$'"
    CCharString what("the value of '");
    what.Append(cut.attribute, false);
    what.Append("' of '", false);
    what.Append(name != nullptr ? name : "", false);
    what.Append("' made with '$", false);
    what.Append(cut.variable, false);
    what.Append("$'", false);
    if (cut.result == Containers::ESubstitution::kValueTooLong)
    {
        CCharString text;
        text.Reserve(32, false);
        text.Format("line %llu: ", GetCurrentLine());
        text.Append(what, false);
        CCharString limit;
        limit.Reserve(120, false);
        limit.Format(" is longer than %llu bytes (the limit of a value made by variables); the rest of it "
                     "is not made",
                     kMaxSubstitutedValueLength);
        text.Append(limit, false);
        text.Append(GetFileSuffix(), false);
        LogMessage(0, text.GetString());
        return false;
    }
    // Past the parse's total: one error per budget, the later values go
    // without a word.
    if (budget.m_bSubstitutionsSpent)
        return false;
    budget.m_bSubstitutionsSpent = true;
    CCharString text;
    text.Reserve(120, false);
    text.Format("Substitution limit reached: more than %llu bytes made by variables in one parse; ",
                kSubstitutionBudget);
    text.Append(what, false);
    text.Append(" and the rest are not made", false);
    text.Append(GetFileSuffix(), false);
    ReportBudgetLimit(text.GetString());
    return false;
}

bool CSkinParser::SpendImagePixels(unsigned long long pixels, const char* path)
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_bImagePixelsSpent)
        return false;
    if (pixels > kImagePixelBudget - budget.m_nImagePixels)
    {
        budget.m_bImagePixelsSpent = true;
        CoreUtilities::CFilePath file(path != nullptr ? path : "");
        file.MakeRelative(m_rootFolder.GetString());
        CCharString text;
        text.Reserve(120, false);
        text.Format("Picture limit reached: the pictures of one skin take more than %llu pixels decoded; '",
                    kImagePixelBudget);
        text.Append(file, false);
        text.Append("' and the rest are not shown", false);
        ReportBudgetLimit(text.GetString());
        return false;
    }
    budget.m_nImagePixels += pixels;
    return true;
}

bool CSkinParser::SpendFont(const std::string& key)
{
    CSkinParseBudget& budget = *m_pBudget;
    if (budget.m_fonts.count(key) != 0)
        return true;
    if (budget.m_bFontsSpent)
        return false;
    if (budget.m_fonts.size() >= kFontBudget)
    {
        budget.m_bFontsSpent = true;
        CCharString text;
        text.Reserve(160, false);
        text.Format("Font limit reached: the elements of one skin ask more than %zu fonts (faces and sizes); '",
                    kFontBudget);
        // The element being handled: replayed items have no text position.
        text.Append(m_openElements.empty() ? m_currentElementName : m_openElements.back()->handlerName, false);
        text.Append("' and the rest keep the font they inherit", false);
        text.Append(GetFileSuffix(), false);
        ReportBudgetLimit(text.GetString());
        return false;
    }
    budget.m_fonts.insert(key);
    return true;
}

bool CSkinParser::CheckRootElement(const CCharString& name)
{
    if (m_rootElementName.GetLength() == 0)
        return true;
    if (!m_bRootSeen)
    {
        m_bRootSeen = true;
        if (name == m_rootElementName)
            return true;
        CCharString text("Invalid file: root element must be '");
        text.Append(m_rootElementName, false);
        text.Append("'", false);
        LogMessage(0, text.GetString());
        return false;
    }
    if (name != m_rootElementName)
        return true;
    CCharString text("Invalid file: '");
    text.Append(m_rootElementName, false);
    text.Append("' is reserved for root element", false);
    LogMessage(0, text.GetString());
    return false;
}

bool CSkinParser::OnStartElement(const char* name, const IConstNamedAttributes& attributes)
{
    const bool answer = DispatchStart(name != nullptr ? name : "", attributes);
    m_bSuccess = m_bSuccess && answer;
    return answer;
}

bool CSkinParser::DispatchStart(const char* name, const IConstNamedAttributes& attributes)
{
    COpenElement* open = PushOpenElement(name);

    if (static_cast<int>(m_openElements.size()) > kMaxOpenElements)
    {
        if (!m_bNestingReported)
        {
            m_bNestingReported = true;
            CCharString text(name);
            text.Reserve(text.GetLength() + 80, false);
            CCharString limit;
            limit.Reserve(80, false);
            limit.Format(": elements nested more than %d levels deep are skipped", kMaxOpenElements);
            text.Append(limit, false);
            LogLimitMessage(text.GetString());
        }
        return false;
    }
    if (m_nReplayNesting > 0 && !SpendReplayBudget(1))
        return false;

    if (m_bRecordingRepeat)
    {
        open->kind = COpenElement::kRepeatRecorded;
        m_repeatRecorder.RecordElement(name, attributes);
        return true;
    }
    if (m_bInDefine)
    {
        open->kind = COpenElement::kDefineBody;
        ++m_nDepth;
        if (m_startHandlers.Contains(name))
        {
            CCharString text(name);
            text.Append(
                ": you cannot redefine reserved elements. Please choose another name for your definition",
                false);
            LogMessage(0, text.GetString());
            return false;
        }
        CNamedAttributes definition(attributes);
        const bool substituted =
            m_variables.GetCount() == 0 || SubstituteValues(name, m_variables, definition);
        m_definitions.Define(name, definition);
        return substituted;
    }
    if (m_bInTemplate)
    {
        open->kind = COpenElement::kTemplateRecorded;
        m_templateRecorder.RecordElement(name, attributes);
        return true;
    }
    if (m_bInUndefine)
    {
        open->kind = COpenElement::kUndefineBody;
        ++m_nDepth;
        m_definitions.Remove(name);
        return true;
    }

    // Defined names: each step adds the defaults still missing and goes on
    // with the base type, until a name that is not defined. The attributes
    // are copied only when something changes them.
    std::optional<CNamedAttributes> changed;
    CCharString current(name);
    std::vector<CCharString> applied;
    for (;;)
    {
        if (!CheckRootElement(current))
            return false;
        if (m_definitions.Find(current.GetString()) == nullptr)
            break;
        if (!changed)
            changed.emplace(attributes);
        applied.push_back(current);
        current = m_definitions.Apply(current.GetString(), *changed);
        if (std::find(applied.begin(), applied.end(), current) != applied.end())
        {
            CCharString text(current);
            text.Append(": circular definition", false);
            LogMessage(0, text.GetString());
            return false;
        }
    }

    bool substituted = true;
    if (m_variables.GetCount() > 0 && AnyValueContains(changed ? *changed : attributes, '$'))
    {
        if (!changed)
            changed.emplace(attributes);
        substituted = SubstituteValues(current.GetString(), m_variables, *changed);
    }
    const IConstNamedAttributes& completed = changed ? *changed : attributes;

    if (IParsedTemplate* parsedTemplate = m_templateRecorder.GetParsedTemplates().Find(current.GetString()))
    {
        open->kind = COpenElement::kTemplateUse;
        if (parsedTemplate->GetInstanceCount() > kMaxTemplateInstances)
        {
            // Once per template and parse: a template that uses itself more
            // than once would otherwise fill the log with this warning.
            if (m_recursionReported.insert(current).second)
            {
                CCharString text("Recursion detected: '");
                text.Append(current, false);
                text.Append(" has been recursively instantiated more than 256 times.", false);
                LogMessage(1, text.GetString());
            }
            return false;
        }
        if (m_pBudget->m_bReplaySpent)
            return false;
        open->instanceEmitter = ++m_nLastEmitter;
        IParsedTemplateInstance* instance = nullptr;
        ++m_nDepth;
        RunReplay(open->instanceEmitter, [&] { instance = parsedTemplate->Instantiate(completed, this); });
        --m_nDepth;
        RemoveOutOfScopeLocalVariables();
        open->instance.reset(instance);
        return true;
    }

    if (m_pContentRecorder && m_nRecorderNesting >= 0)
    {
        open->kind = COpenElement::kContentRecorded;
        ++m_nRecorderNesting;
        m_pContentRecorder->RecordElement(current.GetString(), completed);
        return true;
    }

    open->kind = COpenElement::kHandler;
    open->handlerName = current;
    ++m_nDepth;
    if (std::unique_ptr<IStartElementHandler>* handler = m_startHandlers.Find(current.GetString()))
        return RunStartHandler(handler->get(), completed) && substituted;
    CCharString text("Skipping '");
    text.Append(current, false);
    text.Append("': unknown tag", false);
    LogMessage(2, text.GetString());
    return true;
}

bool CSkinParser::OnEndElement(const char* name)
{
    const bool answer = DispatchEnd(name != nullptr ? name : "");
    m_bSuccess = m_bSuccess && answer;
    return answer;
}

bool CSkinParser::DispatchEnd(const char* name)
{
    std::unique_ptr<COpenElement> open = PopOpenElement(m_nEmitter);
    if (!open)
    {
        // An end without a start from this source: only its handler, if any.
        return RunEndHandler(name);
    }
    switch (open->kind)
    {
    case COpenElement::kRefused:
        return true;
    case COpenElement::kRepeatRecorded:
        m_repeatRecorder.RecordEndElement(open->name.GetString());
        return true;
    case COpenElement::kTemplateRecorded:
        m_templateRecorder.RecordEndElement(open->name.GetString());
        return true;
    case COpenElement::kContentRecorded:
        --m_nRecorderNesting;
        if (m_pContentRecorder)
            m_pContentRecorder->RecordEndElement(open->name.GetString());
        return true;
    case COpenElement::kDefineBody:
    case COpenElement::kUndefineBody:
        --m_nDepth;
        RemoveOutOfScopeLocalVariables();
        return true;
    case COpenElement::kTemplateUse:
        if (open->instance)
        {
            IParsedTemplateInstance* instance = open->instance.get();
            RunReplay(open->instanceEmitter, [instance] { instance->Continue(); });
        }
        return true;
    case COpenElement::kHandler:
    {
        const bool answer = RunEndHandler(open->handlerName.GetString());
        --m_nDepth;
        RemoveOutOfScopeLocalVariables();
        return answer;
    }
    }
    return true;
}

// --- Content recording ---

void CSkinParser::StartRecordingContent(CNamedAttributes* keptAttributes)
{
    if (m_pContentRecorder)
        return;
    m_pContentRecorder = std::make_unique<CTemplateParser>(nullptr, nullptr, nullptr);
    CNamedAttributes id;
    id.SetValue("id", kRecordedContentId);
    m_pContentRecorder->BeginDefinition(id);
    m_pKeptAttributes = keptAttributes;
    m_nRecorderNesting = 0;
}

IParsedTemplate* CSkinParser::StopRecordingContent(CNamedAttributes*& keptAttributes)
{
    keptAttributes = nullptr;
    if (!m_pContentRecorder)
        return nullptr;
    m_pContentRecorder->EndDefinition();
    IParsedTemplate* recorded = m_pContentRecorder->GetParsedTemplates().Detach(kRecordedContentId);
    m_pContentRecorder.reset();
    keptAttributes = m_pKeptAttributes;
    m_pKeptAttributes = nullptr;
    m_nRecorderNesting = 0;
    return recorded;
}

// --- Collection items ---

bool CSkinParser::ReplayRecordedContent(IParsedTemplate& content, const IConstNamedAttributes& attributes)
{
    if (m_pBudget->m_bReplaySpent)
        return false;
    // Like one pass of a repetition: the pass and the elements below the
    // recorded root (the root itself is not replayed).
    const CTemplateNode* root = dynamic_cast<const CTemplateNode*>(&content);
    const long long cost = 1 + (root != nullptr ? CountNodes(*root) - 1 : 0);
    if (cost > kReplayBudget - m_pBudget->m_nReplayCost)
    {
        SpendReplayBudget(kReplayBudget + 1);
        return false;
    }
    if (!SpendReplayBudget(1))
        return false;
    std::unique_ptr<IParsedTemplateInstance> unfinished;
    RunReplay(++m_nLastEmitter, [&] { unfinished.reset(content.Instantiate(attributes, this)); });
    return true;
}

// --- Structural elements ---

bool CSkinParser::OnInclude(const IConstNamedAttributes& attributes)
{
    // A missing "file" is the empty path, which does not exist.
    CCharString path;
    if (char* joined = CNamedAttributes::GetFilePath(attributes, "file", m_rootFolder.GetString()))
        path.Attach(joined);
    return ParseFile(path.GetString());
}

bool CSkinParser::OnIncludeOnce(const IConstNamedAttributes& attributes)
{
    CCharString path;
    if (char* joined = CNamedAttributes::GetFilePath(attributes, "file", m_rootFolder.GetString()))
        path.Attach(joined);
    if (!m_includedOnce.insert(path).second)
        return true;
    return ParseFile(path.GetString());
}

bool CSkinParser::OnDefineStart(const IConstNamedAttributes&)
{
    m_bInDefine = true;
    return true;
}

bool CSkinParser::OnDefineEnd()
{
    m_bInDefine = false;
    return true;
}

bool CSkinParser::OnUndefineStart(const IConstNamedAttributes&)
{
    m_bInUndefine = true;
    return true;
}

bool CSkinParser::OnUndefineEnd()
{
    m_bInUndefine = false;
    return true;
}

bool CSkinParser::OnTemplateStart(const IConstNamedAttributes& attributes)
{
    m_bInTemplate = true;
    return m_templateRecorder.BeginDefinition(attributes);
}

bool CSkinParser::OnTemplateEnd()
{
    m_templateRecorder.EndDefinition();
    m_bInTemplate = false;
    return true;
}

bool CSkinParser::DefineVariable(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == '\0')
    {
        LogMessage(0, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    if (m_variables.GetValue(id) != nullptr && !CNamedAttributes::IsValue(attributes, "override", "true"))
    {
        CCharString text(id);
        text.Append(" variable already in use. New definition will overwrite previous one.", false);
        LogMessage(1, text.GetString());
    }
    CCharString value;
    if (const char* formula = attributes.GetValue("formula"))
    {
        Math::EFormulaBound bound = Math::EFormulaBound::kNone;
        std::unique_ptr<Math::IConstant> constant(Math::FormulaToConstant(formula, &bound));
        if (!constant)
        {
            CCharString text;
            if (bound != Math::EFormulaBound::kNone)
            {
                // Named with the bound, without the text, which may be long.
                text = m_openElements.empty() ? m_currentElementName : m_openElements.back()->handlerName;
                text.Append(" '", false);
                text.Append(id, false);
                text.Append("': ", false);
                text.Append(Math::DescribeFormulaBound(bound).c_str(), false);
                text.Append(".", false);
            }
            else
            {
                text = id;
                text.Append(":'", false);
                text.Append(formula, false);
                text.Append("' is an invalid formula.", false);
            }
            LogMessage(0, text.GetString());
            return false;
        }
        FormatVariableNumber(constant->GetValue(), value);
    }
    else
    {
        value = attributes.GetValue("value");
    }
    m_variables.SetValue(id, value.GetString());
    return true;
}

bool CSkinParser::OnVariable(const IConstNamedAttributes& attributes)
{
    return DefineVariable(attributes);
}

bool CSkinParser::OnLocalVariable(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    const bool existed = id != nullptr && m_variables.GetValue(id) != nullptr;
    const bool defined = DefineVariable(attributes);
    // Stored at the depth of the enclosing element, whose end removes it.
    if (defined && !existed)
        m_localVariables.push_back({m_nDepth - 1, CCharString(id)});
    return defined;
}

void CSkinParser::RemoveOutOfScopeLocalVariables()
{
    while (!m_localVariables.empty() && m_localVariables.back().depth > m_nDepth)
    {
        m_variables.RemoveValue(m_localVariables.back().name.GetString());
        m_localVariables.pop_back();
    }
}

bool CSkinParser::EvaluateFormulaAttribute(const IConstNamedAttributes& attributes, const char* name,
                                           int& value)
{
    const char* text = attributes.GetValue(name);
    if (text == nullptr)
        text = "";
    int integer = 0;
    if (CoreUtilities::ParseInt(text, integer, 10) == static_cast<int>(std::strlen(text)))
    {
        // Held within the int range rather than wrapped.
        const long long wide = std::strtoll(text, nullptr, 10);
        value = wide > INT_MAX ? INT_MAX : (wide < INT_MIN ? INT_MIN : static_cast<int>(wide));
        return true;
    }
    Math::EFormulaBound bound = Math::EFormulaBound::kNone;
    std::unique_ptr<Math::IConstant> constant(Math::FormulaToConstant(text, &bound));
    if (!constant)
    {
        CCharString message;
        message.Reserve(32, false);
        if (bound != Math::EFormulaBound::kNone)
        {
            // Named with the bound, without the text, which may be long.
            message.Format("Line %llu: ", GetCurrentLine());
            message.Append(m_openElements.empty() ? m_currentElementName : m_openElements.back()->handlerName,
                           false);
            message.Append(" ", false);
            message.Append(name, false);
            message.Append(": ", false);
            message.Append(Math::DescribeFormulaBound(bound).c_str(), false);
            message.Append(".", false);
        }
        else
        {
            message.Format("Line %llu:'", GetCurrentLine());
            message.Append(text, false);
            message.Append("' is an invalid formula.", false);
        }
        LogMessage(0, message.GetString());
        value = 0;
        return false;
    }
    value = TruncateToInt(constant->GetValue());
    return true;
}

bool CSkinParser::OnRepeatStart(const IConstNamedAttributes& attributes)
{
    const bool countRead = EvaluateFormulaAttribute(attributes, "count", m_nRepeatCount);
    const bool startRead = EvaluateFormulaAttribute(attributes, "start", m_nRepeatStart);
    m_repeatIndexList = attributes.GetValue("index_list");
    if (attributes.GetValue("index_list") != nullptr && attributes.GetValue("count") != nullptr)
        LogMessage(1, "REPEAT: index_list attribute overrides count attribute");
    m_bRecordingRepeat = true;
    CNamedAttributes id;
    id.SetValue("id", kRepeatTemplateId);
    m_repeatRecorder.BeginDefinition(id);
    const char* indexName = attributes.GetValue("index_name");
    m_repeatIndexName = indexName != nullptr ? indexName : "index";
    return countRead && startRead;
}

bool CSkinParser::OnRepeatEnd()
{
    m_repeatRecorder.EndDefinition();
    m_bRecordingRepeat = false;
    std::unique_ptr<IParsedTemplate> body(m_repeatRecorder.GetParsedTemplates().Detach(kRepeatTemplateId));

    // The parameters are taken over so that REPEAT elements of the body can
    // use them while it is replayed.
    const long long count = m_nRepeatCount;
    const long long start = m_nRepeatStart;
    const CCharString indexList(m_repeatIndexList);
    const CCharString indexName(m_repeatIndexName);
    m_repeatRecorder.Clear();
    m_nRepeatCount = 0;
    m_nRepeatStart = 0;
    m_repeatIndexList.Clear(false);
    m_repeatIndexName.Clear(false);

    if (!body)
        return true;

    std::vector<CCharString> indexes;
    if (indexList.GetLength() > 0)
    {
        Core::CStringTokenizer tokenizer(indexList, ';');
        for (tokenizer.First(); !tokenizer.IsEnd(); tokenizer.Next())
            indexes.push_back(tokenizer.GetToken());
    }
    const long long passes =
        indexList.GetLength() > 0 ? static_cast<long long>(indexes.size()) : (count > 0 ? count : 0);
    if (passes == 0)
        return true;

    // A repetition that cannot fit in what is left of the budget makes no
    // pass at all.
    const CTemplateNode* root = dynamic_cast<const CTemplateNode*>(body.get());
    const long long costPerPass = 1 + (root != nullptr ? CountNodes(*root) - 1 : 0);
    if (m_pBudget->m_bReplaySpent || passes * costPerPass > kReplayBudget - m_pBudget->m_nReplayCost)
    {
        SpendReplayBudget(kReplayBudget + 1);
        return false;
    }

    for (long long i = 0; i < passes; ++i)
    {
        if (!SpendReplayBudget(1))
            return false;
        CCharString index;
        if (indexList.GetLength() > 0)
        {
            index = indexes[static_cast<size_t>(i)];
        }
        else
        {
            index.Reserve(24, false);
            index.Format("%lld", start + i);
        }
        CNamedAttributes passAttributes;
        passAttributes.SetValue(indexName.GetString(), index.GetString());
        ++m_nDepth;
        std::unique_ptr<IParsedTemplateInstance> unfinished;
        RunReplay(++m_nLastEmitter, [&] { unfinished.reset(body->Instantiate(passAttributes, this)); });
        --m_nDepth;
        RemoveOutOfScopeLocalVariables();
    }
    return true;
}

bool CSkinParser::OnScript(const IConstNamedAttributes& attributes)
{
    if (attributes.GetValue("src") == nullptr)
    {
        LogMessage(0, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    LogMessage(1, "SCRIPT: current engine does not supports scripts.");
    return true;
}

// --- File attribute lookups ---

bool CSkinParser::CheckFileExists(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    if (const bool* known = m_fileCache.Find(path))
        return *known;
    const bool exists = CoreUtilities::FileExists(path);
    m_fileCache.Insert(path, exists);
    return exists;
}

void CSkinParser::ClearFileCache()
{
    m_fileCache.Clear();
}

char* CSkinParser::GetAttributePath(const IConstNamedAttributes& attributes, const char* name) const
{
    return CNamedAttributes::GetFilePath(attributes, name, m_rootFolder.GetString());
}

char* CSkinParser::FindVariant(const IConstNamedAttributes& attributes, const char* const* parts, int count)
{
    for (int k = count; k >= 1; --k)
    {
        char* path = GetAttributePath(attributes, Concatenate(parts, 0, k).GetString());
        if (path == nullptr)
            continue;
        CoreUtilities::CFilePath variant;
        variant.Attach(path);
        variant.InsertBeforeExtension(Concatenate(parts, k, count).GetString());
        if (CheckFileExists(variant.GetString()))
            return variant.Detach();
    }
    return nullptr;
}

char* CSkinParser::GetFileAttribute(const IConstNamedAttributes& attributes, const CFileNameParts& parts)
{
    return GetAttributePath(attributes, Concatenate(parts.GetBuffer(), 0, parts.GetCount()).GetString());
}

char* CSkinParser::FindExistingFileVariant(const IConstNamedAttributes& attributes,
                                           const CFileNameParts& parts)
{
    return FindVariant(attributes, parts.GetBuffer(), parts.GetCount());
}

char* CSkinParser::GetFileAttributeWithFallbacks(const IConstNamedAttributes& attributes,
                                                 const CFileNameParts& parts)
{
    if (char* path = GetFileAttribute(attributes, parts))
        return path;
    for (int m = parts.GetCount(); m >= 1; --m)
    {
        if (char* path = FindVariant(attributes, parts.GetBuffer(), m))
            return path;
    }
    return nullptr;
}

char* CSkinParser::GetCombinedFileAttribute(const IConstNamedAttributes& attributes,
                                            const CFileNameParts& baseParts, const CFileNameParts& stateParts)
{
    const int b = baseParts.GetCount();
    const int s = stateParts.GetCount();
    std::vector<const char*> list(baseParts.GetBuffer(), baseParts.GetBuffer() + b);
    list.insert(list.end(), stateParts.GetBuffer(), stateParts.GetBuffer() + s);
    if (char* path = GetAttributePath(attributes, Concatenate(list.data(), 0, b + s).GetString()))
        return path;
    for (int k = b; k >= 1; --k)
    {
        for (int i = 0; i < s; ++i)
        {
            std::vector<const char*> variant(baseParts.GetBuffer(), baseParts.GetBuffer() + k);
            variant.insert(variant.end(), stateParts.GetBuffer() + i, stateParts.GetBuffer() + s);
            if (char* path = FindVariant(attributes, variant.data(), static_cast<int>(variant.size())))
                return path;
        }
    }
    return nullptr;
}

char* CSkinParser::GetFileAttributeVariant(const IConstNamedAttributes& attributes, const char* name,
                                           const char* nameSuffix, const char* fileSuffix)
{
    if (name == nullptr)
        return nullptr;
    CCharString fullName(name);
    fullName.Append(nameSuffix, false);
    if (char* path = GetAttributePath(attributes, fullName.GetString()))
        return path;
    char* path = GetAttributePath(attributes, name);
    if (path == nullptr || fileSuffix == nullptr)
        return path;
    CoreUtilities::CFilePath variant;
    variant.Attach(path);
    variant.InsertBeforeExtension(fileSuffix);
    return variant.Detach();
}

// --- Parsing report ---

void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, void* widget, bool showWarnings, bool showInfo)
{
    const char* const prefixes[] = {"error: ", "warning: ", "info: "};
    const std::size_t limitPrefixLength = std::strlen(CSkinParser::kMessageLimitPrefix);
    // The message limit's messages come first, so that a box that shows
    // only a report's first lines still says that the report was cut; the
    // limit of errors and warnings is listed in every error box.
    auto appendEntries = [&](CCharString& text, bool errors, bool warnings, bool infos, bool withPrefix)
    {
        for (const bool limits : {true, false})
        {
            for (const CoreUtilities::CMemMessageLog::CEntry& entry : log.GetEntries())
            {
                const bool limit =
                    entry.code != 0 && std::strncmp(entry.text.GetString(), CSkinParser::kMessageLimitPrefix,
                                                    limitPrefixLength) == 0;
                if (limit != limits)
                    continue;
                const bool listed = (entry.code == 0 && errors) ||
                                    (entry.code == 1 && (warnings || (limit && errors))) ||
                                    (entry.code == 2 && infos);
                if (!listed)
                    continue;
                text.Append("\n- ", false);
                if (withPrefix)
                    text.Append(prefixes[entry.code], false);
                text.Append(entry.text, false);
            }
        }
    };

    ISkinParsingReportSink& sink = GetSkinParsingReportSink();
    if (log.GetCodeCount(0) > 0)
    {
        CCharString text("There were errors while parsing the skin:");
        appendEntries(text, true, showWarnings, showInfo, true);
        sink.Show(ESkinParsingReportKind::Error, "Skin Parsing Error", text.GetString(), widget);
        return;
    }
    if (log.GetCodeCount(1) > 0 && showWarnings)
    {
        CCharString text("There were warnings while parsing the skin:");
        appendEntries(text, false, true, showInfo, true);
        sink.Show(ESkinParsingReportKind::Warning, "Skin Parsing Warning", text.GetString(), widget);
        return;
    }
    log.Log(2, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    CCharString text("Information logged during skin parsing:");
    appendEntries(text, false, false, true, false);
    sink.Show(ESkinParsingReportKind::Information, "Skin Parsing Info", text.GetString(), widget);
}

} // namespace SkinEngine
} // namespace Zarvo
