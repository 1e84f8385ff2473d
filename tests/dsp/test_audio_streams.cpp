#include <gtest/gtest.h>

#include <vector>

#include "Zarvo/Audio/DSP/AudioStream.h"
#include "Zarvo/Audio/DSP/StreamOperations.h"

using namespace Zarvo::Audio::DSP;

namespace
{

std::vector<float> Ramp(int n, float start = 1.0f)
{
    std::vector<float> samples;
    for (int k = 0; k < n; ++k)
        samples.push_back(start + static_cast<float>(k));
    return samples;
}

// The samples of a stream, walked with its step.
std::vector<float> Samples(const IAudioStream& stream, int n)
{
    std::vector<float> samples;
    for (int k = 0; k < n; ++k)
        samples.push_back(stream.GetData()[k * stream.GetStep()]);
    return samples;
}

} // namespace

TEST(AudioStream, ViewCountsItsSamplesByStep)
{
    struct SCase
    {
        int length;
        int step;
        int samples;
    };
    const SCase cases[] = {{7, 2, 3}, {7, 0, 7}, {7, 1, 7}, {8, 3, 2}, {0, 1, 0}};
    float buffer[8] = {};
    for (const SCase& c : cases)
    {
        CAudioStream view(buffer, c.length, 0, c.step);
        EXPECT_EQ(view.GetSampleCount(), c.samples) << c.length << " / " << c.step;
        EXPECT_EQ(view.GetStep(), c.step);
    }
}

TEST(AudioStream, ViewStartsAtItsOffsetAndHasNoDataWithoutBuffer)
{
    float buffer[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    CAudioStream view(buffer, 6, 2, 2);
    EXPECT_EQ(view.GetData(), buffer + 2);
    EXPECT_EQ(Samples(view, 3), (std::vector<float>{2, 4, 6}));

    CAudioStream empty;
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetSampleCount(), 0);
    EXPECT_EQ(empty.GetStep(), 1);
}

TEST(AudioStream, OwningViewFreesItsBufferAndCopiesNeverOwn)
{
    // Run under AddressSanitizer: a leak or a double free fails the test.
    CAudioStream owner(new float[4](), 4, 0, 1, true);
    {
        CAudioStream copy(owner);
        EXPECT_FALSE(copy.OwnsBuffer());
        EXPECT_EQ(copy.GetData(), owner.GetData());
    }
    owner.SetBuffer(new float[8](), 8, true);
    EXPECT_EQ(owner.GetSampleCount(), 8);
    EXPECT_TRUE(owner.OwnsBuffer());

    float outside[2] = {};
    owner.SetBuffer(outside, 2);
    EXPECT_FALSE(owner.OwnsBuffer());
}

TEST(AudioStream, DynamicStreamKeepsItsSamplesWhenItGrows)
{
    CDynamicAudioStream stream;
    EXPECT_EQ(stream.GetData(), nullptr);
    EXPECT_EQ(stream.GetSampleCount(), 0);
    EXPECT_EQ(stream.GetStep(), 1);

    stream.SetSize(3, false);
    for (int k = 0; k < 3; ++k)
        stream.GetData()[k] = static_cast<float>(k + 1);
    stream.SetSize(10, false);
    EXPECT_EQ(stream.GetSampleCount(), 10);
    EXPECT_EQ(Samples(stream, 3), (std::vector<float>{1, 2, 3}));

    const float* storage = stream.GetData();
    stream.SetSize(4, false);
    EXPECT_EQ(stream.GetData(), storage); // never shrinks here

    CDynamicAudioStream copy;
    copy = stream;
    EXPECT_EQ(copy.GetSampleCount(), 4);
    EXPECT_EQ(Samples(copy, 3), (std::vector<float>{1, 2, 3}));
    EXPECT_NE(copy.GetData(), stream.GetData());
}

TEST(AudioStreamSets, EmptyStreamsShareOneSilentStream)
{
    CEmptyStreams silence(2, 64);
    ASSERT_EQ(silence.GetCount(), 2);
    const IConstAudioStreams& sets = silence;
    EXPECT_EQ(&sets.GetAt(0), &sets.GetAt(1));
    const IAudioStream& stream = sets.GetAt(0);
    EXPECT_EQ(stream.GetSampleCount(), 64);
    EXPECT_EQ(stream.GetStep(), 0);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(stream.GetData()[k * stream.GetStep()], 0.0f);
    EXPECT_EQ(silence.GetAt(1).GetData(), nullptr);
}

