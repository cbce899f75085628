/*
 * Turns a Reason and a file's state into the sentence the user reads. ofRow asks for the file's
 * own reason first and leaves the wording to of; without a reason it goes by statusOf and the
 * run's phase. undecodableNames stands apart and words a notice from a list of names. An empty
 * string means that there is nothing to say.
 */
#include "ReasonText.h"

#include "FileStatus.h"

#include "rename/FormatTokens.h"

namespace ReasonText {

QString of(const Reason& reason, bool dryRun)
{
    // There is no default, so a compiler that warns of unhandled enumerators points here when a
    // kind is added.
    switch (reason.kind) {
    case Reason::Kind::None:
        return {};
    case Reason::Kind::BeforeFirstCode:
        return QStringLiteral("Before the first code");
    case Reason::Kind::FormatWithoutQr:
        // Both token texts come from FormatTokens, so the message spells them as that code does.
        return QStringLiteral("The format has no %1 or %2")
            .arg(FormatTokens::value().text, FormatTokens::rosterField().text);
    case Reason::Kind::FormatLeavesFolder:
        return QStringLiteral("The format leads out of the photo's folder");
    case Reason::Kind::NameHoldsValue:
        return QStringLiteral("The name already holds \u201C%1\u201D").arg(reason.detail);
    case Reason::Kind::NoRoster:
        return QStringLiteral("The format names roster fields; load a roster first");
    case Reason::Kind::NoRosterColumn:
        return QStringLiteral("The roster has no column \u201C%1\u201D").arg(reason.detail);
    case Reason::Kind::NotOnRoster:
        return QStringLiteral("Not on the roster");
    case Reason::Kind::RosterFieldEmpty:
        return QStringLiteral("The roster leaves \u201C%1\u201D empty for this code").arg(reason.detail);
    case Reason::Kind::CardPhotoLeft:
        return QStringLiteral("A card: card photos are left as they are");
    case Reason::Kind::Unreadable:
        return QStringLiteral("Could not be read: %1").arg(reason.detail);
    case Reason::Kind::AfterUnreadable:
        return QStringLiteral("Left unchanged after an unreadable file: %1").arg(reason.detail);
    case Reason::Kind::CodeUnreadable:
        return QStringLiteral("QR code seen but not readable: %1").arg(reason.detail);
    case Reason::Kind::AfterUnreadableCode:
        return QStringLiteral("Left unchanged after an unreadable QR code in %1").arg(reason.detail);
    case Reason::Kind::LooksLikeCard:
        return QStringLiteral("Looks like a card, but its code could not be read");
    case Reason::Kind::AfterLooksLikeCard:
        return QStringLiteral("Left unchanged after a card whose code could not be read: %1").arg(reason.detail);
    case Reason::Kind::SeveralCodes:
        // The number is filled in first and the codes second, so a "%1" inside a code is not taken
        // for a place to fill. Codes A and B give "2 codes: A, B".
        return QStringLiteral("%1 codes: %2").arg(reason.codes.size()).arg(reason.codes.join(QStringLiteral(", ")));
    case Reason::Kind::AfterSeveralCodes:
        return QStringLiteral("Left unchanged after a photo with several codes: %1").arg(reason.detail);
    case Reason::Kind::RenameFailed:
        // This is the one kind whose words depend on dryRun.
        return (dryRun ? QStringLiteral("Rename would fail: %1") : QStringLiteral("Rename failed: %1"))
            .arg(reason.detail);
    case Reason::Kind::NotRenamedBack:
        return QStringLiteral("Not renamed back: %1").arg(reason.detail);
    case Reason::Kind::ChangedSinceLoaded:
        return QStringLiteral("Changed on disk since it was loaded: %1").arg(reason.detail);
    case Reason::Kind::ChangedSinceRenamed:
        return QStringLiteral("Not renamed back: moved or changed on disk since the run renamed it to %1")
            .arg(reason.detail);
    case Reason::Kind::EditedSinceRun:
        return QStringLiteral("Renamed back; edited since the run");
    case Reason::Kind::ProbablyEditedSinceRun:
        return QStringLiteral("Not renamed back: changed since the run, probably edited (%1)").arg(reason.detail);
    case Reason::Kind::NamedByEarlierRun:
        // value() gives an empty string where extra is too short, while at() would assert or read
        // past the end.
        return QStringLiteral("Named after \u201C%1\u201D by the run of %2; this run would name it \u201C%3\u201D")
            .arg(reason.detail, reason.extra.value(0), reason.extra.value(1));
    }
    return {};
}

QString ofRow(const UIFile& file, const RunFacts& run)
{
    // The dry run flag comes from the file's own outcome, not from run, so the words fit the run
    // that set the reason.
    if (file.outcome.reason.isSet()) return of(file.outcome.reason, file.outcome.wasDryRun);
    if (statusOf(file) != FileStatus::NotHandled) return {};
    // Stopped is the one phase with words of its own; a file still waiting during a run reads "Not
    // read yet" as well.
    return run.phase == RunFacts::Phase::Stopped ? QStringLiteral("Not handled: the run was stopped")
                                                 : QStringLiteral("Not read yet");
}

QString undecodableNames(const QStringList& names)
{
    if (names.size() == 1) {
        return QStringLiteral("1 file's name is not valid UTF-8: it stays as it is, and the photos after it wait for "
                              "the next card: %1")
            .arg(names.first());
    }
    // An empty list would come here too and read "0 files' names", so call this with at least one
    // name.
    return QStringLiteral("%1 files' names are not valid UTF-8: they stay as they are, and the photos after each "
                          "wait for the next card: %2")
        .arg(names.size())
        .arg(names.join(u", "_qs));
}

} // namespace ReasonText
