#pragma once

#include "files/FileDialogs.h"

#include <QPointer>

class QWidget;

// The platform's file dialogs, opened window-modal and answered through
// signals, so the event loop keeps running while the user picks.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget* window);

    void chooseFiles(const QString& folder, const QStringList& imageExtensions,
        std::function<void(const QStringList&)> done) override;
    void chooseDirectory(const QString& folder, std::function<void(const QString&)> done) override;

    // The one filter group. Each extension appears in lower and upper case:
    // native dialogs on Linux match patterns case-sensitively, and cameras
    // write names such as IMG_0001.JPG.
    static QString imagesFilter(const QStringList& imageExtensions);

private:
    QPointer<QWidget> _window;
};
