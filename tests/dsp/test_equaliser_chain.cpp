// The equaliser's one-pass chain against the section-by-section path on
// random blocks, the vector variants against each other, the coefficient
// interval of both loops, and the own sine and cosine against the C library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BrannelEQ/BrannelEQ.h"
#include "DSPTestSupport.h"
#include "Zarvo/Audio/DSP/Algorithm/SineCosine.h"
#include "Zarvo/Audio/DSP/Filters/EqualiserChain.h"
#include "Zarvo/Audio/DSP/Filters/EqualiserChainBlock.h"
#include "Zarvo/Audio/DSP/StereoFromMonoFilter.h"

using namespace ZarvoTest;
using PluginsFilters::CBrannelEQ;
using Zarvo::Audio::DSP::Algorithm::SineCosine;
using namespace Zarvo::Audio::DSP::Filters;
namespace Chain = Zarvo::Audio::DSP::Filters::Detail;
using CStereoEQ = TStereoFromMonoFilter<CBrannelEQ>;

namespace
{

// The largest difference, relative to the block's peak, that the chain's own
// sines and cosines may make in a block where a section ramps.
constexpr double kRampBound = 1e-5;

// Distance in ulps of two doubles (+0 and -0 count as the same).
std::int64_t UlpDistance(double a, double b)
{
    auto ordered = [](double value)
    {
        std::int64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

std::uint64_t DoubleBits(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// ---------------------------------------------------------------------------
// Random blocks.

enum ELayout
{
    kApart,      // separate input and output buffers
    kInPlace,    // each output on its own input
    kInterleaved // one buffer of interleaved channels (step 2), apart
};

const char* LayoutName(ELayout layout)
{
    return layout == kApart ? "apart" : layout == kInPlace ? "in place" : "interleaved";
}

enum ESignal
{
    kNoise,
    kSilence,
    kTiny, // values near the smallest normal float, some subnormal
};

Signal MakeSignal(ESignal kind, int n, std::mt19937& random)
{
    Signal result(static_cast<size_t>(n), 0.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (float& sample : result)
    {
        if (kind == kNoise)
            sample = unit(random);
        else if (kind == kTiny)
            sample = unit(random) * 4.0f * std::numeric_limits<float>::min();
    }
    return result;
}

// Runs one block of `channels` through `filter` in the given layout and
// answers the outputs.
Channels RunLayout(IFilter& filter, const Channels& inputs, ELayout layout, const IParamsVariations* variations)
{
    const int count = static_cast<int>(inputs.size());
    const int n = static_cast<int>(inputs[0].size());
    std::vector<CAudioStream> inViews;
    std::vector<CAudioStream> outViews;
    Channels in = inputs;
    Channels out(inputs.size(), Signal(static_cast<size_t>(n), -7.0f));
    Signal interleavedIn(static_cast<size_t>(n * count));
    Signal interleavedOut(static_cast<size_t>(n * count), -7.0f);
    for (int c = 0; c < count; ++c)
    {
        if (layout == kInterleaved)
        {
            for (int i = 0; i < n; ++i)
                interleavedIn[static_cast<size_t>(i * count + c)] = inputs[c][i];
            inViews.emplace_back(interleavedIn.data(), n * count, c, count);
            outViews.emplace_back(interleavedOut.data(), n * count, c, count);
        }
        else
        {
            inViews.emplace_back(in[c].data(), n);
            outViews.emplace_back(layout == kInPlace ? in[c].data() : out[c].data(), n);
        }
    }
    CAudioStreams inSet(count, inViews.data());
    CAudioStreams outSet(count, outViews.data());
    filter.Process(inSet, outSet, n, variations);
    if (layout == kInPlace)
        return in;
    if (layout == kInterleaved)
    {
        for (int c = 0; c < count; ++c)
        {
            for (int i = 0; i < n; ++i)
                out[c][i] = interleavedOut[static_cast<size_t>(i * count + c)];
        }
    }
    return out;
}

std::vector<float> RandomSetting(std::mt19937& random)
{
    std::uniform_real_distribution<float> gain(-40.0f, 40.0f);
    std::uniform_real_distribution<float> logFrequency(std::log(20.0f), std::log(22000.0f));
    std::uniform_real_distribution<float> bandwidth(0.01f, 5.0f);
    return {gain(random), std::exp(logFrequency(random)), bandwidth(random),
            gain(random), gain(random), gain(random)};
}

// Which parameters a block's ramp moves.
enum EMoving
{
    kGainOnly,
    kMidOnly,
    kFrequencyOnly,
    kEverything,
};

bool Moves(EMoving moving, int parameter)
{
    return moving == kEverything || (moving == kGainOnly && parameter == CBrannelEQ::kGain) ||
           (moving == kMidOnly && parameter == CBrannelEQ::kMid) ||
           (moving == kFrequencyOnly && parameter == CBrannelEQ::kFrequency);
}

// A record of `entries` entries (0 to 3) from `from` towards `to` over n
// samples, moving the parameters `moving` names; the third entry bends the
// ramp a little.
std::unique_ptr<CDynamicParamsVariations> Record(int entries, const std::vector<float>& from,
                                                 const std::vector<float>& to, EMoving moving, int n)
{
    auto record = std::make_unique<CDynamicParamsVariations>();
    record->GetEntries().SetSize(entries, false);
    for (int e = 0; e < entries; ++e)
    {
        CDynamicParamsValues& values = record->GetEntry(e);
        values.SetSize(CBrannelEQ::kParamCount, false);
        for (int p = 0; p < CBrannelEQ::kParamCount; ++p)
        {
            const bool moves = Moves(moving, p);
            float value = 0.0f;
            if (entries == 1)
                value = moves ? to[p] : from[p];
            else if (e == 0)
                value = from[p];
            else if (moves && e == 1)
                value = (to[p] - from[p]) / static_cast<float>(n);
            else if (moves && e == 2)
                value = (to[p] - from[p]) * 0.05f / (static_cast<float>(n) * static_cast<float>(n));
            values.SetValue(p, value);
        }
    }
    return record;
}

// Whether a block with this record ramps a biquad (its sines and cosines
// then come from the chain's own routine).
bool RampsABiquad(int entries, EMoving moving)
{
    return entries >= 2 && moving != kGainOnly;
}

void SetProcessing(CBrannelEQ& eq, CBrannelEQ::EProcessing processing)
{
    eq.SetProcessing(processing);
}

void SetProcessing(CStereoEQ& eq, CBrannelEQ::EProcessing processing)
{
    eq.GetLeft().SetProcessing(processing);
    eq.GetRight().SetProcessing(processing);
}

template <class F> ::testing::AssertionResult SameSections(const F& a, const F& b)
{
    auto same = [](const CBiquadSection& x, const CBiquadSection& y)
    {
        return DoubleBits(x.inputCoeff0) == DoubleBits(y.inputCoeff0) &&
               DoubleBits(x.inputCoeff1) == DoubleBits(y.inputCoeff1) &&
               DoubleBits(x.inputCoeff2) == DoubleBits(y.inputCoeff2) &&
               DoubleBits(x.outputCoeff1) == DoubleBits(y.outputCoeff1) &&
               DoubleBits(x.outputCoeff2) == DoubleBits(y.outputCoeff2);
    };
    if (!same(a.GetPeak().GetSection(), b.GetPeak().GetSection()) ||
        !same(a.GetLowShelf().GetSection(), b.GetLowShelf().GetSection()) ||
        !same(a.GetHighShelf().GetSection(), b.GetHighShelf().GetSection()))
        return ::testing::AssertionFailure() << "coefficients differ";
    if (std::memcmp(&a.GetPeak().GetCurrent(), &b.GetPeak().GetCurrent(), sizeof(CPeakRamp)) != 0 ||
        std::memcmp(&a.GetLowShelf().GetCurrent(), &b.GetLowShelf().GetCurrent(), sizeof(CShelfRamp)) != 0 ||
        std::memcmp(&a.GetHighShelf().GetCurrent(), &b.GetHighShelf().GetCurrent(), sizeof(CShelfRamp)) != 0 ||
        a.GetGainStage().GetGain() != b.GetGainStage().GetGain())
        return ::testing::AssertionFailure() << "parameters differ";
    return ::testing::AssertionSuccess();
}

struct SEqualisers
{
    virtual ~SEqualisers() = default;
    virtual IFilter& Get(int which) = 0;
    virtual ::testing::AssertionResult SameState(int a, int b) = 0;
};

// The same equaliser four times: section by section, fused with the widest
// vectors, fused with SSE2, fused with AVX2 at most.
template <class F> struct TEqualisers : SEqualisers
{
    F filters[4];
    TEqualisers(bool otherRightRate)
    {
        const CBrannelEQ::EProcessing kinds[4] = {CBrannelEQ::kSectionBySection, CBrannelEQ::kFused,
                                                  CBrannelEQ::kFusedSse2, CBrannelEQ::kFusedAvx2};
        for (int i = 0; i < 4; ++i)
        {
            filters[i].Init(nullptr, true, kRate);
            if constexpr (std::is_same<F, CStereoEQ>::value)
            {
                // Other ramp records on the right: no ramp shared.
                if (otherRightRate)
                    filters[i].GetRight().Init(nullptr, true, 48000.0);
            }
            SetProcessing(filters[i], kinds[i]);
        }
    }
    IFilter& Get(int which) override { return filters[which]; }
    ::testing::AssertionResult SameState(int a, int b) override
    {
        if constexpr (std::is_same<F, CStereoEQ>::value)
        {
            auto left = SameSections(filters[a].GetLeft(), filters[b].GetLeft());
            if (!left)
                return left << " (left)";
            auto right = SameSections(filters[a].GetRight(), filters[b].GetRight());
            if (!right)
                return right << " (right)";
            return ::testing::AssertionSuccess();
        }
        else
            return SameSections(filters[a], filters[b]);
    }
};

// Compares the fused outputs with the reference: the same bits where the
// computation is the same, within kRampBound of the block's peak where a
// biquad's ramp took its sines and cosines from the chain's own routine.
::testing::AssertionResult Close(const Signal& fused, const Signal& reference, bool exact, double& largest)
{
    if (exact)
        return SameSignal(fused, reference);
    const double peak = Peak(reference);
    for (size_t i = 0; i < fused.size(); ++i)
    {
        const double difference = std::fabs(static_cast<double>(fused[i]) - static_cast<double>(reference[i]));
        if (peak > 0.0)
            largest = std::max(largest, difference / peak);
        if (!(difference <= kRampBound * peak))
            return ::testing::AssertionFailure() << "sample " << i << ": " << fused[i] << " instead of "
                                                 << reference[i] << " (peak " << peak << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(EqualiserChain, MatchesTheSectionBySectionPathOnRandomBlocks)
{
    std::mt19937 random(20240613);
    double largest = 0.0;
    int rampedBlocks = 0;
    for (int trial = 0; trial < 240; ++trial)
    {
        const int channels = 1 + trial % 2;
        const ELayout layout = static_cast<ELayout>((trial / 2) % 3);
        const bool otherRightRate = channels == 2 && trial % 7 == 3;
        std::unique_ptr<SEqualisers> eqs;
        if (channels == 1)
            eqs = std::make_unique<TEqualisers<CBrannelEQ>>(false);
        else
            eqs = std::make_unique<TEqualisers<CStereoEQ>>(otherRightRate);

        std::vector<float> setting = RandomSetting(random);
        for (int which = 0; which < 4; ++which)
            eqs->Get(which).SetParams(CParamsValues(CBrannelEQ::kParamCount, setting.data()));

        // Once a biquad ramped with the chain's own sines, the histories may
        // differ in their last bits from the reference's.
        bool diverged = false;
        for (int block = 0; block < 4; ++block)
        {
            const int n = std::uniform_int_distribution<int>(1, 1100)(random);
            const int entries = std::uniform_int_distribution<int>(0, 3)(random);
            const EMoving moving = static_cast<EMoving>(std::uniform_int_distribution<int>(0, 3)(random));
            const ESignal signal = static_cast<ESignal>(std::uniform_int_distribution<int>(0, 2)(random));
            const std::vector<float> target = RandomSetting(random);
            auto record = Record(entries, setting, target, moving, n);
            for (int p = 0; entries > 0 && p < CBrannelEQ::kParamCount; ++p)
                setting[p] = Moves(moving, p) ? target[p] : setting[p];

            Channels inputs;
            for (int c = 0; c < channels; ++c)
                inputs.push_back(MakeSignal(signal, n, random));
            const Channels reference = RunLayout(eqs->Get(0), inputs, layout, entries > 0 ? record.get() : nullptr);
            const Channels fused = RunLayout(eqs->Get(1), inputs, layout, entries > 0 ? record.get() : nullptr);
            const Channels sse2 = RunLayout(eqs->Get(2), inputs, layout, entries > 0 ? record.get() : nullptr);
            const Channels avx2 = RunLayout(eqs->Get(3), inputs, layout, entries > 0 ? record.get() : nullptr);

            // Streams the chain does not take run section by section.
            diverged = diverged || (layout != kInterleaved && RampsABiquad(entries, moving));
            rampedBlocks += RampsABiquad(entries, moving) ? 1 : 0;
            for (int c = 0; c < channels; ++c)
            {
                const std::string where = "trial " + std::to_string(trial) + ", block " + std::to_string(block) +
                                          ", channel " + std::to_string(c) + ", " + LayoutName(layout) + ", " +
                                          std::to_string(n) + " samples, " + std::to_string(entries) +
                                          " entries, moving " + std::to_string(moving) + ", signal " +
                                          std::to_string(signal);
                EXPECT_TRUE(Close(fused[c], reference[c], !diverged, largest)) << where;
                EXPECT_TRUE(SameSignal(sse2[c], fused[c])) << where << " (SSE2 against the widest vectors)";
                EXPECT_TRUE(SameSignal(avx2[c], fused[c])) << where << " (AVX2 against the widest vectors)";
            }
            // The parameters, and the coefficients the sections hold, are
            // computed as the sections compute them.
            EXPECT_TRUE(eqs->SameState(1, 0)) << "trial " << trial << ", block " << block;
            EXPECT_TRUE(eqs->SameState(2, 1)) << "trial " << trial << ", block " << block;
            EXPECT_TRUE(eqs->SameState(3, 1)) << "trial " << trial << ", block " << block;
        }
    }
    EXPECT_GT(rampedBlocks, 100);
    std::printf("Largest difference of a ramping block from the reference: %.3g of its peak\n", largest);
}

TEST(EqualiserChain, AStereoRampWithTheSameRecordsGivesBothChannelsTheSameBits)
{
    CStereoEQ eq;
    eq.Init(nullptr, true, kRate);
    const std::vector<float> from = {-3.0f, 300.0f, 0.5f, -12.0f, 9.0f, 4.0f};
    const std::vector<float> to = {3.0f, 5000.0f, 3.0f, 6.0f, -9.0f, -2.0f};
    eq.SetParams(CParamsValues(CBrannelEQ::kParamCount, from.data()));
    const Signal noise = Noise(700, 5);
    auto record = Record(2, from, to, kEverything, 700);
    const Channels out = RunLayout(eq, Channels{noise, noise}, kApart, record.get());
    EXPECT_TRUE(SameSignal(out[1], out[0]));
}

// ---------------------------------------------------------------------------
// The vector variants of the chain at the edges of their loops.

namespace
{

// Fills a stretch of the stack below the caller with a large finite pattern
// (1.6e19 read as a float, 1.5e152 as a double), so that a loop called next
// that reads a stack slot it never wrote gets a value far from any it could
// have computed, rather than what an earlier call happened to leave there.
__attribute__((noinline)) void ScribbleOnTheStack()
{
    volatile unsigned char garbage[64 * 1024];
    for (size_t i = 0; i < sizeof garbage; ++i)
        garbage[i] = 0x5f;
}

// The gain stage and the three sections of one channel.
struct SChainSections
{
    CGain gain;
    CPeakFilter peak;
    CLowShelfFilter low;
    CHighShelfFilter high;

    SChainSections()
    {
        gain.Init(nullptr, true, kRate);
        peak.Init(nullptr, true, kRate);
        low.Init(nullptr, true, kRate);
        high.Init(nullptr, true, kRate);
        gain.SetParams(Values({-2.0f}));
        peak.SetParams(Values({1200.0f, 0.7f, 5.0f}));
        low.SetParams(Values({150.0f, -6.0f}));
        high.SetParams(Values({7000.0f, 3.0f}));
    }
};

// How one channel's stage and sections change over a block: the number of
// entries of each record (gain, peak, low shelf, high shelf; 0 none, 1 a
// jump, 2 a ramp, 3 a bent ramp), and whether its ramps start elsewhere than
// the other channel's (so that the two lanes cannot share them).
struct SLaneChanges
{
    int entries[4];
    bool otherRecords;
};

// The records of one channel, from the starts towards the ends over n
// samples (nullptr where a record has no entries).
std::vector<std::unique_ptr<CDynamicParamsVariations>> LaneRecords(const SLaneChanges& changes, int n)
{
    const float scale = changes.otherRecords ? 1.1f : 1.0f;
    const std::vector<float> starts[4] = {
        {-3.0f}, {800.0f * scale, 1.0f, 6.0f}, {200.0f * scale, -8.0f}, {6000.0f * scale, 4.0f}};
    const std::vector<float> ends[4] = {{4.0f}, {5000.0f, 2.5f, -9.0f}, {90.0f, 5.0f}, {2500.0f, -10.0f}};
    std::vector<std::unique_ptr<CDynamicParamsVariations>> records;
    for (int s = 0; s < 4; ++s)
    {
        const int entries = changes.entries[s];
        if (entries == 0)
        {
            records.push_back(nullptr);
            continue;
        }
        auto record = std::make_unique<CDynamicParamsVariations>();
        record->GetEntries().SetSize(entries, false);
        const int count = static_cast<int>(starts[s].size());
        for (int e = 0; e < entries; ++e)
        {
            CDynamicParamsValues& values = record->GetEntry(e);
            values.SetSize(count, false);
            for (int p = 0; p < count; ++p)
            {
                const float from = starts[s][p];
                const float to = ends[s][p];
                const float fn = static_cast<float>(n);
                const float value = entries == 1 ? to
                                    : e == 0     ? from
                                    : e == 1     ? (to - from) / fn
                                                 : (to - from) * 0.05f / (fn * fn);
                values.SetValue(p, value);
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}

::testing::AssertionResult SameState(const SChainSections& a, const SChainSections& b)
{
    const CBiquadSection* sa[3] = {&a.peak.GetSection(), &a.low.GetSection(), &a.high.GetSection()};
    const CBiquadSection* sb[3] = {&b.peak.GetSection(), &b.low.GetSection(), &b.high.GetSection()};
    for (int s = 0; s < 3; ++s)
    {
        if (std::memcmp(sa[s], sb[s], sizeof(CBiquadSection)) != 0)
            return ::testing::AssertionFailure() << "section " << s << " differs";
    }
    if (std::memcmp(&a.peak.GetCurrent(), &b.peak.GetCurrent(), sizeof(CPeakRamp)) != 0 ||
        std::memcmp(&a.low.GetCurrent(), &b.low.GetCurrent(), sizeof(CShelfRamp)) != 0 ||
        std::memcmp(&a.high.GetCurrent(), &b.high.GetCurrent(), sizeof(CShelfRamp)) != 0 ||
        FloatBits(a.gain.GetGain()) != FloatBits(b.gain.GetGain()))
        return ::testing::AssertionFailure() << "parameters differ";
    return ::testing::AssertionSuccess();
}

} // namespace

// Block lengths on both sides of the chunk and vector boundaries, the
// coefficient interval, and channels whose ramps are shared, differ in their
// records or differ in their orders, each run by every vector variant on a
// stack full of garbage: the same bits from all, and (recomputing every
// sample) the section-by-section result within the ramp bound.
TEST(EqualiserChain, EveryVectorVariantAgreesAtEveryChunkAndVectorEdge)
{
    struct SCase
    {
        const char* name;
        int channels;
        SLaneChanges lanes[2];
    };
    const SCase cases[] = {
        {"mono, the peak ramps", 1, {{{0, 2, 0, 0}, false}}},
        {"mono, everything ramps, bent ramps", 1, {{{3, 3, 2, 3}, false}}},
        {"mono, only the gain ramps", 1, {{{2, 0, 1, 0}, false}}},
        {"stereo, shared ramps", 2, {{{2, 2, 2, 2}, false}, {{2, 2, 2, 2}, false}}},
        {"stereo, other records", 2, {{{2, 2, 2, 2}, false}, {{2, 2, 2, 2}, true}}},
        {"stereo, other orders", 2, {{{2, 2, 3, 2}, false}, {{3, 3, 2, 2}, false}}},
        {"stereo, other orders and records", 2, {{{0, 3, 2, 0}, false}, {{2, 2, 3, 1}, true}}},
        {"stereo, the gain ramps on the left only", 2, {{{3, 2, 0, 0}, false}, {{0, 2, 0, 0}, false}}},
        {"stereo, the peak ramps on the left only", 2, {{{0, 2, 0, 0}, false}, {{2, 1, 0, 0}, false}}},
    };
    const int lengths[] = {1, 2, 3, 4, 5, 7, 31, 32, 33, 63, 64, 65, 97, 130};
    double largest = 0.0;
    for (const SCase& c : cases)
    {
        for (int n : lengths)
        {
            for (int k : {0, 1, 3})
            {
                const std::string where = std::string(c.name) + ", " + std::to_string(n) + " samples, k = " +
                                          std::to_string(k);
                SChainSections reference[2];
                SChainSections widest[2];
                SChainSections sse2[2];
                SChainSections avx2[2];
                std::vector<std::unique_ptr<CDynamicParamsVariations>> records[2];
                Channels inputs;
                Channels expected;
                for (int l = 0; l < c.channels; ++l)
                {
                    records[l] = LaneRecords(c.lanes[l], n);
                    inputs.push_back(Noise(n, 31u + static_cast<std::uint32_t>(l)));
                    // Section by section: the gain stage, then each biquad.
                    SChainSections& r = reference[l];
                    Signal out = RunMono(r.gain, inputs[l], records[l][0].get());
                    out = RunMono(r.peak, out, records[l][1].get());
                    out = RunMono(r.low, out, records[l][2].get());
                    expected.push_back(RunMono(r.high, out, records[l][3].get()));
                }

                auto run = [&](SChainSections (&lanes)[2], CEqualiserChain::EVectors vectors)
                {
                    Channels outputs(static_cast<size_t>(c.channels), Signal(static_cast<size_t>(n), -7.0f));
                    CEqualiserChain::SChannel channels[2];
                    for (int l = 0; l < c.channels; ++l)
                    {
                        SChainSections& s = lanes[l];
                        channels[l] = {&s.gain, &s.peak, &s.low, &s.high, inputs[l].data(), outputs[l].data(), {}};
                        channels[l].orders[0] = CEqualiserChain::Begin(s.gain, records[l][0].get());
                        channels[l].orders[1] = CEqualiserChain::Begin(s.peak, records[l][1].get());
                        channels[l].orders[2] = CEqualiserChain::Begin(s.low, records[l][2].get());
                        channels[l].orders[3] = CEqualiserChain::Begin(s.high, records[l][3].get());
                        // Each ramp is taken as the case means it.
                        for (int q = 0; q < 4; ++q)
                        {
                            if (c.lanes[l].entries[q] >= 2)
                            {
                                EXPECT_EQ(channels[l].orders[q], c.lanes[l].entries[q]) << where;
                            }
                        }
                    }
                    ScribbleOnTheStack();
                    CEqualiserChain::Process(channels, c.channels, n, k, vectors);
                    return outputs;
                };
                const Channels fromWidest = run(widest, CEqualiserChain::kWidestVectors);
                const Channels fromSse2 = run(sse2, CEqualiserChain::kSse2Vectors);
                const Channels fromAvx2 = run(avx2, CEqualiserChain::kAvx2Vectors);

                for (int l = 0; l < c.channels; ++l)
                {
                    const std::string lane = where + ", channel " + std::to_string(l);
                    EXPECT_TRUE(SameSignal(fromSse2[l], fromWidest[l])) << lane;
                    EXPECT_TRUE(SameState(sse2[l], widest[l])) << lane;
                    EXPECT_TRUE(SameSignal(fromAvx2[l], fromWidest[l])) << lane << " (AVX2)";
                    EXPECT_TRUE(SameState(avx2[l], widest[l])) << lane << " (AVX2)";
                    if (k == 0)
                    {
                        const bool exact = c.lanes[l].entries[1] < 2 && c.lanes[l].entries[2] < 2 &&
                                           c.lanes[l].entries[3] < 2;
                        EXPECT_TRUE(Close(fromWidest[l], expected[l], exact, largest)) << lane;
                    }
                }
            }
        }
    }
    std::printf("Largest difference from the reference: %.3g of the peak\n", largest);
}

// ---------------------------------------------------------------------------
// The coefficient interval.

namespace
{

// A low shelf whose loop recomputes its ramp's coefficients every 2^k
// samples.
class CIntervalShelf final : public CBiquadFilter
{
public:
    using CRamp = CShelfRamp;

    explicit CIntervalShelf(int k) : m_ramps{}, m_k(k) {}
    IFilter* Clone() const override { return new CIntervalShelf(*this); }
    const DataModel::Objects::IConstProductInfo& GetInfo() const override { return CLowShelfFilter().GetInfo(); }
    void SetParams(const IConstParamsValues& values) override
    {
        Chain::ReadShelfValues(values, m_dInvSampleRate, m_ramps[0]);
        UpdateCoefficients();
    }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        ProcessBlock(*this, m_section, inputs, outputs, n, variations, m_k);
    }

    // What ProcessBlock reaches.
    void UpdateCoefficients()
    {
        Chain::UpdateShelfSection<false>(m_ramps[0], m_section);
        m_bCoefficientsChanged = true;
    }
    static void ComputeCoefficients(const CShelfRamp* values, const double* sines, const double* cosines,
                                    int count, CCoefficientRun& out)
    {
        Chain::ComputeShelfCoefficients<false>(values, sines, cosines, count, out);
    }
    void ReadStep(const IConstParamsValues& step, CShelfRamp& ramp) const
    {
        Chain::ReadShelfValues(step, m_dInvSampleRate, ramp);
    }
    static void Combine(CShelfRamp& value, const CShelfRamp& step)
    {
        value.omega += step.omega;
        value.sqrtA *= step.sqrtA;
    }

    CShelfRamp m_ramps[3];

private:
    int m_k;
};

// One section as a plain loop.
struct SPlainSection
{
    CBiquadSection s;

    float Step(float input)
    {
        const double x = input;
        double y = s.x2 * s.inputCoeff2 + s.x1 * s.inputCoeff1 + s.y1 * s.outputCoeff1 + s.y2 * s.outputCoeff2 +
                   x * s.inputCoeff0;
        float h = static_cast<float>(y);
        if (std::fabs(y) < Chain::kFlushLimit)
        {
            y = 0.0;
            h = 0.0f;
        }
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return h;
    }
    // The low shelf's coefficients for `value`, with the given sine and cosine.
    template <class SinCos> void Set(const CShelfRamp& value, SinCos sinCos)
    {
        double sine;
        double cosine;
        sinCos(static_cast<double>(value.omega), sine, cosine);
        CCoefficientRun run;
        Chain::ComputeShelfCoefficients<false>(&value, &sine, &cosine, 1, run);
        s.inputCoeff0 = run.inputCoeff0[0];
        s.inputCoeff1 = run.inputCoeff1[0];
        s.inputCoeff2 = run.inputCoeff2[0];
        s.outputCoeff1 = run.outputCoeff1[0];
        s.outputCoeff2 = run.outputCoeff2[0];
    }
};

// A ramping low shelf as a plain loop: sample 0 with the coefficients of the
// start, then the values move one step after every sample and the
// coefficients follow after sample 0 and every 2^k samples from there.
struct SPlainRamp
{
    SPlainSection section;
    CShelfRamp value;
    CShelfRamp step;
    int k;
    int i = 0;

    template <class SinCos> float Step(float input, SinCos sinCos)
    {
        const float h = section.Step(input);
        value.omega += step.omega;
        value.sqrtA *= step.sqrtA;
        if ((i++ & ((1 << k) - 1)) == 0)
            section.Set(value, sinCos);
        return h;
    }
};

} // namespace

TEST(EqualiserChain, RecomputesARampsCoefficientsEveryTwoToTheKSamples)
{
    const int n = 203;
    const Signal input = Noise(n, 9);
    auto record = Variations({{300.0f, -12.0f}, {20.0f, 0.1f}});
    auto librarySineCosine = [](double x, double& s, double& c)
    {
        s = std::sin(x);
        c = std::cos(x);
    };

    for (int k : {0, 2})
    {
        // The sections' own loop, with the C library's sines.
        CIntervalShelf shelf(k);
        shelf.Init(nullptr, true, kRate);
        SPlainRamp plain;
        plain.k = k;
        Chain::ReadShelfValues(record->Get(0), shelf.GetInverseSampleRate(), plain.value);
        Chain::ReadShelfValues(record->Get(1), shelf.GetInverseSampleRate(), plain.step);
        plain.section.s = shelf.GetSection();
        plain.section.Set(plain.value, librarySineCosine);
        Signal expected(n);
        for (int i = 0; i < n; ++i)
            expected[i] = plain.Step(input[i], librarySineCosine);
        EXPECT_TRUE(SameSignal(RunMono(shelf, input, record.get()), expected)) << "k = " << k;

        // The chain, with its own sines: the peak and the high shelf stay,
        // the low shelf ramps, with a pre-gain of -6 dB.
        CGain gain;
        CPeakFilter peak;
        CLowShelfFilter low;
        CHighShelfFilter high;
        gain.Init(nullptr, true, kRate);
        peak.Init(nullptr, true, kRate);
        low.Init(nullptr, true, kRate);
        high.Init(nullptr, true, kRate);
        gain.SetParams(Values({-6.0f}));
        peak.SetParams(Values({1000.0f, 1.0f, 6.0f}));
        high.SetParams(Values({5000.0f, -6.0f}));
        SPlainSection plainPeak = {peak.GetSection()};
        SPlainSection plainHigh = {high.GetSection()};
        plain.i = 0;
        Chain::ReadShelfValues(record->Get(0), low.GetInverseSampleRate(), plain.value);
        plain.section.s = low.GetSection();
        plain.section.Set(plain.value, SineCosine);
        for (int i = 0; i < n; ++i)
            expected[i] = plainHigh.Step(plain.Step(plainPeak.Step(input[i] * gain.GetGain()), SineCosine));

        Signal output(n);
        CEqualiserChain::SChannel channel = {&gain, &peak, &low, &high, input.data(), output.data(), {}};
        channel.orders[0] = CEqualiserChain::Begin(gain, nullptr);
        channel.orders[1] = CEqualiserChain::Begin(peak, nullptr);
        channel.orders[2] = CEqualiserChain::Begin(low, record.get());
        channel.orders[3] = CEqualiserChain::Begin(high, nullptr);
        CEqualiserChain::Process(&channel, 1, n, k, CEqualiserChain::kWidestVectors);
        EXPECT_TRUE(SameSignal(output, expected)) << "k = " << k;
        EXPECT_EQ(std::memcmp(&low.GetCurrent(), &shelf.m_ramps[0], sizeof(CShelfRamp)), 0) << "k = " << k;
    }
}

// ---------------------------------------------------------------------------
// Sine and cosine.

TEST(SineCosine, IsWithinOneUlpOfTheLibraryOverEveryAngleASectionAsksFor)
{
    // A section's angle is a float, 2π f / rate, for frequencies from 0 to
    // half the rate and a little beyond along a ramp: every 61st float from
    // 0 to 4, both signs, and its neighbours.
    std::int64_t worst = 0;
    double worstAngle = 0.0;
    auto check = [&](double x)
    {
        double sine;
        double cosine;
        SineCosine(x, sine, cosine);
        const std::int64_t d = std::max(UlpDistance(sine, std::sin(x)), UlpDistance(cosine, std::cos(x)));
        if (d > worst)
        {
            worst = d;
            worstAngle = x;
        }
    };
    std::uint32_t last;
    const float top = 4.0f;
    std::memcpy(&last, &top, sizeof last);
    for (std::uint32_t bits = 0; bits <= last; bits += 61)
    {
        float angle;
        std::memcpy(&angle, &bits, sizeof angle);
        check(angle);
        check(-static_cast<double>(angle));
    }
    // Far angles, and doubles that are not floats.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> far(-1048576.0, 1048576.0);
    std::uniform_real_distribution<double> near(-8.0, 8.0);
    for (int i = 0; i < 200000; ++i)
    {
        check(far(random));
        check(near(random));
    }
    EXPECT_LE(worst, 1) << "at " << worstAngle;

    double sine;
    double cosine;
    SineCosine(-0.0, sine, cosine);
    EXPECT_EQ(DoubleBits(sine), DoubleBits(-0.0));
    EXPECT_EQ(cosine, 1.0);
    SineCosine(std::numeric_limits<double>::infinity(), sine, cosine);
    EXPECT_TRUE(std::isnan(sine) && std::isnan(cosine));
    SineCosine(std::numeric_limits<double>::quiet_NaN(), sine, cosine);
    EXPECT_TRUE(std::isnan(sine) && std::isnan(cosine));
}

TEST(SineCosine, EveryVectorVariantGivesTheScalarBits)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> angle(-8.0, 8.0);
    std::vector<double> angles(4099);
    for (double& a : angles)
        a = static_cast<float>(angle(random));
    angles[0] = 0.0;
    angles[1] = -0.0;
    angles[2] = 0x1.921fb6p0f; // the float nearest π/2
    const int count = static_cast<int>(angles.size());
    std::vector<double> sines(angles.size());
    std::vector<double> cosines(angles.size());
    std::vector<double> sse2Sines(angles.size());
    std::vector<double> sse2Cosines(angles.size());
    std::vector<double> avx2Sines(angles.size());
    std::vector<double> avx2Cosines(angles.size());
    std::vector<double> avx512Sines(angles.size());
    std::vector<double> avx512Cosines(angles.size());
    for (int i = 0; i < count; ++i)
        SineCosine(angles[i], sines[i], cosines[i]);
    Chain::SineCosineSse2(angles.data(), sse2Sines.data(), sse2Cosines.data(), count);
    if (CEqualiserChain::HasAvx2())
        Chain::SineCosineAvx2(angles.data(), avx2Sines.data(), avx2Cosines.data(), count);
    if (CEqualiserChain::HasAvx512())
        Chain::SineCosineAvx512(angles.data(), avx512Sines.data(), avx512Cosines.data(), count);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(DoubleBits(sse2Sines[i]), DoubleBits(sines[i])) << angles[i];
        EXPECT_EQ(DoubleBits(sse2Cosines[i]), DoubleBits(cosines[i])) << angles[i];
        if (CEqualiserChain::HasAvx2())
        {
            EXPECT_EQ(DoubleBits(avx2Sines[i]), DoubleBits(sines[i])) << angles[i];
            EXPECT_EQ(DoubleBits(avx2Cosines[i]), DoubleBits(cosines[i])) << angles[i];
        }
        if (CEqualiserChain::HasAvx512())
        {
            EXPECT_EQ(DoubleBits(avx512Sines[i]), DoubleBits(sines[i])) << angles[i];
            EXPECT_EQ(DoubleBits(avx512Cosines[i]), DoubleBits(cosines[i])) << angles[i];
        }
    }
}
