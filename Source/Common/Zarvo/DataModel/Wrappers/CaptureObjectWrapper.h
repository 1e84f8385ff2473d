#pragma once

#include "Zarvo/Core/Capabilities.h"
#include "Zarvo/DataModel/CaptureValue.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/DataModel/Objects/StringInfo.h"

namespace Zarvo
{
namespace DataModel
{

// A read-only capture object whose value lives in another object, with the
// Disconnect that lets go of that object. Value wrappers and the data-model
// objects computed from other values are seen through it. Every face is a
// public virtual base, so one object is one value, one gesture state and one
// set of events whichever face a user holds.
template <class V, class IInfo>
class TIConstCaptureObjectWrapper : public virtual Core::IDisconnect,
                                    public virtual TIConstCaptureObject<V, IInfo>
{
public:
    ~TIConstCaptureObjectWrapper() override = default;
};

// The writable form: the same object is also a writable capture object.
template <class V, class IInfo>
class TICaptureObjectWrapper : public virtual TIConstCaptureObjectWrapper<V, IInfo>,
                               public virtual TICaptureObject<V, IInfo>
{
public:
    ~TICaptureObjectWrapper() override = default;
};

// The faces of every published property are compiled once, in
// CaptureObjectWrapper.cpp.
extern template class TIConstCaptureObjectWrapper<float, Objects::IConstParamInfo>;
extern template class TICaptureObjectWrapper<float, Objects::IConstParamInfo>;
extern template class TIConstCaptureObjectWrapper<const char*, Objects::IConstStringInfo>;

} // namespace DataModel
} // namespace Zarvo
