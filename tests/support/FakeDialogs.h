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

    void chooseFiles(const QStringList& imageExtensions, std::function<void(const QStringList&)> done) override
    {
        ++opened;
        filterSeen = imageExtensions;
        done(files);
    }
    void chooseDirectory(std::function<void(const QString&)> done) override
    {
        ++opened;
        done(directory);
    }
};
