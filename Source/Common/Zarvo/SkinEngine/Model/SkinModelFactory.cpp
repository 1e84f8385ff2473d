#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"

#include "Zarvo/Core/Ownership.h"
#include "Zarvo/DataModel/Objects/EnumToText.h"
#include "Zarvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"
#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/SkinEngine/Model/ConnectCommands.h"
#include "Zarvo/SkinEngine/Model/FormulaVariables.h"
#include "Zarvo/SkinEngine/Model/ModelValueWrappers.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelCollectionItem.h"
#include "Zarvo/SkinEngine/Parser/SkinCollection.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

#include <cstring>
#include <string>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using Core::CCharString;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;

namespace Detail
{
// What a state sub-object's description holds besides its name.
struct CStateObjectDescription
{
    int type;
    float min;
    float max;
    const char* unit;
    const char* texts;
    float defaultValue;
};
} // namespace Detail

using Detail::CStateObjectDescription;

namespace
{

// The prefix (null for none) followed by the name.
CCharString Prefixed(const char* prefix, const char* name)
{
    CCharString text(prefix);
    text.Append(name, false);
    return text;
}

const char* NonNull(const char* text)
{
    return text != nullptr ? text : "";
}

// The identifiers of a dictionary, copied, so that the dictionary may
// change while they are walked.
std::vector<std::string> GetIds(const ISkinDynamicObjectsDictionary& dictionary)
{
    std::vector<std::string> ids;
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> it(dictionary.CreateIdsIterator());
    if (it == nullptr)
        return ids;
    for (it->First(); !it->IsEnd(); it->Next())
        ids.emplace_back(NonNull(it->Get()));
    return ids;
}

const int kBooleanType = 0;
const int kIntegerType = 1;

} // namespace

// ---------------------------------------------------------------------------
// Construction and registration

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog* log, CSkinParser* parser, ISkinModel* model,
                                     ISkinModel* parentModel)
    : m_pLog(log), m_pParser(parser), m_pModel(model), m_pParentModel(nullptr), m_pDictionary(nullptr),
      m_pFilter(nullptr), m_bPreParsed(false), m_pPendingForEach(nullptr), m_pPendingCollection(nullptr)
{
    SetModel(parentModel);
    RegisterParseHandlers();
}

CSkinModelFactory::~CSkinModelFactory()
{
    ClearDeferredCommands();
}

void CSkinModelFactory::SetModel(ISkinModel* parentModel)
{
    m_pParentModel = parentModel;
    ISkinModel* lookup = parentModel != nullptr ? parentModel : m_pModel;
    m_pDictionary = &lookup->GetAllObjects();
    m_pFilter = &lookup->GetObjectFilter();
}

void CSkinModelFactory::RegisterStart(const char* name,
                                      bool (CSkinModelFactory::*handler)(const IConstNamedAttributes&))
{
    m_pParser->RegisterElementHandler(
        name,
        new Core::TArgReturnCommand<CSkinModelFactory, bool, const IConstNamedAttributes&>(handler, this));
}

void CSkinModelFactory::RegisterEnd(const char* name, bool (CSkinModelFactory::*handler)())
{
    m_pParser->RegisterElementEndHandler(name,
                                         new Core::TReturnCommand<CSkinModelFactory, bool>(handler, this));
}

