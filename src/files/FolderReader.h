#pragma once

#include "UIFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Turns what the user picked (files, a folder, dropped items) into an ordered
// list of records. Everything here may run on a worker thread: it touches only
// the disk and its arguments, never the application state.
namespace FolderReader {

// What one load asks for.
struct Request
{
    enum class Kind { Files, Directory, Drop };
    Request(Kind kind = Kind::Files, QStringList paths = {}) : kind(kind), paths(std::move(paths)) { }
    Kind kind = Kind::Files;
    // Files: the chosen files; Directory: the one folder; Drop: the dropped
    // items as native paths, in drop order.
    QStringList paths;
    enum class Order { FileNumber, CaptureTime };
    Order order = Order::FileNumber;
    // Work on the records before they are ordered, on the loader's thread:
    // the engine marks the photos a run kept in the history renamed.
    std::function<void(QList<UIFile>&)> beforeOrdering {};
    // For Order::CaptureTime: how far each body's clock is off.
    ClockOffsets clockOffsets;
};

// A finished load: the ordered records, or why the load failed as a whole,
// in one sentence that names the folder.
struct Result
{
    QList<UIFile> files;
    QString error;
    // The names of the files among them that the system gives in bytes that
    // are no text: loaded where they stand, as files that cannot be read.
    QStringList undecodable {};
    bool ok() const { return error.isEmpty(); }
};

// The image files directly inside directory (not recursive, links followed),
// in listing order. Only files whose extension, lower-cased, is one of
// imageExtensions count, but for the "._" files macOS leaves beside each
// photo it copies (AppleDouble), which are no pictures. Fails when the folder
// cannot be listed.
Result readDir(const QString& directory, const QStringList& imageExtensions);

// Orders by file number as a number of any length, then by name compared by
// UTF-16 code units. Stable, so equal records keep their listing order.
void sortByFileNumber(QList<UIFile>& list);

// Orders by capture time, each body's clock moved by its offset, ties kept in
// the order the list has. A file without a time keeps its place after the
// file before it, so files without one keep their order among themselves and
// stay beside their neighbours. Needs each record's capture facts.
void sortByCaptureTime(QList<UIFile>& list, const ClockOffsets& offsets);

// Builds the records of one request and orders them.
Result load(const Request& request, const QStringList& imageExtensions);

} // namespace FolderReader
