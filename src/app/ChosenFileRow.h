#pragma once

#include <QWidget>

class QFileDialog;
class QLabel;
class QPushButton;

// A dialog's row that names the file or folder chosen (its name, the whole
// path in its tooltip) and offers "Choose…" for another. The button never
// takes Enter: Enter accepts the dialog, and the file dialog opens on a
// press of its own.
class ChosenFileRow : public QWidget
{
    Q_OBJECT
public:
    // none: what the row says while nothing is chosen.
    ChosenFileRow(const QString& none, QWidget* parent);

    QPushButton* chooseButton() const { return _choose; }
    // Names path as the one chosen.
    void setChosen(const QString& path);

    // A file dialog over parent, in the window's palette and gone once
    // answered, that opens where chosen lies, else in folder.
    static QFileDialog* fileDialog(QWidget* parent, const QString& title, const QString& chosen, const QString& folder);

Q_SIGNALS:
    void chooseClicked();

private:
    QLabel* _name;
    QPushButton* _choose;
};
