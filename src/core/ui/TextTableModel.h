#pragma once

#include "platform/Db.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::core::inline ui {

// The rows of a long list as the views show them: plain texts kept in one block (row by row), an
// optional text colour per row and one icon before the first column. Shared by the pick lists
// and the explorer windows, which show 100,000 rows:
//
//   TextTableModel model;
//   std::vector<QString> cells;                     // rows x columns texts, row by row
//   db.forEachRecord(sql, params, [&](const QSqlQuery &q) {
//       cells.push_back(listCellText(q.value(0), db.backend())); ...; return true; });
//   model.setRows(columns, std::move(cells));
//
// Sorting moves whole rows (colours go with them) and is stable; searching for a typed prefix
// runs over the cells, not through the view.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Text: compared as texts without regard to case. NumbersFirst: cells that read as numbers
    // come first, by value, then the texts.
    enum class SortRule { Text, NumbersFirst };

    explicit TextTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setSortRule(SortRule rule) { sortRule_ = rule; }
    // Column headings and their alignments (columns without one: left).
    void setCaptions(const QStringList &captions);
    QString caption(int column) const { return captions_.value(column); }
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;
    void setIcon(const QIcon &icon);
    const QIcon &icon() const { return icon_; }

    // Replaces every row at once; `cells` holds rowCount x columns texts, row by row, and
    // `colours` a text colour per row (0 for the default, else an opaque 0xAARRGGBB).
    void setRows(int columns, std::vector<QString> cells, std::vector<quint32> colours = {});
    void clearRows(int columns);
    // One row at the end, missing cells empty; an invalid colour keeps the default.
    void appendRow(const QStringList &cells, const QColor &colour = {});
    // Rows at the end written straight into the model's store (a list that reads as it shows):
    // `write` appends whole rows of texts to the store it is given and may throw, which drops
    // what it wrote. The views learn of the rows once they are written.
    void appendRows(const std::function<void(std::vector<QString> &cells)> &write);

    const QString &cell(int row, int column) const;
    QStringList rowTexts(int row) const;
    // A row's text colour; invalid when the row has the view's default.
    QColor rowColour(int row) const;
    void setRowColour(int row, const QColor &colour);

    // The first row from `from` on whose cell in `column` begins with `prefix`, letter case
    // ignored; -1 when there is none.
    int findPrefix(int column, const QString &prefix, int from = 0) const;

private:
    std::vector<QString> cells_;
    // While rows written at the end wait for their announcement: the rows the views know of.
    int knownRows_ = -1;
    std::vector<quint32> colours_; // per row; 0 = default (fully transparent)
    QStringList captions_;
    std::vector<Qt::Alignment> alignments_;
    QIcon icon_;
    int columns_ = 0;
    SortRule sortRule_ = SortRule::Text;
};

// A database value as the lists show it: Null empty, dates "dd/MMM/yyyy", doubles without
// trailing zeros, PostgreSQL's four-place NUMERIC text without its trailing zeros (17.5000 reads
// 17.5), everything else as its text.
QString listCellText(const QVariant &value, platform::Backend backend);

} // namespace tarvik::core::inline ui
