#pragma once

#include "files/UIFile.h"
#include "rename/FolderFormat.h"
#include "rename/PlatformName.h"
#include "rename/RosterFields.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What is said about a format before a run: the window's line under the
// field and the command line's refusal. The format itself stays as typed:
// the window only warns.
namespace FormatHint {

// What a format does wrong, worked out from its text alone.
struct Check
{
    // It holds the value's token: without it a run names no file.
    bool hasValue = true;
    FolderFormat::Exit exit = FolderFormat::Exit::None;
    // A character typed around the tokens that no file name may hold here.
    std::optional<QChar> refusedCharacter;
    // Brace tokens that are no token, as typed ("{file-nme}"), each once.
    QStringList unknownTokens;

    // A run with this format leaves every file as it is.
    bool renamesNothing() const
    {
        return !hasValue || exit != FolderFormat::Exit::None || refusedCharacter.has_value();
    }
};

Check check(const QString& format, PlatformName::Platform platform = PlatformName::current());

// The known token closest to what was typed, braces included: "{file-name}"
// for "{file-nme}", "{qr}" for "{QR}", "{roster:Class}" for
// "{rooster:Class}".
QString closestToken(const QString& typed);

// The window's warnings under the field; empty when all is well.
QString of(const QString& format, PlatformName::Platform platform = PlatformName::current());

// Why the command line will not run with format, in one line naming it;
// empty when it will.
QString refusal(const QString& format, PlatformName::Platform platform = PlatformName::current());

// The unknown tokens in one line, for the command line's warning; empty when
// there are none.
QString unknownTokensWarning(const QString& format);

// The value an example shows when no code has been read.
QString sampleValue();
// The file an example shows when none is loaded.
QString sampleFileName();

// A card of the roster an example may show: the key it holds and the
// fields of its row, cleaned as a run cleans them.
struct RosterCard
{
    QString value;
    QHash<QString, QString> fields;
};
// For a format with roster fields, the first of keys (the roster's, in its
// order) whose row fills every field the format names; none when the format
// names none, or a column the roster has not, or no row fills them all.
std::optional<RosterCard> rosterCard(const QString& format, const RosterFields& roster, const QStringList& keys);

// The name format gives file for a card reading value, its roster row's
// fields those given: "For a card reading “Anna Berg”: IMG_0042.JPG → Anna
// Berg IMG_0042.JPG". Empty when a run with format gives no file a name, as
// for a roster field without its cell.
QString example(const QString& format, const UIFile& file, const QString& value = sampleValue(),
    const QHash<QString, QString>& fields = {});

} // namespace FormatHint
