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
// r + 1. A long list reads as it shows, in the shared model's blocks (setFirstLines).
class SubListModel : public core::TextTableModel {
    Q_OBJECT
public:
    static inline const QColor HighlightColour = QColor(238, 242, 219); // 14414574
    static inline const QString Marker = QStringLiteral(" ^");

    using Heading = core::FormatHeading;

    explicit SubListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Appends to `cells` the texts of `limit` lines after the first `skip` (limit < 0: all the
    // rest), laid out as the first block, and tells whether more lie beyond; throws
    // platform::DbError.
    using ReadLines = std::function<bool(int skip, int limit, std::vector<QString> &cells)>;

    // Replaces every line at once (the fill): columns x lines texts, line by line.
    void setLines(int columns, std::vector<QString> cells);
    // The first block of a list that reads the rest from `read` as it shows; `count` tells the
    // number of lines meanwhile, and `failed` hears of a read that fails (the list then stops
    // where it is).
    void setFirstLines(int columns, std::vector<QString> first, bool more, ReadLines read,
                       CountRows count, Failed failed);
    // The first block of a list read by the keys of its order, either way as it shows.
    void setKeyedLines(int columns, std::shared_ptr<core::KeyedRows> reader,
                       core::KeyedRows::Block first, Failed failed);
    void clear(int columns);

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
    std::vector<Heading> headings_;
    int markerColumn_ = 0;
    int highlight_ = -1;
};

} // namespace tarvik::lookup
