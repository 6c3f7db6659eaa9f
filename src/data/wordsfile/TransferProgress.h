#pragma once
#include <QAtomicInteger>
#include <functional>

// Progress of one export or import run as a percentage. Steps may be counted
// from several threads; `report` is called (from the counting thread) each
// time the percentage changes, so it must hand the figure on thread-safely.
class TransferProgress
{
public:
    explicit TransferProgress(std::function<void(int percent)> report = {}) : m_report(std::move(report)) {}

    void AddTotal(qint64 steps) { m_total.fetchAndAddRelaxed(steps); }
    void Advance(qint64 steps = 1)
    {
        const qint64 done = m_done.fetchAndAddRelaxed(steps) + steps;
        const qint64 total = m_total.loadRelaxed();
        const int percent = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : 0;
        if (m_percent.fetchAndStoreRelaxed(percent) != percent && m_report)
            m_report(percent);
    }
    int Percent() const { return m_percent.loadRelaxed(); }

private:
    std::function<void(int)> m_report;
    QAtomicInteger<qint64> m_total = 0;
    QAtomicInteger<qint64> m_done = 0;
    QAtomicInteger<int> m_percent = 0;
};
