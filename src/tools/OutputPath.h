#pragma once

#include <QString>
#include <QStringList>

// The files the tools write (a report, a card sheet) go where the user says,
// but only to a file of their own: never through a link, over a photo, over
// the list being read, or over a file the user did not agree to replace.
namespace OutputPath {

// Where a tool is to write, and what it must leave alone.
struct Target
{
    QString path {};
    // The kind, without the dot ("csv", "pdf"), in any case.
    QString extension {};
    // The lists the tool reads (a card sheet's list, the roster).
    QStringList lists {};
    // The photos loaded, whatever their names.
    QStringList photos {};
    // Whether a file already at path may be replaced: the window's save
    // dialog asked the user, or the command line was given --force.
    bool replace = false;
};

// Why the tools will not write to the target, in one sentence that names
// it; empty when they will. Links are refused before anything else is
// asked of the disk, so that no question is answered by the link's target.
QString refusal(const Target& target);

} // namespace OutputPath
