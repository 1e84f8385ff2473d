// The XML data object's readers on arbitrary bytes: the buffer reader (host
// chunks) and the file reader (preset files, "global.pref",
// "factory.presets"), in each layout mode. Whatever loads is read back
// value by value in every type, nested objects included, changed by a few
// writes and removals, and must then print into text that loads again.

#include "FuzzSupport.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "Zarvo/Serialization/XmlDataObject.h"

using Zarvo::Serialization::CXmlBaseDataObject;
using Zarvo::Serialization::CXmlDataObject;
using Zarvo::Serialization::IDeSerialize;
using Zarvo::Serialization::IReadDataStream;
using namespace Zarvo::Serialization;

namespace
{

// Nested objects deeper than this are not walked (the reader itself has no
// limit of its own to test here).
constexpr int kMaxWalkDepth = 64;

// The document's root element, which the data object keeps to itself.
class CDocument : public CXmlDataObject
{
public:
    explicit CDocument(int mode) : CXmlDataObject("Root", mode) {}
    TiXmlElement* Root() const { return m_pElement; }
};

// The names under which the element holds values in the stream's mode.
std::set<std::string> NamesOf(const TiXmlElement* element, int mode)
{
    std::set<std::string> names;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (mode == kXmlTypedElements)
        {
            if (const char* name = child->Attribute("name"))
                names.insert(name);
        }
        else
        {
            names.insert(child->Value());
        }
    }
    if (mode == kXmlAttributes)
    {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next())
            names.insert(attribute->Name());
    }
    names.insert("absent");
    return names;
}

void Walk(const CXmlBaseDataObject& stream, const TiXmlElement* element, int depth);

class CWalker : public IDeSerialize
{
public:
    CWalker(const TiXmlElement* element, int depth) : m_pElement(element), m_nDepth(depth) {}
    bool DeSerialize(const IReadDataStream& stream) override
    {
        // ReadObject hands the nested view of the element it found.
        const auto* nested = dynamic_cast<const CXmlBaseDataObject*>(&stream);
        ZARVO_FUZZ_CHECK(nested != nullptr, "a nested XML object is an XML view");
        Walk(*nested, m_pElement, m_nDepth);
        return true;
    }

private:
    const TiXmlElement* m_pElement;
    int m_nDepth;
};

void Walk(const CXmlBaseDataObject& stream, const TiXmlElement* element, int depth)
{
    for (const std::string& name : NamesOf(element, stream.GetMode()))
    {
        const char* key = name.c_str();
        bool b = false;
        int i = 0;
        float f = 0.0f;
        double d = 0.0;
        stream.ReadBool(key, b);
        stream.ReadInt(key, i);
        stream.ReadFloat(key, f);
        stream.ReadDouble(key, d);
        char* text = nullptr;
        if (stream.ReadString(key, text))
        {
            ZARVO_FUZZ_CHECK(text != nullptr, "a text read gives a text");
            (void)std::strlen(text);
        }
        delete[] text;
        void* data = nullptr;
        int size = -1;
        if (stream.ReadData(key, data, size))
        {
            // (An empty text gives a zero-length block, not null.)
            ZARVO_FUZZ_CHECK(size >= 0 && (size == 0 || data != nullptr), "a block read gives its size");
            if (size > 0)
                (void)static_cast<unsigned char*>(data)[size - 1];
        }
        delete[] static_cast<unsigned char*>(data);
        (void)stream.HasValue(key);
        const TiXmlElement* child = stream.FindChildElement(key);
        if (child != nullptr && depth < kMaxWalkDepth)
        {
            CWalker walker(child, depth + 1);
            stream.ReadObject(key, walker);
        }
    }
}

// A few writes and removals named after the values found, then the printed
// document must load again.
void ChangeAndReprint(CDocument& document)
{
    const std::set<std::string> names = NamesOf(document.Root(), document.GetMode());
    int index = 0;
    for (const std::string& name : names)
    {
        const char* key = name.c_str();
        switch (index++ % 4)
        {
        case 0:
            document.WriteDouble(key, -1.5e300);
            break;
        case 1:
            document.WriteString(key, name.c_str());
            break;
        case 2:
            document.WriteData(key, name.data(), static_cast<int>(name.size()));
            break;
        default:
            document.RemoveValue(key);
            break;
        }
    }
    char* printed = nullptr;
    ZARVO_FUZZ_CHECK(document.SaveToBuffer(printed), "a loaded document prints");
    std::unique_ptr<char[]> owned(printed);
    CDocument again(document.GetMode());
    const bool loaded = again.LoadFromBuffer(printed, static_cast<unsigned int>(std::strlen(printed) + 1));
    if (!loaded)
        std::fprintf(stderr, "printed document:\n%s\n", printed);
    ZARVO_FUZZ_CHECK(loaded, "a printed document loads again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    for (int mode : {kXmlElements, kXmlTypedElements, kXmlAttributes})
    {
        CDocument document(mode);
        if (document.LoadFromBuffer(text, static_cast<unsigned int>(size)))
        {
            ZARVO_FUZZ_CHECK(document.Root() != nullptr, "a loaded document has a root");
            Walk(document, document.Root(), 0);
            ChangeAndReprint(document);
        }
        else
        {
            ZARVO_FUZZ_CHECK(document.Root() == nullptr, "a failed load leaves no root");
            ZARVO_FUZZ_CHECK(!document.WriteInt("a", 1), "a failed load refuses writes");
        }
    }

    const std::string path = ZarvoFuzz::CScratchFolder::Path() + "/input.xml";
    if (ZarvoFuzz::WriteBytes(path, data, size))
    {
        CDocument document(kXmlElements);
        if (document.LoadFile(path.c_str()))
            Walk(document, document.Root(), 0);
    }
    return 0;
}
