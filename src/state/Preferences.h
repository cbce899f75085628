#pragma once

#include <QSettings>
#include <QString>

#include <optional>

// Typed access to the one stored value: the rename format.
class Preferences
{
public:
    Preferences() = default;

    // The stored format; std::nullopt when none is stored or the stored
    // value is not text. An empty text is a stored value.
    std::optional<QString> format() const;
    // Writes the format; QSettings flushes it to disk in the background.
    void setFormat(const QString& format);

private:
    QSettings _settings;
};
