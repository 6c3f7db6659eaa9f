#pragma once
#include <QString>

// What the app says when it cannot go on. Qt stops the process on a fatal
// message (no display to open the window on, no platform plugin); whatever
// else the build keeps quiet, such a message reaches standard error, told in
// words a parent can act on, followed by Qt's own text.
namespace FatalReport {
// The plain words for Qt's fatal `message`, Qt's text on the last line.
QString PlainText(const QString& message);
// Installs the message handler: with `quiet` (the production build) every
// message but a fatal one is dropped; otherwise Qt's own output stays and a
// fatal message gets its plain words too.
void Install(bool quiet);
}  // namespace FatalReport
