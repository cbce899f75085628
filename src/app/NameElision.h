#pragma once

#include <QFontMetrics>
#include <QString>

// How a file's name is cut to fit: at its end, with the extension (and the
// other pictures of its shot, " + CR3") kept in view, so that
// "Priya Nathaniel-Okafor IMG_0041.JPG" becomes "Priya Nathaniel-Ok….JPG".
namespace NameElision {

// What stays in view at the end of name: its extension and what follows it;
// empty for a name without one.
QString keptEnd(const QString& name);

// name as it fits width in metrics' font.
QString elided(const QFontMetrics& metrics, const QString& name, int width);

} // namespace NameElision
