#include "Zarvo/SkinEngine/Parser/XercesSupport.h"

#include "Platform/File/RegularFile.h"

#include <cstdio>
#include <new>
#include <vector>

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace Zarvo
{
namespace SkinEngine
{

// --- Counted initialisation ---

CCountedInitialization::CCountedInitialization(bool (*initialize)(), void (*terminate)())
    : m_pInitialize(initialize), m_pTerminate(terminate), m_nCount(0)
{
}

bool CCountedInitialization::Acquire()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nCount == 0 && !m_pInitialize())
        return false;
    ++m_nCount;
    return true;
}

void CCountedInitialization::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nCount <= 0)
        return;
    if (--m_nCount == 0)
        m_pTerminate();
}

int CCountedInitialization::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nCount;
}

namespace
{

bool InitializeXMLLibrary()
{
    try
    {
        xercesc::XMLPlatformUtils::Initialize("en_US");
        return true;
    }
    catch (const xercesc::XMLException&)
    {
        return false;
    }
}

void TerminateXMLLibrary()
{
    xercesc::XMLPlatformUtils::Terminate();
}

} // namespace

CCountedInitialization& GetXMLLibraryInitialization()
{
    // Built in the library's static storage and never destroyed, so that
    // holders may be released from static destructors in any order; unlike a
    // heap object it goes away with the library when a host unloads it.
    alignas(CCountedInitialization) static unsigned char storage[sizeof(CCountedInitialization)];
    static CCountedInitialization* const instance =
        new (storage) CCountedInitialization(&InitializeXMLLibrary, &TerminateXMLLibrary);
    return *instance;
}

CXMLLibraryHolder::CXMLLibraryHolder() : m_bInitialized(GetXMLLibraryInitialization().Acquire()) {}

CXMLLibraryHolder::~CXMLLibraryHolder()
{
    if (m_bInitialized)
        GetXMLLibraryInitialization().Release();
}

// --- Text ---

void AssignUTF8(Core::CCharString& out, const XMLCh* text)
{
    std::vector<char> bytes;
    if (text != nullptr)
    {
        for (const XMLCh* p = text; *p != 0; ++p)
        {
            unsigned long code = static_cast<unsigned long>(*p);
            if (code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
            {
                code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<unsigned long>(p[1]) - 0xDC00);
                ++p;
            }
            else if (code >= 0xD800 && code <= 0xDFFF)
            {
                code = 0xFFFD;
            }
            if (code < 0x80)
            {
                bytes.push_back(static_cast<char>(code));
            }
            else if (code < 0x800)
            {
                bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
                bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            }
            else if (code < 0x10000)
            {
                bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
                bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            }
            else
            {
                bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
                bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            }
        }
    }
    out.Clear(false);
    if (!bytes.empty())
        out.Append(bytes.data(), static_cast<int>(bytes.size()), false);
}

namespace
{

// UTF-16 of a UTF-8 text; bytes that are not valid UTF-8 are taken one by
// one as Latin-1, so that every path still has a printable identifier.
std::vector<XMLCh> ToUTF16(const char* text)
{
    std::vector<XMLCh> result;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    while (*p != 0)
    {
        unsigned long code = *p;
        int extra = 0;
        if (code >= 0xF0 && code <= 0xF4)
        {
            extra = 3;
            code &= 0x07;
        }
        else if (code >= 0xE0 && code < 0xF0)
        {
            extra = 2;
            code &= 0x0F;
        }
        else if (code >= 0xC2 && code < 0xE0)
        {
            extra = 1;
            code &= 0x1F;
        }
        else if (code >= 0x80)
        {
            extra = -1; // a continuation byte or a byte that never starts a sequence
        }
        int i = 1;
        for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i)
            code = (code << 6) | (p[i] & 0x3F);
        if (extra < 0 || i <= extra || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        {
            result.push_back(static_cast<XMLCh>(*p));
            ++p;
            continue;
        }
        p += extra + 1;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            result.push_back(static_cast<XMLCh>(0xD800 + (code >> 10)));
            result.push_back(static_cast<XMLCh>(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            result.push_back(static_cast<XMLCh>(code));
        }
    }
    result.push_back(0);
    return result;
}

class CFileInputStream : public xercesc::BinInputStream
{
public:
    CFileInputStream(std::FILE* file, unsigned long long maxBytes)
        : m_pFile(file), m_nPosition(0), m_nMaxBytes(maxBytes)
    {
    }
    ~CFileInputStream() override { std::fclose(m_pFile); }

    XMLFilePos curPos() const override { return m_nPosition; }

    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        const unsigned long long left = m_nMaxBytes - m_nPosition;
        const size_t wanted = left < maxToRead ? static_cast<size_t>(left) : maxToRead;
        if (wanted == 0)
            return 0;
        const size_t read = std::fread(toFill, 1, wanted, m_pFile);
        m_nPosition += read;
        return read;
    }

    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::FILE* m_pFile;
    XMLFilePos m_nPosition;
    unsigned long long m_nMaxBytes;
};

} // namespace

// --- Input source ---

CFileInputSource::CFileInputSource(const char* path, unsigned long long maxBytes)
    : m_path(path), m_nMaxBytes(maxBytes)
{
    std::vector<XMLCh> systemId = ToUTF16(path);
    setSystemId(systemId.data());
}

CFileInputSource::~CFileInputSource() = default;

xercesc::BinInputStream* CFileInputSource::makeStream() const
{
    // Only a regular file, opened without blocking (the parser has said why
    // anything else is refused).
    std::FILE* file = Platform::Files::OpenRegularFileStream(m_path.GetString());
    if (file == nullptr)
        return nullptr;
    return new CFileInputStream(file, m_nMaxBytes);
}

} // namespace SkinEngine
} // namespace Zarvo
