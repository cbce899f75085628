/*
 * Lets the user pick a roster file, reads it on a worker thread and shows how many of the codes it
 * would match. Choosing or restoring a file goes through read(), whose worker returns a Preview;
 * onTableRead() takes that over on the dialog's thread and showGuess() puts the suggested column
 * and rule into the boxes. Changes to the boxes end in update(), which sets what is visible,
 * whether the roster can be loaded and the match line. The _read flag keeps update() from counting
 * keys before the table has arrived.
 */
#include "RosterDialog.h"

#include "ChosenFileRow.h"
#include "DarkPalette.h"
#include "WrappingLabel.h"

#include "tools/EntryList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

RosterDialog::RosterDialog(const QString& folder, QStringList codes, QWidget* parent)
    : QDialog(parent), _folder(folder), _codes(std::move(codes))
{
    setWindowTitle(QStringLiteral("Roster"));
    auto* intro = new QLabel(QStringLiteral("The list of everyone who should be photographed: plain text with one "
                                            "entry a line, or a table (CSV) with a header row. The codes on the "
                                            "cards hold one column; every other column can go into the names."),
        this);
    intro->setWordWrap(true);

    _file = new ChosenFileRow(QStringLiteral("No roster chosen"), this);
    connect(_file, &ChosenFileRow::chooseClicked, this, &RosterDialog::chooseFile);

    _keyColumnLabel = new QLabel(QStringLiteral("Key column:"), this);
    _keyColumn = new QComboBox(this);
    _codePartLabel = new QLabel(QStringLiteral("The codes hold:"), this);
    _codePart = new QComboBox(this);
    // The rule's part is stored as item data, and choice() and showGuess() go by that data, so the
    // rows can be reordered or reworded freely.
    _codePart->addItem(QStringLiteral("the key itself"), int(CodeKeyRule::Part::Whole));
    _codePart->addItem(QStringLiteral("the key, then \u201C|\u201D and more"), int(CodeKeyRule::Part::FirstPart));
    _codePart->addItem(QStringLiteral("a link with the key as a parameter"), int(CodeKeyRule::Part::QueryParameter));
    _parameter = new QLineEdit(this);
    _parameter->setPlaceholderText(QStringLiteral("the parameter's name, e.g. id"));
    // Wrapped, never cut: a long file name in an error is read whole.
    _match = new WrappingLabel(this);
    auto* partRow = new QHBoxLayout;
    partRow->addWidget(_codePart, 1);
    partRow->addWidget(_parameter);
    // Connected after the items are added: adding the first one changes the current index, and
    // update() needs _buttons, which does not exist yet.
    for (QComboBox* box : { _keyColumn, _codePart })
        connect(box, &QComboBox::currentIndexChanged, this, &RosterDialog::update);
    connect(_parameter, &QLineEdit::textChanged, this, &RosterDialog::update);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Roster:"), _file);
    form->addRow(_keyColumnLabel, _keyColumn);
    form->addRow(_codePartLabel, partRow);
    form->addRow(QString(), _match);

    _buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    acceptButton()->setText(QStringLiteral("Load Roster"));
    acceptButton()->setDefault(true);
    connect(_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before any future is set, so a read that ends at once is still noticed.
    connect(&_reading, &QFutureWatcherBase::finished, this, &RosterDialog::onTableRead);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(_buttons);
    setMinimumWidth(480);
    DarkPalette::apply(this);
    update();
}

QPushButton* RosterDialog::chooseButton() const
{
    return _file->chooseButton();
}

QPushButton* RosterDialog::acceptButton() const
{
    return _buttons->button(QDialogButtonBox::Ok);
}

// For a plain list the key column stays empty, and read() relies on that when the choice is
// restored: a named column forces the text to be parsed as a table.
RosterChoice RosterDialog::choice() const
{
    RosterChoice chosen;
    chosen.path = _path;
    if (!_table.isList()) chosen.keyColumn = _keyColumn->currentText();
    chosen.rule.part = CodeKeyRule::Part(_codePart->currentData().toInt());
    // Text left in the hidden parameter field is ignored when another part is selected.
    if (chosen.rule.part == CodeKeyRule::Part::QueryParameter) chosen.rule.parameter = _parameter->text().trimmed();
    return chosen;
}

void RosterDialog::chooseFile()
{
    auto* dialog = ChosenFileRow::fileDialog(this, QStringLiteral("Choose a Roster"), _path, _folder);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        { QStringLiteral("Rosters (*.csv *.tsv *.txt *.CSV *.TSV *.TXT)"), QStringLiteral("All files (*)") });
    connect(dialog, &QFileDialog::fileSelected, this, &RosterDialog::setRosterFile);
    dialog->open();
}

void RosterDialog::setRosterFile(const QString& path)
{
    read(path, std::nullopt);
}

