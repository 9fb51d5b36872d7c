#pragma once

#include "platform/Db.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::platform {
class DbError;
}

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
// A list read by the keys of its order (keyset paging both ways): its rows come with the values
// that order them, and a block is read after or before the key of a row held, so a block in the
// middle of a long list costs what a block at its start does.
class KeyedRows {
public:
    struct Block {
        std::vector<QString> cells;
        std::vector<QVariantList> keys; // one per row
        bool more = false;              // rows lie beyond the block in the direction read
    };
    virtual ~KeyedRows() = default;
    // The rows after `key` in the list's order (from its start when `key` is empty; `key`'s own
    // row included when `inclusive`), at most `limit` of them (limit < 0: all the rest); throws
    // platform::DbError.
    virtual void after(const QVariantList &key, bool inclusive, int limit, Block &out) = 0;
    // The rows before `key` (before the list's end when `key` is empty), the nearest `limit` of
    // them, laid out in the list's order.
    virtual void before(const QVariantList &key, int limit, Block &out) = 0;
    virtual int count() = 0;
    // The key of the list's first row whose text in one of `columns` starts with `prefix`, upper
    // and lower case alike; none when no row does.
    virtual std::optional<QVariantList> firstStartingWith(const QString &prefix,
                                                          const std::vector<int> &columns) = 0;
};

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
    // Reads the rows up to row `row` (-1: every row; a list read by its keys is then held whole
    // from its start).
    void fetchThrough(int row);
    bool hasMoreRows() const { return bool(read_) || moreBefore_ || moreAfter_; }

    // A list read by its keys: the first block from its start, the next ones as it shows, either
    // way. At most WindowRows rows are held: reading on at one end lets go of the rows at the
    // other (rowsLetGo), rows read before the first come in at the top (rowsPrepended).
    static constexpr int WindowRows = 64 * FirstBlock;
    void setKeyedRows(int columns, std::shared_ptr<KeyedRows> reader, KeyedRows::Block first,
                      Failed failed);
    bool isKeyed() const { return bool(keyed_); }
    KeyedRows *keyedReader() const { return keyed_.get(); }
    bool canFetchBefore() const { return moreBefore_; }
    void fetchBefore();
    // The rows around the row of `key` (a block before it and one from it); gives its row.
    int showAround(const QVariantList &key);
    // The list's first or last block, read afresh; gives the row of its first or last row.
    int showStart();
    int showEnd();
    // The row held with `key`, -1 when none is.
    int rowOfKey(const QVariantList &key) const;
    // The rows of the whole list, read or not.
    int totalRows() const;

    const QString &cell(int row, int column) const;
    QStringList rowTexts(int row) const;
    // A row's text colour; invalid when the row has the view's default.
    QColor rowColour(int row) const;

signals:
    void rowsPrepended(int count);
    void rowsLetGo(bool atTop, int count);

private:
    void readKeyed(bool forward, int limit, bool letGo);
    void setKeyedBlock(KeyedRows::Block before, KeyedRows::Block from);
    void keyedFailed(const platform::DbError &e);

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
    std::shared_ptr<KeyedRows> keyed_;
    std::vector<QVariantList> keys_; // per row, for a list read by its keys
    bool moreBefore_ = false;
    bool moreAfter_ = false;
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
