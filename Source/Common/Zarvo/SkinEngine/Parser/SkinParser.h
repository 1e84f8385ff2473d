#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/SkinEngine/Parser/DefineParser.h"
#include "Zarvo/SkinEngine/Parser/IParserElementHandler.h"
#include "Zarvo/SkinEngine/Parser/SkinParsingReportSink.h"
#include "Zarvo/SkinEngine/Parser/TemplateParser.h"
#include "Zarvo/SkinEngine/Parser/XercesSupport.h"

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReader;
XERCES_CPP_NAMESPACE_END

namespace Zarvo
{
namespace SkinEngine
{

// The attributes of one element as the XML reader delivers them.
class CXMLNamedAttributes : public Containers::CNamedAttributes
{
public:
    CXMLNamedAttributes();
    ~CXMLNamedAttributes() override;
    // Adds the pair (UTF-8 texts of the reader's UTF-16 texts), or replaces
    // the value when the name is present.
    virtual void AddXMLAttribute(const XMLCh* name, const XMLCh* value);
};

class CSkinParser;

// What one piece of parsing work may still do: the files it may read
// (CSkinParser::kFileReadBudget), the bytes it may read from them
// (CSkinParser::kByteReadBudget), the elements it may replay
// (CSkinParser::kReplayBudget), the collection items it may build
// (CSkinParser::kItemBudget), the text that variable substitutions may make
// (CSkinParser::kSubstitutionBudget), the pixels that the skin's pictures
// may take decoded (CSkinParser::kImagePixelBudget) and the fonts that its
// elements may ask (CSkinParser::kFontBudget). A parse opens one of its own for its
// duration. The parsers that build collection items have none of their own:
// they spend from the budget of their item factory (CSkinItemBudget), so
// that a skin with all its items stays within one budget.
class CSkinParseBudget
{
public:
    CSkinParseBudget() = default;
    CSkinParseBudget(const CSkinParseBudget&) = delete;
    CSkinParseBudget& operator=(const CSkinParseBudget&) = delete;

    // Open while a piece of work spends from it; counted, so that a budget
    // opened by a parse stays open until that parse ends.
    void Open() { ++m_nOpen; }
    void Close();
    bool IsOpen() const { return m_nOpen > 0; }
    // Whether the item budget was spent: no further item is built.
    bool AreItemsSpent() const { return m_bItemsSpent; }

private:
    friend class CSkinParser;

    long m_nReplayCost = 0;
    bool m_bReplaySpent = false;
    int m_nFilesRead = 0;
    bool m_bFilesSpent = false;
    unsigned long long m_nBytesRead = 0;
    bool m_bBytesSpent = false;
    int m_nItems = 0;
    bool m_bItemsSpent = false;
    int m_nItemReports = 0;
    unsigned long long m_nSubstituted = 0;
    bool m_bSubstitutionsSpent = false;
    unsigned long long m_nImagePixels = 0;
    bool m_bImagePixelsSpent = false;
    std::unordered_set<std::string> m_fonts;
    bool m_bFontsSpent = false;
    int m_nOpen = 0;
    // The parser whose parse opened the budget, while that parse runs: a
    // limit reached by an item's parser is logged there and fails that
    // parse (the items' own logs may be dropped or shown apart).
    CSkinParser* m_pOwner = nullptr;
};

// The budget that the item parsers of one collection spend. Each resize of
// the collection spends one budget, shared by every item it builds and by
// the collections built inside those items: while the parse that read the
// collection runs, that parse's own budget (a skin's load, items included,
// reads at most kFileReadBudget files); afterwards a fresh one per resize
// (each later rebuild of the items is one bounded piece of work).
class CSkinItemBudget
{
public:
    // `origin`: the budget of the parser that read the collection.
    explicit CSkinItemBudget(std::shared_ptr<CSkinParseBudget> origin);
    // Closes the budget of a resize that never ended.
    ~CSkinItemBudget();
    CSkinItemBudget(const CSkinItemBudget&) = delete;
    CSkinItemBudget& operator=(const CSkinItemBudget&) = delete;

