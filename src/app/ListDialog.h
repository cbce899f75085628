#pragma once

#include "tools/CardSheetRequest.h"
#include "tools/EntryList.h"

#include <QDialog>
#include <QFutureWatcher>

class ChosenFileRow;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a card sheet: the list (the file, and for a CSV file the column
// its codes hold), what the cards print, the cards a page and the paper. A
// CSV file's header is read on a worker. A table's cards may print other
// columns than the code holds: the printed text names them as roster fields
// do ("{roster:First} {roster:Last} · {roster:Class}").
class ListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListDialog(const QString& folder, QWidget* parent = nullptr);

    ListChoice choice() const;
    // The text each card prints with a table's fields in it; empty when the
    // card prints what its code holds.
    QString caption() const;
    int perPage() const;
    Paper paper() const;

    // Takes path as the chosen file, as the file dialog does; for a CSV
    // file, column is chosen once the columns are read, when it is one.
    void setListFile(const QString& path, const QString& column = {});
    // What the dialog was last given: shown again as it was left; caption,
    // when given, in place of the one guessed from a table's header.
    void restore(const ListChoice& list, int perPage, const QString& paper,
        const std::optional<QString>& caption = std::nullopt);

    QPushButton* chooseButton() const;
    QComboBox* columnBox() const { return _column; }
    QLineEdit* captionField() const { return _caption; }
    QComboBox* perPageBox() const { return _perPage; }
    QComboBox* paperBox() const { return _paper; }
    QPushButton* acceptButton() const;

private:
    void chooseFile();
    void onColumnsRead();
    void updateAccept();

    const QString _folder;
    QString _path;
    // The column to choose once the columns are read, and the text.
    QString _wantedColumn;
    std::optional<QString> _wantedCaption;
    ChosenFileRow* _file;
    QLabel* _columnLabel;
    QComboBox* _column;
    QLabel* _columnProblem;
    QLabel* _captionLabel;
    QLineEdit* _caption;
    QComboBox* _perPage = nullptr;
    QComboBox* _paper = nullptr;
    QDialogButtonBox* _buttons;
    QFutureWatcher<EntryList::Result> _columns;
};