TEST(AudioStreamSets, CountFollowsTheirStreams)
{
    CAudioStream views[3];
    EXPECT_EQ(CAudioStreams(3, views).GetCount(), 3);
    EXPECT_EQ(CAudioStreams(3, nullptr).GetCount(), 0);
    EXPECT_EQ(&CAudioStreams(3, views).GetAt(2), &views[2]);

    CAudioStreamToStreams one(&views[1]);
    EXPECT_EQ(one.GetCount(), 1);
    EXPECT_EQ(&one.GetAt(0), &views[1]);
    EXPECT_EQ(&one.GetAt(5), &views[1]);
    EXPECT_EQ(CAudioStreamToStreams(static_cast<IAudioStream*>(nullptr)).GetCount(), 0);

    EXPECT_EQ(CEmptyStreams(-1, 8).GetCount(), 0);

    // An owning set deletes its views and their buffers (checked by the
    // sanitizers).
    CAudioStream* owned = new CAudioStream[2];
    owned[0].SetBuffer(new float[4](), 4, true);
    CAudioStreams owner(2, owned, true);
    EXPECT_EQ(owner.GetCount(), 2);
}

TEST(StreamOperations, CopyStreamWritesZerosFromNoDataAndLeavesItselfAlone)
{
    std::vector<float> target(5, 9.0f);
    CAudioStream out(target.data(), 5);
    CAudioStream none;
    CopyStream(none, out, 4);
    EXPECT_EQ(target, (std::vector<float>{0, 0, 0, 0, 9}));

    std::vector<float> samples = Ramp(6);
    CAudioStream self(samples.data(), 6);
    CopyStream(self, self, 6);
    EXPECT_EQ(samples, Ramp(6));

    // Copying onto a view that cannot be written, or of no samples, does
    // nothing.
    CEmptyStreams silence(1, 4);
    std::vector<float> kept(4, 3.0f);
    CAudioStream keptView(kept.data(), 4);
    CopyStream(keptView, silence.GetAt(0), 4);
    CopyStream(silence.GetAt(0), keptView, 0);
    EXPECT_EQ(kept, std::vector<float>(4, 3.0f));
    CopyStream(silence.GetAt(0), keptView, 4);
    EXPECT_EQ(kept, std::vector<float>(4, 0.0f));
}

TEST(StreamOperations, CopyStreamWalksEachStreamWithItsOwnStep)
{
    std::vector<float> source = Ramp(8);
    std::vector<float> target(8, 0.0f);
    CAudioStream everyOther(source.data(), 8, 1, 2); // 2, 4, 6, 8
    CAudioStream plain(target.data(), 4);
    CopyStream(everyOther, plain, 4);
    EXPECT_EQ(std::vector<float>(target.begin(), target.begin() + 4), (std::vector<float>{2, 4, 6, 8}));

    // Same data but another step is a real copy.
    std::vector<float> shared = Ramp(4);
    CAudioStream dense(shared.data(), 4);
    CAudioStream constant(shared.data(), 4, 0, 0);
    CopyStream(constant, dense, 4);
    EXPECT_EQ(shared, std::vector<float>(4, 1.0f));
}

TEST(StreamOperations, SetsAreCombinedOverTheSmallerCount)
{
    std::vector<float> a = Ramp(4, 1.0f);
    std::vector<float> b = Ramp(4, 10.0f);
    CAudioStream sources[2] = {CAudioStream(a.data(), 4), CAudioStream(b.data(), 4)};
    std::vector<float> target(4, 0.0f);
    CAudioStream targets[1] = {CAudioStream(target.data(), 4)};
    CAudioStreams in(2, sources);
    CAudioStreams out(1, targets);

    CopyStreams(in, out, 4);
    EXPECT_EQ(target, a);
    AddStreams(in, out, 4);
    EXPECT_EQ(target, (std::vector<float>{2, 4, 6, 8}));

    // The other way round, channel 1 of the larger set is left alone.
    CopyStreams(out, in, 2);
    EXPECT_EQ(a, (std::vector<float>{2, 4, 3, 4}));
    EXPECT_EQ(b, Ramp(4, 10.0f));
}

TEST(StreamOperations, AddStreamSkipsMissingDataAndReadsSilence)
{
    std::vector<float> target(4, 1.0f);
    CAudioStream out(target.data(), 4);
    CAudioStream none;
    AddStream(none, out, 4);
    AddStream(out, none, 4);
    AddStream(out, out, 0);
    EXPECT_EQ(target, std::vector<float>(4, 1.0f));

    CEmptyStreams silence(1, 4);
    AddStream(silence.GetAt(0), out, 4);
    EXPECT_EQ(target, std::vector<float>(4, 1.0f));

    float two = 2.0f;
    CAudioStream constant(&two, 1, 0, 0);
    AddStream(constant, out, 3);
    EXPECT_EQ(target, (std::vector<float>{3, 3, 3, 1}));
}

