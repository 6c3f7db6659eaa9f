#pragma once
#include <QString>
#include <vector>

// The statistics the benchmarks print: medians, percentiles, the smallest and
// largest sample, their spread, and a figure beside its floor with the ratio.
// Every function takes the samples in any order; none of them sorts the
// caller's copy. Over no samples every figure is 0.
namespace BenchStats {

// The middle sample; for an even count, the mean of the two middle ones.
double Median(std::vector<double> samples);

// Nearest rank, without interpolation: the sample at 0-based rank
// floor(p * n) of the n sorted samples, the largest when that is past the
// end. It is the first sample whose 1-based rank exceeds p * n, so p = 1
// gives the largest sample and p = 0.5 the upper middle one.
double Percentile(std::vector<double> samples, double p);

// Percentile(samples, 0.5): the middle sample, for an even count the upper of
// the two middle ones. Several benchmarks print it as their median.
double UpperMedian(std::vector<double> samples);

double Min(const std::vector<double>& samples);
double Max(const std::vector<double>& samples);

// "min-max", each with `decimals` decimals.
QString Spread(const std::vector<double>& samples, int decimals);

// How BesideFloor writes its line: the label padded to labelWidth, the two
// times as %<width>.<precision>f, the ratio as %<ratioWidth>.2f.
struct FloorFormat
{
    int labelWidth = 0;
    int width = 7;
    int precision = 3;
    int ratioWidth = 5;
    bool floorFirst = false;  // the floor's part before the figure's
};

// A figure beside its floor, measured in the same run, and their ratio:
//   "<label> <figure> ms | <floorLabel> <floor> ms | ratio <figure / floor>"
// (the two parts the other way round with floorFirst). No line end.
QString BesideFloor(const char* label, double figure, const char* floorLabel, double floor,
                    const FloorFormat& format = {});

} // namespace BenchStats
