#pragma once

#include "core/session/FormatString.h"
#include "core/ui/TextTableModel.h"

#include <QColor>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvik::lookup {

// The lines of a lookup list: the shared text rows (numbers sorted before texts), a heading per
// column with its alignment and search marker, and the highlighted current line. Row 0 of the
// program's grid (the heading row) is the header here, so the model's row r is the grid's line
// r + 1.
//
// A long list reads as it shows: the fill lays out a first block, and the rest comes from the
// statement as the view scrolls (canFetchMore/fetchMore) or when a search, a sort or a line
// beyond the block needs it (fetchThrough). No cursor stays open: each block is one run of the
// statement that steps over the lines already read, and a list that changed meanwhile is read
// again from its start.
class SubListModel : public core::TextTableModel {
    Q_OBJECT
public:
    static inline const QColor HighlightColour = QColor(238, 242, 219); // 14414574
    static inline const QString Marker = QStringLiteral(" ^");

    using Heading = core::FormatHeading;

    explicit SubListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts every line of the list, read or not.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Appends to `cells` the texts of `limit` lines after the first `skip` (limit < 0: all the
    // rest), laid out as the first block, and tells whether more lie beyond; throws
    // platform::DbError.
    struct Block {
        std::vector<QString> cells;
        bool more = false;
    };
    using ReadLines = std::function<bool(int skip, int limit, std::vector<QString> &cells)>;
    using CountLines = std::function<int()>;
    using Failed = std::function<void(const QString &message)>;

    static constexpr int FirstBlock = 256;

    // Replaces every line at once (the fill): columns x lines texts, line by line.
    void setLines(int columns, std::vector<QString> cells);
    // The first block of a list that reads the rest from `read` as it shows; `count` tells the
    // number of lines meanwhile, and `failed` hears of a read that fails (the list then stops
    // where it is).
    void setFirstLines(int columns, Block first, ReadLines read, CountLines count, Failed failed);
    void clear(int columns);

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Reads the lines up to model row `row` (-1: every line).
    void fetchThrough(int row);
    bool hasMoreLines() const { return bool(read_); }
    // The lines of the whole list, read or not.
    int totalLines() const;

    void setHeadings(const std::vector<Heading> &headings);
    const std::vector<Heading> &headings() const { return headings_; }
    // The heading text of a column without the marker, trimmed.
    QString headingText(int column) const;
    // The heading as shown, marker included.
    QString shownHeading(int column) const;
    bool hasMarker(int column) const { return column == markerColumn_; }
    void setMarkerColumn(int column);
    int markerColumn() const { return markerColumn_; }

    void setHighlightRow(int row);
    int highlightRow() const { return highlight_; }

    QStringList line(int row) const { return rowTexts(row); }
    int lineCount() const { return rowCount(); }

private:
    void readMore(int limit);
    void stopReading();

    ReadLines read_;
    CountLines count_;
    Failed failed_;
    mutable int counted_ = -1;
    std::vector<Heading> headings_;
    int markerColumn_ = 0;
    int highlight_ = -1;
};

} // namespace tarvik::lookup
