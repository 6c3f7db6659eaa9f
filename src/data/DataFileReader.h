#pragma once
#include "data/QuizDataDocument.h"
#include <QFutureWatcher>
#include <QObject>
#include <memory>

// Reads and parses the data file off the UI thread. Loaded is emitted on the
// thread that called Start (the UI thread) once the document is ready; a file
// that can't be read or isn't well-formed emits Failed instead, which the app
// doesn't show to anyone.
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
    QFutureWatcher<std::optional<QuizDataDocument>> m_watcher;
};
