// The pre-parse of a skin: builds nothing, only marks in the model's object
// filter every identifier that a user-interface element will bind to, so
// that exactly those objects are published before the skin is built.

#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"

#include <initializer_list>
#include <memory>

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

// Marks, for every element it is registered for, the attributes named by
// each prefix followed by each base name (prefixes first, in order).
class CMarkReferences : public IStartElementHandler
{
public:
    CMarkReferences(CSkinModelFactory& factory, std::initializer_list<const char*> prefixes,
                    std::initializer_list<const char*> names)
        : m_factory(factory), m_prefixes(prefixes), m_names(names)
    {
    }

    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        for (const char* prefix : m_prefixes)
        {
            for (const char* name : m_names)
            {
                Core::CCharString attribute(prefix);
                attribute.Append(name, false);
                m_factory.MarkReferencedObject(attributes, attribute.GetString());
            }
        }
        return true;
    }

private:
    CSkinModelFactory& m_factory;
    std::vector<const char*> m_prefixes;
    std::vector<const char*> m_names;
};

// VIEW_3D: the six transform components of a view whose viewpoint is kept.
class CMarkViewpoint : public IStartElementHandler
{
public:
    explicit CMarkViewpoint(CSkinModelFactory& factory) : m_factory(factory) {}

    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        const char* id = attributes.GetValue("id");
        if (id == nullptr || *id == '\0' ||
            !Containers::CNamedAttributes::IsValue(attributes, "persistent_viewpoint", "true"))
            return true;
        for (const char* component : {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx",
                                      ".transform.ry", ".transform.rz"})
        {
            Core::CCharString name(id);
            name.Append(component, false);
            m_factory.GetFilter().ExposeName(name.GetString());
        }
        return true;
    }

private:
    CSkinModelFactory& m_factory;
};

} // namespace

void CSkinUIElementsHandler::RegisterPreParseElements()
{
    m_modelFactory.RegisterPreParseHandlers();
    const auto mark = [this](std::initializer_list<const char*> elements, std::initializer_list<const char*> prefixes,
                             std::initializer_list<const char*> names)
    {
        for (const char* element : elements)
            m_pParser->RegisterElementHandler(element, new CMarkReferences(m_modelFactory, prefixes, names));
    };
    mark({"TEXT", "TEXT_FIELD", "TEXT_EDIT_BOX", "TOOLTIP"}, {""}, {"string_id"});
    mark({"IMAGE_PARAM_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH", "IMAGE_PARAM_SLIDER",
          "IMAGE_PARAM_METER", "IMAGE_PARAM_LINEAR_METER", "IMAGE_PARAM_KNOB", "IMAGE_PARAM_MENU_BUTTON",
          "INVISIBLE_PARAM_MENU_BUTTON", "PARAM_TEXT", "PARAM_TEXT_EDIT_BOX", "INVISIBLE_PARAM_BUTTON",
          "PARAM_TEXT_CONTROL", "PARAM_TOOLTIP"},
         {""}, {"param_id"});
    mark({"XYZ_PARAM_SCRATCH_PAD", "XYZ_IMAGE_PARAM_JOYSTICK", "XY_PARAM_PAD"}, {"x_", "y_", "z_"}, {"param_id"});
    mark({"XY_ZOOM_SELECT_PAD"}, {""},
         {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id",
          "y_offset_param_id"});
    mark({"COLOR_SCALE", "RULER"}, {""}, {"param_info_id"});
    mark({"GRID", "GRID_3D"}, {"x_", "y_", "z_"}, {"param_info_id"});
    mark({"CURVE_GRAPH", "CURVE_GRID", "CURVE_XSCALE", "CURVE_YSCALE"}, {""}, {"curve_id"});
    mark({"XY_CURVES_GRAPH", "XY_CURVES_3D"}, {"x_", "y_"}, {"curve_id"});
    mark({"SURFACE_COLORMAP_2DPLOT", "COLOR_SURFACE_3D"}, {""}, {"surface_id"});
    mark({"IMAGE_ACTION_BUTTON", "INVISIBLE_ACTION_BUTTON"}, {""}, {"action_id", "action"});
    m_pParser->RegisterElementHandler("VIEW_3D", new CMarkViewpoint(m_modelFactory));
    if (s_extraPreParseElements != nullptr)
        s_extraPreParseElements(*this, *m_pParser);
}

} // namespace SkinEngine
} // namespace Zarvo