    // Held while one item is built: the item spends the budget of the
    // running resize, else one taken for this item alone.
    class CItemScope
    {
    public:
        explicit CItemScope(CSkinItemBudget& budget) : m_budget(budget) { m_budget.BeginItem(); }
        ~CItemScope() { m_budget.EndItem(); }
        CItemScope(const CItemScope&) = delete;
        CItemScope& operator=(const CItemScope&) = delete;

    private:
        CSkinItemBudget& m_budget;
    };

    // Takes the budget for a resize (a resize that did not end is ended
    // first) and holds it open until EndResize.
    void BeginResize();
    void EndResize();
    // The budget being spent: not null inside a resize or an item scope.
    const std::shared_ptr<CSkinParseBudget>& GetBudget() const { return m_pCurrent; }

private:
    void BeginItem();
    void EndItem();
    void Take();
    void Release();

    std::shared_ptr<CSkinParseBudget> m_pOrigin;
    std::shared_ptr<CSkinParseBudget> m_pCurrent;
    bool m_bInResize = false;
    int m_nItems = 0;
};

// Called when an element starts, with its attributes; answers success.
using IStartElementHandler = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
// Called when an element ends; answers success.
using IEndElementHandler = Core::TIReturnCommand<bool>;
// An attribute name given in parts (texts not owned), concatenated without
// separator: "image", "_mouse", "_mask".
using CFileNameParts = Core::TDynamicVector<const char*, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

// Reads skin files (root element "SKIN") and model files ("MODEL"). The
// structural layer of the skin language is expanded here: INCLUDE and
// INCLUDE_ONCE, VARIABLE and LOCAL_VARIABLE, REPEAT, SCRIPT, DEFINE and
// UNDEFINE, TEMPLATE and the uses of templates. Every other element goes to
// the handlers registered under its name. Problems go to the message log
// with level 0; a failed element never stops the parse, it makes Parse
// answer false.
//
// No external resource is ever read: external DTDs and entities are refused
// with an error, entity expansion is limited, and files are opened by their
// path only. The XML library is held initialised from construction to
// destruction (counted over the process).
//
// A parser is used by one thread at a time; several parsers may run on
// several threads at once.
class CSkinParser : public xercesc::DefaultHandler, public IParserElementHandler
{
public:
    // The root folder and the current file, as a collection item's parser
    // needs them to resolve file attributes as the parser of its collection
    // did, and the budget that the parser spends (see CSkinItemBudget).
    class CPublicState : public Serialization::ISerializable
    {
    public:
        explicit CPublicState(CSkinParser& parser);
        // "rootFilePath" (the root folder) and "currentFile".
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Reads both; a missing one is left empty. True when both were read.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        std::shared_ptr<CSkinParseBudget> GetBudget() const;
        ~CPublicState() override;

    private:
        CSkinParser& m_parser;
    };

