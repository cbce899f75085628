#pragma once

#include <QString>
#include <QStringList>

// The entries of a folder whose names the system gives in bytes that are no
// text (not UTF-8): Qt's listing leaves them out, so a card named so would
// vanish from the list. Each comes as its name decoded with U+FFFD for every
// byte that is no text, which opens nothing. None on Windows, whose names are
// text already.
QStringList undecodableNamesIn(const QString& folder);
