#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tarvik::reports::engine {

// Rows top..bottom, columns left..right of any grid with rows(), cols() and text(row, col): tabs
// between cells, line breaks between rows.
template <typename Grid>
QString tabTextOf(const Grid &g, int top, int left, int bottom, int right) {
    QStringList lines;
    for (int r = std::max(top, 0); r <= bottom && r < g.rows(); ++r) {
        QStringList cells;
        for (int c = std::max(left, 0); c <= right && c < g.cols(); ++c)
            cells << g.text(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1String("\r\n"));
}

// The data rows' texts of any grid, one line per row with "|" between the trimmed cells of its
// first `cols` columns (all when negative).
template <typename Grid> QStringList dumpOf(const Grid &g, int cols) {
    const int n = cols < 0 ? g.cols() : std::min(cols, g.cols());
    QStringList lines;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < n; ++c)
            cells << g.text(r, c).trimmed();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// Pixel widths of a grid's columns for a view `width` pixels wide, from widthPercent(col).
template <typename Grid> QList<int> columnWidthsOf(const Grid &g, int width) {
    QList<int> out;
    for (int c = 0; c < g.cols(); ++c)
        out << int(std::lround(g.widthPercent(c) * width / 100.0));
    return out;
}

// What a report window asks of the model behind one of its grids, whether the rows are all in
// memory (ReportGridModel) or read in blocks as the view scrolls (PagedReportModel): row 0 is the
// heading band, data rows follow; columns of width 0 carry codes and are not shown.
class ReportTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    ~ReportTable() override;

    // Rows known so far (heading row included) and columns.
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // A cell outside the table reads empty.
    virtual QString text(int row, int col) const = 0;
    // Percent of the window width per column; 0 hides a column.
    virtual double widthPercent(int col) const = 0;

    bool isHidden(int col) const { return widthPercent(col) <= 0; }
    // Pixel widths for a view `width` pixels wide.
    QList<int> columnWidths(int width) const { return columnWidthsOf(*this, width); }
    // Rows top..bottom, columns left..right: tabs between cells, line breaks between rows.
    QString tabText(int top, int left, int bottom, int right) const {
        return tabTextOf(*this, top, left, bottom, right);
    }
    // The data rows read so far, one line per row with "|" between cells (tests, diagnostics).
    QStringList dump(int cols = -1) const { return dumpOf(*this, cols); }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : rows();
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : cols();
    }
};

} // namespace tarvik::reports::engine
