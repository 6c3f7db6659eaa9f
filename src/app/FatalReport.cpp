/*
 * Replaces Qt's message handler with one that rewrites fatal messages in plain words on standard
 * error. Other messages go on to the previous handler, or are dropped when quiet.
 */
#include "app/FatalReport.h"
#include <QtGlobal>
#include <cstdio>

namespace {
QtMessageHandler s_qtHandler = nullptr;
bool s_quiet = true;

// Judges by Qt's wording, ignoring case: "could not connect to display :0" counts, and so does any
// mention of the platform plugin.
bool IsNoDisplay(const QString& message)
{
    return message.contains(QStringLiteral("platform plugin"), Qt::CaseInsensitive)
        || message.contains(QStringLiteral("connect to display"), Qt::CaseInsensitive);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray text = FatalReport::PlainText(message).toLocal8Bit();
        std::fputs(text.constData(), stderr);
        std::fputc('\n', stderr);
        // Flushed here because the process is about to be aborted, which need not write out
        // buffered text.
        std::fflush(stderr);
        return;  // Qt stops the process after the handler returns
    }
    if (!s_quiet && s_qtHandler)
        s_qtHandler(type, context, message);
}
}  // namespace

QString FatalReport::PlainText(const QString& message)
{
    const QString what = IsNoDisplay(message)
        ? QStringLiteral("Pellorin could not start: no display was found to open its window on.\n"
                         "Start it from a desktop session (DISPLAY or WAYLAND_DISPLAY names the display).")
        : QStringLiteral("Pellorin had to stop because of an error it cannot recover from.");
    return what + QStringLiteral("\nDetails: ") + message.trimmed();
}

void FatalReport::Install(bool quiet)
{
    // Set before the handler goes in, so that its first message already follows the chosen mode.
    s_quiet = quiet;
    // The handler in force before ours (Qt's default) writes Qt's usual output.
    s_qtHandler = qInstallMessageHandler(Handle);
}
