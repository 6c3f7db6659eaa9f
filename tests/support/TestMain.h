#pragma once
#include "platform/WorkerDrain.h"
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Runs a QtTest class headless against a private, temporary storage folder:
// HOME points at a fresh folder and test mode moves the storage below it.
#define PELLORIN_TEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv)                                     \
    {                                                                   \
        QTemporaryDir home;                                             \
        qputenv("HOME", home.path().toLocal8Bit());                     \
        qputenv("XDG_DATA_HOME", (home.path() + "/.qttest/share").toLocal8Bit()); \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))             \
            qputenv("QT_QPA_PLATFORM", "offscreen");                    \
        QStandardPaths::setTestModeEnabled(true);                       \
        QApplication app(argc, argv);                                   \
        WorkerDrain drainWorkers;                                       \
        QCoreApplication::setApplicationName("Pellorin");               \
        QCoreApplication::setOrganizationName(QString());               \
        TestClass tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                      \
        return QTest::qExec(&tc, argc, argv);                           \
    }
