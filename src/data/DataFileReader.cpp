/*
 * Runs QuizDataDocument::ReadFile on a pool of one thread and, once the watcher reports the end on
 * the reader's own thread, passes the outcome on as Loaded or Failed.
 */
#include "data/DataFileReader.h"
#include "platform/Tracer.h"
#include "platform/WorkerPriority.h"
#include <QtConcurrent/QtConcurrentRun>

DataFileReader::DataFileReader(QObject* parent) : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(0);  // the thread goes once the read is done
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &DataFileReader::OnFinished);
}

DataFileReader::~DataFileReader()
{
    // Blocks until a running read has ended.
    m_watcher.waitForFinished();
}

void DataFileReader::Start(const QString& path)
{
    if (m_watcher.isRunning())
        return;
    m_path = path;
    m_watcher.setFuture(QtConcurrent::run(&m_pool, [path] {
        WorkerPriority::LowerThisThread();
        return QuizDataDocument::ReadFile(path);
    }));
}

void DataFileReader::OnFinished()
{
    std::optional<QuizDataDocument> result = m_watcher.result();
    if (!result) {
        SuperTracer::Log(QStringLiteral("Data file could not be read: ") + m_path, 100);
        emit Failed();
        return;
    }
    // Shared and const: receivers can keep the document without copying it, and none can change it
    // for the others.
    emit Loaded(std::make_shared<const QuizDataDocument>(std::move(*result)));
}
