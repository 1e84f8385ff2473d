#pragma once

#include <memory>
#include <vector>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Core/CharString.h"
#include "Zarvo/Core/IMessageLog.h"
#include "Zarvo/Serialization/Serializable.h"
#include "Zarvo/SkinEngine/Parser/IParserElementHandler.h"

namespace Zarvo
{
namespace SkinEngine
{

// A use of a template whose replay stopped at the inner-content placeholder.
class IParsedTemplateInstance
{
public:
    // Replays the rest of the template (after the placeholder) and closes
    // the elements left open; true when the replay completed.
    virtual bool Continue() = 0;
    virtual ~IParsedTemplateInstance() = default;
};

// A recorded fragment that can be replayed into an element sink.
class IParsedTemplate
{
public:
    // Replays the body into `sink`. Every "$name$" of a recorded attribute
    // value is replaced by the attribute `name` of `attributes`, or else by
    // the template's default of that name. Answers null when the whole body
    // was replayed, or the paused use (the caller owns it) when the replay
    // stopped at a placeholder.
    virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& attributes,
                                                 IParserElementHandler* sink) = 0;
    // The number of uses of this template whose initial replay is running.
    virtual int GetInstanceCount() const = 0;
    virtual ~IParsedTemplate() = default;
};

// Recorded templates by id (exact, case-sensitive).
class IParsedTemplatesMap : public virtual Serialization::ISerializable
{
public:
    ~IParsedTemplatesMap() override = default;
    // The template of the id, kept by the map; null when there is none.
    virtual IParsedTemplate* Find(const char* id) = 0;
    // Removes the template of the id from the map and hands it to the
    // caller, who deletes it; null when there is none.
    virtual IParsedTemplate* Detach(const char* id) = 0;
};

class CParsedTemplateNodeInstance;

// One recorded element: its name, its attributes as received and its
// children in document order (owned).
class CTemplateNode : public Serialization::ISerializable
{
public:
    CTemplateNode();
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;

    // "name", the attribute set "attributes", "childrenCount" and each child
    // as "child<i>".
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CTemplateNode() override;
    // Starts the replay of this node into `sink`: emits it and its children
    // and answers null, or answers the instance (owned by the caller) that
    // waits at a placeholder inside it.
    virtual CParsedTemplateNodeInstance* CreateInstance(const Containers::CNamedAttributes& substitutions,
                                                        IParserElementHandler* sink) const;
    // Replaces name, attributes and children by those of the stream; every
    // node read back is an ordinary element. False when "name",
    // "attributes" or "childrenCount" is missing or a child cannot be read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const char* GetName() const { return m_name.GetString(); }
    const Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    const CTemplateNode* GetChild(int index) const { return m_children[static_cast<size_t>(index)].get(); }
    // Takes ownership of the child.
    void AppendChild(CTemplateNode* child);
    // Whether an attribute value holds a '$', so that a replay has something
    // to substitute.
    bool HasMarkers() const { return m_bHasMarkers; }

protected:
    Core::CCharString m_name;
    Containers::CNamedAttributes m_attributes;
    std::vector<std::unique_ptr<CTemplateNode>> m_children;

private:
    bool m_bHasMarkers;
};

// Whether a value of the attributes holds the character.
bool AnyValueContains(const Containers::IConstNamedAttributes& attributes, char c);

// The inner-content placeholder: its replay stops there until the using
// element ends. What was written inside it is never emitted.
class CTemplateContentNode : public CTemplateNode
{
public:
    using CTemplateNode::CTemplateNode;
    CParsedTemplateNodeInstance* CreateInstance(const Containers::CNamedAttributes& substitutions,
                                                IParserElementHandler* sink) const override;
};

// The root of a recorded template: its name is the id, its attributes are
// the defaults of the parameters, its children the body.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate
{
public:
    CTemplateRootNode();
    CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& defaults);
    ~CTemplateRootNode() override;

    IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& attributes,
                                         IParserElementHandler* sink) override;
    int GetInstanceCount() const override { return m_nInstanceCount; }

private:
    int m_nInstanceCount;
};

