#pragma once

#include <QSettings>
#include <QString>

#include <optional>

// Typed access to the one stored value: the rename format.
class Preferences
{
public:
    Preferences() = default;

    // Names the application and its maker, by which QSettings finds the
    // store: the window and the command line share one.
    static void nameTheStore();
    // The format until one is stored.
    static QString defaultFormat();

    // The stored format; std::nullopt when none is stored or the stored
    // value is not text. An empty text is a stored value.
    std::optional<QString> format() const;
    // Writes the format; QSettings flushes it to disk in the background.
    void setFormat(const QString& format);

private:
    QSettings _settings;
};
