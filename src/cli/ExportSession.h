#pragma once

#include "Console.h"

#include "engine/Engine.h"
#include "tools/PspaIndex.h"
#include "tools/RosterTable.h"

#include <QObject>
#include <QString>

// `velmora-cli export-pspa`: the PSPA folder of the last real run, the
// window's or the command line's, as Export PSPA… writes it. The engine
// reopens the run's list from the journal as undo does; the photos still
// where the run put them are the ones exported, the first of each pupil
// after the card.
class ExportSession : public QObject
{
    Q_OBJECT
public:
    ExportSession(
        QString journalPath, LoadedRoster roster, PspaChoice choice, Console& console, QObject* parent = nullptr);
    ~ExportSession() override;

    void start();

Q_SIGNALS:
    void finished(int exitCode);

private:
    void write(bool reopened);

    const LoadedRoster _roster;
    const PspaChoice _choice;
    Console& _console;
    Engine _engine;
};
