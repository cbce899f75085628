#pragma once

#include <QHash>
#include <QString>

class UIFile;

// How the rename format becomes a new name for one file.
namespace NewPathRule {

// The rule itself: the tokens filled in the order of their table
// (FormatTokens), each step working on the text of the one before; then the
// file's extension appended unless the name already ends with it, ignoring
// case. A name without extension (also ".hidden") gets none.
QString newName(const QString& format, const QString& qr, const QString& name, const QString& fileNumberText);
// The same with the cells of the value's roster row (by column, cleaned) and
// the number that sets the file apart from others given one name.
QString newName(const QString& format, const QString& qr, const QString& name, const QString& fileNumberText,
    const QHash<QString, QString>& fields, int sequence);

// "Box 17.JPG" with copy 3 gives "Box 17 (3).JPG"; copy 1 leaves it alone.
// The number goes before extension, the file's own extension that the name
// ends with (in any case), so the name keeps it. Only the last component of
// the name changes.
QString withCopyNumber(const QString& name, int copy, const QString& extension);

// A name whose last component starts with a dot or a space would be hidden or
// look blank: that character becomes "_", or, when the dot starts the
// extension itself, a "_" goes before it. The same goes for the folders a
// format makes, but for "." and "..".
QString visible(const QString& name, const QString& extension);

// Whether one component of a path fits every common file system: at most 255
// UTF-8 bytes and 255 UTF-16 units.
bool fitsFileSystem(const QString& name);

// Windows refuses device names (PlatformName::isWindowsDeviceName, with any
// extension) and drops a final dot or space: such names get a "_" that keeps
// them apart, in every component of the name.
QString avoidWindowsReservedNames(const QString& name);

} // namespace NewPathRule

// The new path that a run gives one file: the rule applied to the cleaned QR
// value and roster fields, made visible, and shortened at a character
// boundary of that value until the name, copy number included, fits the file
// system, folders the format makes included. At least the first character of
// the value stays. The name goes into the file's own folder, or below it.
// A format with a counter ({seq}) numbers copies with it: copy 3 is the name
// with 3 in its place, not " (3)".
class NewName
{
public:
    NewName() = default;
    // fields: the cells of the value's roster row by column, each cleaned as
    // the value is.
    NewName(const QString& format, const QString& cleanQr, const UIFile& file, QHash<QString, QString> fields = {});

    // Empty when not even the first character of the value fits.
    QString path(int copy = 1) const;
    // The same as seen from the file's folder: "Anna IMG_1.jpg", or
    // "Anna/IMG_1.jpg" for a format that makes folders.
    QString nameInFolder(int copy = 1) const;
    // The file's own folder.
    QString folder() const;

private:
    QString nameWith(const QString& qr, int copy) const;

    QString _format;
    QString _qr;
    QString _name;
    QString _fileNumberText;
    QHash<QString, QString> _fields;
    bool _counted = false;
    // The file's path as loaded; the new name goes into its folder.
    QString _path;
};
