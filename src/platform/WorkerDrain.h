#pragma once
#include "platform/PictureCache.h"
#include "platform/SaveThread.h"
#include <QThreadPool>

// Declared right after the application object, so that it goes first: waits
// for the work still running on the thread pools (pictures being drawn, art
// being read, fonts being registered, words being saved), which must not
// outlive the font database and the rest of the GUI that the application
// object takes down.
struct WorkerDrain
{
    WorkerDrain() = default;
    WorkerDrain(const WorkerDrain&) = delete;
    WorkerDrain& operator=(const WorkerDrain&) = delete;
    ~WorkerDrain()
    {
        PictureCache::DrawingPool().waitForDone();
        SaveThread::Pool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
    }
};
