#include "ListDialog.h"

#include "ChosenFileRow.h"
#include "DarkPalette.h"
#include "WrappingLabel.h"

#include "tools/RosterCards.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

ListDialog::ListDialog(const QString& folder, QWidget* parent) : QDialog(parent), _folder(folder)
{
    setWindowTitle(QStringLiteral("QR Cards"));
    auto* intro = new QLabel(QStringLiteral("One card for each entry of a list: plain text with one entry a line, or "
                                            "a CSV file and the column its codes hold, such as the roster."),
        this);
    intro->setWordWrap(true);

    _file = new ChosenFileRow(QStringLiteral("No list chosen"), this);
    connect(_file, &ChosenFileRow::chooseClicked, this, &ListDialog::chooseFile);

    _columnLabel = new QLabel(QStringLiteral("Code holds:"), this);
    _column = new QComboBox(this);
    // Wrapped, never cut: a long file name in it is read whole.
    _columnProblem = new WrappingLabel(this);
    connect(_column, &QComboBox::currentIndexChanged, this, &ListDialog::updateAccept);
    _captionLabel = new QLabel(QStringLiteral("Printed text:"), this);
    _caption = new QLineEdit(this);
    _caption->setPlaceholderText(QStringLiteral("what the code holds"));
    _caption->setToolTip(QStringLiteral("The table's columns as {roster:COLUMN}, e.g. {roster:First} {roster:Last}"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("List:"), _file);
    form->addRow(_columnLabel, _column);
    form->addRow(QString(), _columnProblem);
    form->addRow(_captionLabel, _caption);
    _perPage = new QComboBox(this);
    for (const int choice : CardSheetOptions::perPageChoices)
        _perPage->addItem(QString::number(choice), choice);
    _perPage->setCurrentIndex(2);
    _paper = new QComboBox(this);
    for (const Paper paper : { Paper::A4, Paper::Letter })
        _paper->addItem(CardSheetOptions::paperName(paper), int(paper));
    // The paper of the user's country first.
    if (QLocale::system().measurementSystem() == QLocale::ImperialUSSystem) _paper->setCurrentIndex(1);
    form->addRow(QStringLiteral("Cards a page:"), _perPage);
    form->addRow(QStringLiteral("Paper:"), _paper);

    _buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    acceptButton()->setText(QStringLiteral("Save PDF\u2026"));
    acceptButton()->setDefault(true);
    connect(_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&_columns, &QFutureWatcherBase::finished, this, &ListDialog::onColumnsRead);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(_buttons);
    setMinimumWidth(420);
    DarkPalette::apply(this);
    updateAccept();
}

void ListDialog::restore(
    const ListChoice& list, int perPage, const QString& paper, const std::optional<QString>& caption)
{
    if (_perPage && CardSheetOptions::isPerPage(perPage)) _perPage->setCurrentIndex(_perPage->findData(perPage));
    if (const std::optional<Paper> named = CardSheetOptions::paperNamed(paper); _paper && named)
        _paper->setCurrentIndex(_paper->findData(int(*named)));
    if (list.path.isEmpty()) return;
    setListFile(list.path, list.column);
    _wantedCaption = caption;
}

QPushButton* ListDialog::chooseButton() const
{
    return _file->chooseButton();
}

QPushButton* ListDialog::acceptButton() const
{
    return _buttons->button(QDialogButtonBox::Ok);
}

ListChoice ListDialog::choice() const
{
    return { _path, EntryList::isCsv(_path) ? _column->currentText() : QString() };
}

QString ListDialog::caption() const
{
    return EntryList::isCsv(_path) ? _caption->text().trimmed() : QString();
}

int ListDialog::perPage() const
{
    return _perPage ? _perPage->currentData().toInt() : 1;
}

Paper ListDialog::paper() const
{
    return _paper ? Paper(_paper->currentData().toInt()) : Paper::A4;
}

void ListDialog::chooseFile()
{
    auto* dialog = ChosenFileRow::fileDialog(this, QStringLiteral("Choose a List"), _path, _folder);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(
        { QStringLiteral("Lists (*.txt *.csv *.tsv *.TXT *.CSV *.TSV)"), QStringLiteral("All files (*)") });
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { setListFile(path); });
    dialog->open();
}

void ListDialog::setListFile(const QString& path, const QString& column)
{
    _path = QDir::toNativeSeparators(path);
    _wantedColumn = column;
    _wantedCaption.reset();
    _file->setChosen(path);
    _column->clear();
    _columnProblem->clear();
    _caption->clear();
    if (EntryList::isCsv(_path)) {
        _columnProblem->setText(QStringLiteral("Reading the columns\u2026"));
        _columns.setFuture(QtConcurrent::run([path = _path] { return EntryList::readColumns(path); }));
    }
    updateAccept();
}

void ListDialog::onColumnsRead()
{
    const EntryList::Result read = _columns.result();
    // The file may have changed while its header was read.
    if (!EntryList::isCsv(_path)) return;
    _column->addItems(read.entries);
    const qsizetype wanted = read.entries.indexOf(_wantedColumn);
    _column->setCurrentIndex(int(wanted >= 0 ? wanted : EntryList::likelyColumn(read.entries)));
    _caption->setText(_wantedCaption.value_or(RosterCards::likelyCaption(read.entries, _column->currentText())));
    _columnProblem->setText(read.ok() ? QString() : read.error);
    updateAccept();
}

void ListDialog::updateAccept()
{
    const bool csv = EntryList::isCsv(_path);
    _columnLabel->setVisible(csv);
    _column->setVisible(csv);
    _columnProblem->setVisible(csv && !_columnProblem->text().isEmpty());
    _captionLabel->setVisible(csv);
    _caption->setVisible(csv);
    acceptButton()->setEnabled(!_path.isEmpty() && (!csv || _column->currentIndex() >= 0));
}
