// The equaliser chain's sample loop, compiled once per instruction set:
// EqualiserChainSse2.cpp, EqualiserChainAvx2.cpp and EqualiserChainAvx512.cpp
// include this file inside a namespace of their own (so that no function or
// template instance of one copy can stand in for another's at link time),
// after <immintrin.h>, SineCosine.h and EqualiserChainBlock.h, with
// ZARVO_CHAIN_WIDTH set to 2, 4 or 8 (the angles per vector: SSE2, AVX2,
// AVX-512 Foundation). Nothing here calls an inline function of
// another header: everything the loop needs is in this file.
//
// The arithmetic is that of the sections' own loops, operation for
// operation (the sections' recursion in double precision in its fixed order
// of additions, each section's output rounded to float before the next,
// zero and subnormal results flushed, ramps combined in float): only the
// order in which the work is done differs, and the sine and cosine of a
// ramp come from SineCosineLanes. All copies therefore give the same bits.

// ---------------------------------------------------------------------------
// Angles: the lanes in which a ramp's sines, cosines and coefficients are
// computed, several consecutive samples at a time.

#if ZARVO_CHAIN_WIDTH == 8

struct CAngles
{
    using V = __m512d;
    static constexpr int kWidth = 8;

    static V Set(double value) { return _mm512_set1_pd(value); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm512_div_pd(a, b); }
    static V Xor(V a, V b)
    {
        return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), _mm512_castpd_si512(b)));
    }
    // The swap mask holds n's bit 0 in its sign bit (and nothing else), so
    // a lane is to be swapped exactly where the mask has a bit set.
    static V Select(V mask, V a, V b)
    {
        const __m512i bits = _mm512_castpd_si512(mask);
        return _mm512_mask_blend_pd(_mm512_test_epi64_mask(bits, bits), b, a);
    }
    static void Quadrant(V shifted, V& swap, V& sineSign, V& cosineSign)
    {
        const __m512i n = _mm512_castpd_si512(shifted);
        const __m512i odd = _mm512_slli_epi64(n, 63);
        const __m512i sine = _mm512_and_si512(_mm512_slli_epi64(n, 62), _mm512_set1_epi64(INT64_MIN));
        swap = _mm512_castsi512_pd(odd);
        sineSign = _mm512_castsi512_pd(sine);
        cosineSign = _mm512_castsi512_pd(_mm512_xor_si512(sine, odd));
    }
    static V LoadFloats(const float* p) { return _mm512_cvtps_pd(_mm256_loadu_ps(p)); }
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    // p[0..15] := a0 b0 a1 b1 ... a7 b7.
    static void StorePairs(double* p, V a, V b)
    {
        _mm512_storeu_pd(p, _mm512_permutex2var_pd(a, _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11), b));
        _mm512_storeu_pd(p + 8, _mm512_permutex2var_pd(a, _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15), b));
    }
};

#elif ZARVO_CHAIN_WIDTH == 4

struct CAngles
{
    using V = __m256d;
    static constexpr int kWidth = 4;

    static V Set(double value) { return _mm256_set1_pd(value); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_pd(a, b); }
    // The swap mask holds n's bit 0 in its sign bit, which is all that the
    // blend reads.
    static V Select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
    static void Quadrant(V shifted, V& swap, V& sineSign, V& cosineSign)
    {
        const __m256i n = _mm256_castpd_si256(shifted);
        const __m256i odd = _mm256_slli_epi64(n, 63);
        const __m256i sine = _mm256_and_si256(_mm256_slli_epi64(n, 62), _mm256_set1_epi64x(INT64_MIN));
        swap = _mm256_castsi256_pd(odd);
        sineSign = _mm256_castsi256_pd(sine);
        cosineSign = _mm256_castsi256_pd(_mm256_xor_si256(sine, odd));
    }
    static V LoadFloats(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    // p[0..7] := a0 b0 a1 b1 a2 b2 a3 b3.
    static void StorePairs(double* p, V a, V b)
    {
        const V low = _mm256_unpacklo_pd(a, b);  // a0 b0 a2 b2
        const V high = _mm256_unpackhi_pd(a, b); // a1 b1 a3 b3
        _mm256_storeu_pd(p, _mm256_permute2f128_pd(low, high, 0x20));
        _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(low, high, 0x31));
    }
};

