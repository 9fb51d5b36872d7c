/*
 * Loads a worksheet through FreeXL into memory and looks its values up by column name. A Workbook
 * must be opened before sheet(), which makes the named worksheet the handle's active one; the size
 * and cell calls after it read whichever worksheet is active. Copies of a Workbook share that
 * selection along with the handle. The returned Sheet holds its own values, so it stays usable
 * after the workbook closes.
 */
#include "platform/SheetReader.h"

#include "platform/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace tarvik::platform {

int Sheet::column(const QString &name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Row 0 is the first row below the column names, so r = 0 is the worksheet's second row.
QVariant Sheet::value(qsizetype r, const QString &name) const {
    const int c = column(name);
    if (c < 0 || r < 0 || r >= qsizetype(rows.size()) || c >= rows[size_t(r)].size())
        return {};
    return rows[size_t(r)][c];
}

// The result is a count that leaves the "end" row out: a marker at index 3 gives 3, no marker
// gives all rows.
qsizetype Sheet::rowsBeforeEnd() const {
    for (size_t r = 0; r < rows.size(); ++r)
        if (!rows[r].isEmpty() &&
            rows[r][0].toString().trimmed().compare(QLatin1String("end"), Qt::CaseInsensitive) == 0)
            return qsizetype(r);
    return qsizetype(rows.size());
}

void Workbook::fail(const QString &why) const {
    throw UserError(QStringLiteral("The file %1 %2.").arg(QFileInfo(path_).fileName(), why));
}

void Workbook::open(const QString &path) {
    close();
    // Set before the opening, because fail() takes the file name from it.
    path_ = path;
    const void *handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    // FreeXL wants its handle closed even when the opening failed.
    std::shared_ptr<const void> owned(handle, [](const void *h) {
        if (h)
            freexl_close(h);
    });
    // fail() throws, so owned closes the handle and handle_ stays null from close().
    if (rc != FREEXL_OK || !handle)
        fail(QStringLiteral("cannot be read as an Excel workbook"));
    handle_ = std::move(owned);
}

QVariant Workbook::cell(unsigned int row, unsigned short column) const {
    FreeXL_CellValue value;
    // FreeXL counts rows from 0, the message from 1 as a spreadsheet shows them.
    if (freexl_get_cell_value(handle_.get(), row, column, &value) != FREEXL_OK)
        fail(QStringLiteral("has a cell that cannot be read (row %1)").arg(row + 1));
    switch (value.type) {
    case FREEXL_CELL_INT:
        return qint64(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return value.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromUtf8(value.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        // Only the day is kept; the time of day is dropped.
        return QDateTime::fromString(QString::fromUtf8(value.value.text_value),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .date();
    default:
        return {};
    }
}

Sheet Workbook::sheet(const QString &name) const {
    if (!handle_)
        throw UserError(QStringLiteral("No Excel workbook is open."));
    const void *h = handle_.get();
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        fail(QStringLiteral("cannot be read as an Excel workbook"));
    bool found = false;
    for (unsigned short i = 0; i < count && !found; ++i) {
        const char *sheetName = nullptr;
        // The order matters: a worksheet is selected only once its name matches, and counts as
        // found only if the selection succeeds.
        found = freexl_get_worksheet_name(h, i, &sheetName) == FREEXL_OK && sheetName &&
                QString::fromUtf8(sheetName).compare(name, Qt::CaseInsensitive) == 0 &&
                freexl_select_active_worksheet(h, i) == FREEXL_OK;
    }
    if (!found)
        fail(QStringLiteral("has no worksheet \"%1\"").arg(name));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(h, &rowCount, &columnCount) != FREEXL_OK)
        fail(QStringLiteral("cannot be read as an Excel workbook"));
    Sheet sheet;
    // Without this return, reading the column names from row 0 would ask for a cell that does not
    // exist.
    if (rowCount == 0)
        return sheet;
    for (unsigned short c = 0; c < columnCount; ++c)
        sheet.columns << cell(0, c).toString().trimmed();
    for (unsigned int r = 1; r < rowCount; ++r) {
        QVariantList row;
        row.reserve(columnCount);
        // Blank cells are added too, so a value's index in the row equals its column's index in
        // columns.
        for (unsigned short c = 0; c < columnCount; ++c)
            row << cell(r, c);
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace tarvik::platform
