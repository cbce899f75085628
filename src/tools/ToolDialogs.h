#pragma once

#include "CardSheetRequest.h"
#include "PspaIndex.h"
#include "RosterTable.h"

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

    // Asks for a roster file (plain text, or a table and the column of its
    // keys, with the part of a code the keys are), starting in folder.
    // codes: the values the last run read, from which the key column is
    // guessed.
    virtual void chooseRoster(
        const QString& folder, const QStringList& codes, std::function<void(const RosterChoice&)> done)
        = 0;

    // Asks where to save a file of the kind extension ("csv"), offering
    // suggestedName in folder. A file already there is chosen only once the
    // user agreed to replace it.
    virtual void chooseSaveFile(const QString& folder, const QString& suggestedName, const QString& extension,
        std::function<void(const QString&)> done)
        = 0;

    // Asks where to write a PSPA folder and which of the roster's columns
    // fill which of its fields, starting in folder.
    virtual void choosePspaExport(
        const QString& folder, const QStringList& columns, std::function<void(const PspaChoice&)> done)
        = 0;

    // Asks for a card sheet: the list, the layout, where to save the PDF (as
    // chooseSaveFile asks). roster: the roster loaded (its file and key
    // column), offered first; an empty path for none.
    virtual void chooseCardSheet(
        const QString& folder, const ListChoice& roster, std::function<void(const CardSheetRequest&)> done)
        = 0;

    // Asks for the shoot's options, starting from current; bodies are the
    // camera bodies of the loaded list, whose clocks may be set apart. done
    // gets nothing when the user cancels.
    virtual void chooseShootOptions(const ShootOptions& current, const QStringList& bodies,
        std::function<void(const std::optional<ShootOptions>&)> done)
        = 0;
};
