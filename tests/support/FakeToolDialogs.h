#pragma once

#include "tools/ToolDialogs.h"

// Tool dialogs that answer at once with what the test put in; an empty path
// is a cancel.
class FakeToolDialogs : public ToolDialogs
{
public:
    RosterChoice roster;
    // The codes the last roster dialog was given.
    QStringList codes;
    QString savePath;
    CardSheetRequest cardSheet;
    PspaChoice pspa;
    // The roster's columns the last PSPA dialog offered.
    QStringList exportColumns;
    // The roster the last card sheet dialog offered.
    ListChoice rosterOffered;
    std::optional<ShootOptions> shootOptions;
    // The bodies the last options dialog offered.
    QStringList bodies;
    int opened = 0;
    // What the last save dialog offered, and where.
    QString suggestedName;
    QString folderSeen;
    QString extension;

    void chooseRoster(const QString&, const QStringList& read, std::function<void(const RosterChoice&)> done) override
    {
        ++opened;
        codes = read;
        done(roster);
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
    void choosePspaExport(
        const QString&, const QStringList& columns, std::function<void(const PspaChoice&)> done) override
    {
        ++opened;
        exportColumns = columns;
        done(pspa);
    }
    void chooseCardSheet(
        const QString&, const ListChoice& loaded, std::function<void(const CardSheetRequest&)> done) override
    {
        rosterOffered = loaded;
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
