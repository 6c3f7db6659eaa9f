#pragma once
#include <QString>
#include <QStringList>

// The app's command line, through Qt's parser:
//   --help, -h        what follows, then exit
//   --version, -v     "Pellorin <version>", then exit
//   --data-dir DIR    keep the database, options and recorded words in DIR
//                     (made when missing) instead of the private storage folder
// Qt's own options (-platform ...) are taken by the application object before
// the rest is read. DIR is only ever used as a folder path.
class CommandLine
{
public:
    struct Reading
    {
        bool run = true;  // false: print `out` and `err`, then exit with `exitCode`
        int exitCode = 0;
        QString out;
        QString err;
        QString dataDir;  // absolute and clean; empty for the usual folder
    };

    // Reads the arguments, the program's name first. Help and version win over
    // any fault in the rest; an unknown option, a stray argument or a data
    // folder that is a file or can't be made ends the run with exit code 1.
    static Reading Read(const QStringList& arguments);
    // Whether the arguments may ask for the help or the version, which need no window.
    static bool MayAskForText(const QStringList& arguments);
};