#elif ZARVO_CHAIN_WIDTH == 2

struct CAngles
{
    using V = __m128d;
    static constexpr int kWidth = 2;

    static V Set(double value) { return _mm_set1_pd(value); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm_div_pd(a, b); }
    static V Xor(V a, V b) { return _mm_xor_pd(a, b); }
    static V Select(V mask, V a, V b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
    static void Quadrant(V shifted, V& swap, V& sineSign, V& cosineSign)
    {
        const __m128i n = _mm_castpd_si128(shifted);
        const __m128i odd = _mm_slli_epi64(n, 63);
        const __m128i sine = _mm_and_si128(_mm_slli_epi64(n, 62), _mm_set1_epi64x(INT64_MIN));
        swap = _mm_castsi128_pd(_mm_sub_epi64(_mm_setzero_si128(), _mm_and_si128(n, _mm_set1_epi64x(1))));
        sineSign = _mm_castsi128_pd(sine);
        cosineSign = _mm_castsi128_pd(_mm_xor_si128(sine, odd));
    }
    static V LoadFloats(const float* p)
    {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    // p[0..3] := a0 b0 a1 b1.
    static void StorePairs(double* p, V a, V b)
    {
        _mm_storeu_pd(p, _mm_unpacklo_pd(a, b));
        _mm_storeu_pd(p + 2, _mm_unpackhi_pd(a, b));
    }
};

#else
#error "ZARVO_CHAIN_WIDTH must be 2, 4 or 8"
#endif

// ---------------------------------------------------------------------------
// Channels: the lanes of the recursion, one channel (a double) or two (the
// two halves of an SSE2 register).

struct CMonoChannel
{
    using V = double;
    static constexpr int kLanes = 1;

    static V Add(V a, V b) { return a + b; }
    static V Mul(V a, V b) { return a * b; }
    static V Load(const double* p) { return *p; }
    // The value of y rounded to float.
    static V Round(V y) { return static_cast<double>(static_cast<float>(y)); }
    // Zero and subnormal float results become +0 (y and h alike).
    // (Tested through a mask, so that the compiler keeps the branch, which
    // is almost never taken, off the recursion's critical path.)
    static void Flush(V& y, V& h)
    {
        const __m128d magnitude = _mm_andnot_pd(_mm_set_sd(-0.0), _mm_set_sd(y));
        if (__builtin_expect((_mm_movemask_pd(_mm_cmplt_sd(magnitude, _mm_set_sd(kFlushLimit))) & 1) != 0, 0))
        {
            y = 0.0;
            h = 0.0;
        }
    }
    // The gained input of sample i: the float product, widened.
    static V Input(const SChainLane* lanes, int i, const float* gains)
    {
        return static_cast<double>(lanes[0].input[i] * gains[0]);
    }
    static void Output(const SChainLane* lanes, int i, V h) { lanes[0].output[i] = static_cast<float>(h); }
    static V Gather(const double* values) { return values[0]; }
    static void Scatter(V value, double* values) { values[0] = value; }
};

struct CStereoChannel
{
    using V = __m128d;
    static constexpr int kLanes = 2;

    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Load(const double* p) { return _mm_load_pd(p); }
    static V Round(V y) { return _mm_cvtps_pd(_mm_cvtpd_ps(y)); }
    static void Flush(V& y, V& h)
    {
        const V magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), y);
        const V tiny = _mm_cmplt_pd(magnitude, _mm_set1_pd(kFlushLimit));
        if (__builtin_expect(_mm_movemask_pd(tiny) != 0, 0))
        {
            y = _mm_andnot_pd(tiny, y);
            h = Round(y);
        }
    }
    static V Input(const SChainLane* lanes, int i, const float* gains)
    {
        const __m128 samples = _mm_unpacklo_ps(_mm_load_ss(lanes[0].input + i), _mm_load_ss(lanes[1].input + i));
        const __m128 factors = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(gains)));
        return _mm_cvtps_pd(_mm_mul_ps(samples, factors));
    }
    static void Output(const SChainLane* lanes, int i, V h)
    {
        const __m128 samples = _mm_cvtpd_ps(h);
        _mm_store_ss(lanes[0].output + i, samples);
        _mm_store_ss(lanes[1].output + i, _mm_shuffle_ps(samples, samples, 1));
    }
    static V Gather(const double* values) { return _mm_setr_pd(values[0], values[1]); }
    static void Scatter(V value, double* values) { _mm_storeu_pd(values, value); }
};