    // Elements replayed (from templates, repetitions and collection items),
    // REPEAT passes and collection items allowed in one parse, the items
    // that the parse builds included (see CSkinItemBudget); when it is
    // spent, further replays stop with one error.
    static constexpr long kReplayBudget = 1000000;
    // Files read in one parse: the parsed file and every file read for an
    // INCLUDE or INCLUDE_ONCE, however often the same file comes back, by
    // the parse and by the collection items it builds. Past it no further
    // file is read, with one error per parse. Files including the next one
    // twice would otherwise make the work grow as a power of two of the
    // chain's length (each read costs a fresh XML reader, some 0.1 to
    // 0.2 ms), and so would a collection of thousands of items whose body
    // includes files; a skin needs a few dozen files at most.
    static constexpr int kFileReadBudget = 1024;
    // Bytes read in one parse, over the same files as kFileReadBudget (a
    // file read again counted again). Past it no further file is read, with
    // one error per parse. A thousand INCLUDEs of one file of a megabyte fit
    // in the file budget and would keep a host waiting for a minute; 4 MB
    // of empty elements take the reader about a second, and the factory
    // skin is a few kilobytes.
    static constexpr unsigned long long kByteReadBudget = 4ull << 20;
    // A skin or model file larger than this (1 MB) is not read, nor any
    // file after it in the parse: the parse fails with one error naming the
    // file and the limit.
    static constexpr unsigned long long kMaxSkinFileSize = 1ull << 20;
    // Collection items built in one parse, over every collection and every
    // level of collections inside items (the 4096 items of the largest
    // collection). Past it the remaining items are left empty, with one
    // error per parse. Each item costs a parser and a builder of its own,
    // and a collection of 128 items inside a collection of 128 items would
    // build 16,512 of them.
    static constexpr int kItemBudget = 4096;
    // The longest attribute value that variable substitution makes (1 MB):
    // a longer one is cut before the reference that does not fit, with an
    // error naming the variable. A variable made of the one before twice
    // doubles at each line: 20 lines from 100 bytes would make 100 MB.
    static constexpr unsigned long long kMaxSubstitutedValueLength = 1ull << 20;
    // The text that variable substitutions make in one parse (16 MB), over
    // every value they change (templates' parameters and repetitions'
    // indexes included) and the collection items the parse builds. Past it
    // the value at hand is cut, with one error per parse, and the values
    // after it keep no substituted text. The factory skin makes a few
    // kilobytes; values within kMaxSubstitutedValueLength used thousands of
    // times would otherwise still make gigabytes.
    static constexpr unsigned long long kSubstitutionBudget = 16ull << 20;
    // The pixels that the pictures of one skin's load take decoded (64 M,
    // 256 MB), the collection items it builds included: each picture file
    // decoded, each picture composed with its mask and each hit-test mask
    // made counts its pixels; a picture the image cache already holds costs
    // nothing more. Past it the picture at hand and the rest are not
    // decoded, with one error per parse naming the file. 200 pictures of
    // 4096 x 4096 (each within the per-picture limit, 72 KB as files) would
    // take 13 GB; the factory skin takes under 2 M pixels.
    static constexpr unsigned long long kImagePixelBudget = 64ull << 20;
    // The distinct fonts (face, size, weight, italic, angle: what makes one
    // native font) that the elements of one skin's load may ask, the
    // collection items it builds included; a font asked again costs
    // nothing more. Past it the element at hand and every later one that
    // asks a new font keep the font they inherit, with one error per parse
    // naming the element. Each new font costs a font look-up and its glyph
    // caches when text is drawn (tens of milliseconds and hundreds of
    // kilobytes at large sizes): 2,000 sizes of one face took half a minute
    // and 620 MB; the factory skin asks three.
    static constexpr size_t kFontBudget = 64;
    // Collection items whose errors are shown in a report of their own, per
    // budget: the items of one body usually repeat the same errors, and
    // each report is a box that the user must close.
    static constexpr int kMaxItemReports = 10;
    // Elements nested in a skin's text (an included file's elements counted
    // from the INCLUDE's level): an element deeper than this fails the
    // parse with one error naming the limit, and nothing more of the file
    // (nor of the files that include it) is read. The reader's own work
    // grows faster than the depth (100,000 nested elements would keep a
    // host waiting for minutes); no skin needs more than a few dozen levels.
    static constexpr int kMaxElementDepth = 256;
    // Elements open at once (file nesting, template nesting and replays
    // together); deeper elements are refused with one error per parse, which
    // keeps the replay recursion within a normal thread stack.
    static constexpr int kMaxOpenElements = 2048;
    // Entity references expanded in one file; beyond it the reader stops with
    // a fatal error (a few nested entities would otherwise expand into
    // gigabytes).
    static constexpr unsigned kMaxEntityExpansions = 10000;
    // More nested uses of one template than this are refused.
    static constexpr int kMaxTemplateInstances = 255;
    // Messages that one parse writes to its log, counted apart for errors
    // and warnings together and for information: the first one past it is
    // replaced by one message of the limit (a warning for errors and
    // warnings, information for information), and the rest of that kind
    // are dropped. The limits' own errors are always written. A skin of a
    // million unknown elements would otherwise log a million lines, held
    // in memory and shown in the report; information, which a report
    // shows only when asked, never crowds out an error or brings a box.
    static constexpr int kMaxLoggedMessages = 1000;
    // How the message of the message limit begins: a report lists it first.
    static constexpr const char* kMessageLimitPrefix = "Too many messages: ";

