#pragma once

#include "files/UIFile.h"
#include "rename/RosterFields.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The portrait package yearbook software imports (the PSPA layout): folders
// of portraits and beside them INDEX.TXT, one record a person, thirteen
// tab-separated fields in a fixed order, no header: volume, image folder,
// image file name, grade, last name, first name, homeroom, period, teacher
// name, track, department, title, image size. The file names in it are the
// portraits' names exactly. Everything here may run on a worker thread.
namespace PspaIndex {

enum class Field {
    Volume,
    ImageFolder,
    ImageFileName,
    Grade,
    LastName,
    FirstName,
    Homeroom,
    Period,
    TeacherName,
    Track,
    Department,
    Title,
    ImageSize,
};

// The fields in the order a record writes them.
const QList<Field>& fields();
// "Last Name": as the layout names it.
QString nameOf(Field field);
// The field a name stands for, "Last Name", "LastName" or "last-name" alike.
std::optional<Field> fieldNamed(const QString& name);
// Whether a roster column may fill the field: every field but the folder and
// the file name, which are the package's own.
bool takesColumn(Field field);

// Which roster column fills each field, and the volume's name.
struct Mapping
{
    QHash<Field, QString> columns;
    // Yearbook software wants a name that ends in a number.
    QString volume = QStringLiteral("VOL1");
};

// The columns a roster most likely keeps each field in, by their headers.
Mapping likelyMapping(const QStringList& columns);

// One person's portrait: the photo and where it goes in the package.
struct Portrait
{
    // The roster key of the person.
    QString key;
    // The photo where it is now.
    QString source;
    // The package's folder and the name the photo has there, which is its
    // name after the run.
    QString folder;
    QString fileName;
};

struct Plan
{
    QList<Portrait> portraits;
    // Roster keys whose photos were all cards: no portrait.
    QStringList cardsOnly;
    // Why no package can be made; empty when it can.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The portraits of a run: for each person on the roster whose value named
// photos, the one chosen in chosen (roster key to the row of files), or else
// the first photo renamed after them that is no card. A photo's folder in
// the package is the one the format put it in ("5B"), or "Images" where it
// made none; two portraits that would share one name in one folder stop the
// plan.
Plan plan(const QList<UIFile>& files, const RosterFields& roster, const QHash<QString, qsizetype>& chosen);

// INDEX.TXT for the plan: UTF-8, one record a portrait ended by CRLF, tabs
// between the fields; a tab or a line break in a cell becomes a space.
QByteArray indexOf(const Plan& plan, const RosterFields& roster, const Mapping& mapping);

// The roster key of the person whose photo files[row] is, as the plan and
// the viewer's choice see it; empty when it is no renamed photo of someone
// on the roster.
QString keyOf(const UIFile& file, const RosterFields& roster);

} // namespace PspaIndex

// Where the user wants a PSPA folder, and what fills its fields. An empty
// folder means they cancelled.
struct PspaChoice
{
    QString folder;
    PspaIndex::Mapping mapping {};
};