// ---------------------------------------------------------------------------
// The recursion.

template <class C> struct THistory
{
    typename C::V x1, x2, y1, y2;
};

// One sample through one section; answers its output rounded to float.
template <class C>
inline typename C::V Step(typename C::V x, typename C::V c0, typename C::V c1, typename C::V c2,
                          typename C::V f1, typename C::V f2, THistory<C>& s)
{
    using V = typename C::V;
    V y = C::Add(C::Add(C::Add(C::Add(C::Mul(s.x2, c2), C::Mul(s.x1, c1)), C::Mul(s.y1, f1)), C::Mul(s.y2, f2)),
                 C::Mul(x, c0));
    V h = C::Round(y);
    C::Flush(y, h);
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return h;
}

inline bool Finite(double value)
{
    return value - value == 0.0;
}

template <class C> void LoadHistories(const SChainBlock& block, THistory<C> (&histories)[3])
{
    for (int s = 0; s < 3; ++s)
    {
        double x1[2];
        double x2[2];
        double y1[2];
        double y2[2];
        for (int l = 0; l < C::kLanes; ++l)
        {
            const CBiquadSection& section = *block.lanes[l].sections[s];
            x1[l] = section.x1;
            x2[l] = section.x2;
            y1[l] = section.y1;
            y2[l] = section.y2;
        }
        histories[s].x1 = C::Gather(x1);
        histories[s].x2 = C::Gather(x2);
        histories[s].y1 = C::Gather(y1);
        histories[s].y2 = C::Gather(y2);
    }
}

// A history that is no longer finite is cleared, as the sections do.
template <class C> void StoreHistories(SChainBlock& block, const THistory<C> (&histories)[3])
{
    for (int s = 0; s < 3; ++s)
    {
        double x1[2];
        double x2[2];
        double y1[2];
        double y2[2];
        C::Scatter(histories[s].x1, x1);
        C::Scatter(histories[s].x2, x2);
        C::Scatter(histories[s].y1, y1);
        C::Scatter(histories[s].y2, y2);
        for (int l = 0; l < C::kLanes; ++l)
        {
            CBiquadSection& section = *block.lanes[l].sections[s];
            const bool finite = Finite(x1[l]) && Finite(x2[l]) && Finite(y1[l]) && Finite(y2[l]);
            section.x1 = finite ? x1[l] : 0.0;
            section.x2 = finite ? x2[l] : 0.0;
            section.y1 = finite ? y1[l] : 0.0;
            section.y2 = finite ? y2[l] : 0.0;
        }
    }
}

// Coefficient q (c0, c1, c2, f1, f2) of a section.
inline double Coefficient(const CBiquadSection& section, int q)
{
    switch (q)
    {
    case 0:
        return section.inputCoeff0;
    case 1:
        return section.inputCoeff1;
    case 2:
        return section.inputCoeff2;
    case 3:
        return section.outputCoeff1;
    default:
        return section.outputCoeff2;
    }
}

