#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarvik::core::inline grid {

// The texts of an editable grid, addressed as the forms address them: row 0 is the heading, data
// rows are 1 to Rows() - 1. As a table model it shows the data rows (model row r is grid row
// r + 1) and the heading as the horizontal header. There is always at least the heading row.
class GridCells : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridCells(QObject *parent = nullptr);

    int Rows() const { return int(rows_.size()) + 1; }
    int Cols() const { return cols_; }
    // Rows(): the heading counts; fewer than 1 gives 1. New rows are empty; extra rows go.
    void setRows(int rows);
    void setCols(int cols);

    // "" for a cell outside the grid; writing outside it does nothing.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    bool isEmptyRow(int row) const;

    void appendRow();
    void insertRowAt(int row);
    void removeRowAt(int row);
    // Every text, the heading's too; the size stays.
    void clearTexts();

    // "<No|<Class|>Amount": one column per entry, its heading and its alignment ("<" left, ">"
    // right, "^" centre; none: left). The column count becomes the number of entries.
    void setFormatString(const QString &format);
    Qt::Alignment alignment(int col) const;
    void setAlignment(int col, Qt::Alignment alignment);
    // Columns that hold money: their plain numbers show with two decimals at least ("250" as
    // "250.00", amountShown); the texts themselves stay as written.
    void setAmountColumns(const QList<int> &columns);
    bool isAmountColumn(int col) const { return amountColumns_.contains(col); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A pop-up's return writes a cell of the caller's grid as text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int cols_ = 0;
    QStringList heading_;
    std::vector<Qt::Alignment> alignments_;
    QList<int> amountColumns_;
    std::vector<QStringList> rows_; // data rows; each holds cols_ texts
};

} // namespace tarvik::core::inline grid
