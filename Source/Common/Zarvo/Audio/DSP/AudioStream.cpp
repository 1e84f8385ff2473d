#include "Zarvo/Audio/DSP/AudioStream.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

CAudioStream::CAudioStream(float* buffer, int length, int offset, int step, bool ownsBuffer)
    : m_pBuffer(buffer), m_nOffset(offset), m_nLength(length), m_nStep(step), m_bOwnsBuffer(ownsBuffer)
{
}

CAudioStream::CAudioStream(const CAudioStream& other)
    : m_pBuffer(other.m_pBuffer), m_nOffset(other.m_nOffset), m_nLength(other.m_nLength),
      m_nStep(other.m_nStep), m_bOwnsBuffer(false)
{
}

CAudioStream& CAudioStream::operator=(const CAudioStream& other)
{
    if (this != &other)
    {
        if (other.m_pBuffer != m_pBuffer)
            FreeBuffer();
        m_pBuffer = other.m_pBuffer;
        m_nOffset = other.m_nOffset;
        m_nLength = other.m_nLength;
        m_nStep = other.m_nStep;
        // The other view (or its owner) keeps the buffer; a view that owned
        // this very buffer keeps owning it.
        if (m_pBuffer == nullptr)
            m_bOwnsBuffer = false;
    }
    return *this;
}

CAudioStream::~CAudioStream()
{
    FreeBuffer();
}

void CAudioStream::SetBuffer(float* buffer, int length, bool ownsBuffer)
{
    if (buffer != m_pBuffer)
        FreeBuffer();
    m_pBuffer = buffer;
    m_nLength = length;
    m_bOwnsBuffer = ownsBuffer && buffer != nullptr;
}

void CAudioStream::FreeBuffer()
{
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
    m_bOwnsBuffer = false;
}

CAudioStreams::CAudioStreams(int count, CAudioStream* streams, bool ownsStreams)
    : m_pStreams(streams), m_bOwnsStreams(ownsStreams), m_nCount(streams != nullptr && count > 0 ? count : 0)
{
}

CAudioStreams::~CAudioStreams()
{
    if (m_bOwnsStreams)
        delete[] m_pStreams;
}

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
