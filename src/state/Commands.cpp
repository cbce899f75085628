// The command table: every operation a view can ask of the state, its words
// for the window, and the rule that makes it available.
#include "MyHomePageState.h"
#include "RowRules.h"

#include <algorithm>

using State = MyHomePageState;

// Rows are filled by position, in the field order of CommandInfo, so empty braces hold the place
// of a text, icon or shortcut a command does without; dropping one would shift the values behind
// it. The two function pointers, available and run, follow the shortcuts, and checked and onRow
// come last with defaults. A row that needs onRow must therefore write nullptr for checked first,
// as OpenViewer, ShowInFolder and CopyName do. UseForIndex, ToggleMaximizeAccuracy and
// ToggleDryRun stop at checked and leave onRow false.
const QList<CommandInfo>& MyHomePageState::commands()
{
    // For a row that sets no condition, as InsertToken does; available must still be filled in,
    // since isAvailable and trigger call it without a null test. This lambda and the others in the
    // table become plain function pointers, which works only while they capture nothing: what they
    // need has to come in as a parameter.
    const auto always = [](const State&) { return true; };
    // The condition of CloseViewer, which applies only while a photo is open. Escape has a wider
    // one, viewing or running, because its one key serves both cases, and PreviousPhoto and
    // NextPhoto ask only for a list that is not empty.
    const auto viewing = [](const State& state) { return state.viewing; };
    // Built once, at the first call, and shared by all state objects: a row keeps no state and is
    // handed one at each call. Some run functions lean on the available beside them: ShowLastRun
    // and UndoLastRun read lastRunOffered->id without a test of their own, and differ only in the
    // flag they pass to _showRun. Rows that take an argument convert it from the QVariant, which
    // yields a default value when it holds nothing suitable: SelectRow triggered without an
    // argument asks for row 0, and InsertToken passes an empty text.
    static const QList<CommandInfo> table {
        { Command::OpenFiles, u"open-files"_qs, u"Open Files"_qs, u"Open image files"_qs, u"image"_qs, { u"Ctrl+O"_qs },
            [](const State& state) { return state.canOpen(); },
            [](State& state, const QVariant&) { state._browseFiles(); } },
        { Command::OpenFolder, u"open-folder"_qs, u"Open Folder"_qs, u"Open the image files of a folder"_qs,
            u"folder"_qs, { u"Ctrl+Shift+O"_qs }, [](const State& state) { return state.canOpen(); },
            [](State& state, const QVariant&) { state._browseDirectory(); } },
        { Command::CloseFiles, u"close-files"_qs, u"Close Files"_qs, u"Close the loaded files"_qs, u"close"_qs,
            { u"Ctrl+W"_qs }, [](const State& state) { return state.canCloseFiles(); },
            [](State& state, const QVariant&) { state._closeFiles(); } },
        { Command::Undo, u"undo"_qs, u"Undo"_qs, u"Rename the files of the last run back"_qs, u"undo"_qs,
            { u"Ctrl+Z"_qs }, [](const State& state) { return state.canUndo(); },
            [](State& state, const QVariant&) { state._undo(); } },
        { Command::MakeCardSheet, u"cards"_qs, u"Cards\u2026"_qs, u"Make a PDF of QR cards from a list"_qs,
            u"qr-code"_qs, { u"Ctrl+P"_qs }, [](const State& state) { return state.canMakeCardSheet(); },
            [](State& state, const QVariant&) { state._makeCardSheet(); } },
        { Command::LoadRoster, u"roster"_qs, u"Roster\u2026"_qs, u"Check the codes read against a list"_qs,
            u"roster"_qs, { u"Ctrl+L"_qs }, [](const State& state) { return state.canLoadRoster(); },
            [](State& state, const QVariant&) { state._loadRoster(); } },
        { Command::CloseRoster, u"close-roster"_qs, u"Close Roster"_qs, u"Close the roster"_qs, u"close"_qs, {},
            [](const State& state) { return state.canLoadRoster() && state.roster.has_value(); },
            [](State& state, const QVariant&) { state._closeRoster(); } },
        { Command::SaveReport, u"save-report"_qs, u"Save Report\u2026"_qs,
            u"Save what the last run did as a CSV file"_qs, u"report"_qs, { u"Ctrl+S"_qs },
            [](const State& state) { return state.canSaveReport(); },
            [](State& state, const QVariant&) { state._saveReport(); } },
        { Command::ChooseShootOptions, u"shoot-options"_qs, u"Options\u2026"_qs,
            u"The order of the photos and what becomes of the card photos"_qs, u"options"_qs, { u"Ctrl+,"_qs },
            [](const State& state) { return state.canLoad(); },
            [](State& state, const QVariant&) { state._chooseShootOptions(); } },
        { Command::ExportPspa, u"export-pspa"_qs, u"Export PSPA\u2026"_qs,
            u"Write a yearbook's portrait folder: INDEX.TXT and a portrait of each pupil"_qs, u"portraits"_qs, {},
            [](const State& state) { return state.canExportPspa(); },
            [](State& state, const QVariant&) { state._exportPspa(); } },
        { Command::UseForIndex, u"use-for-index"_qs, u"Use for the index"_qs,
            u"Make this photo its pupil's portrait in the PSPA index"_qs, {}, {},
            [](const State& state) { return state.viewing && state.canUseForIndex(state.currentRow); },
            [](State& state, const QVariant&) { state._useForIndex(); },
            [](const State& state) { return state.isIndexPhoto(state.currentRow); } },
        { Command::ToggleRunning, u"run"_qs, u"Run"_qs, u"Read the photos' codes and rename the photos"_qs, u"play"_qs,
            { u"Ctrl+Return"_qs, u"Ctrl+Enter"_qs },
            // Stop always works; Run waits while renames are still on their way.
            [](const State& state) { return state.running || state.canRun(); },
            [](State& state, const QVariant&) { state._toggleRunning(); } },
        { Command::ToggleMaximizeAccuracy, u"maximize-accuracy"_qs, u"Maximize Accuracy"_qs,
            u"Read every photo at full size: slower, but reads small and blurred codes"_qs, {}, { u"Ctrl+Shift+A"_qs },
            [](const State& state) { return state.canChangeOptions(); },
            [](State& state, const QVariant&) { state._toggleMaximizeAccuracy(); },
            [](const State& state) { return state.maximizeAccuracy; } },
        { Command::RetryAtFullSize, u"retry-at-full-size"_qs, u"Dry Run with Maximize Accuracy"_qs,
            u"Read the photos again at full size and show the new names, renaming nothing"_qs, {}, {},
            [](const State& state) { return state.canRun() && state.photosToRetryAtFullSize() > 0; },
            [](State& state, const QVariant&) { state._retryAtFullSize(); } },
        { Command::ToggleDryRun, u"dry-run"_qs, u"Dry Run"_qs, u"Show the new names and rename nothing"_qs, {},
            { u"Ctrl+D"_qs }, [](const State& state) { return state.canChangeOptions(); },
            [](State& state, const QVariant&) { state._toggleDryrun(); },
            [](const State& state) { return state.dryRun; } },
        { Command::ShowNextFailure, u"next-failure"_qs, u"Next Failure"_qs, u"Go to the next file that failed"_qs, {},
            // Cheap at every update: the press looks for the row itself.
            { u"F8"_qs }, [](const State& state) { return !state.files.isEmpty(); },
            [](State& state, const QVariant&) { state._showNextFailure(); } },
        { Command::OpenViewer, u"open-viewer"_qs, u"View Photo"_qs, u"Look at the photo (Space)"_qs, u"image"_qs, {},
            [](const State& state) { return !state.files.isEmpty() && !state.viewing; },
            [](State& state, const QVariant&) { state._openViewer(); }, nullptr, true },
        { Command::ShowInFolder, u"show-in-folder"_qs, u"Show in Folder"_qs,
            u"Show the file in the system's file manager"_qs, u"folder"_qs, {},
            [](const State& state) { return state.hasCurrentRow() && state.canRevealFiles(); },
            [](State& state, const QVariant&) { state._showInFolder(); }, nullptr, true },
        { Command::CopyName, u"copy-name"_qs, u"Copy Name"_qs, u"Copy the file's name as it is on disk now"_qs, {},
            { u"Ctrl+C"_qs }, [](const State& state) { return state.hasCurrentRow() && state.canCopyText(); },
            [](State& state, const QVariant&) { state._copyName(); }, nullptr, true },
        { Command::CloseViewer, u"close-viewer"_qs, u"Close Photo"_qs, {}, {}, {}, viewing,
            [](State& state, const QVariant&) { state._closeViewer(); } },
        { Command::PreviousPhoto, u"previous-photo"_qs, u"Previous Photo"_qs, {}, {}, {},
            [](const State& state) { return !state.files.isEmpty(); },
            [](State& state, const QVariant&) { state._stepViewer(-1); } },
        { Command::NextPhoto, u"next-photo"_qs, u"Next Photo"_qs, {}, {}, {},
            [](const State& state) { return !state.files.isEmpty(); },
            [](State& state, const QVariant&) { state._stepViewer(1); } },
        { Command::Escape, u"escape"_qs, u"Stop or Close"_qs, {}, {}, { u"Esc"_qs },
            [](const State& state) { return state.viewing || state.running; },
            [](State& state, const QVariant&) { state._escape(); } },
        // No control of its own: each token's button passes its token.
        { Command::InsertToken, u"insert-token"_qs, {}, {}, {}, {}, always,
            [](State& state, const QVariant& token) { state._insertFormatter(token.toString()); } },
        { Command::DropFiles, u"drop-files"_qs, {}, {}, {}, {}, [](const State& state) { return state.canLoad(); },
            [](State& state, const QVariant& items) { state._handleFileDrop(items.value<QList<QUrl>>()); } },
        { Command::DragEntered, u"drag-entered"_qs, {}, {}, {}, {}, [](const State& state) { return state.canLoad(); },
            [](State& state, const QVariant&) { state._dragEntered(); } },
        { Command::DragExited, u"drag-exited"_qs, {}, {}, {}, {}, [](const State& state) { return state.canLoad(); },
            [](State& state, const QVariant&) { state._dragExited(); } },
        { Command::SelectRow, u"select-row"_qs, {}, {}, {}, {},
            [](const State& state) { return !state.files.isEmpty(); },
            [](State& state, const QVariant& row) { state._selectRow(row.value<qsizetype>()); } },
        { Command::UserScrolled, u"user-scrolled"_qs, {}, {}, {}, {}, [](const State& state) { return state.running; },
            [](State& state, const QVariant& inView) { state._userScrolled(inView.toBool()); } },
        { Command::ShowHistory, u"history"_qs, u"History\u2026"_qs, u"The last runs, to take one back"_qs,
            u"history"_qs, {}, [](const State& state) { return state.canShowHistory(); },
            [](State& state, const QVariant&) { state._showHistory(); } },
        // No keys: a stray Ctrl+Z must never take back last week's shoot.
        { Command::ShowLastRun, u"show-last-run"_qs, u"Show"_qs, u"Open the list of the last run"_qs, {}, {},
            [](const State& state) { return state.canTakeUpLastRun(); },
            [](State& state, const QVariant&) { state._showRun(state.lastRunOffered->id, false); } },
        { Command::UndoLastRun, u"undo-last-run"_qs, u"Undo"_qs, u"Take the last run back"_qs, {}, {},
            [](const State& state) { return state.canTakeUpLastRun(); },
            [](State& state, const QVariant&) { state._showRun(state.lastRunOffered->id, true); } },
        { Command::DismissLastRun, u"dismiss-last-run"_qs, u"Dismiss"_qs, u"No more of this line"_qs, u"close"_qs, {},
            [](const State& state) { return state.lastRunOffered.has_value(); },
            [](State& state, const QVariant&) { state._dismissLastRun(); } },
    };
    // The list is static and const, so the reference stays good after the call, and so do
    // references to its rows, which commandInfo hands out.
    return table;
}

