#pragma once

#include "Console.h"

#include "files/UIFile.h"

#include <QList>
#include <QObject>
#include <QString>

class RenameQueue;
struct RenameOutcome;
namespace RunJournalRestore {
struct Restored;
}

// `velmora-cli undo`: takes back the last real run, the window's or the
// command line's, from the journal both keep. The journal is read back as
// the window reads it at start: a photo moved or changed since the run is
// left alone and said so. Every other photo goes back to its old name, last
// first, and the folders the run made go once they are empty; the journal
// is removed when every photo is home.
class UndoSession : public QObject
{
    Q_OBJECT
public:
    UndoSession(QString journalPath, Console& console, QObject* parent = nullptr);
    ~UndoSession() override;

    void start();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void undo(RunJournalRestore::Restored restored);
    void onOutcome(const RenameOutcome& outcome);
    void end();

    const QString _journalPath;
    Console& _console;
    RenameQueue* _queue;
    QList<UIFile> _files;
    qsizetype _planned = 0;
    qsizetype _back = 0;
    qsizetype _foldersPlanned = 0;
    QStringList _foldersLeft;
    // Photos that could not go back, and those the journal found moved or
    // changed since the run.
    QStringList _failures;
};
