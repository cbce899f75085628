#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The seam between loading and the platform's file dialogs, so that tests
// can hand in paths without a real dialog.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Asks for several image files, starting in folder. done gets their
    // native full paths in the dialog's order, or an empty list when the user
    // cancels.
    virtual void chooseFiles(
        const QString& folder, const QStringList& imageExtensions, std::function<void(const QStringList&)> done)
        = 0;

    // Asks for one directory, starting in folder. done gets its native full
    // path, or the empty text when the user cancels.
    virtual void chooseDirectory(const QString& folder, std::function<void(const QString&)> done) = 0;
};
