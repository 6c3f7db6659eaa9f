#pragma once
#include "data/wordsfile/WordsFileFormat.h"
#include <QSqlDatabase>
#include <QString>
#include <functional>

class TransferProgress;

// The device side of an export or import: the app's database (a connection of
// the working thread) and the storage folder that holds the recordings.
struct DeviceContext
{
    QSqlDatabase device;
    QString storageDir;
    TransferProgress* progress = nullptr;
    // Test hook: answers true where a step is to fail ("stage", "apply", "commit").
    std::function<bool(const QString& step)> fault;
    bool Fault(const QString& step) const { return fault && fault(step); }
};

// One part of what a words file holds, as the exporter writes it. Each section
// makes its own tables and lists itself in the Sections table.
class ExportSection
{
public:
    virtual ~ExportSection() = default;
    virtual QString Name() const = 0;
    virtual int Version() const = 0;
    // Reads from the device what it will write; false with a reason on failure.
    virtual bool Gather(const DeviceContext& context, QString* error) = 0;
    // The progress steps Write takes (after Gather).
    virtual qint64 Steps() const = 0;
    // Creates its tables in the file and fills them (inside the file's transaction).
    virtual bool Write(QSqlDatabase file, const DeviceContext& context, QString* error) = 0;
    // How many items it wrote, for the Sections table.
    virtual int Items() const = 0;
};

// One part of a words file, as the importer reads and applies it. Loading
// checks everything and holds the content in memory; applying happens in four
// steps so that it is whole or not at all: Stage (files under temporary names,
// before the transaction), Apply (rows, inside the device's transaction),
// Commit (after the commit: files renamed into place, replaced ones removed)
// or Abandon (after a failure: staged files removed).
class ImportSection
{
public:
    virtual ~ImportSection() = default;
    virtual QString Name() const = 0;
    // The highest version of the section this app reads.
    virtual int Version() const = 0;
    // The progress steps Load takes; 0 when it can't tell.
    virtual qint64 LoadSteps(const QSqlDatabase& file) const = 0;
    virtual WordsFileFormat::Refusal Load(const QSqlDatabase& file, TransferProgress* progress, QString* detail) = 0;
    // The progress steps of Stage and Apply together.
    virtual qint64 ApplySteps() const = 0;
    virtual bool Stage(const DeviceContext& context, QString* error) = 0;
    virtual bool Apply(const DeviceContext& context, QString* error) = 0;
    virtual void Commit(const DeviceContext& context) = 0;
    virtual void Abandon() = 0;
};
