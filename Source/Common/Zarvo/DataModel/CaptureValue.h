#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/Core/Value.h"
#include "Zarvo/DataModel/ObjectInfo.h"

namespace Zarvo
{
namespace DataModel
{

// The family through which everything in the data model is shown, linked
// and edited: an observable value, the state of an edit gesture on it (the
// "capture": grab, drag, let go) and, for the objects, a description.
//
// The value types in use: float (parameters, described by IConstParamInfo),
// const Math::IFunction& (curves, IConstCurveInfo), const
// Math::IBinaryFunction& (surfaces, IConstSurfaceInfo) and const char*
// (strings, IConstStringInfo; also without a description).

// A read-only value with a gesture state.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture
{
};

// A writable value whose gesture can be started and stopped.
template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture
{
};

// A read-only value with a gesture state and a description. GetObjectInfo
// and GetInfo answer the same description object for the object's whole
// life, once as its common face and once typed.
template <class T, class Info> class TIConstCaptureObject : public virtual TIConstCaptureValue<T>
{
public:
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const Info& GetInfo() const = 0;
};

// A writable value with a gesture and a description.
template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T>
{
};

} // namespace DataModel
} // namespace Zarvo
