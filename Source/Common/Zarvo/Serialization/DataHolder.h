#pragma once

#include "Zarvo/Serialization/Serializable.h"

namespace Zarvo
{
namespace Serialization
{

// One typed value, read with the getter of its kind (no conversion between
// kinds). The out-arguments behave as those of IReadDataStream.
class IConstDataHolder
{
public:
    virtual bool GetBool(bool& value) const = 0;
    virtual bool GetInt(int& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    virtual bool GetString(char*& value) const = 0;
    virtual bool GetData(void*& data, int& size) const = 0;
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual ~IConstDataHolder() = default;
};

// One typed value that can be replaced; each setter releases the value held
// before.
class IDataHolder : public IConstDataHolder
{
public:
    ~IDataHolder() override = default;
    virtual bool SetBool(const bool& value) = 0;
    virtual bool SetInt(const int& value) = 0;
    virtual bool SetFloat(const float& value) = 0;
    virtual bool SetDouble(const double& value) = 0;
    virtual bool SetString(const char* value) = 0;
    virtual bool SetData(const void* data, int size) = 0;
    virtual bool SetObject(const ISerialize& object) = 0;
};

} // namespace Serialization
} // namespace Zarvo