    // The log is not owned and must outlive the parser.
    explicit CSkinParser(Core::IMessageLog* log);
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;
    ~CSkinParser() override;

    // --- Reader callbacks ---
    // Refuses every external entity and DTD: logs an error and hands the
    // reader an empty text.
    xercesc::InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override;
    void resetDocument() override;
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const xercesc::Attributes& attrs) override;
    void error(const xercesc::SAXParseException& exc) override;
    void fatalError(const xercesc::SAXParseException& exc) override;
    void warning(const xercesc::SAXParseException& exc) override;
    void resetErrors() override;

    // --- Element dispatch (also the sink of replays) ---
    bool OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes) override;
    bool OnEndElement(const char* name) override;
    // Within kMaxSubstitutedValueLength per value and kSubstitutionBudget
    // per budget; a value cut logs its error and fails the parse.
    bool SubstituteValues(const char* name, const Containers::IConstNamedAttributes& variables,
                          Containers::INamedAttributes& attributes) override;

    // --- Handlers ---
    // Deletes every handler, the structural ones included.
    void ClearElementHandlers();
    // Deletes every handler and registers the structural ones again.
    void ResetElementHandlers();
    // Takes ownership of the handler and replaces (deletes) one registered
    // under the name before. A null name deletes the handler and answers
    // false; a null handler answers false and changes nothing.
    bool RegisterElementHandler(const char* name, IStartElementHandler* handler);
    bool RegisterElementEndHandler(const char* name, IEndElementHandler* handler);
    // The name the first element of the root file must have; null or empty
    // turns the check off.
    void SetRootElementName(const char* name);

    // Reads the file and everything it includes; true when nothing failed.
    bool Parse(const char* path);
    // The name of the last element that the reader started (replays do not
    // change it); empty before the first one.
    const char* GetCurrentElementName() const { return m_currentElementName.GetString(); }

    // Records the children of the element being handled instead of
    // dispatching them (after definitions, variables and template uses are
    // expanded). Called from a start handler; nothing when a recording is
    // already open. The attribute set is kept (not owned) and handed back.
    void StartRecordingContent(Containers::CNamedAttributes* keptAttributes);
    // Ends the recording and answers what was recorded (owned by the caller,
    // replayable once per collection item), handing the kept set back
    // through `keptAttributes`. Without a recording: null, and the pointer is
    // set to null.
    IParsedTemplate* StopRecordingContent(Containers::CNamedAttributes*& keptAttributes);

    CPublicState& GetPublicState() { return m_publicState; }

    // --- Collection items ---
    // A parser that builds collection items spends from `budget` (not null)
    // instead of a budget of its own; Parse opens one of its own again.
    void ShareBudget(std::shared_ptr<CSkinParseBudget> budget);
    // Replays a recorded body (StopRecordingContent) once, with the item's
    // attributes, as one pass of a repetition: the pass and the body's
    // elements count against the replay budget. A body that does not fit in
    // what is left of the budget is not replayed at all (with the limit's
    // error), nor is any body once the replay budget is spent. True when the
    // body was replayed.
    bool ReplayRecordedContent(IParsedTemplate& content, const Containers::IConstNamedAttributes& attributes);
    // Takes one collection item from kItemBudget, before the item is built;
    // false (with one error per budget) when it is spent: the item is then
    // not built.
    bool SpendItemBudget();
    // Whether an item that logged errors may show its report
    // (kMaxItemReports per budget); the first one refused logs one warning
    // in the log of the parse that spends the budget (else in this one's).
    bool TakeItemReport();

    // --- Pictures ---
    // Takes the decoded pixels of a picture that the skin is about to make
    // from the file at `path` from kImagePixelBudget; false when they do not
    // fit (with one error per budget naming the file), and from then on for
    // every picture: the picture is then not made.
    bool SpendImagePixels(unsigned long long pixels, const char* path);
    bool AreImagePixelsSpent() const { return m_pBudget->m_bImagePixelsSpent; }