void RosterDialog::restore(const RosterChoice& last)
{
    if (!last.path.isEmpty()) read(last.path, last);
}

// Starts a read and returns at once; the result comes through onTableRead(). Choosing another file
// meanwhile makes the watcher follow the new read, so the earlier one is no longer waited for.
void RosterDialog::read(const QString& path, const std::optional<RosterChoice>& wanted)
{
    _path = QDir::toNativeSeparators(path);
    _file->setChosen(path);
    _table = {};
    // Has to come before the box is cleared: clearing can trigger update(), which would otherwise
    // count keys in the emptied table.
    _read = false;
    _keyColumn->clear();
    _match->setText(QStringLiteral("Reading the roster\u2026"));
    // The worker gets copies of the path, codes and wanted choice and touches no member, so it
    // needs no lock and does not depend on the dialog staying open.
    _reading.setFuture(QtConcurrent::run([path = _path, codes = _codes, wanted] {
        Preview preview;
        QString text;
        if (const EntryList::Result failed = EntryList::readText(path, text); !failed.ok()) {
            preview.error = failed.error;
            return preview;
        }
        const bool named = wanted && !wanted->keyColumn.isEmpty();
        preview.table = RosterFile::parse(text, named || RosterFile::isTable(path, text));
        preview.guess = RosterFile::likelyKey(preview.table, codes);
        // A list has its one column at 0. In a table the remembered column is looked up by name,
        // and if the file no longer has it, indexOf() gives -1 and the guess stands.
        const qsizetype column
            = preview.table.isList() ? 0 : preview.table.columns.indexOf(wanted ? wanted->keyColumn : QString());
        if (wanted && column >= 0) {
            const qsizetype matched = RosterFile::found(RosterFile::keysOf(preview.table, column), codes, wanted->rule);
            // A tie goes to the remembered choice: if the guess matches 40 codes, the last choice
            // is kept at 40 matches and dropped at 39.
            if (matched >= preview.guess.matched) preview.guess = { column, wanted->rule, matched };
        }
        return preview;
    }));
    update();
}

void RosterDialog::onTableRead()
{
    Preview preview = _reading.result();
    _table = std::move(preview.table);
    _read = true;
    if (!preview.error.isEmpty()) {
        _match->setText(preview.error);
        // With the path empty, update() disables the accept button and returns before it would
        // overwrite the error text.
        _path.clear();
        update();
        return;
    }
    // Adding the first column selects it, and with _read already true that would run update() on a
    // choice the guess is about to replace.
    _keyColumn->blockSignals(true);
    _keyColumn->addItems(_table.columns);
    _keyColumn->blockSignals(false);
    showGuess(preview.guess);
}

void RosterDialog::showGuess(const RosterFile::Guess& guess)
{
    if (guess.column >= 0 && !_table.isList()) _keyColumn->setCurrentIndex(int(guess.column));
    _codePart->setCurrentIndex(_codePart->findData(int(guess.rule.part)));
    _parameter->setText(guess.rule.parameter);
    // Needed even though the boxes are connected: a guess equal to what they already show changes
    // nothing and sends no signal.
    update();
}

// Hides QWidget::update(), so within this class update() refreshes the choice and does not ask for
// a repaint.
void RosterDialog::update()
{
    const bool table = !_path.isEmpty() && !_table.isList();
    _keyColumnLabel->setVisible(table);
    _keyColumn->setVisible(table);
    const bool parameter = CodeKeyRule::Part(_codePart->currentData().toInt()) == CodeKeyRule::Part::QueryParameter;
    _parameter->setVisible(parameter);
    const bool read = !_path.isEmpty() && _read;
    // Loading needs a file that was read, a selected column if it is a table, and a parameter name
    // that is more than spaces if the codes are links.
    acceptButton()->setEnabled(
        read && (!table || _keyColumn->currentIndex() >= 0) && (!parameter || !_parameter->text().trimmed().isEmpty()));
    // Leaves the match line alone, so "Reading the roster…" or an error stays on show.
    if (!read) return;
    const RosterChoice chosen = choice();
    const qsizetype keyIndex = _table.isList() ? 0 : _table.columns.indexOf(chosen.keyColumn);
    // A set, so a key repeated in the file counts once: 100 rows with 98 different keys read as
    // "98 entries".
    const QSet<QString> keys = RosterFile::keysOf(_table, keyIndex);
    const QString entries = QStringLiteral("%1 %2")
                                .arg(keys.size())
                                .arg(keys.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
    if (_codes.isEmpty()) {
        _match->setText(entries + u'.');
        return;
    }
    const qsizetype found = RosterFile::found(keys, _codes, chosen.rule);
    _match->setText(
        QStringLiteral("%1; %2 of the %3 codes read are on it.").arg(entries).arg(found).arg(_codes.size()));
}
