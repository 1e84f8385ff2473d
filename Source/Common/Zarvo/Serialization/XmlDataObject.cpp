#include "Zarvo/Serialization/XmlDataObject.h"

#include "Platform/File/RegularFile.h"
#include "Platform/File/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "Zarvo/Serialization/Base64.h"

namespace Zarvo
{
namespace Serialization
{

namespace
{

const char kNameAttribute[] = "name";

// TinyXML keeps the switch in one process-wide flag that its parser reads.
// It is turned off once, before this code parses anything, and never turned
// back on.
void KeepWhiteSpace()
{
    static const bool done = []
    {
        TiXmlBase::SetCondenseWhiteSpace(false);
        return true;
    }();
    (void)done;
}

char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// TinyXML's name rule: a letter (any byte from 127 up counts as one) or '_',
// then letters, digits, '_', '-', '.' or ':'. Letters and digits below 127
// are the ASCII ones, whatever the process locale.
bool IsNameStart(unsigned char c)
{
    return c >= 127 || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// The length of the well-formed UTF-8 sequence at `text` (at most `left`
// bytes available), or 0 when the bytes there do not start one.
std::size_t Utf8SequenceLength(const unsigned char* text, std::size_t left)
{
    const unsigned char lead = text[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    }
    else
        return 0;
    if (left < length || text[1] < low || text[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
    {
        if (text[i] < 0x80 || text[i] > 0xbf)
            return 0;
    }
    return length;
}

bool IsUtf8(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t left = std::strlen(text);
    while (left > 0)
    {
        const std::size_t length = Utf8SequenceLength(bytes, left);
        if (length == 0)
            return false;
        bytes += length;
        left -= length;
    }
    return true;
}

// The text as UTF-8: well-formed sequences as they are, every other byte
// taken as the Latin-1 character of that number. TinyXML reads the length
// of a multi-byte character from its first byte alone, so a stray lead
// byte would swallow the quote or the '<' after it and make the whole
// document unreadable (or, at the end of the text, make the reader step
// past it).
std::string ToUtf8(const char* text, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < size)
    {
        const std::size_t length = Utf8SequenceLength(bytes + i, size - i);
        if (length != 0)
        {
            out.append(text + i, length);
            i += length;
            continue;
        }
        out += static_cast<char>(0xc0 | (bytes[i] >> 6));
        out += static_cast<char>(0x80 | (bytes[i] & 0x3f));
        ++i;
    }
    return out;
}

// The deepest nesting of elements in the text, as far as it can be told
// without parsing: start tags count, end tags and empty-element tags do
// not; comments, CDATA sections, declarations and processing instructions
// are skipped. With `quotes`, a '>' inside a quoted attribute value does
// not end a tag (as TinyXML's string parser reads it); without, it does (as
// its stream reader gathers a tag). Unclosed constructs run to the end.
std::size_t ElementDepth(const std::string& text, bool quotes)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    const auto skipPast = [&](const char* end, std::size_t from)
    {
        const std::size_t found = text.find(end, from);
        return found == std::string::npos ? size : found + std::strlen(end);
    };
    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0)
            i = skipPast("-->", i + 4);
        else if (text.compare(i, 9, "<![CDATA[") == 0)
            i = skipPast("]]>", i + 9);
        else if (i + 1 < size && (text[i + 1] == '!' || text[i + 1] == '?'))
            i = skipPast(">", i + 2);
        else if (i + 1 < size && text[i + 1] == '/')
        {
            if (depth > 0)
                --depth;
            i = skipPast(">", i + 2);
        }
        else
        {
            // A start tag: up to its '>', past quoted values when asked.
            std::size_t j = i + 1;
            char quote = 0;
            while (j < size && (quote != 0 || text[j] != '>'))
            {
                if (quote != 0)
                {
                    if (text[j] == quote)
                        quote = 0;
                }
                else if (quotes && (text[j] == '"' || text[j] == '\''))
                    quote = text[j];
                ++j;
            }
            const bool empty = j < size && text[j - 1] == '/';
            if (!empty && ++depth > deepest)
                deepest = depth;
            i = j + 1;
        }
    }
    return deepest;
}

// TinyXML reads (and frees) nested elements recursively on the calling
// thread's stack, so a text of a few hundred kilobytes of start tags would
// overflow it: deeper texts are refused before TinyXML sees them.
bool NestsTooDeeply(const std::string& text)
{
    return ElementDepth(text, true) > CXmlDataObject::kMaxDepth ||
           ElementDepth(text, false) > CXmlDataObject::kMaxDepth;
}

bool IsXmlName(const char* name)
{
    if (!IsUtf8(name))
        return false;
    if (!IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (const char* p = name + 1; *p != '\0'; ++p)
    {
        if (!IsNameChar(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

// Number texts in the classic locale, whatever the process and global
// stream locales are.
template <class T> bool FormatNumber(const T& value, int precision, std::string& out)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    if (precision > 0)
        stream.precision(precision);
    stream << value;
    if (stream.fail())
        return false;
    out = stream.str();
    return true;
}

// The texts the classic stream prints for non-finite numbers ("inf",
// "-inf", "nan", "-nan"), which its own extraction does not read back.
template <class T> bool ParseNonFinite(const char* text, T& value)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    const bool negative = (*text == '-');
    if (negative)
        ++text;
    if (std::strcmp(text, "inf") == 0)
    {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (std::strcmp(text, "nan") == 0)
    {
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    return false;
}

// Extracts a T from the text; the target changes only when it parsed.
// Floating-point values also read back the non-finite texts the writer
// prints, so a stored infinity or NaN survives a save and load.
template <class T> void ParseNumber(const char* text, T& value)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T parsed;
    stream >> parsed;
    if (!stream.fail())
    {
        value = parsed;
        return;
    }
    if constexpr (std::is_floating_point<T>::value)
    {
        if (ParseNonFinite(text, parsed))
            value = parsed;
    }
}

// The text of an element: the value of its first child when that is a text
// node, otherwise none.
const char* ElementText(const TiXmlElement* element)
{
    const TiXmlNode* child = element->FirstChild();
    if (child == nullptr)
        return nullptr;
    const TiXmlText* text = child->ToText();
    return text != nullptr ? text->Value() : nullptr;
}

TiXmlElement* AppendElement(TiXmlElement* parent, const char* tag)
{
    TiXmlElement* element = new TiXmlElement(tag);
    parent->LinkEndChild(element);
    return element;
}

} // namespace

// --- CXmlBaseDataObject ---

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int mode) : m_pElement(element), m_nMode(mode)
{
}

CXmlBaseDataObject::~CXmlBaseDataObject() = default;

TiXmlElement* CXmlBaseDataObject::FindChildElement(const char* name) const
{
    if (m_pElement == nullptr || name == nullptr)
        return nullptr;
    if (m_nMode != kXmlTypedElements)
        return m_pElement->FirstChildElement(name);
    for (TiXmlElement* child = m_pElement->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        const char* childName = child->Attribute(kNameAttribute);
        if (childName != nullptr && std::strcmp(childName, name) == 0)
            return child;
    }
    return nullptr;
}

bool CXmlBaseDataObject::HasValue(const char* name) const
{
    if (m_pElement == nullptr || name == nullptr)
        return false;
    if (m_nMode == kXmlAttributes && m_pElement->Attribute(name) != nullptr)
        return true;
    return FindChildElement(name) != nullptr;
}

const char* CXmlBaseDataObject::FindText(const char* name) const
{
    if (m_pElement == nullptr || name == nullptr)
        return nullptr;
    if (m_nMode == kXmlAttributes)
        return m_pElement->Attribute(name);
    const TiXmlElement* child = FindChildElement(name);
    return child != nullptr ? ElementText(child) : nullptr;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    const char* text = FindText(name);
    if (text == nullptr)
        return false;
    ParseNumber(text, value);
    return true;
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const
{
    const char* text = FindText(name);
    if (text == nullptr)
        return false;
    ParseNumber(text, value);
    return true;
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    const char* text = FindText(name);
    if (text == nullptr)
        return false;
    ParseNumber(text, value);
    return true;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    const char* text = FindText(name);
    if (text == nullptr)
        return false;
    ParseNumber(text, value);
    return true;
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& value) const
{
    if (!HasValue(name))
        return false;
    const char* text = FindText(name);
    value = CopyText(text != nullptr ? text : "");
    return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, int& size) const
{
    if (!HasValue(name))
        return false;
    int decodedSize = 0;
    unsigned char* decoded = Base64Decode(FindText(name), decodedSize);
    data = decoded;
    size = decodedSize;
    return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    TiXmlElement* child = FindChildElement(name);
    if (child == nullptr)
        return false;
    const CXmlBaseDataObject nested(child, m_nMode);
    return object.DeSerialize(nested);
}

bool CXmlBaseDataObject::CanWrite(const char* name) const
{
    if (m_pElement == nullptr || name == nullptr)
        return false;
    return m_nMode == kXmlTypedElements ? IsUtf8(name) : IsXmlName(name);
}

void CXmlBaseDataObject::StoreText(const char* name, const char* typedTag, const char* text)
{
    RemoveValue(name);
    const std::string content = ToUtf8(text, std::strlen(text));
    if (m_nMode == kXmlAttributes)
    {
        m_pElement->SetAttribute(name, content.c_str());
        return;
    }
    TiXmlElement* child = AppendElement(m_pElement, m_nMode == kXmlTypedElements ? typedTag : name);
    if (m_nMode == kXmlTypedElements)
        child->SetAttribute(kNameAttribute, name);
    child->LinkEndChild(new TiXmlText(content.c_str()));
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    if (!CanWrite(name))
        return false;
    StoreText(name, "BOOL", value ? "1" : "0");
    return true;
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value)
{
    if (!CanWrite(name))
        return false;
    std::string text;
    if (!FormatNumber(value, 0, text))
        return false;
    StoreText(name, "INTEGER", text.c_str());
    return true;
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    if (!CanWrite(name))
        return false;
    std::string text;
    if (!FormatNumber(static_cast<double>(value), 11, text))
        return false;
    StoreText(name, "FLOAT", text.c_str());
    return true;
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    if (!CanWrite(name))
        return false;
    std::string text;
    if (!FormatNumber(value, 20, text))
        return false;
    StoreText(name, "DOUBLE", text.c_str());
    return true;
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* value)
{
    if (!CanWrite(name) || value == nullptr)
        return false;
    StoreText(name, "STRING", value);
    return true;
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, int size)
{
    if (!CanWrite(name) || size < 0 || (data == nullptr && size != 0))
        return false;
    std::unique_ptr<char[]> text(Base64Encode(data, static_cast<unsigned int>(size)));
    if (!text)
        return false;
    StoreText(name, "DATA", text.get());
    return true;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!CanWrite(name))
        return false;
    RemoveValue(name);
    TiXmlElement* child = AppendElement(m_pElement, m_nMode == kXmlTypedElements ? "OBJECT" : name);
    if (m_nMode == kXmlTypedElements)
        child->SetAttribute(kNameAttribute, name);
    CXmlBaseDataObject nested(child, m_nMode);
    return object.Serialize(nested);
}

bool CXmlBaseDataObject::RemoveValue(const char* name)
{
    if (m_pElement == nullptr)
        return false;
    if (name == nullptr)
        return true;
    if (m_nMode == kXmlAttributes)
        m_pElement->RemoveAttribute(name);
    if (TiXmlElement* child = FindChildElement(name))
        m_pElement->RemoveChild(child);
    return true;
}

void CXmlBaseDataObject::Clear()
{
    if (m_pElement == nullptr)
        return;
    m_pElement->Clear();
    if (m_nMode == kXmlAttributes)
    {
        while (const TiXmlAttribute* attribute = m_pElement->FirstAttribute())
        {
            const std::string attributeName = attribute->Name();
            m_pElement->RemoveAttribute(attributeName.c_str());
        }
    }
}

// --- CXmlDocHolder ---

CXmlDocHolder::CXmlDocHolder()
{
    KeepWhiteSpace();
}

CXmlDocHolder::~CXmlDocHolder() = default;

// --- CXmlDataObject ---

CXmlDataObject::CXmlDataObject(const char* rootName, int mode)
    : CXmlDocHolder(), CXmlBaseDataObject(nullptr, mode)
{
    CreateDocument(rootName);
}

CXmlDataObject::~CXmlDataObject() = default;

void CXmlDataObject::Reset()
{
    m_document.Clear();
    m_document.ClearError();
    m_pElement = nullptr;
}

void CXmlDataObject::KeepOnlyRoot(TiXmlElement* root)
{
    // A loaded declaration, comment or DOCTYPE may hold text that TinyXML
    // prints but cannot read back (a '>' inside the declaration's version):
    // the document keeps only its root, and a declaration that was read is
    // replaced by the one this object writes, so that whatever it prints
    // loads again.
    bool declared = false;
    TiXmlNode* node = m_document.FirstChild();
    while (node != nullptr)
    {
        TiXmlNode* next = node->NextSibling();
        if (node != root)
        {
            declared = declared || node->ToDeclaration() != nullptr;
            m_document.RemoveChild(node);
        }
        node = next;
    }
    if (declared)
        m_document.InsertBeforeChild(root, TiXmlDeclaration("1.0", "utf-8", ""));
    // Inside the root the same goes for declarations and for what TinyXML
    // keeps as unknown markup ("<<" reads as one and prints back as text
    // that the stream reader refuses). Neither holds a value. The tree is
    // walked without recursion.
    std::vector<TiXmlNode*> pending(1, root);
    while (!pending.empty())
    {
        TiXmlNode* parent = pending.back();
        pending.pop_back();
        TiXmlNode* child = parent->FirstChild();
        while (child != nullptr)
        {
            TiXmlNode* next = child->NextSibling();
            if (child->ToUnknown() != nullptr || child->ToDeclaration() != nullptr)
                parent->RemoveChild(child);
            else if (child->ToElement() != nullptr)
                pending.push_back(child);
            child = next;
        }
    }
    m_pElement = root;
}

void CXmlDataObject::CreateDocument(const char* rootName)
{
    m_document.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    m_document.LinkEndChild(new TiXmlElement(rootName != nullptr ? rootName : ""));
    m_pElement = m_document.FirstChildElement();
}

bool CXmlDataObject::NestsDeeperThanLimit(const std::string& text)
{
    return NestsTooDeeply(ToUtf8(text.data(), text.size()));
}

bool CXmlDataObject::LoadFile(const char* path)
{
    Reset();
    if (path == nullptr)
        return false;
    // Only a regular file, opened without blocking (global.pref, preset
    // files and factory.presets come here): a pipe or a device in its place
    // would keep the host waiting for ever.
    std::FILE* file = Platform::Files::OpenRegularFileStream(path);
    if (file == nullptr)
        return false;
    std::string bytes;
    if (!Platform::Files::ReadAndClose(file, bytes))
        return false;

    // As TinyXML's own file reader: the text ends at the first NUL byte,
    // and CR LF and lone CR become LF.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '\r')
        {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        }
        else
            text += bytes[i];
    }
    // TinyXML keeps what it parsed before an error; a partial document
    // would load as half a state, so it is dropped.
    const std::string content = ToUtf8(text.data(), text.size());
    if (NestsTooDeeply(content))
        return false;
    m_document.Parse(content.c_str());
    TiXmlElement* root = m_document.FirstChildElement();
    if (m_document.Error() || root == nullptr)
    {
        Reset();
        return false;
    }
    KeepOnlyRoot(root);
    return true;
}

bool CXmlDataObject::SaveFile(const char* path, int* error) const
{
    int failure = EINVAL;
    if (path != nullptr)
    {
        // TinyXML prints the document into memory in its file layout; the
        // file itself is written all or nothing.
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* memory = open_memstream(&text, &size);
        if (memory == nullptr)
            failure = ENOMEM;
        else
        {
            m_document.Print(memory, 0);
            const bool printed = std::ferror(memory) == 0;
            const bool closed = std::fclose(memory) == 0;
            failure = printed && closed ? Platform::Files::ReplaceFile(path, text, size) : ENOMEM;
            std::free(text);
        }
    }
    if (error != nullptr)
        *error = failure;
    return failure == 0;
}

bool CXmlDataObject::LoadFromBuffer(const char* text, unsigned int length)
{
    Reset();
    if (text == nullptr)
        return false;
    // TinyXML's stream input loops for ever on a NUL byte inside an
    // element, so the text ends at the first NUL: a NUL before the root's
    // end tag leaves the document incomplete, one after it is not read
    // anyway.
    if (const void* nul = std::memchr(text, '\0', length))
        length = static_cast<unsigned int>(static_cast<const char*>(nul) - text);
    const std::string content = ToUtf8(text, length);
    if (NestsTooDeeply(content))
        return false;

    bool streamFailed = false;
    if (content.find("<![CDATA[") == std::string::npos)
    {
        std::istringstream stream(content);
        stream >> m_document;
        streamFailed = stream.fail();
    }
    else
    {
        // On some damaged CDATA sections the stream input fails an assertion
        // of the library, which ends the process; the string parser does
        // not. It reads on after the root, so whatever follows the root is
        // dropped.
        m_document.Parse(content.c_str());
        if (TiXmlElement* root = m_document.FirstChildElement())
        {
            while (TiXmlNode* next = root->NextSibling())
                m_document.RemoveChild(next);
        }
    }

    // Stream input never fails the stream on bad text and keeps the partial
    // root of truncated text; the document's error flag tells.
    TiXmlElement* root = m_document.FirstChildElement();
    if (streamFailed || m_document.Error() || root == nullptr)
    {
        Reset();
        return false;
    }
    KeepOnlyRoot(root);
    return true;
}

bool CXmlDataObject::SaveToBuffer(char*& out) const
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    if (!m_document.Accept(&printer))
        return false;
    const std::size_t size = printer.Size();
    char* buffer = new char[size + 1];
    std::memcpy(buffer, printer.CStr(), size);
    buffer[size] = '\0';
    out = buffer;
    return true;
}

} // namespace Serialization
} // namespace Zarvo
