/*
 * Turns the arguments into a Reading that tells the caller either to run, perhaps with a data
 * folder, or to print a text and exit. MayAskForText is a cheap first look that needs no
 * application object; Read then decides. Read takes the application's name and version from
 * QCoreApplication, so these must be set before it is called.
 */
#include "app/CommandLine.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString DATA_DIR = QStringLiteral("data-dir");
}

// A match is only a hint: in "--data-dir -h" the parser takes "-h" as the folder, so Read still
// says to run.
bool CommandLine::MayAskForText(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1))
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-v" ||
            argument == "--version")
            return true;
    return false;
}

CommandLine::Reading CommandLine::Read(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A sight-word quiz for young children."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        DATA_DIR, QStringLiteral("Keep the words, results, options and recordings in <DIR>."), QStringLiteral("DIR")));

    Reading reading;
    // parse() reports a fault instead of ending the process, and still records the options it
    // knows. So "--bogus --help" prints the help with exit code 0, as the fault is looked at only
    // further down.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        reading.run = false;
        reading.out = parser.helpText();
        return reading;
    }
    if (parser.isSet(version)) {
        reading.run = false;
        reading.out = QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n';
        return reading;
    }
    auto fail = [&reading](const QString& why) {
        reading.run = false;
        reading.exitCode = 1;
        reading.err = QCoreApplication::applicationName() + QStringLiteral(": ") + why + '\n';
        return reading;
    };
    if (!parsed)
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: ") + parser.positionalArguments().first());
    if (parser.isSet(DATA_DIR)) {
        const QString given = parser.value(DATA_DIR);
        // "--data-dir=" gives an empty value, which QDir would take as the current folder.
        if (given.isEmpty())
            return fail(QStringLiteral("--data-dir needs a folder"));
        // A relative folder is resolved against the current one: "../words/" given in /home/kid
        // becomes /home/words.
        const QString dir = QDir::cleanPath(QDir(given).absolutePath());
        const QFileInfo info(dir);
        if (info.exists() && !info.isDir())
            return fail(QStringLiteral("not a folder: ") + dir);
        // mkpath also makes missing parents and succeeds when the folder already exists.
        if (!QDir().mkpath(dir))
            return fail(QStringLiteral("cannot make the folder ") + dir);
        reading.dataDir = dir;
    }
    return reading;
}
