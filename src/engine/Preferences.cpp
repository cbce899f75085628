#include "Preferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "velmora.preferences")

static const QString formatKey = QStringLiteral("format");
static const QString dismissedRunKey = QStringLiteral("dismissedRun");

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

QString Preferences::dismissedRun() const
{
    return _settings.value(dismissedRunKey).toString();
}

void Preferences::setDismissedRun(const QString& id)
{
    _settings.setValue(dismissedRunKey, id);
}
