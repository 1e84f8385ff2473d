// The element handlers of the model builder that create data objects, links
// and connections.

#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"

#include "Zarvo/DataModel/Objects/CaptureLinks.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureParamAnimation.h"
#include "Zarvo/DataModel/Objects/CaptureParamConnection.h"
#include "Zarvo/DataModel/Objects/CaptureParamTimeLink.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/ComputedParams.h"
#include "Zarvo/DataModel/Objects/HistoryObjects.h"
#include "Zarvo/DataModel/Objects/MultipleCaptureLinks.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/Formula/FormulaBuilders.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/FunctionsLibrary.h"
#include "Zarvo/SkinEngine/Model/ConnectCommands.h"
#include "Zarvo/SkinEngine/Model/ParametrizedCaptureObject.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using namespace DataModel::Objects;

namespace
{

bool IsTrue(const IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::IsValue(attributes, name, "true");
}

bool IsModifyOnly(const IConstNamedAttributes& attributes)
{
    return CNamedAttributes::IsValue(attributes, "trigger_condition", "modify");
}

MuxFunction ReadParamMuxFunction(const IConstNamedAttributes& attributes)
{
    static const struct
    {
        const char* text;
        MuxFunction function;
    } kFunctions[] = {{"max", &MuxMax},          {"min", &MuxMin},       {"-max", &MuxNegMax},
                      {"-min", &MuxNegMin},      {"-mean", &MuxNegMean}, {"<", &MuxIncreasing},
                      {"<=", &MuxNonDecreasing}, {">", &MuxDecreasing},  {">=", &MuxNonIncreasing},
                      {"=", &MuxEqual}};
    if (const char* value = attributes.GetValue("mux_function"))
    {
        for (const auto& entry : kFunctions)
        {
            if (std::strcmp(value, entry.text) == 0)
                return entry.function;
        }
    }
    return &MuxMean;
}

// The operation of a curve multiple link, or null for the link's own sum.
std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>>
ReadCurveMuxFunction(const IConstNamedAttributes& attributes)
{
    using namespace Math;
    const char* value = attributes.GetValue("mux_function");
    if (value == nullptr)
        return nullptr;
    if (std::strcmp(value, "+") == 0)
        return std::make_unique<TFunctionsOperation<&FunctionsLibrary::Sum>>();
    if (std::strcmp(value, "-") == 0)
        return std::make_unique<TFunctionsOperation<&FunctionsLibrary::Difference>>();
    if (std::strcmp(value, "/") == 0)
        return std::make_unique<TFunctionsOperation<&FunctionsLibrary::Division>>();
    if (std::strcmp(value, "*") == 0)
        return std::make_unique<TFunctionsOperation<&FunctionsLibrary::Product>>();
    return nullptr;
}

// Calls `visit` with each name of one kind of a formula's parameters; the
// names are copied first, so that `visit` may set the parameters.
void WalkNames(Containers::TIConstValueIterator<const char*>* created,
               const std::function<void(const char*)>& visit)
{
    std::vector<std::string> copied;
    {
        const std::unique_ptr<Containers::TIConstValueIterator<const char*>> names(created);
        if (names == nullptr)
            return;
        for (names->First(); !names->IsEnd(); names->Next())
            copied.emplace_back(names->Get() != nullptr ? names->Get() : "");
    }
    for (const std::string& name : copied)
        visit(name.c_str());
}

} // namespace

// ---------------------------------------------------------------------------
// Deferred bindings

template <class Object, class Owner, class Target, class Result>
void CSkinModelFactory::QueueConnect(Object* object, Result (Owner::*member)(Target*), const char* id)
{
    QueueLink(new TConnectCommand<Object, Target, Result>(*m_pDictionary, object, member, id));
}

template <class Object, class Owner, class Target>
void CSkinModelFactory::QueueConnect(Object* object, void (Owner::*member)(Target&), const char* id)
{
    QueueLink(NewConnectByRefCommand<Object, Target>(*m_pDictionary, object, member, id));
}

