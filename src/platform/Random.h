#pragma once
#include <QRandomGenerator>
#include <functional>

// The one uniform random source of the app: every draw in [0, 1) comes from here.
// Tests seed it, or replace it with a fixed sequence.
class Random
{
public:
    static double Uniform();
    static void Seed(quint32 seed);
    // Test hook: an empty function restores the generator.
    static void SetSource(std::function<double()> source);
};
