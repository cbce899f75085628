/*
 * Makes the four texts shown beside a photo. ViewerText::of fills them in the order the struct
 * declares them, with namesOf telling what became of the name and valueOf telling where the value
 * comes from. Both borrow the wording of ReasonText for reasons.
 */
#include "ViewerText.h"

#include "ReasonText.h"
#include "files/PathTerms.h"

static QString namesOf(const UIFile& file)
{
    const QString old = PathTerms::baseName(file.path());
    if (!file.newPath().isEmpty()) {
        const QString verb = file.outcome.wasDryRun ? QStringLiteral("would become") : QStringLiteral("renamed to");
        return QStringLiteral("%1 %2 %3").arg(old, verb, file.newName());
    }
    if (file.outcome.reason.isSet())
        return QStringLiteral("%1, unchanged: %2")
            .arg(old, ReasonText::of(file.outcome.reason, file.outcome.wasDryRun));
    return QStringLiteral("%1, unchanged").arg(old);
}

static QString valueOf(const UIFile& file)
{
    // These two kinds come before codeFound, so their reason is told in place of a single code or
    // "No code in this photo".
    if (file.outcome.reason.kind == Reason::Kind::SeveralCodes
        || file.outcome.reason.kind == Reason::Kind::LooksLikeCard)
        return ReasonText::of(file.outcome.reason, file.outcome.wasDryRun);
    if (file.outcome.codeFound) return QStringLiteral("QR code: \u201C%1\u201D").arg(file.outcome.qr);
    // A file with a reason but not processed goes on to the tests below.
    if (!file.outcome.processed && !file.outcome.reason.isSet()) return QStringLiteral("Not read yet");
    if (file.outcome.reason.kind == Reason::Kind::Unreadable)
        return QStringLiteral("No code: the photo could not be read");
    if (file.outcome.reason.kind == Reason::Kind::CodeUnreadable)
        return QStringLiteral("A QR code is seen, but what it says could not be read");
    if (file.outcome.qr.isEmpty()) return QStringLiteral("No code in this photo");
    const QString from
        = file.outcome.source.isEmpty() ? QString() : QStringLiteral(" from %1").arg(file.outcome.source);
    // Without a source the second place is filled with nothing, and the sentence ends after the
    // value.
    return QStringLiteral("No code in this photo; carries \u201C%1\u201D%2").arg(file.outcome.qr, from);
}

ViewerText ViewerText::of(const UIFile& file, qsizetype row, qsizetype count)
{
    // The title uses the path on disk, while namesOf starts from the old one. row counts from
    // zero, so row 11 of 31 reads "12 of 31".
    return { PathTerms::baseName(file.pathOnDisk()), namesOf(file), valueOf(file),
        QStringLiteral("%1 of %2").arg(row + 1).arg(count) };
}
