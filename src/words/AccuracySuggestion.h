#pragma once

#include "engine/RunFacts.h"
#include "files/Reason.h"
#include "files/UIFile.h"

#include <QList>
#include <QString>

// When a run ends with photos that a read at full size may yet read, the
// window offers a dry run with Maximize Accuracy and the command line says
// so: a small or blurred card that the default size misses.
namespace AccuracySuggestion {

// Whether Maximize Accuracy may read a photo left as it is for reason.
bool mayReadAtFullSize(const Reason& reason);

// The photos of the last run that Maximize Accuracy may read; 0 while a run
// goes on and after a run that used it.
qsizetype photosToRetry(const QList<UIFile>& files, const RunFacts& run);

// "2 photos show a QR code that could not be read; Maximize Accuracy reads
// every photo at full size and may read them."
QString line(qsizetype photos);
// The command line's: "... --maximize-accuracy may read them".
QString commandLine(qsizetype photos);

} // namespace AccuracySuggestion
