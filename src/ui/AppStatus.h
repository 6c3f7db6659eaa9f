#pragma once
#include <QObject>

// How start-up went: whether the packaged data file is damaged, whether the
// word database could not be used, and when the data arrived. The first
// screens show a notice from it and follow its changes.
class AppStatus : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The packaged data file could not be read, is not well-formed or holds
    // no words: the app's files are damaged and it should be reinstalled.
    bool DataFileDamaged() const { return m_dataFileDamaged; }
    // The word database could not be opened, set up or filled: no game can
    // start and nothing will be stored this run.
    bool DatabaseFailed() const { return m_databaseFailed; }

    void SetDatabaseFailed() { m_databaseFailed = true; }
    void SetDataFileDamaged()
    {
        m_dataFileDamaged = true;
        emit DataFileFailed();
    }
    void SetDataArrived() { emit DataFileArrived(); }

signals:
    // The data file was parsed and the database filled from it (see
    // DatabaseFailed() for whether the filling worked).
    void DataFileArrived();
    // The packaged data file is damaged (DataFileDamaged() is now true).
    void DataFileFailed();

private:
    bool m_dataFileDamaged = false;
    bool m_databaseFailed = false;
};
