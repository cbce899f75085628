#pragma once

#include <QTableView>

class FileTableModel;
class UIFile;

// One row per loaded file, without a header, selection or editing. Rows have
// one fixed height, so long lists scroll without measuring any row.
class FileTable : public QTableView
{
    Q_OBJECT
public:
    static constexpr int checkColumnWidth = 36;
    static constexpr int fixedRowHeight = 36;

    explicit FileTable(const QList<UIFile>& files, QWidget* parent = nullptr);

    FileTableModel* fileModel() const { return _model; }
    void refresh();

private:
    FileTableModel* _model;
};
