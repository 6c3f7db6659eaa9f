#pragma once
#include <QString>

// Diagnostic tracer: emits messages whose level is at least the filter.
// Off in the production build; a test or debug build may switch it on.
class SuperTracer
{
public:
    static void Log(const QString& text, int level);
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetFilter(int filter);
    static int Filter();
};
