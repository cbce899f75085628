#pragma once

#include "files/FileDialogs.h"

// Dialogs that answer at once with what the test put in; an empty answer is
// a cancel.
class FakeDialogs : public FileDialogs
{
public:
    QStringList files;
    QString directory;
    int opened = 0;
    QStringList filterSeen;
    // The folder each dialog opened in, in order.
    QStringList foldersSeen;

    void chooseFiles(const QString& folder, const QStringList& imageExtensions,
        std::function<void(const QStringList&)> done) override
    {
        ++opened;
        foldersSeen.append(folder);
        filterSeen = imageExtensions;
        done(files);
    }
    void chooseDirectory(const QString& folder, std::function<void(const QString&)> done) override
    {
        ++opened;
        foldersSeen.append(folder);
        done(directory);
    }
};
