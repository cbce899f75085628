#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class MyHomePageState;

// Everything a press, a key, a drop or a scroll can ask of the state.
enum class Command {
    OpenFiles,
    OpenFolder,
    CloseFiles,
    Undo,
    MakeCardSheet,
    LoadRoster,
    CloseRoster,
    SaveReport,
    ExportPspa,
    // The viewer's photo becomes its pupil's portrait in the PSPA index, or
    // stops being it.
    UseForIndex,
    ChooseShootOptions,
    ToggleRunning,
    ToggleDryRun,
    ToggleMaximizeAccuracy,
    // Turns Maximize Accuracy and Dry Run on and runs: what the summary
    // offers after a run with codes seen but not read.
    RetryAtFullSize,
    ShowNextFailure,
    OpenViewer,
    // The row the user is on: its file in the system's file manager, its
    // name as it is on disk now on the clipboard.
    ShowInFolder,
    CopyName,
    CloseViewer,
    PreviousPhoto,
    NextPhoto,
    // Esc: closes the viewer, else stops a run.
    Escape,
    // Argument: the token to append to the format.
    InsertToken,
    // Argument: the dropped items, a QList<QUrl>.
    DropFiles,
    DragEntered,
    DragExited,
    // Argument: the row, a qsizetype.
    SelectRow,
    // The user scrolled during a run. Argument: whether the row in hand is
    // still in view.
    UserScrolled,
    // The runs kept, to take one back or show it.
    ShowHistory,
    // The line under the drop box that offers the last run: its list, Undo
    // of it, and no more of the line.
    ShowLastRun,
    UndoLastRun,
    DismissLastRun,
};

// One row of the command table: what the window shows of a command and how
// the state carries it out. The window makes one QAction of each row that
// has a text; views hand everything else through MyHomePageState::trigger.
struct CommandInfo
{
    Command command;
    // For tests and the actions' object names: "undo".
    QString name;
    // The label of its control; empty for a command that is no control.
    QString text;
    QString toolTip;
    // The name of its glyph (Icons::named); empty for none.
    QString icon;
    // In portable text: "Ctrl+Z".
    QStringList shortcuts;
    // Whether the command is available now: a control draws itself
    // disabled, and a press does nothing, when it is not.
    bool (*available)(const MyHomePageState& state);
    void (*run)(MyHomePageState& state, const QVariant& argument);
    // For a toggle, the value it shows; null for any other command.
    bool (*checked)(const MyHomePageState& state) = nullptr;
    // It acts on the row the user is on: the row's context menu offers it.
    bool onRow = false;
};
