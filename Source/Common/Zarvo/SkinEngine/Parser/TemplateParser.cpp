#include "Zarvo/SkinEngine/Parser/TemplateParser.h"

#include <cstring>
#include <utility>

#include "Zarvo/Serialization/DataStream.h"
#include "Zarvo/Serialization/NamedAttributesSerializer.h"
#include "Zarvo/Serialization/NamedValues.h"

namespace Zarvo
{
namespace SkinEngine
{

namespace
{

const char kId[] = "id";

Core::CCharString IndexedName(const char* prefix, int index)
{
    Core::CCharString name;
    name.Reserve(static_cast<int>(std::strlen(prefix)) + 12, false);
    name.Format("%s%d", prefix, index);
    return name;
}

bool SameName(const Core::CCharString& configured, const char* name)
{
    return configured.GetLength() > 0 && name != nullptr && configured == name;
}

} // namespace

// --- CTemplateNode ---

bool AnyValueContains(const Containers::IConstNamedAttributes& attributes, char c)
{
    std::unique_ptr<Containers::TIConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    for (values->First(); !values->IsEnd(); values->Next())
    {
        const char* value = values->Get();
        if (value != nullptr && std::strchr(value, c) != nullptr)
            return true;
    }
    return false;
}

CTemplateNode::CTemplateNode() : m_bHasMarkers(false) {}

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : m_name(name), m_attributes(attributes), m_bHasMarkers(AnyValueContains(m_attributes, '$'))
{
}

CTemplateNode::~CTemplateNode()
{
    // Deep trees are taken apart level by level instead of by recursion, so
    // that the depth of a recorded fragment never reaches the stack.
    std::vector<std::unique_ptr<CTemplateNode>> pending;
    pending.swap(m_children);
    while (!pending.empty())
    {
        std::unique_ptr<CTemplateNode> node = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<CTemplateNode>& child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

void CTemplateNode::AppendChild(CTemplateNode* child)
{
    m_children.emplace_back(child);
}

CParsedTemplateNodeInstance* CTemplateNode::CreateInstance(const Containers::CNamedAttributes& substitutions,
                                                           IParserElementHandler* sink) const
{
    auto instance = std::make_unique<CParsedTemplateNodeInstance>(sink, this);
    if (instance->Replay(substitutions))
        return nullptr;
    return instance.release();
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool written = stream.WriteString("name", m_name.GetString());
    const Serialization::CNamedAttributesSerializer attributes(&m_attributes);
    written = stream.WriteObject("attributes", attributes) && written;
    const int count = GetChildCount();
    written = stream.WriteInt("childrenCount", count) && written;
    for (int i = 0; i < count; ++i)
        written =
            stream.WriteObject(IndexedName("child", i).GetString(), *m_children[static_cast<size_t>(i)]) &&
            written;
    return written;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* name = nullptr;
    if (!stream.ReadString("name", name))
        return false;
    m_name.Attach(name);
    Serialization::CNamedAttributesDeSerializer attributes(&m_attributes);
    const bool attributesRead = stream.ReadObject("attributes", attributes);
    m_bHasMarkers = AnyValueContains(m_attributes, '$');
    if (!attributesRead)
        return false;
    int count = 0;
    if (!stream.ReadInt("childrenCount", count))
        return false;
    m_children.clear();
    bool complete = true;
    for (int i = 0; i < count; ++i)
    {
        auto child = std::make_unique<CTemplateNode>();
        if (stream.ReadObject(IndexedName("child", i).GetString(), *child))
            m_children.push_back(std::move(child));
        else
            complete = false;
    }
    return complete;
}

// --- CTemplateContentNode ---

CParsedTemplateNodeInstance* CTemplateContentNode::CreateInstance(const Containers::CNamedAttributes&,
                                                                  IParserElementHandler* sink) const
{
    return new CParsedTemplateContentNodeInstance(sink, this);
}

// --- CTemplateRootNode ---

CTemplateRootNode::CTemplateRootNode() : m_nInstanceCount(0) {}

CTemplateRootNode::CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& defaults)
    : CTemplateNode(id, defaults), m_nInstanceCount(0)
{
    m_attributes.RemoveValue(kId);
}

CTemplateRootNode::~CTemplateRootNode() = default;

IParsedTemplateInstance* CTemplateRootNode::Instantiate(const Containers::IConstNamedAttributes& attributes,
                                                        IParserElementHandler* sink)
{
    auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(sink, this, attributes);
    // The count covers only the initial replay: a template that uses itself
    // in its body raises it once per nesting level.
    struct CCountGuard
    {
        int& count;
        explicit CCountGuard(int& c) : count(c) { ++count; }
        ~CCountGuard() { --count; }
    };
    bool completed;
    {
        CCountGuard guard(m_nInstanceCount);
        completed = instance->Continue();
    }
    if (completed)
        return nullptr;
    return instance.release();
}

// --- Instances ---

CParsedTemplateNodeInstance::CParsedTemplateNodeInstance(IParserElementHandler* sink,
                                                         const CTemplateNode* node)
    : m_pSink(sink), m_pNode(node), m_nPosition(0), m_bStarted(false)
{
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() = default;

bool CParsedTemplateNodeInstance::ReplayChildren(const Containers::CNamedAttributes& substitutions)
{
    if (m_pPending)
    {
        if (!m_pPending->Replay(substitutions))
            return false;
        m_pPending.reset();
    }
    while (m_nPosition < m_pNode->GetChildCount())
    {
        const CTemplateNode* child = m_pNode->GetChild(m_nPosition++);
        m_pPending.reset(child->CreateInstance(substitutions, m_pSink));
        if (m_pPending)
            return false;
    }
    return true;
}

bool CParsedTemplateNodeInstance::Replay(const Containers::CNamedAttributes& substitutions)
{
    if (!m_bStarted)
    {
        m_bStarted = true;
        if (m_pSink != nullptr && !m_pNode->HasMarkers())
        {
            m_pSink->OnStartElement(m_pNode->GetName(), m_pNode->GetAttributes());
        }
        else if (m_pSink != nullptr)
        {
            // Values are substituted, names never.
            Containers::CNamedAttributes attributes(m_pNode->GetAttributes());
            m_pSink->SubstituteValues(m_pNode->GetName(), substitutions, attributes);
            m_pSink->OnStartElement(m_pNode->GetName(), attributes);
        }
    }
    if (!ReplayChildren(substitutions))
        return false;
    if (m_pSink != nullptr)
        m_pSink->OnEndElement(m_pNode->GetName());
    return true;
}

bool CParsedTemplateContentNodeInstance::Replay(const Containers::CNamedAttributes&)
{
    return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(
    IParserElementHandler* sink, const CTemplateRootNode* root,
    const Containers::IConstNamedAttributes& attributes)
    : CParsedTemplateNodeInstance(sink, root), m_substitutions(root->GetAttributes())
{
    m_substitutions.AddAll(attributes);
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance() = default;

bool CParsedTemplateRootNodeInstance::Replay(const Containers::CNamedAttributes&)
{
    return Continue();
}

bool CParsedTemplateRootNodeInstance::Continue()
{
    return ReplayChildren(m_substitutions);
}

// --- CTemplatesMap ---

CTemplateParser::CTemplatesMap::CTemplatesMap() = default;

CTemplateParser::CTemplatesMap::~CTemplatesMap() = default;

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id)
{
    if (id == nullptr)
        return nullptr;
    std::unique_ptr<CTemplateRootNode>* root = m_templates.Find(id);
    return root != nullptr ? root->get() : nullptr;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Detach(const char* id)
{
    if (id == nullptr)
        return nullptr;
    std::unique_ptr<CTemplateRootNode>* root = m_templates.Find(id);
    if (root == nullptr)
        return nullptr;
    CTemplateRootNode* detached = root->release();
    m_templates.Remove(id);
    return detached;
}

bool CTemplateParser::CTemplatesMap::Insert(const char* id, std::unique_ptr<CTemplateRootNode> root)
{
    if (id == nullptr || m_templates.Contains(id))
        return false;
    m_templates.Insert(id, std::move(root));
    return true;
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool countWritten = stream.WriteInt("itemsCount", m_templates.GetCount());
    int index = 0;
    for (const auto& entry : m_templates)
    {
        const Serialization::TSerializableNamedPointer<CTemplateRootNode> item(entry.GetKey().GetString(),
                                                                               entry.GetValue().get());
        if (!stream.WriteObject(IndexedName("item", index).GetString(), item))
            return false;
        ++index;
    }
    return countWritten;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        auto root = std::make_unique<CTemplateRootNode>();
        Serialization::TSerializableNamedPointer<CTemplateRootNode> item(nullptr, root.get());
        if (!stream.ReadObject(IndexedName("item", i).GetString(), item))
            return false;
        Insert(item.GetName().GetString(), std::move(root));
    }
    return true;
}

// --- CTemplateParser ---

CTemplateParser::CTemplateParser(const char* definitionElementName, const char* innerContentElementName,
                                 Core::IMessageLog* log)
    : m_pLog(log), m_definitionElementName(definitionElementName),
      m_innerContentElementName(innerContentElementName), m_bInnerContentRecorded(false),
      m_nNestedDefinitions(0)
{
}

CTemplateParser::~CTemplateParser()
{
    Clear();
}

bool CTemplateParser::BeginDefinition(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue(kId);
    if (id == nullptr)
    {
        if (m_pLog != nullptr)
            m_pLog->Log(0, "id attribute missing in template definition.", 0);
        return false;
    }
    if (m_templates.Contains(id))
    {
        if (m_pLog != nullptr)
        {
            Core::CCharString text("'");
            text.Append(id, false);
            text.Append("': template already defined.", false);
            m_pLog->Log(0, text.GetString(), 0);
        }
        return false;
    }
    StartTemplate(id, attributes);
    return true;
}

bool CTemplateParser::EndDefinition()
{
    // The root is the only entry left when the recorded elements were all
    // closed; whatever else is open ends with the definition.
    m_recording.clear();
    m_nNestedDefinitions = 0;
    m_bInnerContentRecorded = false;
    return true;
}

void CTemplateParser::RecordElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (SameName(m_definitionElementName, name))
        ++m_nNestedDefinitions;
    if (m_recording.empty() || name == nullptr)
        return;
    CTemplateNode* parent = m_recording.back();
    CTemplateNode* node;
    if (SameName(m_innerContentElementName, name) && m_nNestedDefinitions == 0)
    {
        if (m_bInnerContentRecorded)
        {
            if (m_pLog != nullptr)
            {
                Core::CCharString text(name);
                text.Append(": cannot be used multiple times within a TEMPLATE", false);
                m_pLog->Log(1, text.GetString(), 0);
            }
            node = new CTemplateNode(name, attributes);
        }
        else
        {
            node = new CTemplateContentNode(name, attributes);
            m_bInnerContentRecorded = true;
        }
    }
    else
    {
        node = new CTemplateNode(name, attributes);
    }
    parent->AppendChild(node);
    m_recording.push_back(node);
}

bool CTemplateParser::RecordEndElement(const char* name)
{
    if (!m_recording.empty())
        m_recording.pop_back();
    const bool definitionElement = SameName(m_definitionElementName, name);
    if (definitionElement)
        --m_nNestedDefinitions;
    return definitionElement;
}

void CTemplateParser::StartTemplate(const char* id, const Containers::IConstNamedAttributes& attributes)
{
    if (id == nullptr || m_templates.Contains(id))
        return;
    auto root = std::make_unique<CTemplateRootNode>(id, attributes);
    CTemplateRootNode* recorded = root.get();
    m_templates.Insert(id, std::move(root));
    m_recording.push_back(recorded);
}

void CTemplateParser::Clear()
{
    m_recording.clear();
    m_templates.Clear();
    m_nNestedDefinitions = 0;
    m_bInnerContentRecorded = false;
}

} // namespace SkinEngine
} // namespace Zarvo
