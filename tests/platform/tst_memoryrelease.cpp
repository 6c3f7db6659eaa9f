#include "support/TestMain.h"
#include "platform/Fonts.h"
#include "platform/MemoryRelease.h"
#include <QCryptographicHash>
#include <QFile>

namespace {
// Pointers the loader writes at start (relocations): their pages are private
// copies that must stay as the loader left them.
const char* const RELOCATED[] = {"alpha", "beta", "gamma"};

// The program's own resident KiB, as /proc tells them.
long ProgramResidentKiB()
{
    const QByteArray program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    long kib = 0;
    bool ours = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 5 && words[0].contains('-') && !words[0].endsWith(':'))
            ours = words.size() >= 6 && words[5] == program;
        else if (ours && words.value(0) == "Rss:")
            kib += words.value(1).toLong();
    }
    return kib;
}

// Reads every byte of the fonts compiled into the program.
QByteArray FontsDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* name : {":/fonts/Andika-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
        QFile font(QString::fromLatin1(name));
        if (font.open(QIODevice::ReadOnly))
            hash.addData(font.readAll());
    }
    return hash.result();
}
}  // namespace

class TestMemoryRelease : public QObject
{
    Q_OBJECT

private slots:
    // Registering a face makes the compiled-in fonts readable.
    void initTestCase() { Fonts::Font(Fonts::QUIZ_WORD, 20, false); }

    // The pages handed back leave the resident set, and what is read again
    // comes back as it was.
    void programPagesGoAndComeBack()
    {
        const QByteArray digest = FontsDigest();
        QVERIFY(!digest.isEmpty());
        const long before = ProgramResidentKiB();
        QVERIFY(before > 0);
        const long returned = MemoryRelease::ReturnProgramPages();
        QVERIFY(returned > 0);
        QVERIFY2(ProgramResidentKiB() < before - returned / 2,
                 qPrintable(QStringLiteral("%1 KiB before, %2 after").arg(before).arg(ProgramResidentKiB())));
        QCOMPARE(FontsDigest(), digest);
    }

    void writtenPagesStayAsWritten_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "alpha";
        QTest::newRow("last") << 2 << "gamma";
    }

    void writtenPagesStayAsWritten()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        MemoryRelease::ReturnProgramPages();
        QCOMPARE(QString::fromLatin1(RELOCATED[index]), name);
    }
};

PELLORIN_TEST_MAIN(TestMemoryRelease)
#include "tst_memoryrelease.moc"