const char* CSkinModelFactory::RequireId(const IConstNamedAttributes& attributes, const char* missing) const
{
    const char* id = GetId(attributes);
    if (id == nullptr)
        Log(0, missing);
    return id;
}

template <class Object, class Member>
bool CSkinModelFactory::QueueAttributeConnect(const IConstNamedAttributes& attributes, const char* name,
                                              const char* missing, Object* object, Member member)
{
    const char* id = attributes.GetValue(name);
    if (id == nullptr)
    {
        Log(0, missing);
        return false;
    }
    QueueConnect(object, member, id);
    return true;
}

// ---------------------------------------------------------------------------
// Stored values

bool CSkinModelFactory::OnParam(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create parameter, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetParamFlags(id);
    if (flags == 0)
        return true;
    std::unique_ptr<CCaptureParam> param(new CCaptureParam());
    const bool result = ReadParamInfo(param->GetEditableInfo(), attributes, nullptr);
    param->SetValue(param->GetInfo().GetDefault());
    if (!m_pModel->AddParam(id, *param.release(), flags, true))
        return false;
    ReadPersistenceAttributes(id, attributes);
    return result;
}

bool CSkinModelFactory::OnCurve(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create curve, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetCurveFlags(id);
    if (flags == 0)
        return true;
    std::unique_ptr<CCaptureCurve> curve(new CCaptureCurve());
    bool result = ReadParamInfo(curve->GetEditableInfo().GetEditableXInfo(), attributes, "x_");
    result = ReadParamInfo(curve->GetEditableInfo().GetEditableYInfo(), attributes, "y_") && result;
    curve->SetValue(Math::CConstantFunction(curve->GetInfo().GetYInfo().GetDefault()));
    result = m_pModel->AddCurve(id, static_cast<ModelTypes::Curve&>(*curve.release()), flags, true) && result;
    ReadPersistenceAttributes(id, attributes);
    return result;
}

bool CSkinModelFactory::OnString(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create string, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetObjectFlags(id);
    if (flags == 0)
        return true;
    std::unique_ptr<CCaptureString> string(new CCaptureString());
    const char* defaultText = attributes.GetValue("default");
    string->GetEditableInfo().SetDefault(defaultText != nullptr ? defaultText : "");
    const bool result = ReadNameAndComment(string->GetEditableInfo(), attributes, nullptr);
    string->SetValue(string->GetInfo().GetDefault());
    m_pModel->AddString(id, static_cast<ModelTypes::String&>(*string.release()), flags, true);
    ReadPersistenceAttributes(id, attributes);
    return result;
}

// ---------------------------------------------------------------------------
// Formula objects

std::string CSkinModelFactory::FormulaRefusal(const std::string& element, Math::EFormulaBound bound)
{
    if (bound == Math::EFormulaBound::kNone)
        return std::string();
    return element + ": " + Math::DescribeFormulaBound(bound) + ".";
}

