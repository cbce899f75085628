#pragma once

#include "CardSheetRequest.h"

#include "rename/ShootOptions.h"

#include <QString>

#include <functional>
#include <optional>

// The seam between the shoot's tools and the platform's dialogs, so that
// tests can answer without a real dialog. Every done is called once, with
// an empty path when the user cancels.
class ToolDialogs
{
public:
    virtual ~ToolDialogs() = default;

    // Asks for a list file (plain text or CSV, and a CSV file's column),
    // starting in folder. title names what the list is for.
    virtual void chooseList(const QString& folder, const QString& title, std::function<void(const ListChoice&)> done)
        = 0;

    // Asks where to save a file of the kind extension ("csv"), offering
    // suggestedName in folder. A file already there is chosen only once the
    // user agreed to replace it.
    virtual void chooseSaveFile(const QString& folder, const QString& suggestedName, const QString& extension,
        std::function<void(const QString&)> done)
        = 0;

    // Asks for a card sheet: the list, the layout, where to save the PDF (as
    // chooseSaveFile asks).
    virtual void chooseCardSheet(const QString& folder, std::function<void(const CardSheetRequest&)> done) = 0;

    // Asks for the shoot's options, starting from current; bodies are the
    // camera bodies of the loaded list, whose clocks may be set apart. done
    // gets nothing when the user cancels.
    virtual void chooseShootOptions(const ShootOptions& current, const QStringList& bodies,
        std::function<void(const std::optional<ShootOptions>&)> done)
        = 0;
};
