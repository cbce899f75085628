#pragma once

#include "UIFile.h"

#include <QList>
#include <QStringList>

// The files that belong together in one folder: the pictures of one shot
// (IMG_0001.CR3 and IMG_0001.JPG, which a camera writes as RAW+JPEG) become
// one record, and the sidecars that photo editors keep beside a photo
// (IMG_0001.xmp, IMG_0001.CR3.xmp, .thm, .pp3, .dop, .on1, .acr) its
// companions, so that they keep its name.
namespace Companions {

// The path a companion takes beside its photo's new one: the photo's new
// name without the extension of photoPath, then the companion's tail.
QString pathBeside(const QString& photoNewPath, const QString& photoPath, const QString& tail);

// Whether the name is one of a sidecar's, by its extension.
bool isSidecarName(const QString& name);

// Joins the records of one folder that share a name up to the extension:
// the picture that is cheapest to read stays the record, the others become
// its companions. Then gives each record the sidecars among names (the base
// names of the files in its folder). Every record must be in that folder.
// A record's companions come pictures first, then sidecars, each by name.
void gather(QList<UIFile>& records, const QStringList& names);

} // namespace Companions
