#pragma once
#include "platform/Node.h"
#include <QByteArray>

// Small shared fixtures for the test programs.
namespace Fixtures {

// Repeatable pseudo-random bytes: a stand-in for a damaged file.
inline QByteArray NoiseBytes(quint32 seed, int count)
{
    QByteArray noise;
    noise.reserve(count);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.append(char(seed >> 24));
    }
    return noise;
}

// A node whose unscaled drawing is exactly w x h, centred on its origin.
inline ShapeNode* Box(double w, double h)
{
    auto* node = new ShapeNode;
    node->FillRect(QRectF(-w / 2, -h / 2, w, h), Qt::white);
    return node;
}

}
