#include "RunJournalFormat.h"

namespace RunJournalFormat {

static const QString kindKey = QStringLiteral("journal");
static const QString kind = QStringLiteral("velmora-run-journal");
static const QString versionKey = QStringLiteral("version");
static constexpr int version = 1;

static QString nameOf(FileIdentity::Kind kind)
{
    switch (kind) {
    case FileIdentity::Kind::Missing:
        return QStringLiteral("missing");
    case FileIdentity::Kind::File:
        return QStringLiteral("file");
    case FileIdentity::Kind::Folder:
        return QStringLiteral("folder");
    case FileIdentity::Kind::Link:
        return QStringLiteral("link");
    case FileIdentity::Kind::Other:
        return QStringLiteral("other");
    }
    return {};
}

static FileIdentity::Kind kindNamed(const QString& name)
{
    for (FileIdentity::Kind kind :
        { FileIdentity::Kind::File, FileIdentity::Kind::Folder, FileIdentity::Kind::Link, FileIdentity::Kind::Other }) {
        if (name == nameOf(kind)) return kind;
    }
    return FileIdentity::Kind::Missing;
}

QJsonObject toJson(const FileIdentity& identity)
{
    return {
        { u"kind"_qs, nameOf(identity.kind) },
        { u"size"_qs, QString::number(identity.size) },
        { u"modified"_qs, QString::number(identity.modified) },
        { u"device"_qs, QString::number(identity.device) },
        { u"inode"_qs, QString::number(identity.inode) },
        { u"numbersHold"_qs, identity.numbersHold },
    };
}

FileIdentity identityFromJson(const QJsonObject& json)
{
    FileIdentity identity;
    identity.kind = kindNamed(json.value(u"kind"_qs).toString());
    identity.size = json.value(u"size"_qs).toString().toLongLong();
    identity.modified = json.value(u"modified"_qs).toString().toLongLong();
    identity.device = json.value(u"device"_qs).toString().toULongLong();
    identity.inode = json.value(u"inode"_qs).toString().toULongLong();
    identity.numbersHold = json.value(u"numbersHold"_qs).toBool();
    return identity;
}

bool isHeader(const QJsonObject& json)
{
    return json.value(kindKey).toString() == kind && json.value(versionKey).toInt() == version
        && json.value(files).isArray();
}

QJsonObject header()
{
    return { { kindKey, kind }, { versionKey, version } };
}

} // namespace RunJournalFormat
