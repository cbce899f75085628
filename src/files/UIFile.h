#pragma once

#include <QString>
#include <QtGlobal>

// The record of one loaded image file: where it is, the values derived from
// its name, and what the last rename run did with it.
class UIFile
{
public:
    explicit UIFile(const QString& path);

    const QString& path() const { return _path; }
    const QString& newPath() const { return _newPath; }
    void setNewPath(const QString& newPath) { _newPath = newPath; }

    // Base name of path, extension included.
    QString name;
    // Last run of ASCII digits in the base name without extension, as written.
    QString fileNumberText;
    // fileNumberText as a number; 0 without digits. A digit run beyond the
    // range of qint64 saturates at its maximum: such files stay loadable, and
    // ordering compares fileNumberText as a number of any length instead.
    qint64 fileNumber = 0;
    // The QR value that applied when a run last handled the file.
    QString qr;
    bool wasDryRun = false;
    bool processed = false;
    // Why the last rename on disk of this file (by a run or by Undo) failed;
    // empty when it did not fail.
    QString renameError;

    static QString _extractFileNumber(const QString& path);

private:
    void setPath(const QString& path);

    QString _path;
    QString _newPath;
};

// Orders two file numbers given as digit texts by their value, whatever their
// length; an empty text counts as 0. Returns <0, 0 or >0.
int compareFileNumbers(const QString& a, const QString& b);
