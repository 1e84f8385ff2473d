#pragma once

#include "Zarvo/Containers/Vector.h"
#include "Zarvo/Core/DynamicVector.h"
#include "Zarvo/CoreUtilities/Collection.h"

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// One channel of audio: a view of float samples with a stride. Sample k is
// GetData()[k * GetStep()]. A step of 1 is a plain buffer, a step of 0
// repeats one value (silence costs one float whatever its length).
//
// A stream is always destroyed through its concrete owner (an array of
// views, a collection of buffers, a set of silent streams), never through
// this interface, which therefore has no public destructor.
//
// Streams and the sets below are plain data used by one thread at a time;
// nothing here allocates except CDynamicAudioStream when it grows.
class IAudioStream
{
public:
    // The first sample, or null when the stream has no buffer.
    virtual const float* GetData() const = 0;
    // The first sample, or null when the stream cannot be written.
    virtual float* GetData() = 0;
    virtual int GetSampleCount() const = 0;
    // Distance in floats between two consecutive samples.
    virtual int GetStep() const = 0;

protected:
    ~IAudioStream() = default;
};

// A view of a float buffer owned elsewhere (or, with the owns flag, by the
// view, which then frees it as an array). The plug-in core points one view
// per host channel at the host's buffer before every block.
class CAudioStream : public IAudioStream
{
public:
    CAudioStream() = default;
    // A view of `length` floats starting `offset` floats into `buffer`.
    CAudioStream(float* buffer, int length, int offset = 0, int step = 1, bool ownsBuffer = false);
    // A copy is a view of the same samples that never owns them.
    CAudioStream(const CAudioStream& other);
    CAudioStream& operator=(const CAudioStream& other);

    // buffer + offset; null when the view has no buffer.
    const float* GetData() const override { return m_pBuffer != nullptr ? m_pBuffer + m_nOffset : nullptr; }
    float* GetData() override { return m_pBuffer != nullptr ? m_pBuffer + m_nOffset : nullptr; }
    // length / step, or the length when the step is 0.
    int GetSampleCount() const override { return m_nStep != 0 ? m_nLength / m_nStep : m_nLength; }
    int GetStep() const override { return m_nStep; }
    virtual ~CAudioStream();

    // Points the view at another buffer of `length` floats; offset and step
    // stay. A buffer that the view owned is freed first (unless it is the
    // same buffer) and the new one is owned only when `ownsBuffer` is true.
    void SetBuffer(float* buffer, int length, bool ownsBuffer = false);
    void SetLength(int length) { m_nLength = length; }
    void SetOffset(int offset) { m_nOffset = offset; }
    void SetStep(int step) { m_nStep = step; }

    float* GetBuffer() const { return m_pBuffer; }
    int GetLength() const { return m_nLength; }
    int GetOffset() const { return m_nOffset; }
    bool OwnsBuffer() const { return m_bOwnsBuffer; }

private:
    void FreeBuffer();

    float* m_pBuffer = nullptr;
    int m_nOffset = 0;
    int m_nLength = 0;
    int m_nStep = 1;
    bool m_bOwnsBuffer = false;
};

// A stream that owns its samples in a growable vector (growth step 1).
// Its owner changes the length through SetSize: samples up to the smaller of
// the old count and the new capacity survive; the storage is reallocated
// only when it must grow (or shrink, when allowed).
class CDynamicAudioStream : public IAudioStream
{
public:
    using CSamples = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CDynamicAudioStream() = default;
    CDynamicAudioStream(const CDynamicAudioStream& other) = default;
    // Takes the other stream's sample count and samples; the storage grows
    // by the growth rule and never shrinks here.
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other) = default;
    virtual ~CDynamicAudioStream() = default;

    // The vector's storage, null while it has none.
    const float* GetData() const override { return m_samples.GetBuffer(); }
    float* GetData() override { return m_samples.GetBuffer(); }
    int GetSampleCount() const override { return m_samples.GetCount(); }
    int GetStep() const override { return 1; }

    void SetSize(int count, bool allowShrink) { m_samples.SetSize(count, allowShrink); }
    CSamples& GetSamples() { return m_samples; }
    const CSamples& GetSamples() const { return m_samples; }

