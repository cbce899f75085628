#include "Preferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "velmora.preferences")

static const QString formatKey = QStringLiteral("format");
static const QString orderKey = QStringLiteral("order");
static const QString cardPhotosKey = QStringLiteral("cardPhotos");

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
    // What this version does not know, a later one wrote: the default stands.
    ShootOptions options;
    options.order
        = ShootOptions::named(ShootOptions::orderNames(), _settings.value(orderKey).toString()).value_or(options.order);
    options.cardPhotos = ShootOptions::named(ShootOptions::cardPhotosNames(), _settings.value(cardPhotosKey).toString())
                             .value_or(options.cardPhotos);
    return options;
}

void Preferences::setShootOptions(const ShootOptions& options)
{
    _settings.setValue(orderKey, ShootOptions::nameOf(ShootOptions::orderNames(), options.order));
    _settings.setValue(cardPhotosKey, ShootOptions::nameOf(ShootOptions::cardPhotosNames(), options.cardPhotos));
}
