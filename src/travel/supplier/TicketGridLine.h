#pragma once

#include <QString>
#include <QStringList>

namespace tarvik::travel::supplier {

// One line of the folder's ticket grid as the memo and void frames read and write it: its grid
// row (from 1) and its cells by column; a column past the cells reads empty.
struct TicketGridLine {
    int row = 0;
    QStringList cells;

    QString cell(int col) const { return col < cells.size() ? cells.at(col) : QString(); }
    void setCell(int col, const QString &text) {
        while (cells.size() <= col)
            cells.append(QString());
        cells[col] = text;
    }
};

} // namespace tarvik::travel::supplier
