#pragma once

#include "Zarvo/Runtime/Identifier.h"

namespace Zarvo
{
namespace Runtime
{

// Run-time description of a class: its name and its class identifier.
class IRTTypeInfo
{
public:
    virtual const char* GetClassName() const = 0;
    virtual const char* GetClassId() const = 0;
    virtual ~IRTTypeInfo() = default;
};

// The one description of class T: the name given by TTypeName<T> and the
// identifier given by TIdentifier<T>. Shared by every object of T; never
// deleted by its users.
template <class T> struct TTypeName;

template <class T> class TTypeInfo : public IRTTypeInfo
{
public:
    const char* GetClassName() const override { return TTypeName<T>::Get(); }
    const char* GetClassId() const override { return TIdentifier<T>::Get(); }
    ~TTypeInfo() override = default;

    // Made at the first call (thread-safe), destroyed at process exit.
    static const TTypeInfo& Instance()
    {
        static const TTypeInfo info;
        return info;
    }

private:
    TTypeInfo() = default;
};

} // namespace Runtime
} // namespace Zarvo
