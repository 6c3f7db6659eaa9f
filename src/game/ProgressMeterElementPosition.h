#pragma once
#include <QPointF>

// One place of the progress meter: its row, its column and its point from the
// meter's origin (the middle of its bottom edge).
struct ProgressMeterElementPosition
{
    ProgressMeterElementPosition() = default;
    ProgressMeterElementPosition(int row, int col, QPointF point) : m_row(row), m_col(col), m_positionPixels(point) {}

    int m_row = 0;
    int m_col = 0;
    QPointF m_positionPixels;

    bool operator==(const ProgressMeterElementPosition&) const = default;
};
