/*
 * Asks for the folder of a PSPA export, its volume, and which of the given columns fills each
 * index field. The constructor prefills the form from PspaIndex::likelyMapping(). Changes of
 * folder or volume pass through update(), which shows why a folder is refused and enables or
 * disables Export. The dialog writes nothing itself: choice() gathers the answers for the caller.
 */
#include "PspaDialog.h"

#include "ChosenFileRow.h"
#include "DarkPalette.h"
#include "WrappingLabel.h"

#include "tools/PspaExport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PspaDialog::PspaDialog(const QString& folder, const QStringList& columns, QWidget* parent)
    : QDialog(parent), _start(folder)
{
    setWindowTitle(QStringLiteral("Export PSPA"));
    auto* intro = new QLabel(QStringLiteral("A folder for the yearbook: INDEX.TXT and a portrait of each pupil, the "
                                            "first photo after their card unless you chose another in the viewer. "
                                            "The photos stay where they are."),
        this);
    intro->setWordWrap(true);

    _folderRow = new ChosenFileRow(QStringLiteral("No folder chosen"), this);
    connect(_folderRow, &ChosenFileRow::chooseClicked, this, &PspaDialog::chooseFolder);
    // Wrapped, never cut: a long path in it is read whole.
    _problem = new WrappingLabel(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Folder:"), _folderRow);
    form->addRow(QString(), _problem);
    const PspaIndex::Mapping likely = PspaIndex::likelyMapping(columns);
    _volume = new QLineEdit(likely.volume, this);
    form->addRow(PspaIndex::nameOf(PspaIndex::Field::Volume) + u':', _volume);
    for (const PspaIndex::Field field : PspaIndex::fields()) {
        // The volume is typed once in its own field above, so it gets no column box.
        if (!PspaIndex::takesColumn(field) || field == PspaIndex::Field::Volume) continue;
        auto* box = new QComboBox(this);
        box->addItem(QStringLiteral("(empty)"), QString());
        for (const QString& column : columns)
            box->addItem(column, column);
        // findData() gives -1 for a guess that is not among the columns, and qMax turns that into
        // row 0, "(empty)". With columns Name and Class, a guess of Class selects row 2.
        box->setCurrentIndex(qMax(0, box->findData(likely.columns.value(field))));
        _columns.insert(field, box);
        form->addRow(PspaIndex::nameOf(field) + u':', box);
    }

    _buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    acceptButton()->setText(QStringLiteral("Export"));
    acceptButton()->setDefault(true);
    connect(_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only now that _buttons exists, since update() reaches for the Export button.
    connect(_volume, &QLineEdit::textChanged, this, &PspaDialog::update);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(_buttons);
    setMinimumWidth(460);
    DarkPalette::apply(this);
    update();
}

QPushButton* PspaDialog::acceptButton() const
{
    return _buttons->button(QDialogButtonBox::Ok);
}

// Checks nothing itself: the disabled Export button is what holds back an incomplete form. A field
// left at "(empty)" is absent from the mapping rather than present with an empty column.
PspaChoice PspaDialog::choice() const
{
    PspaChoice chosen;
    chosen.folder = _folder;
    chosen.mapping.volume = _volume->text().trimmed();
    for (auto it = _columns.cbegin(); it != _columns.cend(); ++it) {
        const QString column = it.value()->currentData().toString();
        if (!column.isEmpty()) chosen.mapping.columns.insert(it.key(), column);
    }
    return chosen;
}

void PspaDialog::chooseFolder()
{
    auto* dialog
        = ChosenFileRow::fileDialog(this, QStringLiteral("Choose a Folder for the PSPA Export"), _folder, _start);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    connect(dialog, &QFileDialog::fileSelected, this, &PspaDialog::setFolder);
    // open() returns at once; the folder arrives later through fileSelected. Cancelling sends no
    // such signal, so the earlier choice stays.
    dialog->open();
}

void PspaDialog::setFolder(const QString& path)
{
    // The stored path uses the platform's separators, so on Windows C:/Yearbook is kept as
    // C:\Yearbook.
    _folder = QDir::toNativeSeparators(path);
    _folderRow->setChosen(path);
    update();
}

// Hides QWidget::update(), so a plain update() in this class runs this check and does not request
// a repaint. It must run after each change to _folder or the volume, or the button and the message
// go stale.
void PspaDialog::update()
{
    // A glance at one folder's entries: nothing a worker needs to do.
    const QString refused = _folder.isEmpty() ? QString() : PspaExport::refusal(_folder);
    _problem->setText(refused);
    _problem->setVisible(!refused.isEmpty());
    // Export needs a folder, no refusal and a volume that is more than spaces. The volume is
    // trimmed just as in choice(), so what passes here is never handed over empty.
    acceptButton()->setEnabled(!_folder.isEmpty() && refused.isEmpty() && !_volume->text().trimmed().isEmpty());
}
