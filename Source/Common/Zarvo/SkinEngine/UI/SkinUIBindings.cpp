// Binding widgets to model objects by identifier. A widget is built on the
// skin model's fallback object of its kind; its binding runs at the model's
// linking step, once the whole file is read, and the skin data binds it back
// to the fallback when everything is disconnected.

#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

// The attribute prefix (null for none) followed by the base name.
Core::CCharString AttributeName(const char* prefix, const char* name)
{
    Core::CCharString text(prefix);
    text.Append(name, false);
    return text;
}

} // namespace

template <class Target, class Object>
void CSkinUIElementsHandler::Connect(Target& target, void (Target::*member)(Object&), const char* id,
                                     Object& fallback)
{
    using Found = std::remove_const_t<Object>;
    m_modelFactory.AppendLinkCommand(new TConnectByRefCommand<Target, Object>(
        m_modelFactory.GetDictionary(), &FindModelObject<Found>, &target, member, id));
    m_pSkinData->AddDisconnectCommand(
        new Core::TArgCommandWrapper<Core::TArgCommand<Target, Object&>>(member, &target, fallback));
}

void CSkinUIElementsHandler::ConnectParam(Core::TIConnect<ModelTypes::Param>& target,
                                          const IConstNamedAttributes& attributes, const char* prefix)
{
    Connect(target, &Core::TIConnect<ModelTypes::Param>::Connect,
            attributes.GetValue(AttributeName(prefix, "param_id").GetString()),
            m_modelFactory.GetModel()->GetFallbackParam());
}

void CSkinUIElementsHandler::ConnectConstParam(Core::TIConnect<ModelTypes::ConstParam>& target,
                                               const IConstNamedAttributes& attributes)
{
    Connect(target, &Core::TIConnect<ModelTypes::ConstParam>::Connect, attributes.GetValue("param_id"),
            static_cast<ModelTypes::ConstParam&>(m_modelFactory.GetModel()->GetFallbackParam()));
}

void CSkinUIElementsHandler::ConnectParamInfo(DataModel::Controls::CParamViewerConfig& target,
                                              const IConstNamedAttributes& attributes, const char* prefix)
{
    Connect(target, &DataModel::Controls::CParamViewerConfig::SetParamInfo,
            attributes.GetValue(AttributeName(prefix, "param_info_id").GetString()),
            m_modelFactory.GetModel()->GetFallbackParam().GetInfo());
}

void CSkinUIElementsHandler::ConnectString(Core::TIConnect<ModelTypes::String>& target,
                                           const IConstNamedAttributes& attributes, const char* prefix)
{
    Connect(target, &Core::TIConnect<ModelTypes::String>::Connect,
            attributes.GetValue(AttributeName(prefix, "string_id").GetString()),
            m_modelFactory.GetModel()->GetFallbackString());
}

void CSkinUIElementsHandler::ConnectConstString(Core::TIConnect<ModelTypes::ConstString>& target,
                                                const IConstNamedAttributes& attributes, const char* prefix)
{
    Connect(target, &Core::TIConnect<ModelTypes::ConstString>::Connect,
            attributes.GetValue(AttributeName(prefix, "string_id").GetString()),
            static_cast<ModelTypes::ConstString&>(m_modelFactory.GetModel()->GetFallbackString()));
}

void CSkinUIElementsHandler::ConnectConstCurve(Core::TIConnect<ModelTypes::ConstCurve>& target,
                                               const IConstNamedAttributes& attributes, const char* prefix)
{
    Connect(target, &Core::TIConnect<ModelTypes::ConstCurve>::Connect,
            attributes.GetValue(AttributeName(prefix, "curve_id").GetString()),
            static_cast<ModelTypes::ConstCurve&>(m_modelFactory.GetModel()->GetFallbackCurve()));
}

void CSkinUIElementsHandler::ConnectConstSurface(Core::TIConnect<ModelTypes::ConstSurface>& target,
                                                 const IConstNamedAttributes& attributes)
{
    Connect(target, &Core::TIConnect<ModelTypes::ConstSurface>::Connect, attributes.GetValue("surface_id"),
            static_cast<ModelTypes::ConstSurface&>(m_modelFactory.GetModel()->GetFallbackSurface()));
}

void CSkinUIElementsHandler::ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                           const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("action");
    if (id == nullptr)
        id = attributes.GetValue("action_id");
    Connect(target, &Core::TIConnect<DataModel::Objects::IConstAction>::Connect, id,
            m_modelFactory.GetModel()->GetFallbackAction());
}

} // namespace SkinEngine
} // namespace Zarvo