// No section ramps and the gain stays: the coefficients and the gains are
// those the sections hold.
template <class C> void RunSteady(SChainBlock& block)
{
    using V = typename C::V;
    const SChainLane* lanes = block.lanes;
    alignas(16) double values[15][2];
    for (int s = 0; s < 3; ++s)
    {
        for (int q = 0; q < 5; ++q)
        {
            for (int l = 0; l < C::kLanes; ++l)
                values[s * 5 + q][l] = Coefficient(*lanes[l].sections[s], q);
        }
    }
    alignas(8) float gains[2] = {lanes[0].gains[0], C::kLanes > 1 ? lanes[C::kLanes - 1].gains[0] : 0.0f};

    THistory<C> h[3];
    LoadHistories(block, h);
    V c[15];
    for (int q = 0; q < 15; ++q)
        c[q] = C::Gather(values[q]);
    const int n = block.n;
    for (int i = 0; i < n; ++i)
    {
        V x = C::Input(lanes, i, gains);
        x = Step<C>(x, c[0], c[1], c[2], c[3], c[4], h[0]);
        x = Step<C>(x, c[5], c[6], c[7], c[8], c[9], h[1]);
        x = Step<C>(x, c[10], c[11], c[12], c[13], c[14], h[2]);
        C::Output(lanes, i, x);
    }
    StoreHistories(block, h);
}

// ---------------------------------------------------------------------------
// Ramps.

inline void Combine(CPeakRamp& value, const CPeakRamp& step)
{
    value.omega += step.omega;
    value.halfBandwidth += step.halfBandwidth;
    value.A *= step.A;
}

inline void Combine(CShelfRamp& value, const CShelfRamp& step)
{
    value.omega += step.omega;
    value.sqrtA *= step.sqrtA;
}

// The float quantities of one chunk of one section, in the form its
// coefficient formulas read them, padded to whole vectors.
struct SChunkValues
{
    alignas(32) float omega[kChainChunk];
    alignas(32) float first[kChainChunk];  // peak: halfBandwidth; shelf: sqrtA
    alignas(32) float second[kChainChunk]; // peak: A; shelf: sqrtA x sqrtA (float)
};

inline void Unpack(const CPeakRamp& ramp, SChunkValues& values, int t)
{
    values.omega[t] = ramp.omega;
    values.first[t] = ramp.halfBandwidth;
    values.second[t] = ramp.A;
}

inline void Unpack(const CShelfRamp& ramp, SChunkValues& values, int t)
{
    values.omega[t] = ramp.omega;
    values.first[t] = ramp.sqrtA;
    values.second[t] = ramp.sqrtA * ramp.sqrtA;
}

// One section's ramp over the block: sample i is computed with the values
// reached after i steps (the step moving first), recomputed every 2^k
// samples: with k > 0 sample i uses the values recomputed after the last
// sample j < i with j mod 2^k = 0 (the values after j + 1 steps).
template <class R> struct TRamp
{
    R value;
    R step;
    R stepOfStep;
    R held;
    int order;
    int index;
    int mask;

    void Start(const R* records, int order_, int k)
    {
        value = records[0];
        step = records[1];
        stepOfStep = records[2];
        held = value;
        order = order_;
        index = 0;
        mask = (1 << k) - 1;
    }
    // The values of the next `count` samples (1 to kChainChunk) into
    // entries 0 .. count - 1 of `values`; the entries up to the next whole
    // vector repeat the last.
    void Next(SChunkValues& values, int count)
    {
        int t = 0;
        if (mask == 0 && order == 2)
        {
            // The usual ramp: every sample, no step of the step.
            for (; t < count; ++t)
            {
                Unpack(value, values, t);
                Combine(value, step);
            }
            held = value;
        }
        else
        {
            for (; t < count; ++t)
            {
                Unpack(held, values, t);
                if (order > 2)
                    Combine(step, stepOfStep);
                Combine(value, step);
                if ((index & mask) == 0)
                    held = value;
                ++index;
            }
        }
        for (; t % CAngles::kWidth != 0; ++t)
        {
            values.omega[t] = values.omega[t - 1];
            values.first[t] = values.first[t - 1];
            values.second[t] = values.second[t - 1];
        }
    }
};

// The gain's ramp: sample i is multiplied by the gain after i steps.
struct SGainRamp
{
    float gain;
    float step;
    float stepOfStep;
    int order;