    // --- Fonts ---
    // Takes the font that `key` names (one text per native font) from
    // kFontBudget unless the budget holds it already; false when it does
    // not fit (with one error per budget naming the current element): the
    // element then keeps the font it inherits.
    bool SpendFont(const std::string& key);

    // --- File attribute lookups ---
    // Every path is the root folder joined with the attribute's value,
    // normalised, as a new[] text that the caller frees; null when absent.
    //
    // Whether the file exists, remembered per path text until ClearFileCache.
    // Null or the empty text answers false.
    bool CheckFileExists(const char* path);
    void ClearFileCache();
    // The path of the attribute named by all parts; no existence check.
    char* GetFileAttribute(const Containers::IConstNamedAttributes& attributes, const CFileNameParts& parts);
    // For k = n down to 1: the path of the attribute named by the first k
    // parts with the remaining parts inserted before its extension, when
    // that file exists.
    char* FindExistingFileVariant(const Containers::IConstNamedAttributes& attributes,
                                  const CFileNameParts& parts);
    // The attribute of all parts when present (no existence check), else the
    // first existing variant of the first m parts, m = n down to 1.
    char* GetFileAttributeWithFallbacks(const Containers::IConstNamedAttributes& attributes,
                                        const CFileNameParts& parts);
    // The attribute of base + state parts when present (no existence check),
    // else the first existing variant of the first k base parts followed by
    // the state parts from i on (k = b down to 1, i = 0 up to s - 1).
    char* GetCombinedFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                   const CFileNameParts& baseParts, const CFileNameParts& stateParts);
    // The attribute name + nameSuffix when present, else the attribute name
    // with fileSuffix inserted before its extension; no existence check.
    // Either suffix may be null.
    char* GetFileAttributeVariant(const Containers::IConstNamedAttributes& attributes, const char* name,
                                  const char* nameSuffix, const char* fileSuffix);

