#pragma once

#include "platform/Money.h"
#include "reports/final/InstantTrial.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace tarvik::reports::final {

// The entry grid of the instant trial balance as a model, without widgets: row 0 the headings,
// a line per row from 1, 15 columns (0 S.No, 1 Code, 2 Name, 3 Debit, 4 Credit; 10 to 13 the
// NACCODE, group, own code and kind that only the account lookup and the load write). The window
// forwards the floating editor's text and keys; the amounts take values above 0 only.
//
//     InstantTrialEntry e;                    // 100 rows, cell (1, 2)
//     e.enterCell(1, 3); e.editorChanged("250"); e.enterKey();   // to row 2, Name
//     e.debitTotal();                         // "250.00 "
class InstantTrialEntry : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        SNo = 0,
        Code = 1,
        Name = 2,
        Debit = 3,
        Credit = 4,
        NacCode = 10,
        Group = 11,
        OwnCode = 12,
        Kind = 13
    };
    static constexpr int Columns = 15;
    static constexpr int StartRows = 100;

    // Where the floating editor goes when a cell is entered.
    enum class Placement { None, Editor, EditorWithPick };

    explicit InstantTrialEntry(QObject *parent = nullptr);

    // The grid emptied: 100 rows, the current cell (1, 2), totals and difference empty.
    void clear();
    int current() const { return row_; }
    int currentColumn() const { return col_; }
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);

    // Enter cell: the row's number in column 0 and where the editor goes.
    Placement enterCell(int row, int col);
    // The editor's text changed: a value above 0 writes an amount cell as "0.00 " and the totals
    // follow; anything else changes nothing.
    void editorChanged(const QString &text);
    // Enter in the editor; true when the current cell moved.
    bool enterKey();
    // Delete asks to remove the row only in the Code column.
    bool deleteAsks() const { return row_ > 0 && col_ == Code; }
    // Removes the current row and appends an empty one; the totals follow.
    void deleteCurrentRow();

    QString debitTotal() const { return debitTotal_; }   // lblDr
    QString creditTotal() const { return creditTotal_; } // lblCr
    QString differenceText() const { return difference_; }
    void recomputeTotals(); // TotalTrialGrid

    std::vector<InstantTrialLine> lines() const;
    // The saved lines from row 1 on, amounts as "0.00 " (an empty side too).
    void load(const std::vector<InstantTrialLine> &lines);

    // VB's Val of a cell or editor text: the leading number, 0 when there is none.
    static platform::Money leadingValue(const QString &text);
    static QString amountCell(const platform::Money &amount); // "0.00 "

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void nextRow();
    void appendRow();

    std::vector<QStringList> cells_;
    int row_ = 1;
    int col_ = Name;
    QString debitTotal_, creditTotal_, difference_;
};

} // namespace tarvik::reports::final
