#pragma once

#include "FolderReader.h"

#include <QObject>

#include <functional>

// Runs loads on a worker and hands each finished list back on this object's
// thread, unless a later load or a cancel() has superseded it in between.
class FileLoader : public QObject
{
    Q_OBJECT
public:
    using Apply = std::function<void(QList<UIFile>)>;

    explicit FileLoader(QObject* parent = nullptr);

    // apply gets the ordered records of a successful, still current load.
    // A failed load only reaches the log; nothing is applied.
    void load(FolderReader::Request request, QStringList imageExtensions, Apply apply);
    // Drops every load in flight.
    void cancel() { ++_generation; }
    // Grows with every load and cancel: a result is current while it stays.
    quint64 generation() const { return _generation; }

private:
    quint64 _generation = 0;
};