private:
    struct COpenElement;
    struct CFileIdentity
    {
        unsigned long long device;
        unsigned long long inode;
    };
    struct CLocalVariable
    {
        int depth;
        Core::CCharString name;
    };

    // Structural handlers.
    void RegisterStructuralHandlers();
    bool OnInclude(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineStart(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineEnd();
    bool OnUndefineStart(const Containers::IConstNamedAttributes& attributes);
    bool OnUndefineEnd();
    bool OnTemplateStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateEnd();
    bool OnVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatStart(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatEnd();
    bool OnScript(const Containers::IConstNamedAttributes& attributes);

    void BeginParse();
    void EndParse();
    void ResetParseState();
    bool ParseFile(const char* path);
    // Closes, innermost first, the elements that the emitter left open.
    void CloseOpenElements(std::uint64_t emitter);

    bool DispatchStart(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool DispatchEnd(const char* name);
    COpenElement* PushOpenElement(const char* name);
    std::unique_ptr<COpenElement> PopOpenElement(std::uint64_t emitter);
    bool CheckRootElement(const Core::CCharString& name);
    bool RunStartHandler(IStartElementHandler* handler, const Containers::IConstNamedAttributes& attributes);
    bool RunEndHandler(const char* name);
    void RetireHandlers();
    // Replays `replay` with the emitter as the source of its elements.
    template <class F> void RunReplay(std::uint64_t emitter, F&& replay);
    // Takes `cost` from the replay budget; false (with one error per
    // budget) when it does not fit.
    bool SpendReplayBudget(long cost);
    // Takes one file read from kFileReadBudget; false (with one error per
    // budget) when it is spent.
    bool SpendFileReadBudget();
    // Takes `size` bytes from kByteReadBudget; false (with one error per
    // budget) when they do not fit.
    bool SpendByteReadBudget(unsigned long long size);
    // Fails this parser and the budget's owner, in whose log the error goes
    // (else in this parser's).
    void ReportBudgetLimit(const char* text);
    // Reports a limit that ends the reading of files, naming the file at
    // hand: "<limit>; '<file>' and the rest are skipped".
    void ReportFileLimit(const char* limit);
    bool DefineVariable(const Containers::IConstNamedAttributes& attributes);
    void RemoveOutOfScopeLocalVariables();
    bool EvaluateFormulaAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                  int& value);

    unsigned long long GetCurrentLine() const;
    // Stops the parse at kMaxElementDepth with its error.
    void ReportNestingLimit(const char* name);
    // " (" + the current file relative to the root folder + ")".
    Core::CCharString GetFileSuffix() const;
    void ReportReaderProblem(int code, const char* prefixFormat, const xercesc::SAXParseException& exc);
    void LogMessage(int code, const char* text);
    // Written whatever kMaxLoggedMessages says.
    void LogLimitMessage(const char* text);

    char* GetAttributePath(const Containers::IConstNamedAttributes& attributes, const char* name) const;
    char* FindVariant(const Containers::IConstNamedAttributes& attributes, const char* const* parts,
                      int count);

    // Held first, released last.
    CXMLLibraryHolder m_xmlLibrary;
    Containers::TStringHashMap<bool> m_fileCache;
    Containers::TStringHashMap<std::unique_ptr<IStartElementHandler>> m_startHandlers;
    Containers::TStringHashMap<std::unique_ptr<IEndElementHandler>> m_endHandlers;
    Core::IMessageLog* m_pLog;
    bool m_bSuccess;
    Core::CCharString m_currentElementName;
    bool m_bRootSeen;
    CDefineParser m_definitions;
    CTemplateParser m_templateRecorder;
    CTemplateParser m_repeatRecorder;
    int m_nRepeatCount;
    int m_nRepeatStart;
    Core::CCharString m_repeatIndexList;
    Core::CCharString m_repeatIndexName;
    bool m_bRecordingRepeat;
    std::unique_ptr<CTemplateParser> m_pContentRecorder;
    Containers::CNamedAttributes* m_pKeptAttributes;
    int m_nRecorderNesting;
    bool m_bInDefine;
    bool m_bInUndefine;
    bool m_bInTemplate;
    xercesc::SAX2XMLReader* m_pCurrentReader;
    const xercesc::Locator* m_pLocator;
    Containers::CNamedAttributes m_variables;
    Core::CCharString m_rootElementName;
    Core::CCharString m_currentFile;
    Core::CCharString m_rootFolder;
    std::set<Core::CCharString> m_includedOnce;
    // Every element started and not yet ended, with the way its start was
    // dispatched; a template use holds its paused instance here.
    std::vector<std::unique_ptr<COpenElement>> m_openElements;
    std::vector<CLocalVariable> m_localVariables;
    int m_nDepth;
    CPublicState m_publicState;

    xercesc::SecurityManager m_securityManager;
    std::vector<CFileIdentity> m_filesBeingRead;
    // The source of the elements being dispatched: each reader and each
    // template replay has its own number, so that an end finds its start.
    std::uint64_t m_nEmitter;
    std::uint64_t m_nLastEmitter;
    int m_nReplayNesting;
    // Never null: the parse's own budget, or the one shared for items.
    std::shared_ptr<CSkinParseBudget> m_pBudget;
    bool m_bNestingReported;
    // Errors and warnings, and information, logged in this parse.
    int m_nLoggedMessages = 0;
    int m_nLoggedInformation = 0;
    // The depth of the elements the readers reported, across INCLUDEs, and
    // whether the parse stopped at kMaxElementDepth.
    int m_nTextDepth;
    bool m_bStopped;
    // Templates whose recursion warning was logged in this parse.
    std::set<Core::CCharString> m_recursionReported;
    bool m_bParsing;
    // Handlers replaced while a handler runs are deleted once none runs.
    int m_nRunningHandlers;
    std::vector<std::unique_ptr<IStartElementHandler>> m_retiredStartHandlers;
    std::vector<std::unique_ptr<IEndElementHandler>> m_retiredEndHandlers;
};

// Shows the messages of a parse through the report sink: errors (with the
// warnings and information entries when asked) in an error report, else
// warnings in a warning report when asked, else logs "Skin parsing
// successful" and, when asked, shows the information entries. `widget` is
// handed to the sink untouched.
void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, void* widget, bool showWarnings,
                           bool showInfo);

} // namespace SkinEngine
} // namespace Zarvo
