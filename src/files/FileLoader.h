#pragma once

#include "FolderReader.h"

#include <QObject>

#include <functional>

// Runs loads on a worker and hands each finished one back on this object's
// thread, unless a later load or a cancel() has superseded it in between.
class FileLoader : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(FolderReader::Result)>;

    explicit FileLoader(QObject* parent = nullptr);

    // done gets the ordered records of a still current load, or why it failed.
    void load(FolderReader::Request request, QStringList imageExtensions, Done done);
    // Drops every load in flight.
    void cancel() { ++_generation; }
    // Grows with every load and cancel: a result is current while it stays.
    quint64 generation() const { return _generation; }

private:
    quint64 _generation = 0;
};
