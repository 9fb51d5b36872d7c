#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace tarvik::reports::engine {

// What a report window asks of the model behind one of its grids, whether the rows are all in
// memory (ReportGridModel) or read in blocks as the view scrolls (PagedReportModel): row 0 is the
// heading band, data rows follow; columns of width 0 carry codes and are not shown.
class ReportTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Rows known so far (heading row included) and columns.
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    // A cell outside the table reads empty.
    virtual QString text(int row, int col) const = 0;
    // Percent of the window width per column; 0 hides a column.
    virtual double widthPercent(int col) const = 0;

    bool isHidden(int col) const { return widthPercent(col) <= 0; }
    // Pixel widths for a view `width` pixels wide.
    QList<int> columnWidths(int width) const;
    // Rows top..bottom, columns left..right: tabs between cells, line breaks between rows.
    QString tabText(int top, int left, int bottom, int right) const;

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : rows();
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : cols();
    }
};

} // namespace tarvik::reports::engine
