#pragma once

#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarvik::travel::reference {

// The hotel booking view: per night and room type of one hotel and project, the rooms committed
// in the allotment of the contract of the item's own hotel, supplier and project, against the
// rooms of saved (status 1, "Confirmed") and invoiced (status 2, "Invoiced") folders.
//
//     for (const BookingSummaryLine &l : bookingSummary(db, "H1", "P1", from, to)) ...
//     bookingFolders(db, "H1", "P1", night, "DBL", statusForColumn(col));
//
// Only nights that some folder holds and the allotment covers appear. Nights are joined to hotel
// items by folder number. The range is inclusive and bound; the view writes nothing.

struct BookingSummaryLine {
    QDate night;
    QString type;
    platform::Money commitment;
    qint64 confirmed = 0;
    qint64 invoiced = 0;
    platform::Money balance; // commitment - confirmed - invoiced
    qint64 folderCount = 0;  // night rows behind the line
};

struct BookingFolderLine {
    QString folderNo;
    QString customer;
    QString leadGuest; // last name, a blank, first name
    qint64 rooms = 0;
    QString comments;
};

std::vector<BookingSummaryLine> bookingSummary(const platform::Db &db, const QString &hid,
                                               const QString &pid, const QDate &from,
                                               const QDate &to);
// The folders of one night and room type with the given status, one line per passenger.
std::vector<BookingFolderLine> bookingFolders(const platform::Db &db, const QString &hid,
                                              const QString &pid, const QDate &night,
                                              const QString &type, int status);

// The folder status a summary column lists: 1 for "Confirmed" (column 3), else 2.
int statusForColumn(int column);

// The summary preview's selection formula: the night range (both dates; only From: from it on;
// otherwise none), the hotel and the project when given, joined by " AND ".
QString summarySelectionFormula(const QDate &from, const QDate &to, const QString &hid,
                                const QString &pid);
// The details preview's selection formula for a night (none when invalid), hotel, project, room
// type (when given) and status.
QString detailsSelectionFormula(const QDate &night, const QString &hid, const QString &pid,
                                const QString &type, int status);
// The previews' parameter fields 0 to 3: " DFrom; ... ;true", " DTo; ...", " Hotel; ...",
// " Project; ...".
QStringList previewParameters(const QString &fromText, const QString &toText,
                              const QString &hotelName, const QString &projectName);
// The details preview's fifth parameter field.
QString detailsHeadParameter(int status);

} // namespace tarvik::travel::reference
