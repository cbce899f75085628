#pragma once

#include "tools/CardSheetRequest.h"
#include "tools/EntryList.h"

#include <QDialog>
#include <QFutureWatcher>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;

// Asks for a list: the file, and for a CSV file the column of its entries;
// for a card sheet also the cards a page and the paper. A CSV file's header
// is read on a worker.
class ListDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Purpose { Roster, CardSheet };

    ListDialog(Purpose purpose, const QString& folder, QWidget* parent = nullptr);

    ListChoice choice() const;
    int perPage() const;
    Paper paper() const;

    // Takes path as the chosen file, as the file dialog does; for a CSV
    // file, column is chosen once the columns are read, when it is one.
    void setListFile(const QString& path, const QString& column = {});
    // What the dialog was last given: shown again as it was left.
    void restore(const ListChoice& list, int perPage, const QString& paper);

    QPushButton* chooseButton() const { return _choose; }
    QComboBox* columnBox() const { return _column; }
    QComboBox* perPageBox() const { return _perPage; }
    QComboBox* paperBox() const { return _paper; }
    QPushButton* acceptButton() const;

private:
    void chooseFile();
    void onColumnsRead();
    void updateAccept();

    const QString _folder;
    QString _path;
    QLabel* _file;
    QPushButton* _choose;
    QLabel* _columnLabel;
    QComboBox* _column;
    QLabel* _columnProblem;
    // The column to choose once the columns are read.
    QString _wantedColumn;
    QComboBox* _perPage = nullptr;
    QComboBox* _paper = nullptr;
    QDialogButtonBox* _buttons;
    QFutureWatcher<EntryList::Result> _columns;
};