// Looks the row up by its command field, not by position, because the table does not follow the
// order of the enum: Command::ExportPspa has the value 8, while the row at index 8 is
// ChooseShootOptions. Rows can thus be moved freely, but a new enumerator needs a row of its own
// before anything asks for it.
const CommandInfo& MyHomePageState::commandInfo(Command command)
{
    const QList<CommandInfo>& table = commands();
    // A linear search that stops at the first match, so a second row for the same command would
    // never be reached through here. The table is short enough for this to run at each press or
    // update.
    const auto found = std::find_if(
        table.cbegin(), table.cend(), [command](const CommandInfo& row) { return row.command == command; });
    // A command without a row is a mistake in the table, not a case to handle at run time. The
    // assertion stops a debug build there; where assertions are compiled out nothing checks it,
    // and the next line relies on a row having been found.
    Q_ASSERT(found != table.cend());
    return *found;
}

// Asks the row's rule afresh at each call and keeps no answer, so the result holds only until the
// state changes: CloseRoster, for one, turns unavailable as soon as roster is empty. The rule gets
// the state as const, and trigger applies the same one, so a control drawn from this answer agrees
// with what a press does.
bool MyHomePageState::isAvailable(Command command) const
{
    return commandInfo(command).available(*this);
}

// Carries out a command after testing its rule again, so a caller need not ask isAvailable first.
// An unavailable command is dropped without a word to the caller: a UserScrolled that arrives once
// running is false does nothing. The argument is passed on untouched, and the row's run function
// converts it to the type it expects, such as QList<QUrl> for DropFiles.
void MyHomePageState::trigger(Command command, const QVariant& argument)
{
    const CommandInfo& info = commandInfo(command);
    // The test comes directly before the call, on the same state, so what the rule found still
    // holds when run starts. Calling run without it would break the rows that count on their rule,
    // such as those that read lastRunOffered.
    if (info.available(*this)) info.run(*this, argument);
}
