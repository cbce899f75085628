/*
 * Works out which photo stands for each person on the roster and words the tab-separated records
 * that go with them. plan goes over the files once to gather keys in order of first appearance,
 * then settles on one row a key and derives its source, folder and name. indexOf turns the
 * finished plan into text without looking at the files again. keyOf decides, in both passes of
 * plan, whether a photo counts for a person, and fields sets the order of cells that indexOf
 * writes.
 */
#include "PspaIndex.h"

#include "files/PathTerms.h"
#include "rename/PlatformName.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace PspaIndex {

// The package's folder for portraits the format put in no folder of its own.
static const QString flatFolder = QStringLiteral("Images");

const QList<Field>& fields()
{
    // The order is the record layout: indexOf writes one cell for each entry here, so moving one
    // shifts the columns a reader counts by position.
    static const QList<Field> all { Field::Volume, Field::ImageFolder, Field::ImageFileName, Field::Grade,
        Field::LastName, Field::FirstName, Field::Homeroom, Field::Period, Field::TeacherName, Field::Track,
        Field::Department, Field::Title, Field::ImageSize };
    return all;
}

QString nameOf(Field field)
{
    switch (field) {
    case Field::Volume:
        return QStringLiteral("Volume");
    case Field::ImageFolder:
        return QStringLiteral("Image Folder");
    case Field::ImageFileName:
        return QStringLiteral("Image File Name");
    case Field::Grade:
        return QStringLiteral("Grade");
    case Field::LastName:
        return QStringLiteral("Last Name");
    case Field::FirstName:
        return QStringLiteral("First Name");
    case Field::Homeroom:
        return QStringLiteral("Homeroom");
    case Field::Period:
        return QStringLiteral("Period");
    case Field::TeacherName:
        return QStringLiteral("Teacher Name");
    case Field::Track:
        return QStringLiteral("Track");
    case Field::Department:
        return QStringLiteral("Department");
    case Field::Title:
        return QStringLiteral("Title");
    case Field::ImageSize:
        return QStringLiteral("Image Size");
    }
    return {};
}

// "Last Name", "LastName", "last-name" and "last_name" are one name.
static QString plain(const QString& name)
{
    QString letters;
    for (const QChar c : name) {
        if (c.isLetterOrNumber()) letters += c.toLower();
    }
    return letters;
}

std::optional<Field> fieldNamed(const QString& name)
{
    // Both sides go through plain, so "last_name" and "Last Name" meet as "lastname"; a name
    // without letters or digits matches none.
    const QString wanted = plain(name);
    for (const Field field : fields()) {
        if (plain(nameOf(field)) == wanted) return field;
    }
    return std::nullopt;
}

bool takesColumn(Field field)
{
    return field != Field::ImageFolder && field != Field::ImageFileName;
}

Mapping likelyMapping(const QStringList& columns)
{
    // What schools call each field in their headers.
    static const QList<std::pair<Field, QString>> likely {
        { Field::Grade, QStringLiteral("^(grade|year|yr|level)") },
        { Field::LastName, QStringLiteral("^(last|sur|family)") },
        { Field::FirstName, QStringLiteral("^(first|given|fore)") },
        { Field::Homeroom, QStringLiteral("^(home ?room|class|form|room)") },
        { Field::Period, QStringLiteral("^period") },
        { Field::TeacherName, QStringLiteral("^teacher") },
        { Field::Track, QStringLiteral("^track") },
        { Field::Department, QStringLiteral("^(department|dept)") },
        { Field::Title, QStringLiteral("^(title|salutation|position)") },
    };
    Mapping mapping;
    // Fields take columns in the order of the table, and a column once taken is skipped. With
    // "Year", "Class" and "Room", Grade takes "Year", Homeroom takes "Class", the first that fits,
    // and "Room" stays free.
    for (const auto& [field, pattern] : likely) {
        const QRegularExpression like(pattern, QRegularExpression::CaseInsensitiveOption);
        for (const QString& column : columns) {
            if (!like.match(column.trimmed()).hasMatch()) continue;
            if (std::find(mapping.columns.cbegin(), mapping.columns.cend(), column) != mapping.columns.cend()) continue;
            mapping.columns.insert(field, column);
            break;
        }
    }
    return mapping;
}

static bool isRenamed(const UIFile& file)
{
    return file.outcome.isDone() && !file.newPath().isEmpty() && !file.outcome.reason.isFailure();
}

QString keyOf(const UIFile& file, const RosterFields& roster)
{
    // A photo that shows a card gets a key as well; plan tells the two apart by codeFound.
    if (!isRenamed(file) || file.outcome.qr.isEmpty() || !roster.rowOf(file.outcome.qr)) return {};
    return roster.keyOf(file.outcome.qr);
}

