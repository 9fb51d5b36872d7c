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
//
// A long list reads as it shows: the fill gives a first block (setFirstRows), and the rest comes
// from its reader as the view scrolls (canFetchMore/fetchMore) or when a sort or a row beyond the
// block needs it (fetchThrough). No cursor stays open: each block is one run of the statement
// that steps over the rows already read, and a list that changed meanwhile is read again from its
// start, so a row added between two reads is neither lost nor listed twice.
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
    // Sorts every row of the list, read or not.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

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

    // A list read in blocks. `ReadRows` appends to the stores it is given the rows after the
    // first `skip` (at most `limit` of them, limit < 0: all the rest), with a colour per row or
    // none, and tells whether more lie beyond; it throws platform::DbError. `CountRows` gives the
    // number of rows meanwhile; `Failed` hears of a read that fails (the list then stops where it
    // is).
    struct Block {
        std::vector<QString> cells;
        std::vector<quint32> colours;
        bool more = false;
    };
    using ReadRows = std::function<bool(int skip, int limit, std::vector<QString> &cells,
                                        std::vector<quint32> &colours)>;
    using CountRows = std::function<int()>;
    using Failed = std::function<void(const QString &message)>;
    static constexpr int FirstBlock = 256;

    // The first block of a list that reads the rest from `read` as it shows.
    void setFirstRows(int columns, Block first, ReadRows read, CountRows count, Failed failed);
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    // Reads the rows up to row `row` (-1: every row).
    void fetchThrough(int row);
    bool hasMoreRows() const { return bool(read_); }
    // The rows of the whole list, read or not.
    int totalRows() const;

    const QString &cell(int row, int column) const;
    QStringList rowTexts(int row) const;
    // A row's text colour; invalid when the row has the view's default.
    QColor rowColour(int row) const;

private:
    // Rows at the end written straight into the store: `write` appends whole rows of texts (and
    // a colour per row or none) and may throw, which drops what it wrote. The views learn of the
    // rows once they are written.
    void appendRows(const std::function<void(std::vector<QString> &cells,
                                             std::vector<quint32> &colours)> &write);
    void readMore(int limit);
    void stopReading();

    ReadRows read_;
    CountRows count_;
    Failed failed_;
    mutable int counted_ = -1;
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