private:
    CSamples m_samples;
};

// Silence of a given length: every sample reads the same 0.0 through a step
// of 0. It cannot be written (writable data is null).
class CEmptyStream : public IAudioStream
{
public:
    explicit CEmptyStream(int length = 0) : m_nLength(length) {}
    virtual ~CEmptyStream() = default;

    const float* GetData() const override { return &m_fZero; }
    float* GetData() override { return nullptr; }
    int GetSampleCount() const override { return m_nLength; }
    int GetStep() const override { return 0; }

private:
    float m_fZero = 0.0f;
    int m_nLength;
};

// A set of streams: one channel per item. No set tests its indexes.
using IAudioStreams = Containers::TIVector<IAudioStream>;
using IConstAudioStreams = Containers::TIConstVector<IAudioStream>;

// A set over an array of views. Built on the stack around the owner's view
// arrays, it owns nothing; with the owns flag it deletes the array (and so
// the views, last first) when destroyed.
class CAudioStreams : public IAudioStreams
{
public:
    // A null array makes an empty set.
    CAudioStreams(int count, CAudioStream* streams, bool ownsStreams = false);
    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;
    ~CAudioStreams() override;

    int GetCount() const override { return m_nCount; }
    const IAudioStream& GetAt(int index) const override { return m_pStreams[index]; }
    IAudioStream& GetAt(int index) override { return m_pStreams[index]; }

private:
    CAudioStream* m_pStreams;
    bool m_bOwnsStreams;
    int m_nCount;
};

// One stream seen as a set of one channel (none when the stream is null):
// every index answers the stream. It never owns the stream.
//
// A set built over a read-only stream is meant to be passed only where a
// read-only set is expected (a filter's input); its writable GetAt answers
// the same stream and must not be written through.
class CAudioStreamToStreams : public IAudioStreams
{
public:
    explicit CAudioStreamToStreams(IAudioStream* stream)
        : m_pStream(stream), m_nCount(stream != nullptr ? 1 : 0)
    {
    }
    explicit CAudioStreamToStreams(const IAudioStream* stream)
        : CAudioStreamToStreams(const_cast<IAudioStream*>(stream))
    {
    }
    CAudioStreamToStreams(const CAudioStreamToStreams&) = delete;
    CAudioStreamToStreams& operator=(const CAudioStreamToStreams&) = delete;
    ~CAudioStreamToStreams() override = default;

    int GetCount() const override { return m_nCount; }
    const IAudioStream& GetAt(int) const override { return *m_pStream; }
    IAudioStream& GetAt(int) override { return *m_pStream; }

private:
    IAudioStream* m_pStream;
    int m_nCount;
};

// A set of silent channels of one length, all answered by one embedded
// silent stream. Built on the stack; costs nothing per channel.
class CEmptyStreams : public IAudioStreams
{
public:
    // A negative channel count is taken as 0.
    CEmptyStreams(int count, int length) : m_nCount(count > 0 ? count : 0), m_stream(length) {}
    CEmptyStreams(const CEmptyStreams&) = delete;
    CEmptyStreams& operator=(const CEmptyStreams&) = delete;
    ~CEmptyStreams() override = default;

    int GetCount() const override { return m_nCount; }
    const IAudioStream& GetAt(int) const override { return m_stream; }
    IAudioStream& GetAt(int) override { return m_stream; }

private:
    int m_nCount;
    CEmptyStream m_stream;
};

// A growable set of owned buffers (growth step 1, buffers copied by
// assignment). Its owner sets the channel count through
// GetVector().SetSize and each buffer's length through its SetSize.
using CDynamicAudioStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