    void Next(float* gains, int stride, int count)
    {
        for (int u = 0; u < count; ++u)
        {
            gains[u * stride] = gain;
            if (order > 2)
                step *= stepOfStep;
            gain *= step;
        }
    }
};

// The peak's coefficients, as CPeakFilter computes them, for the samples
// t .. t + kWidth - 1 of a chunk.
inline void PeakCoefficients(const SChunkValues& values, int t, CAngles::V (&out)[5])
{
    using A = CAngles;
    using V = A::V;
    V sine;
    V cosine;
    Algorithm::Detail::SineCosineLanes<A>(A::LoadFloats(values.omega + t), sine, cosine);
    const V one = A::Set(1.0);
    const V a = A::LoadFloats(values.second + t);
    const V alpha = A::Mul(A::LoadFloats(values.first + t), sine);
    const V alphaOverA = A::Div(alpha, a);
    const V r = A::Div(one, A::Add(one, alphaOverA));
    out[0] = A::Mul(A::Add(one, A::Mul(alpha, a)), r);
    out[1] = A::Mul(A::Mul(A::Set(-2.0), cosine), r);
    out[2] = A::Mul(A::Sub(one, A::Mul(alpha, a)), r);
    out[3] = A::Mul(A::Mul(A::Set(2.0), cosine), r);
    out[4] = A::Mul(A::Sub(alphaOverA, one), r);
}

// A shelf's coefficients, as the shelves compute them.
template <bool High> inline void ShelfCoefficients(const SChunkValues& values, int t, CAngles::V (&out)[5])
{
    using A = CAngles;
    using V = A::V;
    V sine;
    V cosine;
    Algorithm::Detail::SineCosineLanes<A>(A::LoadFloats(values.omega + t), sine, cosine);
    const V one = A::Set(1.0);
    const V sqrtA = A::LoadFloats(values.first + t);
    const V a = A::LoadFloats(values.second + t);
    const V beta = A::Mul(A::Mul(sine, A::Set(1.4142135623730951)), sqrtA);
    const V ap1 = A::Add(a, one);
    const V am1 = A::Sub(a, one);
    const V negative = A::Set(-0.0);
    if (High)
    {
        const V r = A::Div(one, A::Add(A::Sub(ap1, A::Mul(am1, cosine)), beta));
        out[0] = A::Mul(A::Mul(a, A::Add(A::Add(ap1, A::Mul(am1, cosine)), beta)), r);
        out[1] = A::Mul(A::Mul(A::Mul(A::Set(-2.0), a), A::Add(am1, A::Mul(ap1, cosine))), r);
        out[2] = A::Mul(A::Mul(a, A::Sub(A::Add(ap1, A::Mul(am1, cosine)), beta)), r);
        out[3] = A::Mul(A::Mul(A::Set(-2.0), A::Sub(am1, A::Mul(ap1, cosine))), r);
        out[4] = A::Mul(A::Xor(A::Sub(A::Sub(ap1, A::Mul(am1, cosine)), beta), negative), r);
    }
    else
    {
        const V r = A::Div(one, A::Add(A::Add(ap1, A::Mul(am1, cosine)), beta));
        out[0] = A::Mul(A::Mul(a, A::Add(A::Sub(ap1, A::Mul(am1, cosine)), beta)), r);
        out[1] = A::Mul(A::Mul(A::Mul(A::Set(2.0), a), A::Sub(am1, A::Mul(ap1, cosine))), r);
        out[2] = A::Mul(A::Mul(a, A::Sub(A::Sub(ap1, A::Mul(am1, cosine)), beta)), r);
        out[3] = A::Mul(A::Mul(A::Set(2.0), A::Add(am1, A::Mul(ap1, cosine))), r);
        out[4] = A::Mul(A::Xor(A::Sub(A::Add(ap1, A::Mul(am1, cosine)), beta), negative), r);
    }
}

