#pragma once

#include <QStringList>

// The commands of velmora-cli. Each takes the program's arguments after the
// command's name, runs, and returns the exit code.
namespace Commands {

int rename(int argc, char** argv, const QStringList& arguments);
int cards(int argc, char** argv, const QStringList& arguments);
int undo(int argc, char** argv, const QStringList& arguments);
int exportPspa(int argc, char** argv, const QStringList& arguments);

} // namespace Commands
