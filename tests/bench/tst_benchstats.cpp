/*
 * Checks the benchmark statistics and their printed form against values worked out by hand. Small
 * sample sets go through the medians, percentiles and extremes, which must agree with each other
 * where their ranks coincide; the remaining tests compare formatted text character by character,
 * so spacing and rounding count as results. Each test is a table of rows and a slot that runs once
 * per row, with no state carried between them.
 */
#include "support/TestMain.h"
#include "BenchStats.h"

using Samples = std::vector<double>;
// QTest keeps column values by meta-type, so the vector has to be declared before it can be a
// column.
Q_DECLARE_METATYPE(Samples)

class TestBenchStats : public QObject
{
    Q_OBJECT

private slots:
    // The samples come unsorted: every figure sorts its own copy.
    void figures_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("upperMedian");
        QTest::addColumn<double>("p99");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // No samples give 0 for every figure, so an empty run needs no special case in the caller.
        QTest::newRow("none") << Samples{} << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("one") << Samples{4} << 4.0 << 4.0 << 4.0 << 4.0 << 4.0;
        QTest::newRow("two") << Samples{3, 1} << 2.0 << 3.0 << 3.0 << 1.0 << 3.0;
        QTest::newRow("odd") << Samples{5, 1, 4, 2, 3} << 3.0 << 3.0 << 5.0 << 1.0 << 5.0;
        // Sorted, these are 2, 4, 6, 8: the median averages 4 and 6 to 5, the upper median takes
        // rank 4 / 2 = 2, which is 6, and p99 takes rank floor(3.96) = 3, which is 8.
        QTest::newRow("even") << Samples{8, 2, 6, 4} << 5.0 << 6.0 << 8.0 << 2.0 << 8.0;
        // With all samples below zero, a maximum that started from 0 would show up as wrong.
        QTest::newRow("negative") << Samples{-1, -7, -3} << -3.0 << -3.0 << -1.0 << -7.0 << -1.0;
        // 200 samples 0..199: p99 is rank 198 (0-based), below the largest.
        Samples ramp;
        for (int i = 199; i >= 0; --i)
            ramp.push_back(i);
        // The median averages ranks 99 and 100 to 99.5; the upper median is rank 100 itself.
        QTest::newRow("200 ranks") << ramp << 99.5 << 100.0 << 198.0 << 0.0 << 199.0;
    }
    void figures()
    {
        QFETCH(Samples, samples);
        QFETCH(double, median);
        QFETCH(double, upperMedian);
        QFETCH(double, p99);
        QFETCH(double, min);
        QFETCH(double, max);
        const Samples given = samples;
        QCOMPARE(BenchStats::Median(samples), median);
        QCOMPARE(BenchStats::UpperMedian(samples), upperMedian);
        // Rank floor(0.5 * n) is the upper median's rank for odd and even n alike.
        QCOMPARE(BenchStats::Percentile(samples, 0.5), upperMedian);
        QCOMPARE(BenchStats::Percentile(samples, 0.99), p99);
        // Here the rank comes to n, one past the last sample, and is held to the last.
        QCOMPARE(BenchStats::Percentile(samples, 1.0), max);
        QCOMPARE(BenchStats::Percentile(samples, 0.0), min);
        QCOMPARE(BenchStats::Min(samples), min);
        QCOMPARE(BenchStats::Max(samples), max);
        // Fails if a helper sorted the caller's vector in place.
        QCOMPARE(samples, given);
    }

    // Nearest rank floor(p * n), never interpolated, the last past the end.
    void percentile_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("value");
        QTest::newRow("0.1 of 10 is rank 1") << 0.1 << 20.0;
        QTest::newRow("0.25 of 10 is rank 2") << 0.25 << 30.0;
        QTest::newRow("0.9 of 10 is rank 9") << 0.9 << 100.0;
        QTest::newRow("0.95 of 10 is rank 9") << 0.95 << 100.0;
        QTest::newRow("past the end") << 1.5 << 100.0;
    }
    void percentile()
    {
        QFETCH(double, p);
        QFETCH(double, value);
        // The samples run downwards, so the helper must sort them: rank r then holds (r + 1) * 10,
        // and 0.25 gives floor(2.5) = 2, hence 30.
        QCOMPARE(BenchStats::Percentile({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, p), value);
    }

    void spread_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenths") << Samples{412.34, 398.06, 405.5} << 1 << "398.1-412.3";
        // Both ends are rounded, not cut off: 2.4 becomes 2 and 9.6 becomes 10.
        QTest::newRow("whole") << Samples{9.6, 2.4} << 0 << "2-10";
        QTest::newRow("one sample") << Samples{7} << 2 << "7.00-7.00";
    }
    void spread()
    {
        QFETCH(Samples, samples);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(BenchStats::Spread(samples, decimals), text);
    }

    // The lines the benchmarks printed with printf before the helper existed.
    void besideFloor_data()
    {
        QTest::addColumn<double>("figure");
        QTest::addColumn<double>("floor");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("precision");
        QTest::addColumn<int>("ratioWidth");
        QTest::addColumn<bool>("floorFirst");
        QTest::addColumn<QString>("line");
        QTest::newRow("defaults") << 1.5 << 0.5 << 0 << 7 << 3 << 5 << false
                                  << "word   1.500 ms | floor   0.500 ms | ratio  3.00";
        // The label width pads "word" to 8 characters but leaves "floor" as it is. The ratio 12.25
        // / 4 = 3.0625 prints as 3.06.
        QTest::newRow("padded label, wide times") << 12.25 << 4.0 << 8 << 8 << 3 << 5 << false
                                                  << "word       12.250 ms | floor    4.000 ms | ratio  3.06";
        // Printing the floor first swaps the two parts only; the ratio is still figure over floor,
        // 9 / 6 = 1.50.
        QTest::newRow("floor first, bare ratio") << 9.0 << 6.0 << 0 << 6 << 2 << 0 << true
                                                 << "floor   6.00 ms | word   9.00 ms | ratio 1.50";
        // Widths are minimums: a longer number is printed whole and pushes the rest of the line
        // along.
        QTest::newRow("wider than asked") << 123456.0 << 0.3 << 0 << 4 << 1 << 3 << false
                                          << "word 123456.0 ms | floor  0.3 ms | ratio 411520.00";
    }
    void besideFloor()
    {
        QFETCH(double, figure);
        QFETCH(double, floor);
        QFETCH(int, labelWidth);
        QFETCH(int, width);
        QFETCH(int, precision);
        QFETCH(int, ratioWidth);
        QFETCH(bool, floorFirst);
        QFETCH(QString, line);
        // The values are matched by position, and four of them are ints, so a swapped pair would
        // still compile.
        const BenchStats::FloorFormat format{labelWidth, width, precision, ratioWidth, floorFirst};
        QCOMPARE(BenchStats::BesideFloor("word", figure, "floor", floor, format), line);
    }
};

PELLORIN_TEST_MAIN(TestBenchStats)
#include "tst_benchstats.moc"