TEST(StreamOperations, ClearStreamsZeroesEachViewOverItsOwnLength)
{
    std::vector<float> first(80, 5.0f);
    std::vector<float> second(80, 5.0f);
    CAudioStream views[2] = {CAudioStream(first.data(), 64), CAudioStream(second.data(), 64, 0, 2)};
    CAudioStreams set(2, views);
    ClearStreams(set);
    for (int k = 0; k < 80; ++k)
    {
        EXPECT_EQ(first[k], k < 64 ? 0.0f : 5.0f) << k;
        EXPECT_EQ(second[k], k < 64 && k % 2 == 0 ? 0.0f : 5.0f) << k;
    }

    CEmptyStreams silence(2, 8); // nothing to write: no crash
    ClearStreams(silence);
}

namespace
{

// A cross-fade from dry 0.0 to wet 1.0 writes its positions.
struct SFadeFixture
{
    SFadeFixture(int channels, int n) : dry(channels, n), wetSamples(static_cast<size_t>(n), 1.0f)
    {
        for (int c = 0; c < channels; ++c)
        {
            outSamples.emplace_back(static_cast<size_t>(n), -1.0f);
            wetViews.emplace_back(wetSamples.data(), n);
        }
        for (int c = 0; c < channels; ++c)
            outViews.emplace_back(outSamples[c].data(), n);
    }

    bool Fade(int n, float& position, float step)
    {
        CAudioStreams wet(static_cast<int>(wetViews.size()), wetViews.data());
        CAudioStreams out(static_cast<int>(outViews.size()), outViews.data());
        return CrossFadeStreams(dry, wet, out, n, position, step);
    }

    CEmptyStreams dry;
    std::vector<float> wetSamples;
    std::vector<std::vector<float>> outSamples;
    std::vector<CAudioStream> wetViews;
    std::vector<CAudioStream> outViews;
};

} // namespace

TEST(CrossFadeStreams, RisesToWetAndHoldsItThere)
{
    SFadeFixture fixture(1, 8);
    float position = 0.0f;
    EXPECT_FALSE(fixture.Fade(8, position, 0.25f));
    EXPECT_EQ(fixture.outSamples[0], (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1}));
    EXPECT_EQ(position, 1.0f);
}

TEST(CrossFadeStreams, EveryChannelStartsFromTheSamePosition)
{
    SFadeFixture fixture(2, 2);
    float position = 0.5f;
    EXPECT_TRUE(fixture.Fade(2, position, -0.125f));
    EXPECT_EQ(fixture.outSamples[0], (std::vector<float>{0.5f, 0.375f}));
    EXPECT_EQ(fixture.outSamples[1], (std::vector<float>{0.5f, 0.375f}));
    EXPECT_EQ(position, 0.25f);
}

TEST(CrossFadeStreams, FallsToDryAndClampsAtZero)
{
    SFadeFixture fixture(1, 4);
    float position = 0.5f;
    EXPECT_FALSE(fixture.Fade(4, position, -0.3f));
    EXPECT_EQ(position, 0.0f);
    EXPECT_EQ(fixture.outSamples[0][2], 0.0f);
    EXPECT_EQ(fixture.outSamples[0][3], 0.0f);
}

TEST(CrossFadeStreams, NoSampleLeavesOutputsAndPositionAlone)
{
    struct SCase
    {
        float position;
        bool fading;
    };
    const SCase cases[] = {{0.5f, true}, {1.0f, false}, {0.0f, false}};
    for (const SCase& c : cases)
    {
        SFadeFixture fixture(1, 4);
        float position = c.position;
        EXPECT_EQ(fixture.Fade(0, position, 0.25f), c.fading);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(fixture.outSamples[0], std::vector<float>(4, -1.0f));
    }
}

TEST(CrossFadeStreams, MixesWetMinusDryTimesPositionPlusDryInPlace)
{
    std::vector<float> dry = {0.3f, -0.7f, 0.11f};
    const std::vector<float> original = dry;
    std::vector<float> wet = {0.9f, 0.25f, -0.6f};
    CAudioStream dryView(dry.data(), 3);
    CAudioStream wetView(wet.data(), 3);
    CAudioStreams drySet(1, &dryView);
    CAudioStreams wetSet(1, &wetView);

    float position = 0.3f;
    const float step = 0.1f;
    EXPECT_TRUE(CrossFadeStreams(drySet, wetSet, drySet, 3, position, step));
    float p = 0.3f;
    for (int k = 0; k < 3; ++k)
    {
        const float expected = (wet[k] - original[k]) * p + original[k];
        EXPECT_EQ(dry[k], expected) << k;
        p = p + step;
    }
    EXPECT_EQ(position, p);
}
