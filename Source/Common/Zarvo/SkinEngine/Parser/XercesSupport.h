#pragma once

#include <mutex>

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/XercesDefs.hpp>

#include "Zarvo/Core/CharString.h"

namespace Zarvo
{
namespace SkinEngine
{

// A process-wide library that is initialised by its first user and shut down
// by its last one, under one lock. A failed initialisation is not counted:
// the caller holds nothing, no shutdown follows, and the next user tries
// again.
class CCountedInitialization
{
public:
    CCountedInitialization(bool (*initialize)(), void (*terminate)());
    CCountedInitialization(const CCountedInitialization&) = delete;
    CCountedInitialization& operator=(const CCountedInitialization&) = delete;

    // True when the library is ready; the caller then owes one Release.
    bool Acquire();
    void Release();
    int GetCount() const;

private:
    mutable std::mutex m_mutex;
    bool (*m_pInitialize)();
    void (*m_pTerminate)();
    int m_nCount;
};

// The counted initialisation of the XML library, shared by the whole process
// (never destroyed, so that a parser that outlives static destruction can
// still release it).
CCountedInitialization& GetXMLLibraryInitialization();

// Holds the XML library initialised from construction to destruction.
class CXMLLibraryHolder
{
public:
    CXMLLibraryHolder();
    ~CXMLLibraryHolder();
    CXMLLibraryHolder(const CXMLLibraryHolder&) = delete;
    CXMLLibraryHolder& operator=(const CXMLLibraryHolder&) = delete;

    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized;
};

// UTF-8 text of a UTF-16 text of the reader (null gives the empty text); an
// unpaired surrogate becomes U+FFFD. Independent of the process locale.
void AssignUTF8(Core::CCharString& out, const XMLCh* text);

// A file read by its path bytes, as the file system names it, so that no
// URL handling or locale-dependent path conversion of the XML library is
// involved. The system identifier is the path. At most `maxBytes` bytes are
// read: a file that grew past them ends there for the reader.
class CFileInputSource : public xercesc::InputSource
{
public:
    explicit CFileInputSource(const char* path, unsigned long long maxBytes = ~0ull);
    ~CFileInputSource() override;
    // A new stream over the file, or null when it cannot be opened.
    xercesc::BinInputStream* makeStream() const override;

private:
    Core::CCharString m_path;
    unsigned long long m_nMaxBytes;
};

} // namespace SkinEngine
} // namespace Zarvo
