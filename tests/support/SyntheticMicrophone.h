#pragma once
#include "platform/AnimationClock.h"
#include "platform/audio/Microphone.h"
#include <QVector>
#include <cmath>

// A microphone for tests: plays the given samples (then silence) in blocks as
// animation time passes, so ManualAnimationDriver::Advance decides exactly how
// much has been "heard". Each step delivers the samples that fall due since
// the last one (44.1 per ms), at most one block per animation step.
// Header-only, so it declares no signals of its own (no Q_OBJECT).
class SyntheticMicrophone : public IMicrophoneSource
{
public:
    explicit SyntheticMicrophone(QVector<float> samples = {}, QObject* parent = nullptr)
        : IMicrophoneSource(parent), m_samples(std::move(samples)),
          m_clock(new AnimationClock([this](int ms) { OnTime(ms); }))
    {
    }
    ~SyntheticMicrophone() override
    {
        m_clock->Detach();
        m_clock->stop();
        delete m_clock;
    }

    // What the microphone hears from the next Start on; the position restarts.
    void SetSamples(QVector<float> samples)
    {
        m_samples = std::move(samples);
        m_next = 0;
    }
    // Like a device that hands samples over in periods: holds them back until
    // a whole period is due (0: delivers at every step); Flush delivers the rest.
    void SetPeriodMs(int ms) { m_periodSamples = qsizetype(ms) * SAMPLE_RATE / 1000; }
    void Flush() override { DeliverDue(m_due); }
    // Whether Start succeeds (a device that refuses to open when false).
    void SetCanStart(bool canStart) { m_bCanStart = canStart; }
    int StartCount() const { return m_starts; }
    qsizetype SamplesDelivered() const { return m_delivered; }

    bool Start() override
    {
        if (!m_bCanStart)
            return false;
        if (IsActive())
            return true;
        ++m_starts;
        m_delivered = 0;
        m_due = 0;
        m_next = 0;
        m_clock->start();
        return true;
    }
    void Stop() override
    {
        m_clock->stop();
        ResetActivity();
    }
    bool IsActive() const override { return m_clock->state() == QAbstractAnimation::Running; }
    void SetGain(qreal gain) override { m_gain = qBound(0.0, gain, 1.0); }
    qreal Gain() const override { return m_gain; }

    // A spoken-word stand-in: `leadMs` of silence, `wordMs` of a voiced vowel
    // (a 180 Hz buzz with harmonics under a rise-and-fall envelope, peak
    // `peak`), then `tailMs` of silence.
    static QVector<float> SpokenWord(int leadMs, int wordMs, int tailMs, float peak = 0.6f)
    {
        const int rate = SAMPLE_RATE;
        const int lead = leadMs * rate / 1000, word = wordMs * rate / 1000, tail = tailMs * rate / 1000;
        QVector<float> s(lead + word + tail, 0.0f);
        for (int i = 0; i < word; ++i) {
            const double t = double(i) / rate;
            const double env = std::sin(M_PI * double(i) / word);
            const double voice = 0.6 * std::sin(2 * M_PI * 180 * t) + 0.3 * std::sin(2 * M_PI * 360 * t)
                + 0.1 * std::sin(2 * M_PI * 720 * t);
            s[lead + i] = float(peak * env * voice);
        }
        return s;
    }

private:
    void OnTime(int ms)
    {
        m_due = qsizetype(ms) * SAMPLE_RATE / 1000;
        if (m_due - m_delivered >= qMax<qsizetype>(1, m_periodSamples))
            DeliverDue(m_due);
    }
    void DeliverDue(qsizetype due)
    {
        if (due <= m_delivered || !IsActive())
            return;
        QVector<float> block(due - m_delivered, 0.0f);
        for (qsizetype i = 0; i < block.size() && m_next < m_samples.size(); ++i)
            block[i] = m_samples[m_next++] * float(m_gain / 0.8);
        m_delivered = due;
        Deliver(std::move(block));
    }

    QVector<float> m_samples;
    AnimationClock* m_clock;
    qsizetype m_next = 0;
    qsizetype m_delivered = 0;
    qsizetype m_due = 0;
    qsizetype m_periodSamples = 0;
    qreal m_gain = 0.8;
    bool m_bCanStart = true;
    int m_starts = 0;
};
