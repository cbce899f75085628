/*
 * Lays out the label and button of the row and prepares matching file dialogs. The row opens
 * nothing itself: a press only emits chooseClicked(), and its owner opens a dialog and passes the
 * answer to setChosen().
 */
#include "ChosenFileRow.h"

#include "DarkPalette.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ChosenFileRow::ChosenFileRow(const QString& none, QWidget* parent) : QWidget(parent)
{
    _name = new QLabel(none, this);
    _name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _choose = new QPushButton(QStringLiteral("Choose\u2026"), this);
    _choose->setAutoDefault(false);
    connect(_choose, &QPushButton::clicked, this, &ChosenFileRow::chooseClicked);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_name, 1);
    row->addWidget(_choose);
}

void ChosenFileRow::setChosen(const QString& path)
{
    // A path ending in a slash would leave the label blank, as fileName() is then empty.
    _name->setText(QFileInfo(path).fileName());
    _name->setToolTip(QDir::toNativeSeparators(path));
}

QFileDialog* ChosenFileRow::fileDialog(
    QWidget* parent, const QString& title, const QString& chosen, const QString& folder)
{
    // For "/a/b.txt" this opens "/a"; a chosen folder likewise opens its parent.
    auto* dialog = new QFileDialog(parent, title, chosen.isEmpty() ? folder : QFileInfo(chosen).absolutePath());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(dialog);
    return dialog;
}
