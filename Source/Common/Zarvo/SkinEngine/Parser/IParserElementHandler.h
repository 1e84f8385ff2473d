#pragma once

#include "Zarvo/Containers/NamedAttributes.h"

namespace Zarvo
{
namespace SkinEngine
{

// Where elements go: the skin parser's dispatch implements it and is fed by
// the XML reader and by template, repetition and collection replays, so that
// a replayed element takes exactly the path of one read from a file.
//
// Callers issue starts and ends in document order and properly nested: each
// start is followed, after its children, by the end of the same element. The
// attribute set lives only for the duration of OnStartElement; an
// implementation that needs it later copies it. A false answer reports a
// failure of that element and never stops the caller.
class IParserElementHandler
{
public:
    virtual bool OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool OnEndElement(const char* name) = 0;
    // Substitutes the variables into the attribute values of the element
    // `name` before a replay hands it over (a template's parameters, a
    // repetition's index); the skin parser bounds what substitutions make.
    // Answers false when a value was cut.
    virtual bool SubstituteValues(const char* name, const Containers::IConstNamedAttributes& variables,
                                  Containers::INamedAttributes& attributes)
    {
        (void)name;
        Containers::SubstituteAttributeVariables(variables, attributes, '$');
        return true;
    }
    virtual ~IParserElementHandler() = default;
};

} // namespace SkinEngine
} // namespace Zarvo
