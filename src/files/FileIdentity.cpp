#include "FileIdentity.h"

FileIdentity FileIdentity::of(const QString& path)
{
    return of(path, numbersHoldOn(path));
}

bool FileIdentity::isSameFileAs(const FileIdentity& other) const
{
    if (!exists() || kind != other.kind || size != other.size || modified != other.modified) return false;
    if (!numbersHold || !other.numbersHold) return true;
    return hasNumbersOf(other);
}