template <class Object>
bool CSkinModelFactory::AddFormulaObject(const IConstNamedAttributes& attributes, const char* id,
                                         Object* object, bool registered)
{
    if (!registered)
        return false;
    ReadPersistenceAttributes(id, attributes);
    // A change wave stopped at this object is logged in the dictionary's
    // log, which belongs to a model that outlives the object.
    object->SetDroppedChangesReport(
        [dictionary = m_pDictionary, name = std::string(id)](bool comesBack)
        {
            Core::IMessageLog* log = dictionary->GetMessageLog();
            if (log == nullptr)
                return;
            const std::string text =
                comesBack
                    ? name + ": a change comes back to it more than " +
                          std::to_string(DataModel::Objects::kMaxFormulaRaisesPerChange) +
                          " times (formulas that read each other); the rest of it is not passed on."
                    : name + ": more than " + std::to_string(DataModel::Objects::kMaxFormulaChangeEvents) +
                          " formula change events in one change; the rest of it is not passed on.";
            log->Log(0, text.c_str(), 0);
        });
    auto* formula = object->GetFormula();
    if (formula == nullptr)
        return true;
    m_formulaObjects.emplace_back(id, [formula] { return formula->GetRefusedParameter(); });
    WalkNames(formula->CreateConstantNamesIterator(),
              [this, object](const char* name)
              {
                  QueueLink(new TConnectByRefWithIdCommand<Object, IConstCaptureParam>(
                      *m_pDictionary, object, &Object::ConnectParam, name));
              });
    // A curve or surface input that never binds counts as 0 everywhere
    // (the formula's own placeholder would be the identity or the mean).
    const Math::CConstantFunction zeroCurve(0.0f);
    const Math::CConstantBinaryFunction zeroSurface(0.0f);
    WalkNames(formula->CreateFunctionNamesIterator(),
              [this, object, formula, &zeroCurve](const char* name)
              {
                  formula->SetFunctionParameter(name, zeroCurve);
                  QueueLink(new TConnectByRefWithIdCommand<Object, IConstCaptureCurve>(
                      *m_pDictionary, object, &Object::ConnectCurve, name));
              });
    WalkNames(formula->CreateBinaryFunctionNamesIterator(),
              [this, object, formula, &zeroSurface](const char* name)
              {
                  formula->SetBinaryFunctionParameter(name, zeroSurface);
                  QueueLink(new TConnectByRefWithIdCommand<Object, IConstCaptureSurface>(
                      *m_pDictionary, object, &Object::ConnectSurface, name));
              });
    return true;
}

template <class Object, class Formula, class Parse, class Describe, class Add>
bool CSkinModelFactory::OnFormulaObject(const IConstNamedAttributes& attributes, const char* noId,
                                        const char* invalid,
                                        int (ISkinModelExposure::*flagsOf)(const char*) const,
                                        const Parse& parse, const Describe& describe, const Add& add)
{
    const char* id = RequireId(attributes, noId);
    if (id == nullptr)
        return false;
    const char* text = attributes.GetValue("formula");
    const char* variable = attributes.GetValue("variable");
    Math::EFormulaBound bound = Math::EFormulaBound::kNone;
    std::unique_ptr<Formula> formula(
        text != nullptr ? parse(text, variable != nullptr ? variable : "x", &bound) : nullptr);
    if (formula == nullptr)
    {
        const std::string refusal =
            FormulaRefusal(std::string(m_pParser->GetCurrentElementName()) + " '" + id + "'", bound);
        Log(0, refusal.empty() ? invalid : (refusal + " " + invalid).c_str());
        return false;
    }
    const int flags = (m_pFilter->*flagsOf)(id);
    if (flags == 0)
        return true;
    auto* object = new Object(formula.release());
    const bool info = describe(object->GetEditableInfo());
    const bool registered = add(id, *object, flags);
    return AddFormulaObject(attributes, id, object, registered) && info;
}

bool CSkinModelFactory::OnFormulaParam(const IConstNamedAttributes& attributes)
{
    // A constant has no variable.
    return OnFormulaObject<CFormulaParam, Math::TIParametrizedFunction<Math::IConstant>>(
        attributes, "Cannot create param, id field is empty.", "Cannot create param, invalid formula.",
        &ISkinModelExposure::GetParamFlags,
        [](const char* text, const char*, Math::EFormulaBound* bound)
        { return Math::FormulaToParametrizedConstant(text, bound); },
        [this, &attributes](CParamInfo& info) { return ReadParamInfo(info, attributes, nullptr); },
        [this](const char* id, CFormulaParam& object, int flags) {
            return m_pModel->AddConstParam(id, static_cast<ModelTypes::ConstParamWrapper&>(object), flags,
                                           true);
        });
}

