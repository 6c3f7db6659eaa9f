/*
 * Reduces timing samples to single figures and turns them into text for the benchmarks to print;
 * the rank-based figures sort a copy taken by value, while the extremes only scan the caller's
 * samples.
 */
#include "BenchStats.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace BenchStats {
namespace {

// printf's own formatting, so that a line reads as it did when printed whole.
QString Printed(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char text[512];
    // Text beyond 511 bytes is cut off, since vsnprintf keeps the last place for the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return QString::fromUtf8(text);
}

} // namespace

double Median(std::vector<double> samples)
{
    const size_t n = samples.size();
    if (n == 0)
        return 0;
    std::sort(samples.begin(), samples.end());
    // For 1, 2, 3, 10 the two middle samples are at indexes 1 and 2, giving 2.5.
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
}

double Percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    // With 4 samples, p = 0.5 gives index 2, the third smallest; p = 1 gives index 4, which the
    // min brings back to 3.
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))];
}

double UpperMedian(std::vector<double> samples) { return Percentile(std::move(samples), 0.5); }

double Min(const std::vector<double>& samples)
{
    return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
}

double Max(const std::vector<double>& samples)
{
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

QString Spread(const std::vector<double>& samples, int decimals)
{
    return QStringLiteral("%1-%2").arg(Min(samples), 0, 'f', decimals).arg(Max(samples), 0, 'f', decimals);
}

QString BesideFloor(const char* label, double figure, const char* floorLabel, double floor, const FloorFormat& format)
{
    const QString own = Printed("%-*s %*.*f ms", format.labelWidth, label, format.width, format.precision, figure);
    const QString bare = Printed("%s %*.*f ms", floorLabel, format.width, format.precision, floor);
    return (format.floorFirst ? bare + QStringLiteral(" | ") + own : own + QStringLiteral(" | ") + bare)
        + Printed(" | ratio %*.2f", format.ratioWidth, figure / floor);
}

} // namespace BenchStats
