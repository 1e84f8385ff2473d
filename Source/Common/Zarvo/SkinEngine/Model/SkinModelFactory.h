#pragma once

#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/DataModel/ObjectInfo.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/ParamValueToText.h"
#include "Zarvo/DataModel/Reverse.h"
#include "Zarvo/Runtime/DynamicObjectsDictionary.h"

namespace Zarvo
{
namespace DataModel
{
namespace Objects
{
class CCaptureParamLink;
class CCaptureParamConnection;
class CCurveFromParamOverTime;
class CCaptureSurfaceFromCurveOverTime;
} // namespace Objects
} // namespace DataModel
namespace Math
{
enum class EFormulaBound;
} // namespace Math
} // namespace Zarvo

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

class CSkinParser;
class CSkinCollection;
class CForEachSkinCollection;
class ISkinCollectionItemFactory;
class ISkinModel;
class ISkinModelExposure;

namespace Detail
{
struct CStateObjectDescription;
} // namespace Detail

// The model builder: turns the model elements of a skin or model file
// ("PARAM", "CURVE", "PARAM_LINK", "FORMULA_CURVE", "COLLECTION" and the
// others) into objects of a skin model.
//
// It registers one handler per model element on its parser. The parse
// handlers create the objects and hand them to the model (with ownership)
// under their identifiers; identifiers that an element refers to are not
// resolved while the element is read: each becomes a deferred binding
// command, run when the model section ends (OnModelEnd), so an element may
// name an object defined further down or published into the model before
// the file was read. The pre-parse handlers create nothing: they only enter
// into the model's object filter the identifiers that the file refers to,
// so that a reduced parse builds just those (and the objects kept
// persistent or exposed).
//
// With a parent model (a collection item's builder) identifiers are looked
// up in the parent's dictionary and the parent's filter decides what is
// wanted; objects still go to the builder's own model, and at the section
// end they are also entered (without ownership) in the parent's dictionary.
//
// Messages go to the message log as (kind, text, 0), kind 0 error, 1
// warning, 2 information. A handler that fails answers false; the parser
// goes on with the next element.
//
// A builder is used by one thread at a time and keeps no shared state: a
// skin's builder runs on the main thread, the plug-in's model files on the
// shared message-loop thread.
class CSkinModelFactory
{
public:
    using IConstNamedAttributes = Containers::IConstNamedAttributes;
    using CParamInfo = DataModel::Objects::CParamInfo;

    // Texts of the section end and of the passes.
    static constexpr const char* kPreParsingMessage = "Pre-Parsing the model...";
    static constexpr const char* kParsingMessage = "Parsing the model...";
    static constexpr const char* kParseFailedMessage = "Fatal error: model parsing failed";

