#include "Preferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "velmora.preferences")

static const QString formatKey = QStringLiteral("format");
static const QString orderKey = QStringLiteral("order");
static const QString cardPhotosKey = QStringLiteral("cardPhotos");

// The stored words of each choice: a store stays readable by a later version.
static const QList<std::pair<FolderReader::Request::Order, QString>> orderNames {
    { FolderReader::Request::Order::FileNumber, QStringLiteral("file-number") },
    { FolderReader::Request::Order::CaptureTime, QStringLiteral("capture-time") },
};
static const QList<std::pair<CardPhotos, QString>> cardPhotosNames {
    { CardPhotos::Rename, QStringLiteral("rename") },
    { CardPhotos::Leave, QStringLiteral("leave") },
    { CardPhotos::MoveToCardsFolder, QStringLiteral("cards-folder") },
};

template<typename Choice>
static Choice choiceNamed(const QList<std::pair<Choice, QString>>& names, const QString& name)
{
    for (const auto& [choice, text] : names)
        if (text == name) return choice;
    return names.first().first;
}

template<typename Choice>
static QString nameOf(const QList<std::pair<Choice, QString>>& names, Choice choice)
{
    for (const auto& [known, text] : names)
        if (known == choice) return text;
    return names.first().second;
}

void Preferences::nameTheStore()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
}

QString Preferences::defaultFormat()
{
    return QStringLiteral("{qr} {file-name}");
}

std::optional<QString> Preferences::format() const
{
    if (!_settings.contains(formatKey)) return std::nullopt;
    const QVariant value = _settings.value(formatKey);
    if (value.typeId() != QMetaType::QString) {
        qCWarning(lcPreferences) << "Ignoring a stored format that is not text:" << value;
        return std::nullopt;
    }
    return value.toString();
}

void Preferences::setFormat(const QString& format)
{
    _settings.setValue(formatKey, format);
}

ShootOptions Preferences::shootOptions() const
{
    ShootOptions options;
    options.order = choiceNamed(orderNames, _settings.value(orderKey).toString());
    options.cardPhotos = choiceNamed(cardPhotosNames, _settings.value(cardPhotosKey).toString());
    return options;
}

void Preferences::setShootOptions(const ShootOptions& options)
{
    _settings.setValue(orderKey, nameOf(orderNames, options.order));
    _settings.setValue(cardPhotosKey, nameOf(cardPhotosNames, options.cardPhotos));
}
