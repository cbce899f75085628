#pragma once

#include "CaptureTime.h"
#include "FileIdentity.h"
#include "FileOutcome.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A file that belongs to a photo and moves with it: the other picture of a
// RAW+JPEG pair, or an editor's sidecar (IMG_0003.xmp, IMG_0003.CR3.xmp).
// Every companion's name is the photo's name without its extension, then
// its tail.
struct Companion
{
    enum class Kind { Picture, Sidecar };

    QString path;
    // ".CR3", ".xmp", ".CR3.xmp": kept when the photo gets a new name.
    QString tail;
    Kind kind = Kind::Sidecar;
    // As loaded, or as its last move left it: only this very file moves.
    FileIdentity identity;
};

// What a run kept in the history did to a loaded file: the name it had
// before, and the value the run named it after.
struct RunMark
{
    QString originalName;
    QString value;
    QDateTime runStarted;
};

// The record of one loaded image file: what loading found (where it is, the
// values derived from its name, the file itself and the files that go with
// it) and, apart from that, what the last rename run did with it.
class UIFile
{
public:
    explicit UIFile(const QString& path);

    const QString& path() const { return _path; }
    // Base name of path, extension included.
    QString name;
    // Last run of ASCII digits in the base name without extension, as
    // written. Ordering reads it as a number of any length
    // (compareFileNumbers), so no digit run is too long to load.
    QString fileNumberText;
    // The file as it was loaded, or as its last move left it: a run or Undo
    // moves only this very file.
    FileIdentity identity;
    // The files that move with it, in the order they move.
    QList<Companion> companions;
    // A run kept in the history renamed this very file to its name: the list
    // orders it by its name before, and no run names it after another value
    // without saying so. None for a file no such run renamed.
    std::optional<RunMark> namedByRun;
    // The system gives the file's name in bytes that are no text (not UTF-8):
    // it cannot be opened or renamed by that name. It stands in the list
    // where its name puts it, as a file that cannot be read.
    bool nameUndecodable = false;
    // When and by which body it was taken; read only for a list ordered by
    // capture time.
    CaptureFacts capture;

    FileOutcome outcome;

    const QString& newPath() const { return outcome.newPath; }
    void setNewPath(const QString& newPath) { outcome.newPath = newPath; }
    // newPath as seen from the file's own folder: "Anna IMG_1.jpg", or
    // "Anna/IMG_1.jpg" when a format put it in a folder; empty with newPath.
    QString newName() const;
    // Companion i's path after newPath: the new name without the photo's
    // extension, then the companion's tail; empty with newPath.
    QString companionNewPath(qsizetype i) const;
    // Where the file is on disk now: under its new name once a run renamed
    // it there (and Undo has not taken it back), else where it was loaded.
    QString pathOnDisk() const;

    static QString _extractFileNumber(const QString& path);

private:
    void setPath(const QString& path);

    QString _path;
};

// A stretch of a text: its first character and how many there are.
struct TextRange
{
    qsizetype start = 0;
    qsizetype size = 0;
};

// Where the file number stands in a name without its extension: its last run
// of ASCII digits; size 0 where it has none.
TextRange fileNumberIn(const QString& stem);

// Orders two file numbers given as digit texts by their value, whatever their
// length; an empty text counts as 0. Returns <0, 0 or >0.
int compareFileNumbers(const QString& a, const QString& b);
