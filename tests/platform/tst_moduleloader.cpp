#include "support/TestMain.h"
#include "platform/HttpTransport.h"
#include "platform/ModuleLoader.h"
#include "platform/Paths.h"
#include "platform/audio/AudioDevices.h"
#include <QFile>

// The app's loadable modules, loaded from the real files the build made: on a
// worker or at first use, once, and refused with a reason when missing, not a
// module, or offering another interface.
class TestModuleLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_scratch;

private slots:
    void modulesLiveInTheAppsModuleFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("audio") << QStringLiteral("pellorin-audio.so");
        QTest::newRow("network") << QStringLiteral("pellorin-network.so");
        QTest::newRow("chart") << QStringLiteral("pellorin-chart.so");
    }
    void modulesLiveInTheAppsModuleFolder()
    {
        QFETCH(QString, file);
        ModuleLoader loader(file);
        QCOMPARE(loader.Path(), Paths::ModuleDir() + "/" + file);
        QVERIFY2(QFile::exists(loader.Path()), qPrintable(loader.Path()));
    }

    void interfaceOffered_data()
    {
        QTest::addColumn<QString>("file");     // under the module folder, else under the scratch folder
        QTest::addColumn<bool>("background");  // loaded on a worker first, else at first use
        QTest::addColumn<bool>("audio");       // offers the audio devices
        QTest::addColumn<bool>("http");        // offers HTTP
        QTest::newRow("audio, on a worker") << QStringLiteral("pellorin-audio.so") << true << true << false;
        QTest::newRow("audio, at first use") << QStringLiteral("pellorin-audio.so") << false << true << false;
        QTest::newRow("network, on a worker") << QStringLiteral("pellorin-network.so") << true << false << true;
        QTest::newRow("missing") << QStringLiteral("scratch:no-such-module.so") << true << false << false;
        QTest::newRow("not a module") << QStringLiteral("scratch:not-a-module.so") << false << false << false;
    }
    void interfaceOffered()
    {
        QFETCH(QString, file);
        QFETCH(bool, background);
        QFETCH(bool, audio);
        QFETCH(bool, http);
        ModuleLoader loader(QStringLiteral("unused.so"));
        if (file.startsWith("scratch:")) {
            const QString path = m_scratch.filePath(file.mid(8));
            if (file.contains("not-a-module")) {
                QFile junk(path);
                QVERIFY(junk.open(QIODevice::WriteOnly));
                junk.write("not a shared object");
            }
            loader.SetPathOverride(path);
        } else {
            loader.SetPathOverride(Paths::ModuleDir() + "/" + file);
        }
        QVERIFY(!loader.IsSettled());
        if (background) {
            int calls = 0;
            QObject context;
            loader.WhenLoaded(&context, [&calls] { ++calls; });
            QVERIFY(QTest::qWaitFor([&calls] { return calls > 0; }, 5000));
            QVERIFY(loader.IsSettled());
            QTest::qWait(20);
            QCOMPARE(calls, 1);
        }
        // An interface not offered says so; a file that is no module says why.
        QCOMPARE(loader.Interface<AudioDevices>() != nullptr, audio);
        QCOMPARE(loader.Error().isEmpty(), audio);
        if (http)
            QVERIFY2(loader.Error().contains(PELLORIN_AUDIO_DEVICES_IID), qPrintable(loader.Error()));
        QCOMPARE(loader.Interface<HttpTransport>() != nullptr, http);
        QCOMPARE(loader.Error().isEmpty(), http);
        if (audio)
            QVERIFY2(loader.Error().contains(PELLORIN_HTTP_TRANSPORT_IID), qPrintable(loader.Error()));
        if (!audio && !http)
            QVERIFY2(loader.Error().contains(file.mid(8)), qPrintable(loader.Error()));
        QVERIFY(loader.IsSettled());
        // Once settled, a later wait runs at once.
        bool now = false;
        QObject context;
        loader.WhenLoaded(&context, [&now] { now = true; });
        QVERIFY(now);
    }

    void goneContextHearsNothing()
    {
        ModuleLoader loader(QStringLiteral("pellorin-network.so"));
        int calls = 0;
        bool atOnce = false;  // the file was mapped before the call could wait (loaded in this process already)
        {
            QObject context;
            loader.WhenLoaded(&context, [&calls] { ++calls; });
            atOnce = calls == 1;
        }
        QVERIFY(QTest::qWaitFor([&loader] { return loader.IsSettled(); }, 5000));
        QTest::qWait(20);
        QCOMPARE(calls, atOnce ? 1 : 0);
        QVERIFY(loader.Interface<HttpTransport>());
        QVERIFY(loader.Error().isEmpty());
    }
};

PELLORIN_TEST_MAIN(TestModuleLoader)
#include "tst_moduleloader.moc"