    // Stores the arguments (none is owned; the log may be null) and
    // registers the parse handlers on the parser.
    CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                      ISkinModel* parentModel = nullptr);
    // ClearDeferredCommands; the model, parser, log and collections stay.
    virtual ~CSkinModelFactory();

    CSkinModelFactory(const CSkinModelFactory&) = delete;
    CSkinModelFactory& operator=(const CSkinModelFactory&) = delete;

    // Sets the parent model (null for none); the dictionary and the filter
    // follow it.
    void SetModel(ISkinModel* parentModel);
    ISkinModel* GetModel() const { return m_pModel; }
    ISkinModel* GetParentModel() const { return m_pParentModel; }

    // Register the parse (26 start, 3 end) or pre-parse (25 start, 2 end)
    // handlers; a later registration of a name replaces the earlier one.
    void RegisterParseHandlers();
    void RegisterPreParseHandlers();

    // The pre-parse pass: marks what the file refers to. Answers the
    // parse's result, which also becomes the pre-parsed flag.
    bool PreParseModel(const char* path);
    // The parse pass. Without reduced, or after a successful PreParseModel,
    // every object is wanted; reduced on a builder not pre-parsed runs the
    // pre-parse first. Logs the fatal-error text and answers false when a
    // pass fails.
    bool ParseModel(const char* path, bool reduced);

    // The start and end steps of a model section ("MODEL"; also run by a
    // skin's "SKIN" handlers and by collection items).
    bool OnModelStart(const IConstNamedAttributes& attributes);
    bool OnModelEnd();

    // Marks the text of the attribute as wanted when it is present.
    void MarkReferencedObject(const IConstNamedAttributes& attributes, const char* name);
    // Marks every ";"-separated field of the list (none for null or "").
    void MarkReferencedIds(const char* list);
    // Adds an identifier to those made persistent at the section end.
    void AddPersistentId(const char* id);

    // Hands the item factory (owned from then on) to the pending COLLECTION
    // (resp. FOREACH), which is then no longer pending; without one the
    // factory is destroyed. Both answer true.
    bool SetPendingCollectionItemFactory(ISkinCollectionItemFactory* factory);
    bool SetPendingForEachItemFactory(ISkinCollectionItemFactory* factory);

    // Empties the identifier lists, clears the pre-parsed flag and destroys
    // every queued command unrun. The pending collections stay.
    void ClearDeferredCommands();

    // Appends a binding command of the user interface to the link commands,
    // behind everything queued before: it runs at the linking step of the
    // section end, after the model's own links. Takes it over.
    void AppendLinkCommand(Core::TIReturnCommand<bool>* command) { QueueLink(command); }
    // The dictionary in which identifiers are looked up and the filter that
    // decides what is wanted: the parent model's with a parent model.
    ISkinDynamicObjectsDictionary& GetDictionary() const { return *m_pDictionary; }
    ISkinModelExposure& GetFilter() const { return *m_pFilter; }
    // Whether a COLLECTION (resp. FOREACH) start waits for its item factory.
    bool HasPendingCollection() const { return m_pPendingCollection != nullptr; }
    bool HasPendingForEach() const { return m_pPendingForEach != nullptr; }

    // --- Attribute readers ---
    // Attribute names are the prefix (null for none) followed by the base
    // name.

    // "boolean" 0, "integer" and "enumeration" 1, anything else 2 (real).
    static int ReadParamType(const IConstNamedAttributes& attributes, const char* name);
    // The scale kind of a response curve: "log3" 0, "log2" 1, "log1" 2,
    // "square_root" 4, "log" 5, "exp" 7, "square" 8, "exp1" 10, "exp2" 11,
    // "exp3" 12, anything else (or absent) 6, linear.
    static int ReadResponseCurveKind(const IConstNamedAttributes& attributes, const char* name);
    // Type, range, default, unit, name, comment and enumeration list of a
    // description. An enumeration's list is published as the string
    // "<id><prefix>.enum_values" (always, whatever the filter says); false
    // only when that registration is refused.
    bool ReadParamInfo(CParamInfo& target, const IConstNamedAttributes& attributes, const char* prefix);
    // Name, then comment; absent attributes set nothing. True.
    static bool ReadNameAndComment(DataModel::IObjectInfo& target, const IConstNamedAttributes& attributes,
                                   const char* prefix);
    // "value_format", "content", "value_suffix" and "significant_digits" of
    // a value shown as text. True.
    bool ReadValueFormat(DataModel::Objects::CParamValueToText& target,
                         const IConstNamedAttributes& attributes);
    // Queues the id for persistence and exposure at the section end when
    // "persistent" or "exposed" is exactly "true".
    void ReadPersistenceAttributes(const char* id, const IConstNamedAttributes& attributes);
    // Enabled unless the attribute is exactly "false"; publishes
    // "<id>.<prefix>enabled". False only when the publication is refused.
    bool ReadEnabledAttribute(Core::IEnable& target, const IConstNamedAttributes& attributes,
                              const char* prefix);
    // Reversed exactly when the attribute is "true"; publishes
    // "<id>.<prefix>reverse".
    bool ReadReverseAttribute(DataModel::IReverse& target, const IConstNamedAttributes& attributes,
                              const char* prefix);
    // The integer attribute (null name: "refresh_time_ms"), else the
    // target's current period; publishes "<id>.<name>" with the previous
    // period as default.
    bool ReadRefreshTimeAttribute(Core::IRefreshTime& target, const IConstNamedAttributes& attributes,
                                  const char* name);

    // The text of an element's missing-attribute error of a link:
    // "<element>: invalid link, missing from attribute." and its sisters.
    bool CheckLinkAttributes(const IConstNamedAttributes& attributes, const char*& from, const char*& to);
    bool CheckConnectionAttributes(const IConstNamedAttributes& attributes, const char*& id1,
                                   const char*& id2);