static bool isJpeg(const QString& path)
{
    const QString extension = PathTerms::extension(path).toLower();
    return extension == u".jpg" || extension == u".jpeg";
}

// The photo's picture a yearbook takes: a JPEG, the other picture of a
// RAW+JPEG shot when the record's own is the RAW one.
static QString pictureOf(const UIFile& file)
{
    const QString photo = file.pathOnDisk();
    if (isJpeg(photo)) return photo;
    for (qsizetype i = 0; i < file.companions.size(); ++i) {
        if (file.companions[i].kind != Companion::Kind::Picture) continue;
        // companionPaths is read by the companion's own index; where its entry is empty or absent,
        // the path the companion was loaded with is used.
        const QString moved = file.outcome.companionPaths.value(i);
        const QString at = moved.isEmpty() ? file.companions[i].path : moved;
        if (isJpeg(at)) return at;
    }
    // With no JPEG at hand the photo itself goes in, whatever its format.
    return photo;
}

// The folder the format put the photo in, below its own, as one name.
static QString packageFolderOf(const UIFile& file)
{
    const QString folders = QDir::fromNativeSeparators(PathTerms::directoryPart(file.newName()));
    if (folders.isEmpty()) return flatFolder;
    // The package has one level of folders, so "5B/Boys" becomes "5B_Boys"; PspaExport makes it
    // with a plain mkdir, which needs that.
    return folders.split(u'/', Qt::SkipEmptyParts).join(u'_');
}

Plan plan(const QList<UIFile>& files, const RosterFields& roster, const QHash<QString, qsizetype>& chosen)
{
    Plan made;
    QHash<QString, qsizetype> first;
    QStringList order;
    QSet<QString> withCards;
    for (qsizetype row = 0; row < files.size(); ++row) {
        const QString key = keyOf(files[row], roster);
        if (key.isEmpty()) continue;
        // A key enters order at its first photo or card. Files card A, photo A, photo A, card B
        // give the order A, B, with first holding row 1 for A and nothing for B, which ends in
        // cardsOnly.
        if (!first.contains(key) && !withCards.contains(key)) order.append(key);
        if (files[row].outcome.codeFound) {
            withCards.insert(key);
            continue;
        }
        if (!first.contains(key)) first.insert(key, row);
    }
    // Names that a disk takes for one, in one folder, would be one file.
    QHash<QString, QString> taken;
    for (const QString& key : std::as_const(order)) {
        qsizetype row = first.value(key, -1);
        const qsizetype marked = chosen.value(key, -1);
        // A choice counts only while its row exists and still belongs to this person; a stale one
        // falls back to the first photo.
        if (marked >= 0 && marked < files.size() && keyOf(files[marked], roster) == key) row = marked;
        if (row < 0) {
            made.cardsOnly.append(key);
            continue;
        }
        const UIFile& file = files[row];
        Portrait portrait;
        portrait.key = key;
        portrait.source = pictureOf(file);
        portrait.folder = packageFolderOf(file);
        // The name comes from the picture taken, not from the record, so for a RAW+JPEG shot it is
        // the JPEG's.
        portrait.fileName = PathTerms::baseName(portrait.source);
        const QString place = PlatformName::sameNameKey(portrait.folder + u'/' + portrait.fileName);
        if (taken.contains(place)) {
            made.error = QStringLiteral("two portraits would be %1/%2 (%3 and %4)")
                             .arg(portrait.folder, portrait.fileName, taken.value(place), key);
            made.portraits.clear();
            return made;
        }
        taken.insert(place, key);
        made.portraits.append(portrait);
    }
    return made;
}

// One cell as a tab-separated record can carry it.
static QString cellText(const QString& text)
{
    QString cell = text;
    for (QChar& c : cell) {
        // A tab would add a field and a line break would end the record early, moving the cells
        // after it.
        if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    }
    return cell.trimmed();
}

QByteArray indexOf(const Plan& plan, const RosterFields& roster, const Mapping& mapping)
{
    QString text;
    for (const Portrait& portrait : plan.portraits) {
        // Null for a key the roster does not hold; its roster cells are then empty, but the record
        // keeps its thirteen fields.
        const QStringList* row = roster.rowOfKey(portrait.key);
        QStringList cells;
        for (const Field field : fields()) {
            switch (field) {
            case Field::ImageFolder:
                cells.append(cellText(portrait.folder));
                break;
            case Field::ImageFileName:
                cells.append(cellText(portrait.fileName));
                break;
            default: {
                const QString column = mapping.columns.value(field);
                // The volume name stands in only when no column is mapped; a mapped column with an
                // empty cell leaves the field empty.
                if (field == Field::Volume && column.isEmpty())
                    cells.append(cellText(mapping.volume));
                else
                    cells.append(row && !column.isEmpty() ? cellText(roster.cell(*row, column)) : QString());
            }
            }
        }
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace PspaIndex
