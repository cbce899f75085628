#pragma once

#include "tools/RosterTable.h"

#include <QDialog>
#include <QFutureWatcher>

#include <optional>

class ChosenFileRow;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the roster: the file, and for a table the column of its keys and
// which part of a code those keys are. The table is read on a worker; the
// key column and the part are the ones last given for the file, unless the
// codes the last run read are found more often with a guessed other, and
// the dialog says how many of them the choice finds on the roster.
class RosterDialog : public QDialog
{
    Q_OBJECT
public:
    RosterDialog(const QString& folder, QStringList codes, QWidget* parent = nullptr);

    RosterChoice choice() const;

    // Takes path as the chosen file, as the file dialog does.
    void setRosterFile(const QString& path);
    // What the dialog was last given: shown again as it was left.
    void restore(const RosterChoice& last);

    QPushButton* chooseButton() const;
    QComboBox* keyColumnBox() const { return _keyColumn; }
    QComboBox* codePartBox() const { return _codePart; }
    QLineEdit* parameterField() const { return _parameter; }
    QLabel* matchLine() const { return _match; }
    QPushButton* acceptButton() const;

private:
    struct Preview
    {
        RosterTable table;
        RosterFile::Guess guess;
        QString error;
    };

    void chooseFile();
    // Reads path; wanted: the choice to show once it is read, when the codes
    // do not find more with another.
    void read(const QString& path, const std::optional<RosterChoice>& wanted);
    void onTableRead();
    void showGuess(const RosterFile::Guess& guess);
    void update();

    const QString _folder;
    const QStringList _codes;
    QString _path;
    RosterTable _table;
    ChosenFileRow* _file;
    QLabel* _keyColumnLabel;
    QComboBox* _keyColumn;
    QLabel* _codePartLabel;
    QComboBox* _codePart;
    QLineEdit* _parameter;
    QLabel* _match;
    QDialogButtonBox* _buttons;
    QFutureWatcher<Preview> _reading;
    // The table of the file chosen has arrived: the worker's being done is
    // not enough, its result reaches the dialog only with its signal.
    bool _read = false;
};
