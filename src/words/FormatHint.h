#pragma once

#include "files/UIFile.h"
#include "rename/FolderFormat.h"
#include "rename/PlatformName.h"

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
// for "{file-nme}", "{qr}" for "{QR}".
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

// The name format gives file for a card reading value: "For a card reading
// “Anna Berg”: IMG_0042.JPG → Anna Berg IMG_0042.JPG". Empty when a run with
// format gives no file a name.
QString example(const QString& format, const UIFile& file, const QString& value = sampleValue());

} // namespace FormatHint
