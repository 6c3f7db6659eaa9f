#pragma once
#include <QFuture>
#include <QFont>
#include <QString>
#include <QStringList>

// The app's font roles and the bundled faces that serve them.
// Screens name fonts by role ("Arial", "Arial Narrow", "Arial Rounded MT Bold",
// "Gill Sans Ultra Bold", "Andika"); this is the one place that maps a role to
// a face bundled in the resources. A role's files are registered with the font
// database on its first use, so start-up registers only what the first screen
// draws. Unknown roles fall back to the "Arial" role (Liberation Sans).
class Fonts
{
public:
    // Role of every quiz word and word list (Andika: beginning-reader letter shapes).
    static const QString QUIZ_WORD;

    // A font for the role at a pixel size (rounded to whole pixels, at least 1).
    // Roles that are bold by nature ("Arial Rounded MT Bold") are always bold.
    static QFont Font(const QString& role, qreal pixelSize, bool bold = false);
    // The family name that serves the role (registers its files if needed).
    static QString Family(const QString& role, bool bold = false);
    // True when the role is one of the mapped names (no fallback needed).
    static bool IsKnownRole(const QString& role);
    // Registers the roles' faces on a worker thread, so that the first screen
    // finds them ready; asking for a face meanwhile waits for its registration.
    static QFuture<void> WarmUpAsync(const QStringList& roles);
    // Resource file names registered so far, in registration order.
    static QStringList RegisteredFiles();
};