bool CSkinModelFactory::OnFormulaCurve(const IConstNamedAttributes& attributes)
{
    return OnFormulaObject<CFormulaCurve, Math::TIParametrizedFunction<Math::IFunction>>(
        attributes, "Cannot create curve, id field is empty.", "Cannot create curve, invalid formula.",
        &ISkinModelExposure::GetCurveFlags,
        [](const char* text, const char* variable, Math::EFormulaBound* bound)
        { return Math::FormulaToParametrizedFunction(text, variable, bound); },
        [this, &attributes](DataModel::Objects::CCurveInfo& info)
        {
            bool result = ReadParamInfo(info.GetEditableXInfo(), attributes, "x_");
            return ReadParamInfo(info.GetEditableYInfo(), attributes, "y_") && result;
        },
        [this](const char* id, CFormulaCurve& object, int flags) {
            return m_pModel->AddConstCurve(id, static_cast<ModelTypes::ConstCurveWrapper&>(object), flags,
                                           true);
        });
}

bool CSkinModelFactory::OnFormulaSurface(const IConstNamedAttributes& attributes)
{
    return OnFormulaObject<CFormulaSurface, Math::TIParametrizedFunction<Math::IBinaryFunction>>(
        attributes, "Cannot create surface, id field is empty.", "Cannot create surface, invalid formula.",
        &ISkinModelExposure::GetSurfaceFlags,
        [](const char* text, const char* variable, Math::EFormulaBound* bound)
        { return Math::FormulaToParametrizedBinaryFunction(text, variable, "y", bound); },
        [this, &attributes](DataModel::Objects::CSurfaceInfo& info)
        {
            bool result = ReadParamInfo(info.GetEditableXInfo(), attributes, "x_");
            result = ReadParamInfo(info.GetEditableYInfo(), attributes, "y_") && result;
            return ReadParamInfo(info.GetEditableZInfo(), attributes, "z_") && result;
        },
        [this](const char* id, CFormulaSurface& object, int flags)
        {
            return m_pModel->AddConstSurface(id, static_cast<ModelTypes::ConstSurfaceWrapper&>(object), flags,
                                             true);
        });
}

// ---------------------------------------------------------------------------
// Values read from a curve or a surface

bool CSkinModelFactory::OnCurveValueParam(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create curve, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetParamFlags(id);
    if (flags == 0)
        return true;
    auto* param = new CCaptureCurveValueParam(&m_pModel->GetFallbackCurve(), &m_pModel->GetFallbackParam());
    if (!m_pModel->AddConstParam(id, static_cast<ModelTypes::ConstParamWrapper&>(*param), flags, true))
        return false;
    const char* missing = "Cannot create curve, an id field is missing.";
    return QueueAttributeConnect(attributes, "curve_id", missing, param,
                                 &CCaptureCurveValueParam::SetCurve) &&
           QueueAttributeConnect(attributes, "x_param_id", missing, param,
                                 &CCaptureCurveValueParam::SetXParam);
}

bool CSkinModelFactory::OnSurfaceValueParam(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create surface, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetParamFlags(id);
    if (flags == 0)
        return true;
    auto* param = new CCaptureSurfaceValueParam(&m_pModel->GetFallbackSurface(),
                                                &m_pModel->GetFallbackParam(), &m_pModel->GetFallbackParam());
    if (!m_pModel->AddConstParam(id, static_cast<ModelTypes::ConstParamWrapper&>(*param), flags, true))
        return false;
    const char* missing = "Cannot create surface, an id field is missing.";
    return QueueAttributeConnect(attributes, "surface_id", missing, param,
                                 &CCaptureSurfaceValueParam::SetSurface) &&
           QueueAttributeConnect(attributes, "x_param_id", missing, param,
                                 &CCaptureSurfaceValueParam::SetXParam) &&
           QueueAttributeConnect(attributes, "y_param_id", missing, param,
                                 &CCaptureSurfaceValueParam::SetYParam);
}

