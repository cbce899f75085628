#pragma once

#include "FileIdentity.h"
#include "Reason.h"

#include <QString>
#include <QStringList>

// The record of one loaded image file: where it is, the values derived from
// its name, and what the last rename run did with it.
class UIFile
{
public:
    explicit UIFile(const QString& path);

    const QString& path() const { return _path; }
    const QString& newPath() const { return _newPath; }
    void setNewPath(const QString& newPath) { _newPath = newPath; }
    // newPath as seen from the file's own folder: "Anna IMG_1.jpg", or
    // "Anna/IMG_1.jpg" when a format put it in a folder; empty with newPath.
    QString newName() const;

    // Base name of path, extension included.
    QString name;
    // Last run of ASCII digits in the base name without extension, as
    // written. Ordering reads it as a number of any length
    // (compareFileNumbers), so no digit run is too long to load.
    QString fileNumberText;
    // The QR value that applied when a run last handled the file.
    QString qr;
    bool wasDryRun = false;
    bool processed = false;
    // Why the file was left as it is when a run or Undo last handled it; none
    // when it got its new name.
    Reason reason;
    // This photo gave a code when a run last read it: it is a card.
    bool codeFound = false;
    // The name of the photo whose code gave qr; empty when qr is.
    QString source;
    // The folders a run made for the file's new name, top first; Undo
    // removes them once they are empty.
    QStringList foldersMade;
    // The file as it was loaded: a run or Undo moves only this very file.
    FileIdentity identity;

    static QString _extractFileNumber(const QString& path);

private:
    void setPath(const QString& path);

    QString _path;
    QString _newPath;
};

// Orders two file numbers given as digit texts by their value, whatever their
// length; an empty text counts as 0. Returns <0, 0 or >0.
int compareFileNumbers(const QString& a, const QString& b);
