#include "RunJournalFormat.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace RunJournalFormat {

static const QString kindKey = QStringLiteral("journal");
static const QString kind = QStringLiteral("velmora-run-journal");
static const QString versionKey = QStringLiteral("version");
static const QString runKey = QStringLiteral("run");
static constexpr qsizetype checksumSize = 16;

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
    QJsonObject json {
        { u"kind"_qs, nameOf(identity.kind) },
        { u"size"_qs, QString::number(identity.size) },
        { u"modified"_qs, QString::number(identity.modified) },
        { u"device"_qs, QString::number(identity.device) },
        { u"inode"_qs, QString::number(identity.inode) },
        { u"numbersHold"_qs, identity.numbersHold },
    };
    if (identity.born != 0) json.insert(u"born"_qs, QString::number(identity.born));
    if (!identity.fingerprint.isEmpty())
        json.insert(u"fingerprint"_qs, QString::fromLatin1(identity.fingerprint.toHex()));
    return json;
}

FileIdentity identityFromJson(const QJsonObject& json)
{
    FileIdentity identity;
    identity.kind = kindNamed(json.value(u"kind"_qs).toString());
    identity.size = json.value(u"size"_qs).toString().toLongLong();
    identity.modified = json.value(u"modified"_qs).toString().toLongLong();
    identity.device = json.value(u"device"_qs).toString().toULongLong();
    identity.inode = json.value(u"inode"_qs).toString().toULongLong();
    identity.born = json.value(u"born"_qs).toString().toLongLong();
    identity.numbersHold = json.value(u"numbersHold"_qs).toBool();
    identity.fingerprint = QByteArray::fromHex(json.value(u"fingerprint"_qs).toString().toLatin1());
    return identity;
}

static QByteArray checksumOf(QByteArrayView json)
{
    return QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex().left(checksumSize);
}

QByteArray lineOf(const QJsonObject& record)
{
    const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
    return checksumOf(json) + ' ' + json + '\n';
}

static std::optional<QJsonObject> objectOf(QByteArrayView json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> recordOf(QByteArrayView line, int version)
{
    if (version < 2) return objectOf(line);
    if (line.size() <= checksumSize + 1 || line[checksumSize] != ' ') return std::nullopt;
    const QByteArrayView json = line.sliced(checksumSize + 1);
    if (checksumOf(json) != line.first(checksumSize)) return std::nullopt;
    return objectOf(json);
}

QJsonObject header(const RunInfo& run, const QJsonArray& files)
{
    const QJsonObject info { { u"id"_qs, run.id }, { u"started"_qs, run.started.toUTC().toString(Qt::ISODateWithMs) },
        { folder, run.folder }, { u"format"_qs, run.format } };
    return { { kindKey, kind }, { versionKey, version }, { runKey, info }, { RunJournalFormat::files, files } };
}

std::optional<Header> headerOf(QByteArrayView line)
{
    // Version 1 wrote bare JSON; its header has no checksum to check.
    const bool bare = line.startsWith('{');
    const std::optional<QJsonObject> json = recordOf(line, bare ? 1 : version);
    if (!json || json->value(kindKey).toString() != kind || !json->value(files).isArray()) return std::nullopt;
    Header header;
    header.version = json->value(versionKey).toInt();
    if (header.version < 1 || (bare && header.version != 1)) return std::nullopt;
    const QJsonObject run = json->value(runKey).toObject();
    header.run.id = run.value(u"id"_qs).toString();
    header.run.started = QDateTime::fromString(run.value(u"started"_qs).toString(), Qt::ISODateWithMs);
    header.run.folder = run.value(folder).toString();
    header.run.format = run.value(u"format"_qs).toString();
    header.json = *json;
    return header;
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace RunJournalFormat