private:
    using CCommandQueue = std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>>;

    // --- Parse handlers: data objects ---
    bool OnModelEndElement();
    bool OnParam(const IConstNamedAttributes& attributes);
    bool OnCurve(const IConstNamedAttributes& attributes);
    bool OnString(const IConstNamedAttributes& attributes);
    bool OnFormulaParam(const IConstNamedAttributes& attributes);
    bool OnFormulaCurve(const IConstNamedAttributes& attributes);
    bool OnFormulaSurface(const IConstNamedAttributes& attributes);
    bool OnCurveValueParam(const IConstNamedAttributes& attributes);
    bool OnSurfaceValueParam(const IConstNamedAttributes& attributes);
    bool OnCurveFromParamOverTime(const IConstNamedAttributes& attributes);
    bool OnSurfaceFromCurveOverTime(const IConstNamedAttributes& attributes);
    bool OnParamAnimator(const IConstNamedAttributes& attributes);
    bool OnPersistentObjects(const IConstNamedAttributes& attributes);
    bool OnExposedObjects(const IConstNamedAttributes& attributes);

    // --- Parse handlers: links ---
    bool OnParamLink(const IConstNamedAttributes& attributes);
    bool OnParamToStringLink(const IConstNamedAttributes& attributes);
    bool OnCurveLink(const IConstNamedAttributes& attributes);
    bool OnStringLink(const IConstNamedAttributes& attributes);
    bool OnParamAnimatedLink(const IConstNamedAttributes& attributes);
    bool OnParamMultiLink(const IConstNamedAttributes& attributes);
    bool OnCurveMultiLink(const IConstNamedAttributes& attributes);
    bool OnStringMultiLink(const IConstNamedAttributes& attributes);
    bool OnParamConnection(const IConstNamedAttributes& attributes);

    // --- Parse handlers: collections ---
    bool OnCollectionStart(const IConstNamedAttributes& attributes);
    bool OnCollectionEnd();
    bool OnForEachStart(const IConstNamedAttributes& attributes);
    bool OnForEachEnd();

    // --- Pre-parse handlers ---
    bool OnPreParseKeptId(const IConstNamedAttributes& attributes);
    bool OnPreParseFormula(const IConstNamedAttributes& attributes, int kind);
    bool OnPreParseFormulaParam(const IConstNamedAttributes& attributes);
    bool OnPreParseFormulaCurve(const IConstNamedAttributes& attributes);
    bool OnPreParseFormulaSurface(const IConstNamedAttributes& attributes);
    bool OnPreParseCurveValueParam(const IConstNamedAttributes& attributes);
    bool OnPreParseSurfaceValueParam(const IConstNamedAttributes& attributes);
    bool OnPreParseParamRecorder(const IConstNamedAttributes& attributes);
    bool OnPreParseCurveRecorder(const IConstNamedAttributes& attributes);
    bool OnPreParseObjectLists(const IConstNamedAttributes& attributes);
    bool OnPreParseLink(const IConstNamedAttributes& attributes);
    bool OnPreParseMultiLink(const IConstNamedAttributes& attributes);
    bool OnPreParseConnection(const IConstNamedAttributes& attributes);
    bool OnPreParseCollectionStart(const IConstNamedAttributes& attributes);
    bool OnPreParseCollectionEnd();
    bool OnPreParseForEachEnd();
    bool PreParseCollectionEnd(bool forEach);

    // --- Helpers ---
    // Logs (kind, text, 0) when a log is set.
    void Log(int kind, const char* text) const;
    // The error for a formula that a bound of the formula parser refused
    // ("<element>: formula longer than 2048 characters."), naming the
    // element as `element` and never quoting the text; empty when no bound
    // refused it.
    static std::string FormulaRefusal(const std::string& element, Math::EFormulaBound bound);
    void RegisterStart(const char* name, bool (CSkinModelFactory::*handler)(const IConstNamedAttributes&));
    void RegisterEnd(const char* name, bool (CSkinModelFactory::*handler)());
    // "id" when present and non-empty, else null.
    static const char* GetId(const IConstNamedAttributes& attributes);
    // GetId, or null after logging `missing` as an error.
    const char* RequireId(const IConstNamedAttributes& attributes, const char* missing) const;
    // Appends ";" (unless the list is empty) and the text.
    static void AppendToList(Core::CCharString& list, const char* text);
    // Calls `visit` with every ";"-separated field of the list, empty fields
    // included; nothing for null or "".
    template <class Visit> static void ForEachField(const char* list, Visit&& visit)
    {
        if (list == nullptr || *list == '\0')
            return;
        const char* start = list;
        for (;;)
        {
            const char* end = start;
            while (*end != '\0' && *end != ';')
                ++end;
            if (*end == '\0')
            {
                visit(start);
                return;
            }
            Core::CCharString field;
            field.Append(start, static_cast<int>(end - start), false);
            visit(field.GetString());
            start = end + 1;
        }
    }
    // The attributes that the recorders share: length, refresh time,
    // comment, name and pause. Answers what the refresh time's reader
    // answered.
    template <class Recorder>
    bool ReadRecorderAttributes(const IConstNamedAttributes& attributes, Recorder& recorder);
    // The steps that the single links share: the model keeps the link, one
    // command binds its source and one its destination, the modify-only
    // flag. Answers the link.
    template <class Link>
    Link* KeepSingleLink(const IConstNamedAttributes& attributes, Link* link, const char* from,
                         const char* to);
    // The steps that the formula objects share: the identifier, the formula
    // (`parse` of its text and variable), the filter's flags (`flagsOf`), the
    // object, its description (`describe`), its registration (`add`) and the
    // bindings of its variables.
    template <class Object, class Formula, class Parse, class Describe, class Add>
    bool OnFormulaObject(const IConstNamedAttributes& attributes, const char* noId, const char* invalid,
                         int (ISkinModelExposure::*flagsOf)(const char*) const, const Parse& parse,
                         const Describe& describe, const Add& add);
    // The steps that the multiple links share: modify-only flag, one
    // command per source and destination field, the enabled reader.
    template <class Link>
    bool ReadMultipleLinkAttributes(const IConstNamedAttributes& attributes, Link& link, const char* from,
                                    const char* to);
    // Publishes the state sub-object "<id>.<suffix>" made by `make` (see
    // SkinModelFactory.cpp).
    template <class Make>
    bool PublishStateObject(const IConstNamedAttributes& attributes, const char* suffix,
                            const Detail::CStateObjectDescription& values, Make&& make);
    bool PublishModeObject(const IConstNamedAttributes& attributes,
                           DataModel::Objects::CCaptureParamLink& link);
    bool PublishModeObject(const IConstNamedAttributes& attributes,
                           DataModel::Objects::CCaptureParamConnection& connection);
    bool PublishPausedObject(const IConstNamedAttributes& attributes,
                             DataModel::Objects::CCurveFromParamOverTime& recorder);
    bool PublishPausedObject(const IConstNamedAttributes& attributes,
                             DataModel::Objects::CCaptureSurfaceFromCurveOverTime& recorder);
    bool PublishCountObject(const IConstNamedAttributes& attributes, CSkinCollection& collection,
                            int minCount, int maxCount, int initialCount);
    bool PublishCountObject(const IConstNamedAttributes& attributes, CForEachSkinCollection& collection);
    // Registers a formula object and queues the bindings of its variables.
    template <class Object>
    bool AddFormulaObject(const IConstNamedAttributes& attributes, const char* id, Object* object,
                          bool registered);
    void QueueLink(Core::TIReturnCommand<bool>* command);
    // After the links: one error for each formula object of the section
    // whose formula refused a binding for its size (kMaxFormulaSize); false
    // when there was one.
    bool ReportRefusedFormulas();
    // Queues the binding of `object` through `member` to the object named
    // `id`: a member taking a pointer (TConnectCommand) or a reference
    // (TConnectByRefCommand).
    template <class Object, class Owner, class Target, class Result>
    void QueueConnect(Object* object, Result (Owner::*member)(Target*), const char* id);
    template <class Object, class Owner, class Target>
    void QueueConnect(Object* object, void (Owner::*member)(Target&), const char* id);
    // Queues the binding to the identifier that the attribute `name` holds;
    // without the attribute, logs `missing` as an error and answers false.
    template <class Object, class Member>
    bool QueueAttributeConnect(const IConstNamedAttributes& attributes, const char* name, const char* missing,
                               Object* object, Member member);

    std::vector<std::unique_ptr<Core::TIReturnCommand<bool>>> m_preLinkQueue;
    std::vector<std::unique_ptr<Core::ICommand>> m_collectionCountQueue;
    CCommandQueue m_linkQueue;
    // The formula objects made in this section: identifier, and what answers
    // the name of a refused binding (null for none).
    std::vector<std::pair<std::string, std::function<const char*()>>> m_formulaObjects;
    Core::CCharString m_persistentIds;
    Core::CCharString m_exposedIds;
    Core::IMessageLog* m_pLog;
    CSkinParser* m_pParser;
    ISkinModel* m_pModel;
    ISkinModel* m_pParentModel;
    ISkinDynamicObjectsDictionary* m_pDictionary;
    ISkinModelExposure* m_pFilter;
    bool m_bPreParsed;
    CForEachSkinCollection* m_pPendingForEach;
    CSkinCollection* m_pPendingCollection;
};

} // namespace SkinEngine
} // namespace Zarvo
