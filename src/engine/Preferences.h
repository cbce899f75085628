#pragma once

#include <QSettings>
#include <QString>

#include <optional>

// Typed access to the stored values: the rename format, and the run the
// start screen no longer offers to take back.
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

    // The run whose line under the drop box the user dismissed; empty for none.
    QString dismissedRun() const;
    void setDismissedRun(const QString& id);

private:
    QSettings _settings;
};
