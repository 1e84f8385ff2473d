#pragma once

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// The clock that paces the publication of a filter's output values and
// curves: a publication is due every (sample rate / refresh rate) samples.
class IOutputDataSync
{
public:
    // Whether a publication is due.
    virtual bool NeedsSync() const = 0;
    // Starts a new period.
    virtual void Reset() = 0;
    // Refresh rate in Hz.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

// Counts processed samples against a period. A rate of 0 (or no sample rate)
// gives a period of 0: every block publishes. No lock: the owner advances,
// tests and resets it on the audio thread and changes the rates only while
// no block is processed. NeedsSync, Reset and Advance are audio-thread calls.
class COutputDataSync : public IOutputDataSync
{
public:
    COutputDataSync() = default;
    ~COutputDataSync() override = default;

    // counter >= period.
    bool NeedsSync() const override { return m_nCounter >= m_nPeriod; }
    // counter := 0.
    void Reset() override { m_nCounter = 0; }
    // Stores the rate and recomputes the period; the counter stays.
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return m_dRefreshRate; }

    // Stores the sample rate, recomputes the period and makes the counter
    // the period, so that a publication is due at once.
    void SetSampleRate(double sampleRate);
    double GetSampleRate() const { return m_dSampleRate; }
    // counter += n; the counter saturates at the largest int.
    void Advance(int n);

    int GetCounter() const { return m_nCounter; }
    int GetPeriod() const { return m_nPeriod; }

private:
    void UpdatePeriod();

    int m_nCounter = 0;
    int m_nPeriod = 0;
    double m_dRefreshRate = 0.0;
    double m_dSampleRate = 0.0;
};

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
