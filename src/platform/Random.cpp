/*
 * Draws from a replacement function when one is set, else from a generator seeded from Qt's global
 * one on first use; both live in function-local statics.
 */
#include "platform/Random.h"

namespace {
QRandomGenerator& Generator()
{
    static QRandomGenerator generator(QRandomGenerator::global()->generate());
    return generator;
}
std::function<double()>& Source()
{
    static std::function<double()> source;
    return source;
}
}

double Random::Uniform()
{
    auto& source = Source();
    return source ? source() : Generator().generateDouble();
}

void Random::Seed(quint32 seed) { Generator().seed(seed); }
void Random::SetSource(std::function<double()> source) { Source() = std::move(source); }