// ---------------------------------------------------------------------------
// Recorders and the animator

template <class Recorder>
bool CSkinModelFactory::ReadRecorderAttributes(const IConstNamedAttributes& attributes, Recorder& recorder)
{
    recorder.SetDurationMs(CNamedAttributes::GetInt(attributes, "duration_ms", 5000));
    const bool refreshTime = ReadRefreshTimeAttribute(recorder, attributes, nullptr);
    if (const char* comment = attributes.GetValue("comment"))
        recorder.GetEditableInfo().SetComment(comment);
    if (const char* name = attributes.GetValue("name"))
        recorder.GetEditableInfo().SetName(name);
    recorder.SetPaused(IsTrue(attributes, "paused"));
    return refreshTime;
}

bool CSkinModelFactory::OnCurveFromParamOverTime(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create curve, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetCurveFlags(id);
    if (flags == 0)
        return true;
    auto* recorder = new CCurveFromParamOverTime(&m_pModel->GetFallbackParam(), m_pModel->GetTimerProvider());
    const bool refreshTime = ReadRecorderAttributes(attributes, *recorder);
    if (!m_pModel->AddConstCurve(id, static_cast<ModelTypes::ConstCurveWrapper&>(*recorder), flags, true))
        return false;
    ReadPersistenceAttributes(id, attributes);
    // Without a source there is nothing to record: it stays on the fallback
    // parameter.
    const bool source =
        QueueAttributeConnect(attributes, "param_id", "Cannot create curve, an id field is missing.",
                              recorder, &CCurveFromParamOverTime::SetSource);
    if (!refreshTime)
        return false;
    return PublishPausedObject(attributes, *recorder) && source;
}

bool CSkinModelFactory::OnSurfaceFromCurveOverTime(const IConstNamedAttributes& attributes)
{
    const char* id = RequireId(attributes, "Cannot create surface, id field is empty.");
    if (id == nullptr)
        return false;
    const int flags = m_pFilter->GetSurfaceFlags(id);
    if (flags == 0)
        return true;
    auto* recorder =
        new CCaptureSurfaceFromCurveOverTime(&m_pModel->GetFallbackCurve(), m_pModel->GetTimerProvider());
    const bool refreshTime = ReadRecorderAttributes(attributes, *recorder);
    if (!m_pModel->AddConstSurface(id, static_cast<ModelTypes::ConstSurfaceWrapper&>(*recorder), flags, true))
        return false;
    ReadPersistenceAttributes(id, attributes);
    const bool source =
        QueueAttributeConnect(attributes, "curve_id", "Cannot create surface, an id field is missing.",
                              recorder, &CCaptureSurfaceFromCurveOverTime::SetSource);
    if (!refreshTime)
        return false;
    return PublishPausedObject(attributes, *recorder) && source;
}

bool CSkinModelFactory::OnParamAnimator(const IConstNamedAttributes& attributes)
{
    const char* id = GetId(attributes);
    const char* paramId = attributes.GetValue("param_id");
    if (id == nullptr || paramId == nullptr || *paramId == '\0')
    {
        Log(0, "Cannot create parameter animator, id field is empty.");
        return false;
    }
    const int flags = m_pFilter->GetParamFlags(id);
    if (flags == 0)
        return true;
    auto* animator = new CCaptureParamAnimation(m_pModel->GetTimerProvider());
    if (!m_pModel->AddParam(id, static_cast<ModelTypes::Param&>(*animator), flags, true))
        return false;
    ReadPersistenceAttributes(id, attributes);
    m_pModel->KeepLink(static_cast<DataModel::IDisconnectAndPause&>(*animator), false);
    QueueConnect(animator, &CCaptureParamAnimation::Connect, paramId);
    bool result = ReadRefreshTimeAttribute(*animator, attributes, nullptr);
    result = ReadEnabledAttribute(*animator, attributes, nullptr) && result;
    const int duration = CNamedAttributes::GetInt(attributes, "duration_ms", -1);
    if (duration != -1)
        animator->SetDurationMs(duration);
    return result;
}

