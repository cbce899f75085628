#pragma once

#include <QString>
#include <QStringList>

// Why a run left a file as it is, or why its rename failed, as data: the kind
// decides what the row shows, the detail fills in the particulars. The words
// the user reads come from one place (ReasonText in the state).
struct Reason
{
    enum class Kind {
        // Renamed, or not handled at all.
        None,
        // No code had been read yet in this run.
        BeforeFirstCode,
        // The rename format has no token filled from the value ({qr}, a
        // roster field), so no file gets a new name.
        FormatWithoutQr,
        // The rename format leads out of the photos' folders: it starts at
        // a root, or steps up with "..".
        FormatLeavesFolder,
        // The name already holds the value; detail: the value.
        NameHoldsValue,
        // The format names roster fields, and no roster is loaded.
        NoRoster,
        // The format names a column the roster does not have; detail: the
        // column.
        NoRosterColumn,
        // The value has no row on the roster, so the roster fields the format
        // names have nothing to fill them; detail: the value's key.
        NotOnRoster,
        // The value's roster row leaves a field the format names empty;
        // detail: the column.
        RosterFieldEmpty,
        // The photo could not be read; detail: the reader's reason.
        Unreadable,
        // An earlier photo could not be read and no code has been read since;
        // detail: that photo's name.
        AfterUnreadable,
        // The photo shows a QR code that could not be decoded; detail: the
        // reader's reason.
        CodeUnreadable,
        // An earlier photo showed a code that could not be decoded and no code
        // has been read since; detail: that photo's name.
        AfterUnreadableCode,
        // The photo shows no code that could be read, but it looks like a
        // photo of a card; detail: the reader's reason.
        LooksLikeCard,
        // An earlier photo looked like a card whose code could not be read
        // and no code has been read since; detail: that photo's name.
        AfterLooksLikeCard,
        // The photo shows more than one code, and which one it stands for is
        // for the user to say; codes: the codes, in the order read.
        SeveralCodes,
        // An earlier photo showed several codes and no code has been read
        // since; detail: that photo's name.
        AfterSeveralCodes,
        // A card's own photo, which the run was asked to leave as it is.
        CardPhotoLeft,
        // The rename failed, or in a dry run would fail; detail: why.
        RenameFailed,
        // Undo could not rename the file back; detail: why.
        NotRenamedBack,
        // Another file, a folder or a link stood at the file's path when the
        // run came to it, so nothing was moved; detail: the path.
        ChangedSinceLoaded,
        // Another file, a folder or a link stood where the run had put the
        // photo when Undo came to it, or when the last run's list was opened
        // again at start, so nothing was moved; detail: the path.
        ChangedSinceRenamed,
        // Undo renamed the photo back although it was edited since the run.
        EditedSinceRun,
        // Undo left the photo where the run put it: its picture data is the
        // run's, but nothing else tells it is the very file (it was written
        // anew, or the disk keeps no file numbers); detail: where it is.
        ProbablyEditedSinceRun,
        // A recorded run named the photo after another value than this run
        // would; detail: that value; extra: the run's time as shown, and the
        // value of this run.
        NamedByEarlierRun,
    };

    Kind kind = Kind::None;
    QString detail;
    // SeveralCodes: the distinct codes the photo shows.
    QStringList codes = {};
    // Further particulars, for the kinds that say more than one thing.
    QStringList extra {};

    // A file left unchanged because an earlier one could not be read.
    bool isAfterUnreadable() const
    {
        return kind == Kind::AfterUnreadable || kind == Kind::AfterUnreadableCode || kind == Kind::AfterLooksLikeCard
            || kind == Kind::AfterSeveralCodes;
    }
    // A photo that may be a card whose value the run could not settle, or one
    // it holds back: the user has a say before they are named.
    bool isHeldBack() const
    {
        return kind == Kind::LooksLikeCard || kind == Kind::AfterLooksLikeCard || kind == Kind::SeveralCodes
            || kind == Kind::AfterSeveralCodes;
    }
    bool isSet() const { return kind != Kind::None; }
    // Something went wrong with the file itself, as opposed to a file that
    // was rightly left as it is.
    bool isFailure() const
    {
        return kind == Kind::Unreadable || kind == Kind::CodeUnreadable || kind == Kind::RenameFailed
            || kind == Kind::NotRenamedBack || kind == Kind::ChangedSinceLoaded || kind == Kind::ChangedSinceRenamed
            || kind == Kind::ProbablyEditedSinceRun;
    }
    bool operator==(const Reason&) const = default;
};
