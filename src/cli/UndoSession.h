#pragma once

#include "Console.h"

#include "engine/Engine.h"

#include <QObject>
#include <QString>
#include <QStringList>

// What `velmora-cli undo` was asked for.
struct UndoSettings
{
    // The folder of the journals the window and velmora-cli keep.
    QString journalFolder;
    // The run to take back; empty for the newest that can be.
    QString run;
    // Photos that are probably the run's, edited since, go back too.
    bool includeChanged = false;
    // Only list the runs kept.
    bool list = false;
    // One JSON object a line in place of the tab-separated lines.
    bool json = false;
};

// `velmora-cli undo`: takes back a real run, the window's or the command
// line's, from the journals both keep. The engine reopens the run's list as
// the window's Show does: a photo moved or changed since the run is left
// alone and said so, and so is one probably edited since (its picture data
// the run's, nothing else to tell) unless it is asked for. Every other photo
// goes back to its old name, last first, and the folders the run made go
// once they are empty. `--list` prints the runs kept.
class UndoSession : public QObject
{
    Q_OBJECT
public:
    UndoSession(UndoSettings settings, Console& console, QObject* parent = nullptr);
    ~UndoSession() override;

    void start();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void list(const QList<RunHistory::PastRun>& runs);
    void undo(bool reopened);
    void onRenamedBack(const RenameOutcome& outcome);
    void end();
    void finish(int exitCode);

    void print(const QString& path, const QString& back, const QString& qr, const QString& status);

    const UndoSettings _settings;
    Console& _console;
    Engine _engine;
    qsizetype _planned = 0;
    qsizetype _back = 0;
    qsizetype _foldersPlanned = 0;
    QStringList _foldersLeft;
    // Photos that could not go back, and those the journal found moved or
    // changed since the run.
    QStringList _failures;
    // Journals that were damaged or could not be read, and a refusal.
    qsizetype _problems = 0;
    bool _ended = false;
};