// Section S's coefficients (0 peak, 1 low shelf, 2 high shelf).
template <int S> inline void SectionCoefficients(const SChunkValues& values, int t, CAngles::V (&out)[5])
{
    if (S == 0)
        PeakCoefficients(values, t, out);
    else
        ShelfCoefficients<S == 2>(values, t, out);
}

// The coefficients of `count` samples of a ramping section S into rows
// [coefficient][sample x L + lane]: computed once for both lanes when they
// share the ramp, else per lane. The iterations are independent, so the
// processor overlaps several.
template <int S, int L, class R>
void RampCoefficients(R (&ramps)[2], bool shared, int count, double (*rows)[kChainChunk * L])
{
    constexpr int W = CAngles::kWidth;
    SChunkValues left;
    SChunkValues right;
    ramps[0].Next(left, count);
    if (!shared)
        ramps[1].Next(right, count);
    for (int t = 0; t < count; t += W)
    {
        CAngles::V out[5];
        SectionCoefficients<S>(left, t, out);
        if (L == 1)
        {
            for (int q = 0; q < 5; ++q)
                CAngles::Store(&rows[q][t], out[q]);
        }
        else if (shared)
        {
            for (int q = 0; q < 5; ++q)
                CAngles::StorePairs(&rows[q][t * L], out[q], out[q]);
        }
        else
        {
            CAngles::V other[5];
            SectionCoefficients<S>(right, t, other);
            for (int q = 0; q < 5; ++q)
                CAngles::StorePairs(&rows[q][t * L], out[q], other[q]);
        }
    }
}

// Some section ramps, or the gain does. Chunk by chunk: the ramps'
// coefficients of the chunk (in loops whose iterations are independent, so
// that their arithmetic overlaps), then the recursion over it.
template <class C> void RunRamping(SChainBlock& block)
{
    using V = typename C::V;
    constexpr int L = C::kLanes;
    constexpr int kChunk = kChainChunk;
    SChainLane* lanes = block.lanes;
    const int n = block.n;

    // [section x 5 + coefficient][sample x L + lane].
    alignas(32) double coefficients[15][kChunk * L];
    alignas(32) float gains[kChunk * L];

    // Both lanes of a section have the same order (the caller sees to it).
    bool ramping[3];
    bool shared[3];
    TRamp<CPeakRamp> peakRamps[2] = {};
    TRamp<CShelfRamp> lowRamps[2] = {};
    TRamp<CShelfRamp> highRamps[2] = {};
    for (int s = 0; s < 3; ++s)
    {
        ramping[s] = lanes[0].orders[s] >= 2;
        shared[s] = L == 1 || block.shared[s];
        if (!ramping[s])
        {
            // Steady: the section's own coefficients.
            for (int q = 0; q < 5; ++q)
            {
                for (int t = 0; t < kChunk; ++t)
                {
                    for (int l = 0; l < L; ++l)
                        coefficients[s * 5 + q][t * L + l] = Coefficient(*lanes[l].sections[s], q);
                }
            }
            continue;
        }
        for (int l = 0; l < (shared[s] ? 1 : L); ++l)
        {
            const int order = lanes[l].orders[s];
            if (s == 0)
                peakRamps[l].Start(lanes[l].peakRamps, order, block.k);
            else if (s == 1)
                lowRamps[l].Start(lanes[l].shelfRamps[0], order, block.k);
            else
                highRamps[l].Start(lanes[l].shelfRamps[1], order, block.k);
        }
    }
    SGainRamp gainRamps[2];
    for (int l = 0; l < L; ++l)
    {
        const float* values = lanes[l].gains;
        gainRamps[l] = {values[0], values[1], values[2], lanes[l].gainOrder};
        if (lanes[l].gainOrder < 2)
        {
            for (int t = 0; t < kChunk; ++t)
                gains[t * L + l] = values[0];
        }
    }

    THistory<C> h[3];
    LoadHistories(block, h);

    for (int start = 0; start < n; start += kChunk)
    {
        const int count = n - start < kChunk ? n - start : kChunk;
        if (ramping[0])
            RampCoefficients<0, L>(peakRamps, shared[0], count, coefficients + 0);
        if (ramping[1])
            RampCoefficients<1, L>(lowRamps, shared[1], count, coefficients + 5);
        if (ramping[2])
            RampCoefficients<2, L>(highRamps, shared[2], count, coefficients + 10);
        for (int l = 0; l < L; ++l)
        {
            if (gainRamps[l].order >= 2)
                gainRamps[l].Next(&gains[l], L, count);
        }

        const double(*c)[kChunk * L] = coefficients;
        for (int t = 0; t < count; ++t)
        {
            const int at = t * L;
            V x = C::Input(lanes, start + t, &gains[at]);
            x = Step<C>(x, C::Load(&c[0][at]), C::Load(&c[1][at]), C::Load(&c[2][at]), C::Load(&c[3][at]),
                        C::Load(&c[4][at]), h[0]);
            x = Step<C>(x, C::Load(&c[5][at]), C::Load(&c[6][at]), C::Load(&c[7][at]), C::Load(&c[8][at]),
                        C::Load(&c[9][at]), h[1]);
            x = Step<C>(x, C::Load(&c[10][at]), C::Load(&c[11][at]), C::Load(&c[12][at]), C::Load(&c[13][at]),
                        C::Load(&c[14][at]), h[2]);
            C::Output(lanes, start + t, x);
        }
    }
    StoreHistories(block, h);

    // The records reached at the block's end, and the values whose
    // coefficients the sections are to hold.
    for (int l = 0; l < L; ++l)
    {
        if (ramping[0])
        {
            const TRamp<CPeakRamp>& ramp = peakRamps[shared[0] ? 0 : l];
            lanes[l].peakRamps[0] = ramp.value;
            lanes[l].peakRamps[1] = ramp.step;
            lanes[l].peakHeld = ramp.held;
        }
        const TRamp<CShelfRamp>* shelves[2] = {&lowRamps[shared[1] ? 0 : l], &highRamps[shared[2] ? 0 : l]};
        for (int s = 1; s < 3; ++s)
        {
            if (!ramping[s])
                continue;
            lanes[l].shelfRamps[s - 1][0] = shelves[s - 1]->value;
            lanes[l].shelfRamps[s - 1][1] = shelves[s - 1]->step;
            lanes[l].shelfHeld[s - 1] = shelves[s - 1]->held;
        }
        if (lanes[l].gainOrder >= 2)
        {
            lanes[l].gains[0] = gainRamps[l].gain;
            lanes[l].gains[1] = gainRamps[l].step;
        }
    }
}

