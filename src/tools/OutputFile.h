#pragma once

#include "OutputPath.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;

// Writes a file of the tools whole or not at all: into a temporary file
// beside the target, which takes the target's name only once it is complete.
// A file already there stays as it was until then; the name is taken by a
// rename, which replaces the entry and never writes through it. May run on a
// worker thread.
namespace OutputFile {

// Writes the contents to file; why it could not, or empty. A failed write
// needs no word: the file remembers it, and it is not put in place.
using Fill = std::function<QString(QFileDevice& file)>;

// Writes the target, unless OutputPath refuses it, through fill; why not, in
// one sentence that names the file, or empty. The refusal is asked again
// just before the file takes its name, so a link or a file put there while
// it was written is met too.
QString write(const OutputPath::Target& target, const Fill& fill);

QString write(const OutputPath::Target& target, const QByteArray& contents);

} // namespace OutputFile
