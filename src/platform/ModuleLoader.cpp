/*
 * Loads a plugin in two steps: the file can be mapped on a worker, and Instance() makes the root
 * object on the calling thread. A valid m_loading means a worker was started, and m_tried means
 * the object was asked for; these two keep either step from being repeated. SetPathOverride()
 * clears both so that the next use starts over.
 */
#include "platform/ModuleLoader.h"
#include "platform/Paths.h"
#include <QFutureWatcher>
#include <QPluginLoader>
#include <QtConcurrent/QtConcurrentRun>

ModuleLoader::ModuleLoader(QString fileName) : m_fileName(std::move(fileName)) {}

ModuleLoader::~ModuleLoader()
{
    // The worker holds a raw pointer to the loader, so it must end before the members are
    // destroyed.
    if (m_loading.isValid())
        m_loading.waitForFinished();
}

QString ModuleLoader::Path() const
{
    return m_pathOverride.isEmpty() ? Paths::ModuleDir() + QLatin1Char('/') + m_fileName : m_pathOverride;
}

void ModuleLoader::SetPathOverride(const QString& path)
{
    // A module loaded stays mapped (objects it made may still be in use).
    if (m_loading.isValid())
        m_loading.waitForFinished();
    m_loading = QFuture<void>();
    m_loader.reset();
    m_instance = nullptr;
    m_tried = false;
    m_error.clear();
    m_pathOverride = path;
}

void ModuleLoader::LoadInBackground()
{
    if (m_tried || m_loading.isValid())
        return;
    m_loader = std::make_unique<QPluginLoader>(Path());
    // The loader is touched by nothing else until the work has ended.
    m_loading = QtConcurrent::run([loader = m_loader.get()] { loader->load(); });
}

bool ModuleLoader::IsSettled() const
{
    return m_tried || (m_loading.isValid() && m_loading.isFinished());
}

void ModuleLoader::WhenLoaded(QObject* context, std::function<void()> ready)
{
    LoadInBackground();
    if (IsSettled()) {
        ready();
        return;
    }
    // The watcher is connected before it gets the future, so the finish cannot be missed; as the
    // context's child it goes when the context does.
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context, [watcher, ready = std::move(ready)] {
        watcher->deleteLater();
        ready();
    });
    watcher->setFuture(m_loading);
}

QObject* ModuleLoader::Instance(const char* iid)
{
    if (!m_tried) {
        // Set before the outcome is known, so a failed load is not repeated until
        // SetPathOverride() resets it.
        m_tried = true;
        if (m_loading.isValid())
            m_loading.waitForFinished();
        else
            m_loader = std::make_unique<QPluginLoader>(Path());
        // Loaded already when the worker has done it; the module's object is made here.
        m_instance = m_loader->instance();
        if (!m_instance)
            m_error = QStringLiteral("%1: %2").arg(Path(), m_loader->errorString());
    }
    if (!m_instance)
        return nullptr;
    // A mismatch keeps m_instance, so a later request for an interface it does offer still
    // succeeds.
    if (!m_instance->qt_metacast(iid)) {
        m_error = QStringLiteral("%1 offers no %2").arg(Path(), QLatin1String(iid));
        return nullptr;
    }
    m_error.clear();
    return m_instance;
}
