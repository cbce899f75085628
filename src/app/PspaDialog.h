#pragma once

#include "tools/PspaIndex.h"

#include <QDialog>
#include <QHash>

class ChosenFileRow;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a PSPA folder: where to write it (a new folder or an empty one),
// which roster column fills each field of INDEX.TXT (guessed from the
// headers), and the volume's name.
class PspaDialog : public QDialog
{
    Q_OBJECT
public:
    PspaDialog(const QString& folder, const QStringList& columns, QWidget* parent = nullptr);

    PspaChoice choice() const;

    // Takes path as the folder to write, as the folder dialog does.
    void setFolder(const QString& path);

    QComboBox* columnBox(PspaIndex::Field field) const { return _columns.value(field); }
    QLineEdit* volumeField() const { return _volume; }
    QLabel* folderProblem() const { return _problem; }
    QPushButton* acceptButton() const;

private:
    void chooseFolder();
    void update();

    const QString _start;
    QString _folder;
    ChosenFileRow* _folderRow;
    QLabel* _problem;
    QLineEdit* _volume;
    QHash<PspaIndex::Field, QComboBox*> _columns;
    QDialogButtonBox* _buttons;
};
