#include "FileIdentity.h"

#include <QCryptographicHash>

FileIdentity FileIdentity::of(const QString& path)
{
    return of(path, numbersHoldOn(path));
}

FileIdentity FileIdentity::withFingerprint(const QString& path, bool numbersHold)
{
    FileIdentity identity = of(path, numbersHold);
    if (identity.kind == Kind::File) identity.fingerprint = fingerprintOf(path);
    return identity;
}

QByteArray FileIdentity::fingerprintOfEnd(const QByteArray& end)
{
    // Sixteen bytes tell one picture from another; no one forges them here.
    return QCryptographicHash::hash(end, QCryptographicHash::Sha1).left(16);
}

// A file number reused for a new file is told apart by the new file's birth.
static bool sameNumbers(const FileIdentity& found, const FileIdentity& recorded)
{
    if (!found.hasNumbersOf(recorded)) return false;
    return found.born == 0 || recorded.born == 0 || found.born == recorded.born;
}

FileIdentity::Match FileIdentity::match(const FileIdentity& recorded) const
{
    if (!exists() || kind != recorded.kind) return Match::Other;
    const bool sameFacts = size == recorded.size && modified == recorded.modified;
    const bool fingerprinted = !fingerprint.isEmpty() && !recorded.fingerprint.isEmpty();
    const bool samePicture = fingerprinted && fingerprint == recorded.fingerprint;
    if (numbersHold && recorded.numbersHold) {
        if (sameNumbers(*this, recorded)) return sameFacts ? Match::Same : Match::Edited;
        return samePicture ? Match::ProbablyEdited : Match::Other;
    }
    // Without numbers, another file of the photo's exact size and time
    // differs in its picture data. Its size and picture as they were, only
    // its time moved (a `touch`, or fusefat, which gives a file the time of
    // later changes to its folder): the photo still.
    if (fingerprinted && !samePicture) return Match::Other;
    if (sameFacts) return Match::Same;
    if (!samePicture) return Match::Other;
    return size == recorded.size ? Match::Edited : Match::ProbablyEdited;
}

bool FileIdentity::needsFingerprintFor(const FileIdentity& recorded) const
{
    if (kind != Kind::File || recorded.kind != Kind::File || recorded.fingerprint.isEmpty() || !fingerprint.isEmpty())
        return false;
    if (numbersHold && recorded.numbersHold) return !sameNumbers(*this, recorded);
    return true;
}