void CSkinModelFactory::RegisterParseHandlers()
{
    RegisterStart("MODEL", &CSkinModelFactory::OnModelStart);
    RegisterEnd("MODEL", &CSkinModelFactory::OnModelEndElement);
    RegisterStart("PARAM", &CSkinModelFactory::OnParam);
    RegisterStart("CURVE", &CSkinModelFactory::OnCurve);
    RegisterStart("STRING", &CSkinModelFactory::OnString);
    RegisterStart("FORMULA_PARAM", &CSkinModelFactory::OnFormulaParam);
    RegisterStart("FORMULA_CURVE", &CSkinModelFactory::OnFormulaCurve);
    RegisterStart("FORMULA_SURFACE", &CSkinModelFactory::OnFormulaSurface);
    RegisterStart("CURVE_VALUE_PARAM", &CSkinModelFactory::OnCurveValueParam);
    RegisterStart("SURFACE_VALUE_PARAM", &CSkinModelFactory::OnSurfaceValueParam);
    RegisterStart("PARAM_ANIMATOR", &CSkinModelFactory::OnParamAnimator);
    RegisterStart("CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::OnCurveFromParamOverTime);
    RegisterStart("SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::OnSurfaceFromCurveOverTime);
    RegisterStart("PERSISTENT_PARAMS", &CSkinModelFactory::OnPersistentObjects);
    RegisterStart("PERSISTENT_OBJECTS", &CSkinModelFactory::OnPersistentObjects);
    RegisterStart("EXPOSED_OBJECTS", &CSkinModelFactory::OnExposedObjects);
    RegisterStart("PARAM_LINK", &CSkinModelFactory::OnParamLink);
    RegisterStart("PARAM_TO_STRING_LINK", &CSkinModelFactory::OnParamToStringLink);
    RegisterStart("CURVE_LINK", &CSkinModelFactory::OnCurveLink);
    RegisterStart("STRING_LINK", &CSkinModelFactory::OnStringLink);
    RegisterStart("PARAM_ANIMATED_LINK", &CSkinModelFactory::OnParamAnimatedLink);
    RegisterStart("PARAM_MULTI_LINK", &CSkinModelFactory::OnParamMultiLink);
    RegisterStart("CURVE_MULTI_LINK", &CSkinModelFactory::OnCurveMultiLink);
    RegisterStart("STRING_MULTI_LINK", &CSkinModelFactory::OnStringMultiLink);
    RegisterStart("PARAM_CONNECTION", &CSkinModelFactory::OnParamConnection);
    RegisterStart("COLLECTION", &CSkinModelFactory::OnCollectionStart);
    RegisterEnd("COLLECTION", &CSkinModelFactory::OnCollectionEnd);
    RegisterStart("FOREACH", &CSkinModelFactory::OnForEachStart);
    RegisterEnd("FOREACH", &CSkinModelFactory::OnForEachEnd);
}

void CSkinModelFactory::RegisterPreParseHandlers()
{
    RegisterStart("PARAM", &CSkinModelFactory::OnPreParseKeptId);
    RegisterStart("CURVE", &CSkinModelFactory::OnPreParseKeptId);
    RegisterStart("STRING", &CSkinModelFactory::OnPreParseKeptId);
    RegisterStart("FORMULA_PARAM", &CSkinModelFactory::OnPreParseFormulaParam);
    RegisterStart("FORMULA_CURVE", &CSkinModelFactory::OnPreParseFormulaCurve);
    RegisterStart("FORMULA_SURFACE", &CSkinModelFactory::OnPreParseFormulaSurface);
    RegisterStart("CURVE_VALUE_PARAM", &CSkinModelFactory::OnPreParseCurveValueParam);
    RegisterStart("SURFACE_VALUE_PARAM", &CSkinModelFactory::OnPreParseSurfaceValueParam);
    RegisterStart("PARAM_ANIMATOR", &CSkinModelFactory::OnPreParseParamRecorder);
    RegisterStart("CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::OnPreParseParamRecorder);
    RegisterStart("SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::OnPreParseCurveRecorder);
    RegisterStart("PERSISTENT_PARAMS", &CSkinModelFactory::OnPreParseObjectLists);
    RegisterStart("PERSISTENT_OBJECTS", &CSkinModelFactory::OnPreParseObjectLists);
    RegisterStart("EXPOSED_OBJECTS", &CSkinModelFactory::OnPreParseObjectLists);
    RegisterStart("PARAM_LINK", &CSkinModelFactory::OnPreParseLink);
    RegisterStart("PARAM_TO_STRING_LINK", &CSkinModelFactory::OnPreParseLink);
    RegisterStart("CURVE_LINK", &CSkinModelFactory::OnPreParseLink);
    RegisterStart("STRING_LINK", &CSkinModelFactory::OnPreParseLink);
    RegisterStart("PARAM_ANIMATED_LINK", &CSkinModelFactory::OnPreParseLink);
    RegisterStart("PARAM_MULTI_LINK", &CSkinModelFactory::OnPreParseMultiLink);
    RegisterStart("CURVE_MULTI_LINK", &CSkinModelFactory::OnPreParseMultiLink);
    RegisterStart("STRING_MULTI_LINK", &CSkinModelFactory::OnPreParseMultiLink);
    RegisterStart("PARAM_CONNECTION", &CSkinModelFactory::OnPreParseConnection);
    RegisterStart("COLLECTION", &CSkinModelFactory::OnPreParseCollectionStart);
    RegisterEnd("COLLECTION", &CSkinModelFactory::OnPreParseCollectionEnd);
    RegisterStart("FOREACH", &CSkinModelFactory::OnPreParseCollectionStart);
    RegisterEnd("FOREACH", &CSkinModelFactory::OnPreParseForEachEnd);
}

// ---------------------------------------------------------------------------
// The passes

bool CSkinModelFactory::PreParseModel(const char* path)
{
    m_pParser->ResetElementHandlers();
    m_pParser->SetRootElementName("MODEL");
    Log(2, kPreParsingMessage);
    RegisterPreParseHandlers();
    m_bPreParsed = m_pParser->Parse(path);
    return m_bPreParsed;
}

bool CSkinModelFactory::ParseModel(const char* path, bool reduced)
{
    if (m_bPreParsed || !reduced)
        m_pFilter->ExposeName("*");
    else if (!PreParseModel(path))
    {
        Log(0, kParseFailedMessage);
        return false;
    }
    Log(2, kParsingMessage);
    m_pParser->ResetElementHandlers();
    m_pParser->SetRootElementName("MODEL");
    RegisterParseHandlers();
    if (!m_pParser->Parse(path))
    {
        Log(0, kParseFailedMessage);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The model section

bool CSkinModelFactory::OnModelStart(const IConstNamedAttributes& attributes)
{
    const int refreshTime = CNamedAttributes::GetInt(attributes, "refresh_time_ms", -1);
    ISkinDynamicObjectsDictionary& objects = m_pModel->GetAllObjects();
    for (const std::string& id : GetIds(objects))
    {
        Runtime::IDynamicObject* object = objects.Find(id.c_str());
        if (object == nullptr)
            continue;
        auto* timed = static_cast<Core::IRefreshTime*>(object->GetInterface(Runtime::IID_IRefreshTime));
        if (timed == nullptr)
            continue;
        const std::string name = id + "_refresh_time";
        const int own = CNamedAttributes::GetInt(attributes, name.c_str(), -1);
        if (own != -1)
            timed->SetRefreshTime(own);
        else if (refreshTime != -1)
            timed->SetRefreshTime(refreshTime);
    }

    m_pModel->SetName(NonNull(attributes.GetValue("id")));

    if (m_pParentModel == nullptr && m_pFilter->GetParamFlags("alive") != 0)
    {
        const CParamInfo description(kBooleanType, "alive", "", "", new CEnumToText("asleep;alive", 0), 0.0f,
                                     1.0f, 0.0f, 1);
        CConstEnableValueWrapper* alive = NewAliveWrapper(*m_pModel, description);
        m_pModel->AddConstParam("alive", static_cast<ModelTypes::ConstParamWrapper&>(*alive), 7, true);
    }
    return true;
}

bool CSkinModelFactory::OnModelEndElement()
{
    return OnModelEnd();
}

namespace
{
// Runs every command of the queue once, front to back, and empties it.
template <class Queue> bool RunQueue(Queue& queue)
{
    bool result = true;
    // A command may not queue another here, but the queue is taken out
    // first all the same.
    Queue running;
    running.swap(queue);
    for (auto& command : running)
    {
        result = command->Execute() && result;
        command.reset();
    }
    return result;
}
} // namespace

bool CSkinModelFactory::OnModelEnd()
{
    bool result = true;

    if (m_pParentModel != nullptr)
    {
        ISkinDynamicObjectsDictionary& own = m_pModel->GetAllObjects();
        ISkinDynamicObjectsDictionary& parent = m_pParentModel->GetAllObjects();
        for (const std::string& id : GetIds(own))
            result = parent.Add(id.c_str(), own.Find(id.c_str()), 0) && result;
    }

    Log(2, "Pre-Linking objects (managing dynamic collections)...");
    result = RunQueue(m_preLinkQueue) && result;

    Log(2, "Setting up collections count...");
    {
        std::vector<std::unique_ptr<Core::ICommand>> running;
        running.swap(m_collectionCountQueue);
        for (auto& command : running)
        {
            command->Execute();
            command.reset();
        }
    }

    Log(2, "Linking objects...");
    result = RunQueue(m_linkQueue) && result;
    result = ReportRefusedFormulas() && result;

    Log(2, "Storing objects information...");
    const CCharString persistent(m_persistentIds);
    ForEachField(
        persistent.GetString(),
        [this](const char* id)
        {
            bool made = m_pModel->MakePersistent(id, true);
            if (made && m_pParentModel != nullptr)
                made = m_pParentModel->MakePersistent(id, true);
            if (!made)
            {
                CCharString text(id);
                text.Append(": cannot make object persistent (already persistent or unknown object).", false);
                Log(1, text.GetString());
            }
        });
    const CCharString exposed(m_exposedIds);
    ForEachField(exposed.GetString(),
                 [this](const char* id)
                 {
                     if (!m_pModel->Expose(id))
                     {
                         CCharString text(id);
                         text.Append(": cannot expose object (already exposed or unknown object).", false);
                         Log(1, text.GetString());
                     }
                 });

    Log(2, "Cleaning...");
    ClearDeferredCommands();
    m_pModel->SetEnabled(true);
    return result;
}

void CSkinModelFactory::MarkReferencedObject(const IConstNamedAttributes& attributes, const char* name)
{
    if (const char* value = attributes.GetValue(name))
        m_pFilter->ExposeName(value);
}

void CSkinModelFactory::MarkReferencedIds(const char* list)
{
    ForEachField(list, [this](const char* id) { m_pFilter->ExposeName(id); });
}

void CSkinModelFactory::AddPersistentId(const char* id)
{
    AppendToList(m_persistentIds, id);
}

bool CSkinModelFactory::SetPendingCollectionItemFactory(ISkinCollectionItemFactory* factory)
{
    if (m_pPendingCollection != nullptr)
    {
        CSkinCollection* collection = m_pPendingCollection;
        m_pPendingCollection = nullptr;
        collection->SetItemFactory(factory);
    }
    else
        delete factory;
    return true;
}

bool CSkinModelFactory::SetPendingForEachItemFactory(ISkinCollectionItemFactory* factory)
{
    if (m_pPendingForEach != nullptr)
    {
        CForEachSkinCollection* collection = m_pPendingForEach;
        m_pPendingForEach = nullptr;
        collection->SetItemFactory(factory);
    }
    else
        delete factory;
    return true;
}

void CSkinModelFactory::ClearDeferredCommands()
{
    m_persistentIds.Clear(true);
    m_exposedIds.Clear(true);
    m_bPreParsed = false;
    m_preLinkQueue.clear();
    m_collectionCountQueue.clear();
    m_linkQueue.clear();
    m_formulaObjects.clear();
}

bool CSkinModelFactory::ReportRefusedFormulas()
{
    // A binding refused while the links ran may have been taken since (an
    // input that shrank when its own input was refused): only what stands
    // now is reported.
    bool result = true;
    std::vector<std::pair<std::string, std::function<const char*()>>> objects;
    objects.swap(m_formulaObjects);
    for (const auto& object : objects)
    {
        const char* name = object.second();
        if (name == nullptr)
            continue;
        CCharString text(object.first.c_str());
        text.Append(": formula too large with '", false);
        text.Append(name, false);
        text.Append("': over ", false);
        text.Append(std::to_string(Math::kMaxFormulaSize).c_str(), false);
        text.Append(" calls per value; '", false);
        text.Append(name, false);
        text.Append("' is taken as 0.", false);
        Log(0, text.GetString());
        result = false;
    }
    return result;
}

// ---------------------------------------------------------------------------
// Collections

bool CSkinModelFactory::OnCollectionStart(const IConstNamedAttributes& attributes)
{
    // A start always replaces what a previous start left pending, also when
    // it fails, so that its body never reaches that earlier collection.
    m_pPendingCollection = nullptr;
    m_pPendingForEach = nullptr;
    m_pParser->StartRecordingContent(nullptr);
    const char* id = attributes.GetValue("id");
    if (id == nullptr)
    {
        Log(0, "Cannot create collection, id field is empty.");
        return false;
    }
    auto* collection = new CSkinCollection(id);
    m_pPendingCollection = collection;
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemName(itemName);

    bool registered = false;
    if (*id != '\0')
        registered = m_pModel->AddCollection(id, *collection, true);
    else
        m_pModel->KeepOwnedObject(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));
    // A collection that nothing registered is still disconnected with the
    // model's objects, so that its items let go of the objects they are
    // bound to before any of those is destroyed.
    if (!registered)
        m_pModel->KeepLink(static_cast<Core::IDisconnect&>(*collection), false);

    const int count = CNamedAttributes::GetInt(attributes, "count", 0);
    const int minCount = CNamedAttributes::GetInt(attributes, "min_count", 0);
    const int maxCount = CNamedAttributes::GetInt(attributes, "max_count", 2147483647);
    int initial = count < minCount ? minCount : count;
    initial = initial > maxCount ? maxCount : initial;
    collection->SetCountRange(minCount, maxCount);

    const bool result = PublishCountObject(attributes, *collection, minCount, maxCount, initial);
    ReadPersistenceAttributes(id, attributes);
    m_collectionCountQueue.emplace_back(new Core::TArgCommandWrapper<Core::TArgCommand<CSkinCollection, int>>(
        &CSkinCollection::SetCount, collection, initial));
    return result;
}

bool CSkinModelFactory::OnForEachStart(const IConstNamedAttributes& attributes)
{
    m_pPendingCollection = nullptr;
    m_pPendingForEach = nullptr;
    m_pParser->StartRecordingContent(nullptr);
    const char* collectionIds = attributes.GetValue("collection_id");
    if (collectionIds == nullptr)
    {
        Log(0, "Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    const char* id = attributes.GetValue("id");
    auto* collection = new CForEachSkinCollection(NonNull(id));
    m_pPendingForEach = collection;
    if (const char* itemName = attributes.GetValue("item_name"))
        collection->SetItemName(itemName);

    bool registered = false;
    if (id != nullptr && *id != '\0')
    {
        registered = m_pModel->AddConstCollection(id, *collection, true);
        if (!registered)
            m_pModel->KeepLink(static_cast<Core::IDisconnect&>(*collection), false);
    }
    if (!registered && (id == nullptr || *id == '\0'))
        m_pModel->KeepLink(static_cast<Core::IDisconnect&>(*collection), true);

    const bool result = PublishCountObject(attributes, *collection);
    ForEachField(collectionIds,
                 [this, collection](const char* followed)
                 {
                     m_preLinkQueue.emplace_back(
                         new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
                             *m_pDictionary, collection, &CForEachSkinCollection::Connect, followed));
                 });
    return result;
}

bool CSkinModelFactory::OnCollectionEnd()
{
    CNamedAttributes* kept = nullptr;
    IParsedTemplate* body = m_pParser->StopRecordingContent(kept);
    delete kept;
    if (body == nullptr)
        return true;
    ISkinModel& owner = m_pParentModel != nullptr ? *m_pParentModel : *m_pModel;
    return SetPendingCollectionItemFactory(
        new CSkinModelCollectionItemFactory(owner, body, m_pParser->GetPublicState()));
}

bool CSkinModelFactory::OnForEachEnd()
{
    CNamedAttributes* kept = nullptr;
    IParsedTemplate* body = m_pParser->StopRecordingContent(kept);
    delete kept;
    if (body == nullptr)
        return true;
    ISkinModel& owner = m_pParentModel != nullptr ? *m_pParentModel : *m_pModel;
    return SetPendingForEachItemFactory(
        new CSkinModelCollectionItemFactory(owner, body, m_pParser->GetPublicState()));
}

// ---------------------------------------------------------------------------
// Pre-parse handlers

bool CSkinModelFactory::OnPreParseKeptId(const IConstNamedAttributes& attributes)
{
    if (CNamedAttributes::IsValue(attributes, "persistent", "true") ||
        CNamedAttributes::IsValue(attributes, "exposed", "true"))
        MarkReferencedObject(attributes, "id");
    return true;
}

bool CSkinModelFactory::OnPreParseFormula(const IConstNamedAttributes& attributes, int kind)
{
    const char* id = attributes.GetValue("id");
    if (id != nullptr && *id != '\0')
    {
        const char* formula = attributes.GetValue("formula");
        bool parsed = false;
        Math::EFormulaBound bound = Math::EFormulaBound::kNone;
        const auto mark = [this](const char* name) { m_pFilter->ExposeName(name); };
        // The default variable names: the formula's own variables are not
        // references, whatever "variable" says in the parse pass.
        if (kind == 0)
        {
            std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> built(
                formula != nullptr ? Math::FormulaToParametrizedConstant(formula, &bound) : nullptr);
            parsed = ReportFormulaVariables(built.get(), mark);
        }
        else if (kind == 1)
        {
            std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> built(
                formula != nullptr ? Math::FormulaToParametrizedFunction(formula, "x", &bound) : nullptr);
            parsed = ReportFormulaVariables(built.get(), mark);
        }
        else
        {
            std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> built(
                formula != nullptr ? Math::FormulaToParametrizedBinaryFunction(formula, "x", "y", &bound)
                                   : nullptr);
            parsed = ReportFormulaVariables(built.get(), mark);
        }
        if (!parsed)
        {
            // A skin whose pre-parse fails is not parsed further, so this
            // report is the only one that says why: a formula refused by a
            // bound is named here with the bound.
            const std::string refusal =
                FormulaRefusal(std::string(m_pParser->GetCurrentElementName()) + " '" + id + "'", bound);
            if (!refusal.empty())
                Log(0, refusal.c_str());
            return false;
        }
    }
    return OnPreParseKeptId(attributes);
}

bool CSkinModelFactory::OnPreParseFormulaParam(const IConstNamedAttributes& attributes)
{
    return OnPreParseFormula(attributes, 0);
}

bool CSkinModelFactory::OnPreParseFormulaCurve(const IConstNamedAttributes& attributes)
{
    return OnPreParseFormula(attributes, 1);
}

bool CSkinModelFactory::OnPreParseFormulaSurface(const IConstNamedAttributes& attributes)
{
    return OnPreParseFormula(attributes, 2);
}

bool CSkinModelFactory::OnPreParseCurveValueParam(const IConstNamedAttributes& attributes)
{
    MarkReferencedObject(attributes, "curve_id");
    MarkReferencedObject(attributes, "x_param_id");
    return OnPreParseKeptId(attributes);
}

bool CSkinModelFactory::OnPreParseSurfaceValueParam(const IConstNamedAttributes& attributes)
{
    MarkReferencedObject(attributes, "surface_id");
    MarkReferencedObject(attributes, "x_param_id");
    MarkReferencedObject(attributes, "y_param_id");
    return OnPreParseKeptId(attributes);
}

bool CSkinModelFactory::OnPreParseParamRecorder(const IConstNamedAttributes& attributes)
{
    MarkReferencedObject(attributes, "param_id");
    return OnPreParseKeptId(attributes);
}

bool CSkinModelFactory::OnPreParseCurveRecorder(const IConstNamedAttributes& attributes)
{
    MarkReferencedObject(attributes, "curve_id");
    return OnPreParseKeptId(attributes);
}

bool CSkinModelFactory::OnPreParseObjectLists(const IConstNamedAttributes& attributes)
{
    MarkReferencedIds(attributes.GetValue("object_ids"));
    MarkReferencedIds(attributes.GetValue("param_ids"));
    return true;
}

bool CSkinModelFactory::OnPreParseLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    m_pFilter->ExposeName(from);
    m_pFilter->ExposeName(to);
    return true;
}

bool CSkinModelFactory::OnPreParseMultiLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    MarkReferencedIds(from);
    MarkReferencedIds(to);
    return true;
}

bool CSkinModelFactory::OnPreParseConnection(const IConstNamedAttributes& attributes)
{
    const char* id1 = nullptr;
    const char* id2 = nullptr;
    if (!CheckConnectionAttributes(attributes, id1, id2))
        return false;
    m_pFilter->ExposeName(id1);
    m_pFilter->ExposeName(id2);
    return true;
}

bool CSkinModelFactory::OnPreParseCollectionStart(const IConstNamedAttributes& attributes)
{
    m_pParser->StartRecordingContent(new CNamedAttributes(attributes));
    return true;
}

bool CSkinModelFactory::OnPreParseCollectionEnd()
{
    return PreParseCollectionEnd(false);
}

bool CSkinModelFactory::OnPreParseForEachEnd()
{
    return PreParseCollectionEnd(true);
}

bool CSkinModelFactory::PreParseCollectionEnd(bool forEach)
{
    CNamedAttributes* keptCopy = nullptr;
    std::unique_ptr<IParsedTemplate> body(m_pParser->StopRecordingContent(keptCopy));
    const std::unique_ptr<CNamedAttributes> kept(keptCopy);
    if (body == nullptr)
        return true;
    CNamedAttributes empty;
    const IConstNamedAttributes& element = kept != nullptr ? static_cast<const IConstNamedAttributes&>(*kept)
                                                           : static_cast<const IConstNamedAttributes&>(empty);
    const char* itemName = element.GetValue("item_name");
    if (itemName == nullptr)
        itemName = "item_id";
    CNamedAttributes variables;
    std::string pattern = NonNull(element.GetValue("id"));
    pattern += "[*]";
    variables.SetValue(itemName, pattern.c_str());
    if (forEach)
    {
        ForEachField(element.GetValue("collection_id"),
                     [&variables, itemName](const char* followed)
                     {
                         std::string name = followed;
                         name += "_";
                         name += itemName;
                         std::string value = followed;
                         value += "[*]";
                         variables.SetValue(name.c_str(), value.c_str());
                     });
    }
    // A recorded body has no placeholder: the replay is complete on return.
    const std::unique_ptr<IParsedTemplateInstance> paused(body->Instantiate(variables, m_pParser));
    return true;
}

// ---------------------------------------------------------------------------
// Helpers

void CSkinModelFactory::Log(int kind, const char* text) const
{
    if (m_pLog != nullptr)
        m_pLog->Log(kind, text, 0);
}

const char* CSkinModelFactory::GetId(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && *id != '\0' ? id : nullptr;
}

void CSkinModelFactory::AppendToList(CCharString& list, const char* text)
{
    if (list.GetLength() > 0)
        list.Append(";", false);
    list.Append(text, false);
}

void CSkinModelFactory::QueueLink(Core::TIReturnCommand<bool>* command)
{
    m_linkQueue.emplace_back(command);
}

bool CSkinModelFactory::CheckLinkAttributes(const IConstNamedAttributes& attributes, const char*& from,
                                            const char*& to)
{
    from = attributes.GetValue("from");
    to = attributes.GetValue("to");
    const bool hasFrom = from != nullptr && *from != '\0';
    const bool hasTo = to != nullptr && *to != '\0';
    if (hasFrom && hasTo)
        return true;
    CCharString text(m_pParser->GetCurrentElementName());
    text.Append(": invalid link, missing ", false);
    text.Append(hasTo ? "from" : "to", false);
    text.Append(" attribute.", false);
    Log(0, text.GetString());
    return false;
}

bool CSkinModelFactory::CheckConnectionAttributes(const IConstNamedAttributes& attributes, const char*& id1,
                                                  const char*& id2)
{
    id1 = attributes.GetValue("id1");
    id2 = attributes.GetValue("id2");
    const bool has1 = id1 != nullptr && *id1 != '\0';
    const bool has2 = id2 != nullptr && *id2 != '\0';
    if (has1 && has2)
        return true;
    CCharString text(m_pParser->GetCurrentElementName());
    text.Append(": invalid connection, missing ", false);
    text.Append(has2 ? "id1" : "id2", false);
    text.Append(" attribute.", false);
    Log(0, text.GetString());
    return false;
}

// ---------------------------------------------------------------------------
// Attribute readers

int CSkinModelFactory::ReadParamType(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    if (value == nullptr)
        return 2;
    if (std::strcmp(value, "boolean") == 0)
        return 0;
    if (std::strcmp(value, "integer") == 0 || std::strcmp(value, "enumeration") == 0)
        return 1;
    return 2;
}

int CSkinModelFactory::ReadResponseCurveKind(const IConstNamedAttributes& attributes, const char* name)
{
    static const struct
    {
        const char* text;
        int kind;
    } kKinds[] = {{"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
                  {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12}};
    const char* value = attributes.GetValue(name);
    if (value != nullptr)
    {
        for (const auto& entry : kKinds)
        {
            if (std::strcmp(value, entry.text) == 0)
                return entry.kind;
        }
    }
    return 6;
}

bool CSkinModelFactory::ReadParamInfo(CParamInfo& target, const IConstNamedAttributes& attributes,
                                      const char* prefix)
{
    const CCharString typeName = Prefixed(prefix, "type");
    target.SetType(ReadParamType(attributes, typeName.GetString()));
    if (target.GetType() == 0)
    {
        target.SetMin(0.0f);
        target.SetMax(1.0f);
    }
    const CCharString maxName = Prefixed(prefix, "max");
    const bool maxGiven = attributes.GetValue(maxName.GetString()) != nullptr;
    target.SetMax(CNamedAttributes::GetFloat(attributes, maxName.GetString(), target.GetMax()));
    target.SetMin(
        CNamedAttributes::GetFloat(attributes, Prefixed(prefix, "min").GetString(), target.GetMin()));
    target.SetDefault(
        CNamedAttributes::GetFloat(attributes, Prefixed(prefix, "default").GetString(), target.GetDefault()));
    if (const char* unit = attributes.GetValue(Prefixed(prefix, "unit").GetString()))
        target.SetUnit(unit);
    ReadNameAndComment(target, attributes, prefix);

    bool result = true;
    const char* enumValues = attributes.GetValue(Prefixed(prefix, "enum_values").GetString());
    if (CNamedAttributes::IsValue(attributes, typeName.GetString(), "enumeration") && enumValues != nullptr)
    {
        int separators = 0;
        for (const char* c = enumValues; *c != '\0'; ++c)
        {
            if (*c == ';')
                ++separators;
        }
        if (maxGiven && target.GetMax() - target.GetMin() != static_cast<float>(separators))
            Log(1, "the number of values in the enumeration list is different from specified min/max range");
        target.SetMax(target.GetMin() + static_cast<float>(separators));

        std::unique_ptr<DataModel::Objects::CParamTextEnumValueBuilderString> values(
            new DataModel::Objects::CParamTextEnumValueBuilderString(target));
        values->SetValue(enumValues);
        values->GetEditableInfo().SetName("Enum Values");
        if (const char* id = GetId(attributes))
        {
            CCharString identifier(id);
            identifier.Append(prefix, false);
            identifier.Append(".enum_values", false);
            result = m_pModel->AddString(identifier.GetString(),
                                         static_cast<ModelTypes::String&>(*values.release()), 7, true);
        }
        else
        {
            // The description only borrows the list's display texts: it
            // keeps a copy of its own before the list goes.
            target.SetValueToText(target.GetValueToText().Clone(), 1);
        }
    }
    return result;
}

bool CSkinModelFactory::ReadNameAndComment(DataModel::IObjectInfo& target,
                                           const IConstNamedAttributes& attributes, const char* prefix)
{
    if (const char* name = attributes.GetValue(Prefixed(prefix, "name").GetString()))
        target.SetName(name);
    if (const char* comment = attributes.GetValue(Prefixed(prefix, "comment").GetString()))
        target.SetComment(comment);
    return true;
}

bool CSkinModelFactory::ReadValueFormat(DataModel::Objects::CParamValueToText& target,
                                        const IConstNamedAttributes& attributes)
{
    if (const char* format = attributes.GetValue("value_format"))
    {
        const char first = format[0];
        if (first == '.' || first == '+' || first == '-' || first == ' ' || (first >= '0' && first <= '9'))
        {
            CCharString numberFormat("%");
            numberFormat.Append(format, false);
            numberFormat.Append("f", false);
            target.SetNumberFormat(numberFormat.GetString());
        }
        else
        {
            CCharString text(m_pParser->GetCurrentElementName());
            text.Append(", '", false);
            text.Append(format, false);
            text.Append("' : Invalid value format. Using default.", false);
            Log(1, text.GetString());
        }
    }
    if (const char* content = attributes.GetValue("content"))
        target.SetTextTemplate(content);
    target.SetUseUnitPrefix(CNamedAttributes::IsValue(attributes, "value_suffix", "true"));
    target.SetSignificantDigits(CNamedAttributes::GetInt(attributes, "significant_digits", -1));
    return true;
}

void CSkinModelFactory::ReadPersistenceAttributes(const char* id, const IConstNamedAttributes& attributes)
{
    if (CNamedAttributes::IsValue(attributes, "persistent", "true"))
        AppendToList(m_persistentIds, id);
    if (CNamedAttributes::IsValue(attributes, "exposed", "true"))
        AppendToList(m_exposedIds, id);
}

// ---------------------------------------------------------------------------
// State sub-objects

namespace
{

void Describe(CParamInfo& description, const char* identifier, const CStateObjectDescription& values)
{
    description.SetName(identifier);
    description.SetMin(values.min);
    description.SetMax(values.max);
    if (values.unit != nullptr)
        description.SetUnit(values.unit);
    if (values.texts != nullptr)
        description.SetValueToText(new CEnumToText(values.texts, 0), 1);
    description.SetDefault(values.defaultValue);
    description.SetType(values.type);
}

CStateObjectDescription Switch(const char* texts, bool state)
{
    return CStateObjectDescription{kBooleanType, 0.0f, 1.0f, nullptr, texts, state ? 1.0f : 0.0f};
}

} // namespace

// Publishes the sub-object "<id>.<suffix>" made by `make` from its
// description, when the element has an id and the filter wants the
// identifier; answers the registration's answer (true when nothing was to
// be published).
template <class Make>
bool CSkinModelFactory::PublishStateObject(const IConstNamedAttributes& attributes, const char* suffix,
                                           const Detail::CStateObjectDescription& values, Make&& make)
{
    const char* id = GetId(attributes);
    if (id == nullptr)
        return true;
    CCharString identifier(id);
    identifier.Append(".", false);
    identifier.Append(suffix, false);
    const int flags = m_pFilter->GetParamFlags(identifier.GetString());
    if (flags == 0)
        return true;
    CParamInfo description;
    Describe(description, identifier.GetString(), values);
    return make(identifier.GetString(), description, flags);
}

bool CSkinModelFactory::ReadEnabledAttribute(Core::IEnable& target, const IConstNamedAttributes& attributes,
                                             const char* prefix)
{
    const CCharString name = Prefixed(prefix, "enabled");
    target.SetEnabled(!CNamedAttributes::IsValue(attributes, name.GetString(), "false"));
    return PublishStateObject(
        attributes, name.GetString(), Switch("disabled;enabled", target.IsEnabled()),
        [this, &target](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewEnableWrapper(target, true, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::ReadReverseAttribute(DataModel::IReverse& target,
                                             const IConstNamedAttributes& attributes, const char* prefix)
{
    const CCharString name = Prefixed(prefix, "reverse");
    target.SetReverse(CNamedAttributes::IsValue(attributes, name.GetString(), "true"));
    return PublishStateObject(
        attributes, name.GetString(), Switch("normal;reverse", target.IsReversed()),
        [this, &target](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewReverseWrapper(target, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::ReadRefreshTimeAttribute(Core::IRefreshTime& target,
                                                 const IConstNamedAttributes& attributes, const char* name)
{
    if (name == nullptr)
        name = "refresh_time_ms";
    const int previous = target.GetRefreshTime();
    target.SetRefreshTime(CNamedAttributes::GetInt(attributes, name, previous));
    const CStateObjectDescription values{kIntegerType, 0.0f,    1000000.0f,
                                         "ms",         nullptr, static_cast<float>(previous)};
    return PublishStateObject(
        attributes, name, values,
        [this, &target](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewRefreshTimeWrapper(target, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::PublishModeObject(const IConstNamedAttributes& attributes,
                                          DataModel::Objects::CCaptureParamLink& link)
{
    return PublishStateObject(attributes, "mode", Switch("normal;diff", link.IsDiffMode()),
                              [this, &link](const char* identifier, const CParamInfo& description, int flags)
                              {
                                  auto* wrapper = NewDiffModeWrapper(link, description);
                                  return m_pModel->AddParam(identifier,
                                                            static_cast<ModelTypes::ParamWrapper&>(*wrapper),
                                                            flags, true);
                              });
}

bool CSkinModelFactory::PublishModeObject(const IConstNamedAttributes& attributes,
                                          DataModel::Objects::CCaptureParamConnection& connection)
{
    return PublishStateObject(
        attributes, "mode", Switch("normal;diff", connection.IsDiffMode()),
        [this, &connection](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewDiffModeWrapper(connection, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::PublishPausedObject(const IConstNamedAttributes& attributes,
                                            DataModel::Objects::CCurveFromParamOverTime& recorder)
{
    return PublishStateObject(
        attributes, "paused", Switch("running;paused", recorder.IsPaused()),
        [this, &recorder](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewPausedWrapper(recorder, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::PublishPausedObject(const IConstNamedAttributes& attributes,
                                            DataModel::Objects::CCaptureSurfaceFromCurveOverTime& recorder)
{
    return PublishStateObject(
        attributes, "paused", Switch("running;paused", recorder.IsPaused()),
        [this, &recorder](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewPausedWrapper(recorder, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::PublishCountObject(const IConstNamedAttributes& attributes,
                                           CSkinCollection& collection, int minCount, int maxCount,
                                           int initialCount)
{
    const CStateObjectDescription values{
        kIntegerType, static_cast<float>(minCount),    static_cast<float>(maxCount), nullptr,
        nullptr,      static_cast<float>(initialCount)};
    return PublishStateObject(
        attributes, "count", values,
        [this, &collection](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewCountWrapper(collection, description);
            return m_pModel->AddParam(identifier, static_cast<ModelTypes::ParamWrapper&>(*wrapper), flags,
                                      true);
        });
}

bool CSkinModelFactory::PublishCountObject(const IConstNamedAttributes& attributes,
                                           CForEachSkinCollection& collection)
{
    const CStateObjectDescription values{kIntegerType, 0.0f,    2147483648.0f,
                                         nullptr,      nullptr, static_cast<float>(collection.GetCount())};
    return PublishStateObject(
        attributes, "count", values,
        [this, &collection](const char* identifier, const CParamInfo& description, int flags)
        {
            auto* wrapper = NewConstCountWrapper(collection, description);
            return m_pModel->AddConstParam(identifier, static_cast<ModelTypes::ConstParamWrapper&>(*wrapper),
                                           flags, true);
        });
}

} // namespace SkinEngine
} // namespace Zarvo
