#pragma once

#include "Console.h"

#include "engine/Engine.h"

#include <QObject>
#include <QString>
#include <QStringList>

// `velmora-cli undo`: takes back the last real run, the window's or the
// command line's, from the journal both keep. The engine reopens the run's
// list from the journal as the window does at start: a photo moved or
// changed since the run is left alone and said so. Every other photo goes
// back to its old name, last first, and the folders the run made go once
// they are empty; the journal is removed when every photo is home.
class UndoSession : public QObject
{
    Q_OBJECT
public:
    // json: one JSON object a line in place of the tab-separated lines.
    UndoSession(QString journalPath, Console& console, bool json = false, QObject* parent = nullptr);
    ~UndoSession() override;

    void start();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void undo(bool reopened);
    void onRenamedBack(const RenameOutcome& outcome);
    void end();

    void print(const QString& path, const QString& back, const QString& qr, const QString& status);

    Console& _console;
    const bool _json;
    Engine _engine;
    qsizetype _planned = 0;
    qsizetype _back = 0;
    qsizetype _foldersPlanned = 0;
    QStringList _foldersLeft;
    // Photos that could not go back, and those the journal found moved or
    // changed since the run.
    QStringList _failures;
};
