#pragma once
#include "data/QuizDataDocument.h"
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <memory>

// Reads and parses the data file off the UI thread. Loaded is emitted on the
// thread that called Start (the UI thread) once the document is ready; a file
// that can't be read or isn't well-formed emits Failed instead, which the app
// doesn't show to anyone. The read runs on a thread of its own at a lower
// priority: the first screen needs nothing of it, and on a machine with few
// cores the first screen's own work (fonts, art) goes first.
class DataFileReader : public QObject
{
    Q_OBJECT
public:
    explicit DataFileReader(QObject* parent = nullptr);
    ~DataFileReader() override;

    // One read at a time; a second Start while reading is ignored.
    void Start(const QString& path);
    bool IsRunning() const { return m_watcher.isRunning(); }

signals:
    void Loaded(std::shared_ptr<const QuizDataDocument> document);
    void Failed();

private:
    void OnFinished();

    QString m_path;
    QThreadPool m_pool;
    QFutureWatcher<std::optional<QuizDataDocument>> m_watcher;
};
