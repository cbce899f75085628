#pragma once

#include "PspaIndex.h"

#include <QString>
#include <QStringList>

// Writes a portrait package for yearbook software: the portraits in their
// folders and INDEX.TXT beside them. The photos stay where they are: each
// portrait is a hard link to its photo where the disk takes one, else a
// copy, never a move. May run on a worker thread.
namespace PspaExport {

struct Result
{
    qsizetype portraits = 0;
    qsizetype linked = 0;
    qsizetype copied = 0;
    // Why no package was written, in one sentence that names the folder;
    // empty when it was.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Why out cannot take a package: it must be a new folder or an empty one,
// and no link. Empty when it can.
QString refusal(const QString& out);

// Writes plan's package into out (made when it is not there): the folders,
// the portraits, then INDEX.TXT. All of it or nothing: on a failure what
// was made goes again, and out is as it was.
Result write(
    const PspaIndex::Plan& plan, const RosterFields& roster, const PspaIndex::Mapping& mapping, const QString& out);

// "PSPA folder written: 24 portraits (24 linked): OUT".
QString describe(const Result& result, const QString& out);

} // namespace PspaExport
