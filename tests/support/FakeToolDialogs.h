#pragma once

#include "tools/ToolDialogs.h"

// Tool dialogs that answer at once with what the test put in; an empty path
// is a cancel.
class FakeToolDialogs : public ToolDialogs
{
public:
    ListChoice list;
    QString savePath;
    CardSheetRequest cardSheet;
    std::optional<ShootOptions> shootOptions;
    // The bodies the last options dialog offered.
    QStringList bodies;
    int opened = 0;
    // What the last save dialog offered, and where.
    QString suggestedName;
    QString folderSeen;
    QString extension;

    void chooseList(const QString&, const QString&, std::function<void(const ListChoice&)> done) override
    {
        ++opened;
        done(list);
    }
    void chooseSaveFile(const QString& folder, const QString& suggested, const QString& kind,
        std::function<void(const QString&)> done) override
    {
        ++opened;
        folderSeen = folder;
        suggestedName = suggested;
        extension = kind;
        done(savePath);
    }
    void chooseCardSheet(const QString&, std::function<void(const CardSheetRequest&)> done) override
    {
        ++opened;
        done(cardSheet);
    }
    void chooseShootOptions(const ShootOptions&, const QStringList& offered,
        std::function<void(const std::optional<ShootOptions>&)> done) override
    {
        ++opened;
        bodies = offered;
        done(shootOptions);
    }
};
