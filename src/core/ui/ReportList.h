#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QTableWidget;
class QWidget;

namespace tarvik::core::inline ui {

// A read-only list in report view (the records' activity and voucher lists): whole rows, one
// selected at a time, no row numbers.
QTableWidget *reportList(QWidget *parent, const QString &name);
// Puts a text into a cell with its alignment.
void setReportCell(QTableWidget *list, int row, int column, const QString &text,
                   Qt::Alignment align);
// Runs `step` with the current row on a double-click and on Enter in the list.
void onRowChosen(QTableWidget *list, std::function<void(int row)> step);

} // namespace tarvik::core::inline ui