// ---------------------------------------------------------------------------
// Persistence and exposure lists

bool CSkinModelFactory::OnPersistentObjects(const IConstNamedAttributes& attributes)
{
    const char* list = attributes.GetValue("param_ids");
    if (list == nullptr)
        list = attributes.GetValue("object_ids");
    if (list != nullptr && *list != '\0')
        AppendToList(m_persistentIds, list);
    return true;
}

bool CSkinModelFactory::OnExposedObjects(const IConstNamedAttributes& attributes)
{
    const char* list = attributes.GetValue("object_ids");
    if (list != nullptr && *list != '\0')
        AppendToList(m_exposedIds, list);
    return true;
}

// ---------------------------------------------------------------------------
// Single links

template <class Link>
Link* CSkinModelFactory::KeepSingleLink(const IConstNamedAttributes& attributes, Link* link, const char* from,
                                        const char* to)
{
    m_pModel->KeepLink(static_cast<DataModel::IDisconnectAndPause&>(*link), true);
    QueueConnect(link, &Link::SetSource, from);
    QueueConnect(link, &Link::SetDestination, to);
    link->SetModifyOnly(IsModifyOnly(attributes));
    return link;
}

bool CSkinModelFactory::OnParamLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = KeepSingleLink(attributes, new CCaptureParamLink(nullptr, nullptr), from, to);
    link->SetDiffMode(CNamedAttributes::IsValue(attributes, "mode", "diff"));
    bool result = true;
    if (const char* formula = attributes.GetValue("formula"))
    {
        const char* variable = attributes.GetValue("variable");
        Math::EFormulaBound bound = Math::EFormulaBound::kNone;
        Math::IFunction* function =
            Math::FormulaToFunction(formula, variable != nullptr ? variable : "x", &bound);
        if (function != nullptr)
            link->SetFunction(function, 1);
        else
        {
            const std::string refusal = FormulaRefusal(std::string(m_pParser->GetCurrentElementName()) +
                                                           " from '" + from + "' to '" + to + "'",
                                                       bound);
            Log(0, refusal.empty() ? "Cannot create curve for link, invalid formula."
                                   : (refusal + " Cannot create curve for link, invalid formula.").c_str());
            result = false;
        }
    }
    else
        link->SetCurve(ReadResponseCurveKind(attributes, "response_curve"));
    result = ReadReverseAttribute(*link, attributes, nullptr) && result;
    result = ReadEnabledAttribute(*link, attributes, nullptr) && result;
    link->SetNormalized(IsTrue(attributes, "normalized"));
    if (result)
        result = PublishModeObject(attributes, *link);
    return result;
}

bool CSkinModelFactory::OnParamToStringLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = KeepSingleLink(attributes, new CCaptureParamToStringLink(nullptr, nullptr), from, to);
    bool result = ReadEnabledAttribute(*link, attributes, nullptr);
    result = ReadValueFormat(link->GetValueToText(), attributes) && result;
    return result;
}

bool CSkinModelFactory::OnCurveLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = KeepSingleLink(attributes, new CCaptureCurveLink(nullptr, nullptr), from, to);
    return ReadEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnStringLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = KeepSingleLink(attributes, new CCaptureStringLink(nullptr, nullptr), from, to);
    return ReadEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnParamAnimatedLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = KeepSingleLink(
        attributes, new CCaptureParamTimeLink(m_pModel->GetTimerProvider(), nullptr, nullptr), from, to);
    bool result = ReadRefreshTimeAttribute(*link, attributes, nullptr);
    const int duration = CNamedAttributes::GetInt(attributes, "duration_ms", -1);
    if (duration != -1)
        link->SetDurationMs(duration);
    result = ReadEnabledAttribute(*link, attributes, nullptr) && result;
    return result;
}

