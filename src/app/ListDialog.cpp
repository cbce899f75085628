#include "ListDialog.h"

#include "DarkPalette.h"
#include "WrappingLabel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

ListDialog::ListDialog(Purpose purpose, const QString& folder, QWidget* parent) : QDialog(parent), _folder(folder)
{
    const bool cards = purpose == Purpose::CardSheet;
    setWindowTitle(cards ? QStringLiteral("QR Cards") : QStringLiteral("Roster"));
    auto* intro = new QLabel(cards ? QStringLiteral("One card for each entry of a list: plain text with one entry a "
                                                    "line, or a CSV file and its column.")
                                   : QStringLiteral("The list of everyone who should be photographed: plain text "
                                                    "with one entry a line, or a CSV file and its column."),
        this);
    intro->setWordWrap(true);

    _file = new QLabel(QStringLiteral("No list chosen"), this);
    _file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _choose = new QPushButton(QStringLiteral("Choose\u2026"), this);
    // Enter accepts the dialog; the file dialog opens on a press of its own.
    _choose->setAutoDefault(false);
    connect(_choose, &QPushButton::clicked, this, &ListDialog::chooseFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(_file, 1);
    fileRow->addWidget(_choose);

    _columnLabel = new QLabel(QStringLiteral("Column:"), this);
    _column = new QComboBox(this);
    // Wrapped, never cut: a long file name in it is read whole.
    _columnProblem = new WrappingLabel(this);
    connect(_column, &QComboBox::currentIndexChanged, this, &ListDialog::updateAccept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("List:"), fileRow);
    form->addRow(_columnLabel, _column);
    form->addRow(QString(), _columnProblem);
    if (cards) {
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
    }

    _buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    acceptButton()->setText(cards ? QStringLiteral("Save PDF\u2026") : QStringLiteral("Load Roster"));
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

void ListDialog::restore(const ListChoice& list, int perPage, const QString& paper)
{
    if (_perPage && CardSheetOptions::isPerPage(perPage)) _perPage->setCurrentIndex(_perPage->findData(perPage));
    if (const std::optional<Paper> named = CardSheetOptions::paperNamed(paper); _paper && named)
        _paper->setCurrentIndex(_paper->findData(int(*named)));
    if (!list.path.isEmpty()) setListFile(list.path, list.column);
}

QPushButton* ListDialog::acceptButton() const
{
    return _buttons->button(QDialogButtonBox::Ok);
}

ListChoice ListDialog::choice() const
{
    return { _path, EntryList::isCsv(_path) ? _column->currentText() : QString() };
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
    // Where the list chosen lies, else where the dialog was opened.
    const QString folder = _path.isEmpty() ? _folder : QFileInfo(_path).absolutePath();
    auto* dialog = new QFileDialog(this, QStringLiteral("Choose a List"), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(dialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({ QStringLiteral("Lists (*.txt *.csv *.TXT *.CSV)"), QStringLiteral("All files (*)") });
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { setListFile(path); });
    dialog->open();
}

void ListDialog::setListFile(const QString& path, const QString& column)
{
    _path = QDir::toNativeSeparators(path);
    _wantedColumn = column;
    _file->setText(QFileInfo(path).fileName());
    _file->setToolTip(_path);
    _column->clear();
    _columnProblem->clear();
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
    _columnProblem->setText(read.ok() ? QString() : read.error);
    updateAccept();
}

void ListDialog::updateAccept()
{
    const bool csv = EntryList::isCsv(_path);
    _columnLabel->setVisible(csv);
    _column->setVisible(csv);
    _columnProblem->setVisible(csv && !_columnProblem->text().isEmpty());
    acceptButton()->setEnabled(!_path.isEmpty() && (!csv || _column->currentIndex() >= 0));
}
