#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace tarvik::platform {

// One worksheet of an old spreadsheet workbook (.xls, read with FreeXL): the first row gives the
// column names, the rows below it the values. A blank cell is a null QVariant; numbers come as
// qint64 or double, dates as QDate, text as QString.
struct Sheet {
    QStringList columns;
    std::vector<QVariantList> rows;

    // The column's index (names compared trimmed and without case), or -1.
    int column(const QString &name) const;
    // The value of row r under the named column; null for a missing column or cell.
    QVariant value(qsizetype r, const QString &name) const;
    // The rows up to the first whose first cell says "end" (any case, blanks ignored).
    qsizetype rowsBeforeEnd() const;
};

// An open workbook: the spreadsheet connection of the developer workbench. Copies share the open
// file, which closes with the last of them or with close().
class Workbook {
public:
    // Opens the workbook at path; throws UserError naming the file when it cannot be read as one.
    void open(const QString &path);
    void close() { handle_.reset(); }
    bool isOpen() const { return handle_ != nullptr; }

    // Reads the named worksheet (name compared without case); throws UserError when the workbook
    // is not open or has no worksheet of that name.
    Sheet sheet(const QString &name) const;

private:
    [[noreturn]] void fail(const QString &why) const;
    QVariant cell(unsigned int row, unsigned short column) const;

    QString path_;
    std::shared_ptr<const void> handle_;
};

} // namespace tarvik::platform
