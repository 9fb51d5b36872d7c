#pragma once

#include "reports/engine/ReportTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarvik::reports::engine {

// Colours of report grids as 0xRRGGBB.
namespace colour {
inline constexpr quint32 White = 0xFFFFFF;
inline constexpr quint32 Black = 0x000000;
inline constexpr quint32 Red = 0xFF0000;
// The light row colour, the program's 14414574 (red 238, green 242, blue 219).
inline constexpr quint32 LightRow = 0xEEF2DB;
// The heading band's own colour behind its white text.
inline constexpr quint32 HeadingBand = 0x6E7B8B;
} // namespace colour

struct ReportCell {
    QString text;
    bool bold = false;
    bool italic = false;
    std::optional<quint32> fore; // unset: the grid's own colour
    std::optional<quint32> back;
    std::optional<Qt::Alignment> align; // unset: the column's
};

// The cells of a report window's grid as its builder leaves them, without a widget: row 0 holds
// the headings, data rows follow. Headings and alignments come from the program's format string;
// columns beyond the headings (or of width 0) carry the codes a double-click needs and are not
// shown. Widths are percentages of the window width. Writing past the last row adds rows; the
// row count only grows until setRows() says otherwise.
//
//     ReportGrid g;
//     g.setFormatString("^Sl.No|<A/c Code|<Particulars|>Debit|>Credit");
//     g.setCols(7);                              // 5 and 6: hidden codes
//     g.setWidthPercents({9, 12, 47, 15, 15, 0, 0});
//     g.setText(1, 2, "Cash"); g.setBold(1, 2);
class ReportGrid {
public:
    explicit ReportGrid(int cols = 0, int rows = 1);

    int rows() const { return int(cells_.size()); }
    int cols() const { return cols_; }
    void setRows(int rows); // at least the heading row
    void setCols(int cols);
    void appendRow();

    // Row 0's texts and the alignment of each column from "<Name|>Amount|^No"; the column count
    // grows to hold every heading.
    void setFormatString(const QString &format);
    void setHeadings(const QStringList &headings);
    Qt::Alignment alignment(int col) const;
    void setAlignment(int col, Qt::Alignment alignment);

    // A cell outside the grid reads empty.
    const ReportCell &cell(int row, int col) const;
    QString text(int row, int col) const { return cell(row, col).text; }
    void setText(int row, int col, const QString &text);
    void setBold(int row, int col, bool bold = true);
    void setItalic(int row, int col, bool italic = true);
    void setFore(int row, int col, quint32 rgb);
    void setBack(int row, int col, quint32 rgb);
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    // Back colour of columns first..last of a row (the row highlight).
    void setRowBack(int row, int first, int last, quint32 rgb);
    // Every text and style, headings included; the size stays (the flex grid's Clear).
    void clear();
    // Every cell of row 0 bold with white text.
    void styleHeadingRow();

    // Percent of the window width per column; columns without one and those at 0 are hidden.
    void setWidthPercents(const QList<double> &percents);
    double widthPercent(int col) const;
    bool isHidden(int col) const;
    // Pixel widths for a view `width` pixels wide.
    QList<int> columnWidths(int width) const;

    // Rows top..bottom, columns left..right: tabs between cells, line breaks between rows.
    QString tabText(int top, int left, int bottom, int right) const;
    // The data rows' texts, one line per row with "|" between cells (tests, diagnostics).
    QStringList dump(int cols = -1) const;

private:
    ReportCell &at(int row, int col);

    int cols_ = 0;
    std::vector<std::vector<ReportCell>> cells_;
    std::vector<Qt::Alignment> alignments_;
    QList<double> percents_;
    bool hasPercents_ = false;
};

// A ReportGrid as a Qt model: every grid row is a model row (row 0 the heading band). For the
// small reports whose rows are built whole; a long result reads as it shows (PagedReportModel).
class ReportGridModel : public ReportTable {
    Q_OBJECT
public:
    explicit ReportGridModel(QObject *parent = nullptr);

    int rows() const override { return grid_.rows(); }
    int cols() const override { return grid_.cols(); }
    QString text(int row, int col) const override { return grid_.text(row, col); }
    double widthPercent(int col) const override { return grid_.widthPercent(col); }

    const ReportGrid &grid() const { return grid_; }
    void setGrid(ReportGrid grid);
    // Changes cells in place and tells the views.
    template <typename F> void edit(F &&change) {
        beginResetModel();
        change(grid_);
        endResetModel();
    }

    // The row highlight: back colour of columns first..last of a row, without a reset, so the
    // view keeps its current cell and selection.
    void setRowBack(int row, int first, int last, quint32 rgb);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    ReportGrid grid_;
};

} // namespace tarvik::reports::engine
