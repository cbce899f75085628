#pragma once

#include "rename/ShootOptions.h"

#include <QSettings>
#include <QString>

#include <optional>

// Typed access to what is stored between starts: the rename format, the
// order of a shoot's photos and what becomes of its card photos.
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
    // The stored order and card photos; the defaults for what is not stored
    // or not understood. The clocks' offsets belong to one shoot and are not
    // stored.
    ShootOptions shootOptions() const;
    void setShootOptions(const ShootOptions& options);

private:
    QSettings _settings;
};
