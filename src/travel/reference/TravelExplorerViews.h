#pragma once

#include "platform/Db.h"
#include "travel/reference/FolderSearch.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::travel::reference {

// The lists of the travel explorer (FInvTravel) and of the products explorer (FInvOthers),
// without widgets: per view its columns, its statement with bound values and its row texts.
//
//   TravelListRequest r{QStringLiteral("Folder"), true, workingDate};
//   r.order = {-1, true};                       // customer name, descending
//   std::vector<QString> cells;                 // row by row, one text per column
//   const int rows = readTravelView(db, r, cells);
//
// The folder view lists the folders dated from the working date to 14 days later (filtered),
// the last folder search (filtered while a search holds), or all folders; a folder shows once
// per invoice. A view the explorer does not know gives no statement.

// A column: its heading, and its width as a share of the window (percent) or in twips.
struct ViewColumn {
    QString caption;
    double percent = 0;
    int twips = 0;
};

// The travel explorer's views as its view box reads from the top.
QStringList travelViewNames();
// The products explorer's one view.
inline const QString ProductView = QStringLiteral("Product");

// The columns of a view ("Product", "CityCodes" and "Airways" of the products explorer take
// `others`); none for an unknown view.
std::vector<ViewColumn> viewColumns(const QString &view, bool others = false);

// The folder view's order: the header index (-1 customer name, 2 departure date, 6 invoice date,
// 8 invoice number) and the direction.
struct FolderOrder {
    int sortIndex = -1;
    bool descending = true;
};
// The order column of a header index; "" for a header the folders are not ordered by.
QString folderOrderColumn(int sortIndex);
// True for the headers that order the folders in the database (2, 6 and 8).
bool ordersFolders(int headerIndex);

struct TravelListRequest {
    QString view;
    bool filtered = true; // mFlag
    QDate workingDate;
    FolderOrder order;
    // The last folder search, used while the list is filtered.
    std::optional<FolderSearch> search;
    // The saved city filter (a bound condition on CityCodes), used while filtered.
    QString cityCondition;
    QVariantList cityValues;
    bool others = false;           // the products explorer's statements
    std::optional<qint64> onlyKey; // the products explorer: one product just saved
    // The rows after the first `skip`, at most `limit` of them (-1: all the rest): the travel
    // explorer's views are read in blocks.
    int skip = 0;
    int limit = -1;
};

struct ViewStatement {
    QString sql;
    QVariantList values;
};

// The statement of a view; none for a view the explorer does not know.
std::optional<ViewStatement> travelViewStatement(const TravelListRequest &request);

// True for the views read in blocks (their statement honours skip and limit in a total order):
// every view of both explorers.
bool travelViewInBlocks(const QString &view, bool others);
// The number of rows of a view read in blocks; -1 for another view.
int countTravelView(const platform::Db &db, const TravelListRequest &request);

// Appends the rows of the view to `cells` (one text per column, row by row) and gives the
// number of rows; -1 for an unknown view. Database errors are thrown.
int readTravelView(const platform::Db &db, const TravelListRequest &request,
                   std::vector<QString> &cells);

// The "Status" text of a folder: 0 "Open", 1 "Saved", 2 "Invoiced", 3 "Refund", 4 "Cancelled",
// 5 "Partial Refund"; "" for any other value.
QString folderStatusText(qint64 status);

} // namespace tarvik::travel::reference