// The replay of one recorded node: emits the start, the children (waiting at
// a placeholder when there is one) and the end. Destroying an unfinished
// instance emits nothing.
class CParsedTemplateNodeInstance
{
public:
    CParsedTemplateNodeInstance(IParserElementHandler* sink, const CTemplateNode* node);
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
    CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;
    virtual ~CParsedTemplateNodeInstance();
    // Goes on with the replay; true when the node was replayed completely.
    virtual bool Replay(const Containers::CNamedAttributes& substitutions);

protected:
    // Finishes the pending child, then creates the instances of the remaining
    // children in order; true when no child is left waiting.
    bool ReplayChildren(const Containers::CNamedAttributes& substitutions);

    IParserElementHandler* m_pSink;
    const CTemplateNode* m_pNode;

private:
    int m_nPosition;
    std::unique_ptr<CParsedTemplateNodeInstance> m_pPending;
    bool m_bStarted;
};

// The replay of a placeholder: emits nothing.
class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
    using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
    bool Replay(const Containers::CNamedAttributes& substitutions) override;
};

// One use of a template: its substitution set is the template's defaults
// overlaid with the attributes of the using element. The template itself is
// never emitted, only its body.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance
{
public:
    CParsedTemplateRootNodeInstance(IParserElementHandler* sink, const CTemplateRootNode* root,
                                    const Containers::IConstNamedAttributes& attributes);
    ~CParsedTemplateRootNodeInstance() override;
    bool Replay(const Containers::CNamedAttributes& substitutions) override;
    bool Continue() override;

private:
    Containers::CNamedAttributes m_substitutions;
};

// Records fragments of a skin file as templates. The definition element name
// ("TEMPLATE", "REPEAT" or empty) marks nested definitions; the inner-content
// element name ("TEMPLATE_INNER_CONTENT" or empty) marks the placeholder.
// Messages go to the log, when there is one, with level 0.
class CTemplateParser
{
public:
    // The recorded templates. The map owns them.
    class CTemplatesMap : public IParsedTemplatesMap
    {
    public:
        CTemplatesMap();
        CTemplatesMap(const CTemplatesMap&) = delete;
        CTemplatesMap& operator=(const CTemplatesMap&) = delete;

        // "itemsCount", then "item<i>" holding "name" (the id) and the root
        // node "value", in table order. False at the first item that fails.
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        ~CTemplatesMap() override;
        IParsedTemplate* Find(const char* id) override;
        IParsedTemplate* Detach(const char* id) override;
        // Adds the items of the stream whose id is not in the map yet; the
        // map is not emptied first. False when "itemsCount" is missing or an
        // item cannot be read (the items read before it stay).
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

        bool Contains(const char* id) const { return m_templates.Contains(id); }
        int GetCount() const { return m_templates.GetCount(); }
        // Adds the template under the id unless the id is taken; answers
        // whether it was added (it is deleted otherwise).
        bool Insert(const char* id, std::unique_ptr<CTemplateRootNode> root);
        void Clear() { m_templates.Clear(); }

    private:
        Containers::TStringHashMap<std::unique_ptr<CTemplateRootNode>> m_templates;
    };

    // A null inner-content name means none.
    CTemplateParser(const char* definitionElementName, const char* innerContentElementName,
                    Core::IMessageLog* log);
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;
    virtual ~CTemplateParser();

    // Starts recording the template named by the attribute "id"; false (with
    // an error) when it is missing or already defined, and the body is then
    // dropped.
    virtual bool BeginDefinition(const Containers::IConstNamedAttributes& attributes);
    // Ends the definition; always true.
    virtual bool EndDefinition();
    virtual void RecordElement(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Answers whether the name is the definition element name.
    virtual bool RecordEndElement(const char* name);
    // Creates the root of a new template (the attributes without "id" are
    // its defaults) and records into it.
    virtual void StartTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);

    IParsedTemplatesMap& GetParsedTemplates() { return m_templates; }
    CTemplatesMap& GetTemplatesMap() { return m_templates; }
    // Deletes every template and goes back to idle.
    void Clear();
    // Open recorded elements, the root included.
    int GetRecordingDepth() const { return static_cast<int>(m_recording.size()); }
    // Definition elements open inside the definition being recorded.
    int GetNestedDefinitionCount() const { return m_nNestedDefinitions; }

private:
    CTemplatesMap m_templates;
    Core::IMessageLog* m_pLog;
    std::vector<CTemplateNode*> m_recording;
    Core::CCharString m_definitionElementName;
    Core::CCharString m_innerContentElementName;
    bool m_bInnerContentRecorded;
    int m_nNestedDefinitions;
};

} // namespace SkinEngine
} // namespace Zarvo