// ---------------------------------------------------------------------------
// Entry points.

inline void RunChain(SChainBlock& block)
{
    bool ramping = false;
    for (int l = 0; l < block.laneCount; ++l)
    {
        const SChainLane& lane = block.lanes[l];
        ramping = ramping || lane.gainOrder >= 2 || lane.orders[0] >= 2 || lane.orders[1] >= 2 ||
                  lane.orders[2] >= 2;
    }
    if (block.laneCount == 2)
    {
        if (ramping)
            RunRamping<CStereoChannel>(block);
        else
            RunSteady<CStereoChannel>(block);
    }
    else
    {
        if (ramping)
            RunRamping<CMonoChannel>(block);
        else
            RunSteady<CMonoChannel>(block);
    }
}

inline void SineCosineArray(const double* angles, double* sines, double* cosines, int count)
{
    constexpr int W = CAngles::kWidth;
    for (int i = 0; i < count; i += W)
    {
        double x[W];
        for (int u = 0; u < W; ++u)
            x[u] = i + u < count ? angles[i + u] : 0.0;
        CAngles::V s;
        CAngles::V c;
        Algorithm::Detail::SineCosineLanes<CAngles>(CAngles::Load(x), s, c);
        double sv[W];
        double cv[W];
        CAngles::Store(sv, s);
        CAngles::Store(cv, c);
        for (int u = 0; u < W && i + u < count; ++u)
        {
            sines[i + u] = sv[u];
            cosines[i + u] = cv[u];
        }
    }
}
