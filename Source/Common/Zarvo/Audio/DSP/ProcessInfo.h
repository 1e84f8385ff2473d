#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/CoreUtilities/Collection.h"
#include "Zarvo/DataModel/ObjectInfo.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// Descriptions of one input channel and one output channel: a name and a
// comment.
class IInputInfo : public virtual DataModel::IConstObjectInfo
{
};

class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
};

// An input channel description, named "In" with no comment by default.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
    explicit CInputInfo(const char* name = "In", const char* comment = nullptr) : CObjectInfo(name, comment)
    {
    }
    CInputInfo(const CInputInfo& other) = default;
    // CopyFrom of the other description.
    CInputInfo& operator=(const CInputInfo& other) = default;
    ~CInputInfo() override = default;
};

// An output channel description, named "Out" with no comment by default.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
    explicit COutputInfo(const char* name = "Out", const char* comment = nullptr) : CObjectInfo(name, comment)
    {
    }
    COutputInfo(const COutputInfo& other) = default;
    COutputInfo& operator=(const COutputInfo& other) = default;
    ~COutputInfo() override = default;
};

// How many audio channels a filter reads and writes, and their names.
class IProcessInfo
{
public:
    virtual const Containers::TIConstVector<IInputInfo>& GetInputInfos() const = 0;
    virtual const Containers::TIConstVector<IOutputInfo>& GetOutputInfos() const = 0;
    virtual ~IProcessInfo() = default;
};

class CProcessInfo : public IProcessInfo
{
public:
    using CInputInfos = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo>;
    using COutputInfos = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo>;

    // `inputCount` and `outputCount` default descriptions ("In", "Out");
    // when an array is given, description i takes the name and comment of
    // its element i (the arrays hold at least as many elements).
    CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputInfos = nullptr,
                 const COutputInfo* outputInfos = nullptr);
    CProcessInfo(const CProcessInfo& other) = default;
    CProcessInfo& operator=(const CProcessInfo&) = delete;
    ~CProcessInfo() override = default;

    const Containers::TIConstVector<IInputInfo>& GetInputInfos() const override { return m_inputInfos; }
    const Containers::TIConstVector<IOutputInfo>& GetOutputInfos() const override { return m_outputInfos; }

    // Writable access for the owner, to rename channels.
    CInputInfos& GetInputInfos() { return m_inputInfos; }
    COutputInfos& GetOutputInfos() { return m_outputInfos; }

private:
    CInputInfos m_inputInfos;
    COutputInfos m_outputInfos;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