// ---------------------------------------------------------------------------
// Multiple links

template <class Link>
bool CSkinModelFactory::ReadMultipleLinkAttributes(const IConstNamedAttributes& attributes, Link& link,
                                                   const char* from, const char* to)
{
    link.SetModifyOnly(IsModifyOnly(attributes));
    ForEachField(from, [this, &link](const char* id) { QueueConnect(&link, &Link::AddSource, id); });
    ForEachField(to, [this, &link](const char* id) { QueueConnect(&link, &Link::AddTarget, id); });
    return ReadEnabledAttribute(link, attributes, nullptr);
}

bool CSkinModelFactory::OnParamMultiLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = new CMultipleCaptureParamLink();
    m_pModel->KeepLink(static_cast<DataModel::IDisconnectAndPause&>(*link), true);
    const bool result = ReadMultipleLinkAttributes(attributes, *link, from, to);
    link->SetMuxFunction(ReadParamMuxFunction(attributes));
    link->SetNormalized(IsTrue(attributes, "normalized"));
    const bool reverse = ReadReverseAttribute(*link, attributes, nullptr);
    if (attributes.GetValue("trigger_min") != nullptr)
    {
        link->SetTriggerMinEnabled(true);
        link->SetTriggerMin(CNamedAttributes::GetFloat(attributes, "trigger_min", 0.0f));
    }
    if (attributes.GetValue("trigger_max") != nullptr)
    {
        link->SetTriggerMaxEnabled(true);
        link->SetTriggerMax(CNamedAttributes::GetFloat(attributes, "trigger_max", 0.0f));
    }
    return result && reverse;
}

bool CSkinModelFactory::OnCurveMultiLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = new CMultipleCaptureCurveLink();
    m_pModel->KeepLink(static_cast<DataModel::IDisconnectAndPause&>(*link), true);
    const bool result = ReadMultipleLinkAttributes(attributes, *link, from, to);
    if (const auto operation = ReadCurveMuxFunction(attributes))
        link->SetMuxFunction(*operation);
    return result;
}

bool CSkinModelFactory::OnStringMultiLink(const IConstNamedAttributes& attributes)
{
    const char* from = nullptr;
    const char* to = nullptr;
    if (!CheckLinkAttributes(attributes, from, to))
        return false;
    auto* link = new CMultipleCaptureStringLink();
    m_pModel->KeepLink(static_cast<DataModel::IDisconnectAndPause&>(*link), true);
    const bool result = ReadMultipleLinkAttributes(attributes, *link, from, to);
    link->SetSeparator(attributes.GetValue("separator"));
    return result;
}

// ---------------------------------------------------------------------------
// Connection

bool CSkinModelFactory::OnParamConnection(const IConstNamedAttributes& attributes)
{
    const char* id1 = nullptr;
    const char* id2 = nullptr;
    if (!CheckConnectionAttributes(attributes, id1, id2))
        return false;
    auto* connection = new CCaptureParamConnection(nullptr, nullptr);
    m_pModel->KeepLink(static_cast<DataModel::IDisconnectAndPause&>(*connection), true);
    QueueConnect(connection, &CCaptureParamConnection::SetFirstParam, id1);
    QueueConnect(connection, &CCaptureParamConnection::SetSecondParam, id2);
    connection->SetCurve(ReadResponseCurveKind(attributes, "response_curve"));
    connection->SetDiffMode(CNamedAttributes::IsValue(attributes, "mode", "diff"));
    connection->SetConstraint(!CNamedAttributes::IsValue(attributes, "constraint", "false"));
    bool result = ReadReverseAttribute(*connection, attributes, nullptr);
    result = ReadEnabledAttribute(*connection, attributes, nullptr) && result;
    connection->SetNormalized(IsTrue(attributes, "normalized"));
    if (result)
        result = PublishModeObject(attributes, *connection);
    return result;
}

} // namespace SkinEngine
} // namespace Zarvo
