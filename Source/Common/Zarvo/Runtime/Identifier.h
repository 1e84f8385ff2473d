#pragma once

namespace Zarvo
{
namespace Runtime
{

// The identifier of a class or interface T, the text through which the
// object registry, the typed deserialisers and the dynamic objects know it:
// `TIdentifier<T>::Get()`. Every type that is created or asked for by
// identifier specialises this template, next to its declaration, with
// ZARVO_DECLARE_IDENTIFIER; a type without a specialisation does not compile
// where an identifier is needed, so a class never reports the identifier of
// one of its bases by mistake. A class whose inline members use its own
// identifier is declared first, then specialised, then defined.
template <class T> struct TIdentifier;

} // namespace Runtime
} // namespace Zarvo

// Specialises Zarvo::Runtime::TIdentifier for the type given after the text
// (a template type may contain commas). `text` names one of the constants of
// "Zarvo/Runtime/ClassIds.h". Use it at global scope or directly inside
// namespace Zarvo, after the type's declaration.
#define ZARVO_DECLARE_IDENTIFIER(text, ...)                                                                  \
    template <> struct Zarvo::Runtime::TIdentifier<__VA_ARGS__>                                              \
    {                                                                                                        \
        static const char* Get() { return text; }                                                            \
    };
