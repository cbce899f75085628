/*
 * Lists past runs in a read-only table and hands back one run's id with what to do with it, Undo
 * or Show. Nothing is taken back here: choose() stores the answer and accepts, and the caller
 * reads choice() afterwards. A table row and an index into _runs are the same number, which holds
 * as long as the table is not sorted. followSelection() keeps the two buttons in step with the
 * selected row.
 */
#include "HistoryDialog.h"

#include "DarkPalette.h"
#include "words/HistoryText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(const QList<RunHistory::PastRun>& runs, QWidget* parent)
    : QDialog(parent), _runs(runs), _table(new QTableWidget(int(runs.size()), 4, this))
{
    setWindowTitle(QStringLiteral("History"));
    DarkPalette::apply(this);
    auto* intro = new QLabel(runs.isEmpty() ? QStringLiteral("No run has renamed photos yet.")
                                            : QStringLiteral("The last runs that renamed photos, newest first. A run "
                                                             "goes back once the runs after it are taken back."),
        this);
    intro->setWordWrap(true);
    _table->setHorizontalHeaderLabels(
        { QStringLiteral("Folder"), QStringLiteral("Started"), QStringLiteral("Photos"), QStringLiteral("State") });
    _table->setSelectionBehavior(QAbstractItemView::SelectRows);
    _table->setSelectionMode(QAbstractItemView::SingleSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->verticalHeader()->hide();
    _table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int row = 0; row < int(runs.size()); ++row) {
        const RunHistory::PastRun& run = runs[row];
        auto* folder = new QTableWidgetItem(HistoryText::folderName(run));
        folder->setToolTip(QDir::toNativeSeparators(run.folder));
        _table->setItem(row, 0, folder);
        _table->setItem(row, 1, new QTableWidgetItem(RunHistory::whenText(run.started)));
        _table->setItem(row, 2, new QTableWidgetItem(HistoryText::photos(run.photosRenamed)));
        _table->setItem(row, 3, new QTableWidgetItem(HistoryText::stateOf(run)));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Buttons of the action role raise neither accepted nor rejected, so each needs its own
    // clicked connection; Close arrives through rejected.
    _undo = buttons->addButton(QStringLiteral("Undo"), QDialogButtonBox::ActionRole);
    _show = buttons->addButton(QStringLiteral("Show"), QDialogButtonBox::ActionRole);
    connect(_undo, &QPushButton::clicked, this, [this] { choose(HistoryDialogs::Choice::Action::Undo); });
    connect(_show, &QPushButton::clicked, this, [this] { choose(HistoryDialogs::Choice::Action::Show); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(_table, &QTableWidget::itemSelectionChanged, this, &HistoryDialog::followSelection);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(_table, 1);
    layout->addWidget(buttons);
    resize(640, 360);
    if (!runs.isEmpty()) _table->selectRow(0);
    // An empty table sends no selection signal, so this call is what disables both buttons then.
    followSelection();
}

void HistoryDialog::followSelection()
{
    const int row = _table->currentRow();
    // The current row can outlast the selection, as after a Ctrl+click that clears it, so both are
    // checked. The row is -1 when there is none, and chosen then stops the lookups below.
    const bool chosen = row >= 0 && row < _runs.size() && _table->selectionModel()->hasSelection();
    _undo->setEnabled(chosen && _runs[row].undoable);
    _show->setEnabled(chosen && !_runs[row].undone());
}

void HistoryDialog::choose(HistoryDialogs::Choice::Action action)
{
    const int row = _table->currentRow();
    if (row < 0 || row >= _runs.size()) return;
    // Stored before accept(), whose signals may lead straight to a reader of choice().
    _choice = { action, _runs[row].id };
    accept();
}
