#pragma once
#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QPluginLoader;

// One of the app's loadable modules (a shared object in Paths::ModuleDir(),
// named at construction), so that start-up never maps the libraries it links.
// Its file is read and mapped once, on a worker thread when LoadInBackground()
// asked for it, else at the first Interface(); its object is made on the UI
// thread. A module that is missing, fails to load or offers no such interface
// gives null, and Error() says why. It stays loaded for the rest of the run.
// Used from the UI thread only.
class ModuleLoader
{
public:
    explicit ModuleLoader(QString fileName);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // The module's file: the app's module folder and the name it was given.
    QString Path() const;
    // Test hook: load from that file instead (an empty text restores the
    // default); the next use loads it afresh.
    void SetPathOverride(const QString& path);

    // Starts reading and mapping the file on a worker thread, once.
    void LoadInBackground();
    // Whether loading has ended (loaded or failed), without waiting for it.
    bool IsSettled() const;
    // Runs `ready` on the UI thread once loading has ended (at once when it
    // has already), unless `context` has gone by then. Starts the loading on
    // a worker when nothing has.
    void WhenLoaded(QObject* context, std::function<void()> ready);

    // The module's object as that interface; null when the module is unusable.
    // Waits for a load in progress on the worker.
    template <class T>
    T* Interface()
    {
        return qobject_cast<T*>(Instance(qobject_interface_iid<T*>()));
    }
    // Why the module could not be used at the last Interface(), or "" when it was.
    QString Error() const { return m_error; }

private:
    QObject* Instance(const char* iid);

    QString m_fileName;
    QString m_pathOverride;
    std::unique_ptr<QPluginLoader> m_loader;
    QFuture<void> m_loading;  // the file read and mapped on a worker
    QObject* m_instance = nullptr;
    bool m_tried = false;
    QString m_error;
};
