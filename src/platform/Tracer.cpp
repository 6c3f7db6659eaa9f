/*
 * Writes a message to stderr as one line in the local 8-bit encoding, if the process-wide switch
 * is on and its level reaches the process-wide filter.
 */
#include "platform/Tracer.h"
#include <cstdio>

namespace {
bool s_enabled = !PELLORIN_PRODUCTION_BUILD;
int s_filter = 100;
}

void SuperTracer::Log(const QString& text, int level)
{
    if (!s_enabled || level < s_filter)
        return;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void SuperTracer::SetEnabled(bool enabled) { s_enabled = enabled; }
bool SuperTracer::IsEnabled() { return s_enabled; }
void SuperTracer::SetFilter(int filter) { s_filter = filter; }
int SuperTracer::Filter() { return s_filter; }
