/*
 * Moves a folder between the window's texts in a FolderRecord and its database tables. The column
 * map of each table drives both directions: storedRow types the texts for writing and loadedRow
 * turns stored values back into texts. isStored decides which grid rows count, in the field check
 * and in the writing alike. A full save checks the fields, draws a number for a new folder, then
 * replaces the detail rows in one transaction; a restricted save updates chosen columns and
 * rewrites the segments. Both lock a stored header before writing. saveFolder does not call
 * checkFolder itself, so its refusals must be asked for beforehand.
 */
#include "travel/folder/FolderStore.h"

#include "core/posting/FolderTotals.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/OpenItems.h"
#include "core/session/AmountField.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderQueries.h"
#include "travel/reference/FlightClasses.h"
#include "travel/reference/TicketRegister.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace tarvik::travel::folder {

using platform::Db;
using platform::Money;
using platform::RowValues;
using platform::UserError;

QString FolderRecord::headerText(const QString &column) const {
    return rowText(header, column);
}

namespace {

// The place of a column in a row, in any letter case; -1 when the row lacks it.
qsizetype columnIndex(const RowValues &row, const QString &column) {
    // An exact comparison would take a column spelt in another case for a missing one, and rowText
    // would then quietly hand back an empty text.
    const QStringList &columns = row.columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString rowText(const RowValues &row, const QString &column) {
    const qsizetype i = columnIndex(row, column);
    return i < 0 ? QString() : platform::toText(row.values().at(i));
}

namespace {

using T = FolderTable;

// Stored in place of a blank date for columns of the DateOr1900 kind.
const QDate kNoDate(1900, 1, 1);

QString text(const RowValues &row, const char *column) {
    return rowText(row, QString::fromLatin1(column));
}

// Grids hold blank lines, and this is the one place that tells them from real ones. The field
// check and the writers must use it together: a row written but not checked could fail halfway
// through the save, after a number has been drawn.
bool isStored(FolderTable table, const RowValues &row) {
    const auto named = [&](const char *column) { return !text(row, column).trimmed().isEmpty(); };
    const auto nonZero = [&](const char *column) {
        return !core::leadingAmount(text(row, column)).isZero();
    };
    switch (table) {
    // No trimming here, unlike in `named`: a first name made of spaces still makes a stored
    // passenger. The same holds for the segment, ticket and pricing tests below.
    case T::PassengerMaster:
        return !text(row, "FIRSTNAME").isEmpty();
    case T::AirSegDetails:
        return !text(row, "AIRNAME").isEmpty();
    case T::AirTicketDetails:
        return !text(row, "PASSNAME").isEmpty() || !text(row, "TICKETNO").isEmpty();
    case T::FolderPriceDetails:
        return !text(row, "TYPE").isEmpty();
    // A hotel counts by its supplier code, not by its name. One with a Payable but no code would
    // be left out here, which is why FoundHotelError refuses such a record.
    case T::HotelDetails:
        return core::leadingWhole(text(row, "SUPPRTYCODE")) != 0;
    // MAPROW ties a night to its hotel row, so a night with 0 belongs to no hotel and is not
    // written.
    case T::HOTELTRANS:
        return core::leadingWhole(text(row, "MAPROW")) != 0;
    case T::CarDetails:
        return named("COMPANY");
    case T::InsuranceDetails:
        return named("PASSENGER");
    case T::OthersDetails:
        return named("DESCRIPTION");
    // These lines need both a supplier and an amount other than zero; a negative amount passes.
    case T::TourDetails:
    case T::TransfersDetails:
        return named("SUPPNAME") && nonZero("PAYABLE");
    case T::RailDetails:
    case T::CruiseDetails:
        return named("SUPPNAME") && nonZero("AMOUNT");
    case T::FolderMaster:
        break;
    }
    return true;
}

// A field as a refusal names it: a header column by its name, a grid line's by its table too.
// The heading of the grid column a table's column is shown in; empty when it has none.
QString gridHeading(FolderTable table, const QString &column) {
    // The map gives the number of the grid column, and the heading is the text at that place in
    // the grid's format string. For "A|B|C" and column 1 the answer is "B".
    int gridColumn = -1;
    for (const FolderColumn &c : folderTable(table).columns)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            gridColumn = c.gridColumn;
    if (gridColumn < 0)
        return {};
    for (int g = 0; g < kFolderGridCount; ++g) {
        // Several grids may be looked at before one belongs to the table. A grid of the table with
        // too few headings does not end the search, and an empty result makes folderField fall
        // back to the column name.
        const FolderGridSpec &spec = folderGrid(FolderGrid(g));
        if (spec.table != table)
            continue;
        const QStringList headings =
            QString::fromLatin1(spec.formatString).split(QLatin1Char('|'));
        if (gridColumn < headings.size())
            return headings.at(gridColumn).trimmed();
    }
    return {};
}

// The field a refusal names: a header box by its label, a grid line's column by its heading
// ("Car line 1, Payable"); a column without either keeps its own name.
QString folderField(FolderTable table, const QString &column, qsizetype line) {
    // The keys are in upper case because the lookup below raises the column name first. They must
    // match the column names letter for letter, "DESTINAION" included, or the refusal shows the
    // raw column name.
    static const QHash<QString, QString> headerBoxes = {
        {QStringLiteral("CUSTOMERNAME"), QStringLiteral("Customer name")},
        {QStringLiteral("ADDRESS"), QStringLiteral("Address")},
        {QStringLiteral("BOOKEDBY"), QStringLiteral("Booked by")},
        {QStringLiteral("ARRIVALPT"), QStringLiteral("Arrival point")},
        {QStringLiteral("DESTINAION"), QStringLiteral("Destination")},
        {QStringLiteral("NOTES"), QStringLiteral("Notes")},
        {QStringLiteral("NOTESTOPRINT"), QStringLiteral("Notes to print")},
        {QStringLiteral("UPLOADRCL"), QStringLiteral("PNR")},
        {QStringLiteral("DEPAMT"), QStringLiteral("Deposit")},
        {QStringLiteral("BALAMT"), QStringLiteral("Balance")},
        {QStringLiteral("PONO"), QStringLiteral("PO No")},
        {QStringLiteral("CCNO"), QStringLiteral("Profit centre")},
        {QStringLiteral("BRID"), QStringLiteral("Branch")},
        {QStringLiteral("BAID"), QStringLiteral("Business area")},
        {QStringLiteral("MCID"), QStringLiteral("Marketing code")}};
    if (line <= 0)
        return headerBoxes.value(column.toUpper(), column);
    QString heading = gridHeading(table, column);
    if (heading.isEmpty())
        heading = column;
    QString kind = folderTableName(table);
    for (const QLatin1String suffix : {QLatin1String("Details"), QLatin1String("Master")})
        if (kind.size() > suffix.size() && kind.endsWith(suffix))
            kind.chop(suffix.size());
    return QStringLiteral("%1 line %2, %3").arg(kind).arg(line).arg(heading);
}

// The amounts typed into a grid keep what its money cells show, two places (the pricing grid's,
// the ticket's and the hotel's Payable); every other amount is held to what its column keeps.
core::AmountRule amountRule(FolderTable table, const QString &column) {
    static const QStringList typedPricing{QStringLiteral("OTHERTAX"), QStringLiteral("COMMAMT"),
                                          QStringLiteral("SELLAMT")};
    // PAYABLE is a column of other tables too, so the two-place rule asks for the table as well as
    // the name.
    const bool typedPayable = (table == T::AirTicketDetails || table == T::HotelDetails) &&
                              column == QLatin1String("PAYABLE");
    if ((table == T::FolderPriceDetails && typedPricing.contains(column)) || typedPayable)
        return {.decimals = 2, .sign = core::AmountSign::Any};
    return core::anyColumnAmount;
}

// The row as stored: each column of the table from the window's text by its kind; the save's own
// values (folder number, computed columns) from `own`. An amount that is no amount, or larger than
// the books keep exactly, is refused naming its field (`line`: the grid line, 0 for the header).
RowValues storedRow(FolderTable table, const RowValues &source, const RowValues &own,
                    const QDate &workingDate, qsizetype line = 0) {
    RowValues row;
    for (const FolderColumn &c : folderTable(table).columns) {
        const QString name = QString::fromLatin1(c.name);
        if (c.kind == ColumnKind::WindowOnly)
            continue;
        // A computed column missing from `own` is left out of the row instead of being written
        // empty. That lets the field check pass an empty `own`, and it means a writer has to
        // supply the computed columns it wants stored.
        if (c.kind == ColumnKind::Computed) {
            const qsizetype i = columnIndex(own, name);
            if (i >= 0)
                row.set(name, own.values().at(i));
            continue;
        }
        // Amounts go through checkedAmount and not through storedValue, because storedValue would
        // take the leading number of a faulty text without a refusal.
        if (c.kind == ColumnKind::Amount)
            row.set(name, core::checkedAmount(folderField(table, name, line), rowText(source, name),
                                              amountRule(table, name))
                              .toVariant());
        else
            row.set(name, storedValue(c.kind, rowText(source, name), workingDate));
    }
    return row;
}

// Every amount and text the save will write, before a number is drawn: a refusal uses none up.
void checkFolderFields(const Db &db, const FolderRecord &record, const QDate &workingDate) {
    // Building the row does half the checking: storedRow throws for a bad amount or date, and
    // checkTextLengths then looks at the finished row. The rows are thrown away and built again
    // when they are written. Computed columns are absent here because `own` is empty.
    for (FolderTable table : kFolderTables) {
        const QString name = folderTableName(table);
        // Makes the naming function for one line. Table and line are captured by value, so the
        // returned function does not depend on this call's locals.
        const auto field = [&](qsizetype line) {
            return
                [table, line](const QString &column) { return folderField(table, column, line); };
        };
        if (table == T::FolderMaster) {
            platform::checkTextLengths(db, name, storedRow(table, record.header, {}, workingDate),
                                       field(0));
            continue;
        }
        qsizetype line = 0;
        for (const RowValues &source : record.table(table)) {
            ++line;
            if (isStored(table, source))
                platform::checkTextLengths(
                    db, name, storedRow(table, source, {}, workingDate, line), field(line));
        }
    }
}

// Supplies FOLDERNO as the sole computed value, so it suits tables that need no other. Segments,
// pricing lines and hotel nights have further values to work out and are written elsewhere. No
// line number is passed because checkFolderFields has already reported faults by line.
void writeRows(const Db &db, FolderTable table, const FolderRecord &record, const QString &folderNo,
               const QDate &workingDate) {
    const QString name = folderTableName(table);
    const RowValues own{{QStringLiteral("FOLDERNO"), folderNo}};
    for (const RowValues &source : record.table(table)) {
        if (isStored(table, source))
            platform::insertRow(db, name, storedRow(table, source, own, workingDate));
    }
}

void addHistory(const Db &db, const QString &folderNo, const FolderSaveContext &context,
                qint64 actionId, const QString &details) {
    core::FolderMessage message;
    message.folderNo = folderNo;
    message.userId = context.userId;
    message.actionDate = context.today;
    message.actionTime = context.timeText;
    message.actionId = actionId;
    message.details = details;
    message.status = QStringLiteral("System");
    core::addFolderMessage(db, message);
}

// Segment rows with the names of their airline, class, status and cities; each code is looked up
// once per save.
void fnSaveAirSegDetails(const Db &db, const QString &folderNo, const FolderRecord &record,
                         const QDate &workingDate) {
    // Two spaces are stored as the name of a code that has no row or a null name in its reference
    // table.
    const QString blank = QStringLiteral("  ");
    QHash<QString, QString> airlines, statuses, cities, classes;
    // The lookup runs on a miss only, and its answer is kept even when it is the blank name, so an
    // unknown code is not asked for again. The result is returned by value, so later inserts into
    // the cache cannot disturb it.
    const auto cached = [](QHash<QString, QString> &cache, const QString &key, auto lookUp) {
        auto it = cache.constFind(key);
        if (it == cache.constEnd())
            it = cache.insert(key, lookUp());
        return *it;
    };
    const auto orBlank = [&](const QVariant &value) {
        return value.isValid() && !value.isNull() ? platform::toText(value) : blank;
    };
    const auto cityName = [&](const QString &code) {
        return cached(cities, code, [&] {
            return orBlank(db.scalar(QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE "
                                                    "CITYID = ? ORDER BY CITYCODE"),
                                     {code}));
        });
    };
    // The item number is the row's place in the grid, counted before blank rows are skipped. Rows
    // 1 and 3 filled with 2 blank are stored as ITEMNO 1 and 3.
    int itemNo = 0;
    for (const RowValues &source : record.table(T::AirSegDetails)) {
        ++itemNo;
        if (!isStored(T::AirSegDetails, source))
            continue;
        const QString airId = text(source, "AIRNAME");
        const QString classCode = text(source, "CLASS");
        const QString status = text(source, "STATUS");
        RowValues own;
        own.set(QStringLiteral("FOLDERNO"), folderNo);
        own.set(QStringLiteral("ITEMNO"), itemNo);
        own.set(QStringLiteral("AIRREALNAME"), cached(airlines, airId, [&] {
                    return orBlank(db.scalar(QStringLiteral("SELECT AIRNAME FROM AirwaysMaster "
                                                            "WHERE AIRID = ? ORDER BY AIRWAYSCODE"),
                                             {airId}));
                }));
        // A class name depends on the airline as well, so both form the key. The line break
        // between them keeps airline "AB" with class "C" apart from "A" with "BC".
        own.set(QStringLiteral("CLASSNAME"),
                cached(classes, airId + QLatin1Char('\n') + classCode,
                       [&] { return reference::flightClassName(db, classCode, airId); }));
        own.set(QStringLiteral("STATUSNAME"), cached(statuses, status, [&] {
                    return orBlank(db.scalar(
                        QStringLiteral("SELECT STATDESCP FROM FLIGHTSTATUS WHERE FLTSTAT = ?"),
                        {status}));
                }));
        own.set(QStringLiteral("DEPCITYNAME"), cityName(text(source, "DEPCITY")));
        own.set(QStringLiteral("ARRCITYNAME"), cityName(text(source, "ARRCITY")));
        platform::insertRow(db, QStringLiteral("AirSegDetails"),
                            storedRow(T::AirSegDetails, source, own, workingDate));
    }
}

// Issues the folder's tickets in the register: one read for all of them, then one update per
// ticket the register holds. A void number stays void.
void markTicketsIssued(const Db &db, const QString &folderNo, const std::vector<qint64> &tickets) {
    QHash<qint64, QString> statuses;
    // Keeps the number of bound values in one statement within limits. 1,200 tickets are read in
    // slices of 500, 500 and 200, and the answers gather in one map.
    constexpr std::size_t chunk = 500;
    for (std::size_t from = 0; from < tickets.size(); from += chunk) {
        const std::size_t to = std::min(tickets.size(), from + chunk);
        QStringList marks;
        QVariantList numbers;
        for (std::size_t i = from; i < to; ++i) {
            marks << QStringLiteral("?");
            numbers << tickets[i];
        }
        for (const platform::Row &r :
             db.rows(QStringLiteral("SELECT TicketNo, Status FROM QATR200 WHERE TicketNo IN (%1)")
                         .arg(marks.join(QLatin1Char(','))),
                     numbers))
            statuses.insert(r.integer(QStringLiteral("TicketNo")),
                            r.text(QStringLiteral("Status")).trimmed());
    }
    // A ticket that the register does not hold is passed over, so nothing is added to the register
    // here. Statuses were trimmed when read, so a padded "V" is still recognised as void and
    // written back as "V".
    for (qint64 ticket : tickets) {
        const auto it = statuses.constFind(ticket);
        if (it == statuses.constEnd())
            continue;
        const QString status =
            *it == QLatin1String("V") ? QStringLiteral("V") : QStringLiteral("I");
        reference::setTicketStatus(db, ticket, status, folderNo);
    }
}

void writeTickets(const Db &db, const QString &folderNo, const FolderRecord &record,
                  const QDate &workingDate) {
    writeRows(db, T::AirTicketDetails, record, folderNo, workingDate);
    std::vector<qint64> tickets;
    for (const RowValues &source : record.table(T::AirTicketDetails)) {
        if (!isStored(T::AirTicketDetails, source))
            continue;
        // A ticket number that gives no positive whole number is stored with the folder, but the
        // register is not asked about it.
        const qint64 number = core::leadingWhole(text(source, "TICKETNO"));
        if (number > 0)
            tickets.push_back(number);
    }
    markTicketsIssued(db, folderNo, tickets);
}

void writePricing(const Db &db, const QString &folderNo, const FolderRecord &record,
                  const Money &alreadyPaid, const QDate &workingDate) {
    // A ticket line's commission-only mark comes from the ticket of the same serial number.
    QHash<qint64, QString> ticketMarks;
    // The ticket rows are taken without the isStored test. When two carry the same serial number
    // the later one wins, since insert replaces the earlier entry.
    for (const RowValues &ticket : record.table(T::AirTicketDetails))
        ticketMarks.insert(core::leadingWhole(text(ticket, "SLNO")), text(ticket, "COMONLY"));

    // One set of own values serves all the lines. What is set before the loop is the same for
    // each; ITEMNO, GROSSAMT and COMONLY must be set again on each pass, or a line would inherit
    // those of the line before it.
    RowValues own;
    own.set(QStringLiteral("FOLDERNO"), folderNo);
    own.set(QStringLiteral("PRV"), QStringLiteral(" "));
    own.set(QStringLiteral("PRP"), QStringLiteral(" "));
    own.set(QStringLiteral("PRI"), QStringLiteral(" "));
    // Comes from the caller and not from the record, since for a stored folder the amount was read
    // again under the lock. Header and price lines therefore carry the same figure.
    own.set(QStringLiteral("PAIDAMT"), alreadyPaid.toVariant());
    own.set(QStringLiteral("PRTYCODE"),
            core::leadingWhole(record.headerText(QStringLiteral("PRTYCODE"))));
    for (const char *c : {"UBTAX", "YQR", "OTHCHARGE", "DISAMT"})
        own.set(QString::fromLatin1(c), Money().toVariant());
    for (const char *c : {"BRID", "CCNO", "BAID", "MCID", "ARRIVALPT"})
        own.set(QString::fromLatin1(c), record.headerText(QString::fromLatin1(c)).trimmed());

    // Counted over blank rows as well, so ITEMNO stays the place in the grid. SetFolderStatus
    // later marks price lines by this number.
    int itemNo = 0;
    for (const RowValues &source : record.table(T::FolderPriceDetails)) {
        ++itemNo;
        if (!isStored(T::FolderPriceDetails, source))
            continue;
        QString commissionOnly;
        if (text(source, "TYPE") == QLatin1String("Ticket")) {
            // A ticket line without a matching serial number gets an empty mark, because a missing
            // key yields an empty text.
            commissionOnly = ticketMarks.value(core::leadingWhole(text(source, "SLNO")));
        } else {
            const QString payMode = text(source, "PAYMODE");
            if (payMode == QLatin1String("Customer Paid") ||
                payMode == QLatin1String("Customer Pay Locally"))
                commissionOnly = QStringLiteral("C");
        }
        own.set(QStringLiteral("ITEMNO"), itemNo);
        // GROSSAMT is worked out here and not taken from the window: SELLAMT 100.00 with VAT 20.00
        // is stored as 120.00.
        own.set(QStringLiteral("GROSSAMT"), (core::leadingAmount(text(source, "SELLAMT")) +
                                             core::leadingAmount(text(source, "VAT")))
                                                .toVariant());
        own.set(QStringLiteral("COMONLY"), commissionOnly);
        platform::insertRow(db, QStringLiteral("FolderPriceDetails"),
                            storedRow(T::FolderPriceDetails, source, own, workingDate));
    }
}

// Hotel items, then their nights: each night's MAPROW names the row its item takes when the
// folder is loaded again (stored items by check-in date, then serial number).
void writeHotels(const Db &db, const QString &folderNo, const FolderRecord &record,
                 const QDate &workingDate) {
    const auto &hotels = record.table(T::HotelDetails);
    // A stored hotel with its place in the grid, counted from 1 as MAPROW counts, and the two
    // values the load order sorts by.
    struct Item {
        int gridRow;
        QDate dateIn;
        qint64 serial;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < hotels.size(); ++i) {
        if (!isStored(T::HotelDetails, hotels[i]))
            continue;
        // The date is converted as it will be stored, so a blank one sorts as the working date.
        // Sorting by the window's text would put the hotel in another place than the database
        // does.
        const QDate dateIn = platform::dates::fromVariant(
            storedValue(ColumnKind::DateOrWorking, text(hotels[i], "DATEIN"), workingDate));
        items.push_back({int(i) + 1, dateIn, core::leadingWhole(text(hotels[i], "SLNO"))});
    }
    writeRows(db, T::HotelDetails, record, folderNo, workingDate);

    std::vector<Item> byLoadOrder = items;
    // This order must stay the same as loadOrder gives for HotelDetails, "DATEIN, SLNO". If one
    // changes alone, nights attach to the wrong hotel when the folder is loaded again.
    std::stable_sort(byLoadOrder.begin(), byLoadOrder.end(), [](const Item &a, const Item &b) {
        return a.dateIn != b.dateIn ? a.dateIn < b.dateIn : a.serial < b.serial;
    });
    // Maps grid row to row after loading. If grid row 1 checks in on 10 May and row 2 on 3 May,
    // the load puts row 2 first, so 1 maps to 2 and 2 to 1, and a night with MAPROW 1 is stored
    // with 2.
    std::map<qint64, qint64> loadRow;
    for (std::size_t i = 0; i < byLoadOrder.size(); ++i)
        loadRow[byLoadOrder[i].gridRow] = qint64(i) + 1;

    for (const RowValues &source : record.table(T::HOTELTRANS)) {
        if (!isStored(T::HOTELTRANS, source))
            continue;
        RowValues row =
            storedRow(T::HOTELTRANS, source, {{QStringLiteral("FOLDERNO"), folderNo}}, workingDate);
        // The number is looked up from the window's row, not from the one just built. A night
        // whose hotel is not among the stored items keeps the MAPROW it came with.
        const auto it = loadRow.find(core::leadingWhole(text(source, "MAPROW")));
        if (it != loadRow.end())
            row.set(QStringLiteral("MAPROW"), it->second);
        platform::insertRow(db, QStringLiteral("HOTELTRANS"), row);
    }
}

// Called after the save's transaction has begun and on the same connection, so the staged upload
// goes together with the folder that was built from it.
void clearUploads(const Db &db, const FolderRecord &record) {
    if (record.upload)
        fnUploadDelete(db, record.upload->uploadNo, record.upload->system);
    for (const StagedUpload &u : record.uploadedFiles)
        fnUploadDelete(db, u.uploadNo, u.system);
}

// The newest "Folder Saved" history row (action 1) of the folder; none without one.
std::optional<platform::Row> lastFullSave(const Db &db, const QString &folderNo) {
    return db.row(QStringLiteral("SELECT ID, USERID, ACTIONDATE, ACTIONTIME FROM Message WHERE "
                                 "FOLDERNO = ? AND ACTIONID = 1 ORDER BY ID DESC"),
                  {folderNo});
}

// Another user's full save after the record was loaded would be replaced without a word: refused,
// naming who saved and when. The caller holds the folder's lock, so no save slips in after this.
void refuseSavedMeanwhile(const Db &db, const FolderRecord &record,
                          const FolderSaveContext &context, const QString &folderNo) {
    // A row counts when its ID is above the loaded stamp and its user is another one. With stamp
    // 40 and user 7, row 43 by user 7 is passed over, while row 45 by user 9 refuses the save.
    const auto last = db.row(QStringLiteral("SELECT USERID, ACTIONDATE, ACTIONTIME FROM Message "
                                            "WHERE FOLDERNO = ? AND ACTIONID = 1 AND ID > ? AND "
                                            "USERID <> ? ORDER BY ID DESC"),
                             {folderNo, record.savedStamp, context.userId});
    if (!last)
        return;
    const qint64 userId = last->integer(QStringLiteral("USERID"));
    QString name;
    // User names are kept in the system database. When it is not open, or has no name for the
    // number, the message says "user 9" instead, so the refusal does not depend on it.
    if (context.system.isOpen())
        name =
            platform::toText(context.system.scalar(
                                 QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {userId}))
                .trimmed();
    if (name.isEmpty())
        name = QStringLiteral("user %1").arg(userId);
    throw UserError(QStringLiteral("Folder %1 was saved by %2 on %3 at %4 after you opened it; "
                                   "nothing was saved. Open it again to see the changes.")
                        .arg(folderNo, name,
                             platform::dates::toDisplay(platform::dates::fromVariant(
                                 last->value(QStringLiteral("ACTIONDATE")))),
                             last->text(QStringLiteral("ACTIONTIME")).trimmed()));
}

// Locks the stored folder's header with a no-op update (a row every save keeps), so a receipt,
// an invoice or another save waits for this one, and reads it back. A folder another clerk
// deleted after the record was loaded is refused: the save would bring it back without its
// invoices and history. Then refused when another user saved it since (refuseSavedMeanwhile).
platform::Row lockStoredFolder(const Db &db, const FolderRecord &record,
                               const FolderSaveContext &context, const QString &folderNo) {
    const auto current = db.row(QStringLiteral("UPDATE FolderMaster SET STATUS = STATUS "
                                               "WHERE FOLDERNO = ? RETURNING STATUS, "
                                               "ALREADYPAID, AGAINST"),
                                {folderNo});
    if (!current)
        throw UserError(QStringLiteral("Folder %1 has been deleted by another user since it was "
                                       "opened; nothing was saved.")
                            .arg(folderNo));
    refuseSavedMeanwhile(db, record, context, folderNo);
    return *current;
}

QString saveFull(const Db &db, const FolderRecord &record, const FolderSaveContext &context) {
    QString folderNo = record.folderNo.trimmed();
    // Runs before the number is drawn and before the transaction opens, so a faulty amount or an
    // overlong text costs neither.
    checkFolderFields(db, record, context.workingDate);
    core::DrawnNumbers drawn;
    if (!record.stored) {
        // Drawn in its own short step, so a long save never holds up another user's numbering.
        folderNo = QString::number(drawn.draw(db, context.year, QStringLiteral("FOLDERNO")));
    }

    // The number was drawn before this transaction, so a rollback does not take it back. The whole
    // write therefore runs inside giveBackIfRefused, which is handed `drawn`; for a stored folder
    // nothing was drawn.
    core::giveBackIfRefused(db, context.year, drawn, [&] {
        platform::Transaction tx(db);
        // The window's figure is used for a new folder; for a stored one it is replaced below by
        // what the locked row holds.
        Money alreadyPaid = core::leadingAmount(record.headerText(QStringLiteral("ALREADYPAID")));
        // Only a refund or cancellation copy names its source; a stored folder keeps what it has.
        QString against;
        if (record.refundMode == QLatin1String("R") || record.refundMode == QLatin1String("PR"))
            against = record.sourceFolder;
        if (record.stored) {
            // What receipts and invoices stored meanwhile is kept.
            const platform::Row current = lockStoredFolder(db, record, context, folderNo);
            const qint64 status = current.integer(QStringLiteral("STATUS"));
            // Refuses when the stored status has moved to one of the codes 2 to 5 while the record
            // was still loaded with 0 or 1. A stored 2 against a record with 1 is refused; a
            // record that already carried 2 passes this test.
            if (status >= 2 && status <= 5 && record.status <= 1)
                throw UserError(QStringLiteral("Folder %1 has been %2 by another user since it "
                                               "was opened. Open it again to see its changes.")
                                    .arg(folderNo, folderStatusWord(int(status)).toLower()));
            // Receipts may have raised the amount since the window loaded it, so the locked row
            // counts and not the record. AGAINST is kept from there too, which overrides the value
            // taken from the refund mode.
            alreadyPaid = current.money(QStringLiteral("ALREADYPAID"));
            against = current.text(QStringLiteral("AGAINST"));
            // The header row stays (its lock with it); the detail rows are written anew.
            for (FolderTable table : kFolderTables)
                if (table != T::FolderMaster)
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = ?")
                                .arg(folderTableName(table)),
                            {folderNo});
        }
        clearUploads(db, record);

        // These fill the computed columns of the header. STATUS is written as Saved whatever the
        // record's own status was, and ALREADYPAID is the figure settled above.
        RowValues own;
        own.set(QStringLiteral("FOLDERNO"), folderNo);
        own.set(QStringLiteral("OWNER"), QString());
        own.set(QStringLiteral("STATUS"), int(FolderStatus::Saved));
        own.set(QStringLiteral("PCOMM"), QString());
        own.set(QStringLiteral("QUOTE"), QString());
        own.set(QStringLiteral("AGAINST"), against);
        own.set(QStringLiteral("LUPDATE"), platform::dates::toVariant(context.today));
        own.set(QStringLiteral("UID"), context.userId);
        own.set(QStringLiteral("ALREADYPAID"), alreadyPaid.toVariant());
        const RowValues header =
            storedRow(T::FolderMaster, record.header, own, context.workingDate);
        // A new folder goes straight to the insert, as the first test ends the condition. For a
        // stored one the update runs, and the insert follows only if it touched no row.
        if (!record.stored || platform::updateRow(db, QStringLiteral("FolderMaster"), header,
                                                  {{QStringLiteral("FOLDERNO"), folderNo}}) == 0)
            platform::insertRow(db, QStringLiteral("FolderMaster"), header);
        // Has to follow the header write, because a new folder has no row to update before it.
        db.exec(QStringLiteral("UPDATE FolderMaster SET Receipt = ? WHERE FOLDERNO = ?"),
                {core::GetFolderPaymentStatus(db, folderNo), folderNo});

        // Action 1 is what lastFullSave and refuseSavedMeanwhile search for. Under another number
        // this save would be invisible to a colleague who has the folder open, and could be
        // overwritten.
        addHistory(db, folderNo, context, 1, QStringLiteral("Folder Saved"));
        // Written with each full save while the flag is set, not just when it is first ticked.
        if (core::leadingWhole(record.headerText(QStringLiteral("TicketDelivered"))) > 0)
            addHistory(db, folderNo, context, 11, QStringLiteral("Ticket Delivered"));

        writeRows(db, T::PassengerMaster, record, folderNo, context.workingDate);
        fnSaveAirSegDetails(db, folderNo, record, context.workingDate);
        writeTickets(db, folderNo, record, context.workingDate);
        writePricing(db, folderNo, record, alreadyPaid, context.workingDate);
        writeHotels(db, folderNo, record, context.workingDate);
        for (FolderTable table :
             {T::CarDetails, T::InsuranceDetails, T::OthersDetails, T::TourDetails, T::RailDetails,
              T::CruiseDetails, T::TransfersDetails})
            writeRows(db, table, record, folderNo, context.workingDate);
        // Comes after the last detail row and before the commit, so the totals are built from the
        // new rows and become visible together with them.
        core::refreshFolderTotals(db, folderNo);
        tx.commit();
    });
    return folderNo;
}

// An invoiced, refunded or cancelled folder keeps its prices and items; only its notes,
// references, ticket numbers and dates, hotel texts and segments change.
QString saveRestricted(const Db &db, const FolderRecord &record, const FolderSaveContext &context) {
    const QString folderNo = record.folderNo.trimmed();
    const QDate working = context.workingDate;
    platform::Transaction tx(db);
    // Called for the lock and the refusals; the returned row is not needed, because status, paid
    // amount and AGAINST are not written here.
    lockStoredFolder(db, record, context, folderNo);
    const auto header = [&](const char *column, ColumnKind kind) {
        return storedValue(kind, record.headerText(QString::fromLatin1(column)), working);
    };
    // Columns not listed keep what invoices and receipts have stored. No "Folder Saved" row is
    // added either, so this kind of save does not move the stamp that full saves are compared
    // with.
    platform::updateRow(
        db, QStringLiteral("FolderMaster"),
        {{QStringLiteral("NOTES"), header("NOTES", ColumnKind::Trimmed)},
         {QStringLiteral("NOTESTOPRINT"), header("NOTESTOPRINT", ColumnKind::Trimmed)},
         {QStringLiteral("TicketDelivered"), header("TicketDelivered", ColumnKind::Flag)},
         {QStringLiteral("Optdate"), header("Optdate", ColumnKind::DateOr1900)},
         {QStringLiteral("PONO"), header("PONO", ColumnKind::Trimmed)}},
        {{QStringLiteral("FOLDERNO"), folderNo}});
    if (core::leadingWhole(record.headerText(QStringLiteral("TicketDelivered"))) > 0)
        addHistory(db, folderNo, context, 11, QStringLiteral("Ticket Delivered"));

    // Tickets are found by their serial number and changed in place. Number and date are the two
    // columns written, so fares and amounts stay as invoiced.
    for (const RowValues &ticket : record.table(T::AirTicketDetails)) {
        if (text(ticket, "PASSNAME").isEmpty())
            continue;
        platform::updateRow(
            db, QStringLiteral("AirTicketDetails"),
            {{QStringLiteral("TICKETNO"), text(ticket, "TICKETNO")},
             {QStringLiteral("TICKDATE"),
              storedValue(ColumnKind::DateOrNull, text(ticket, "TICKDATE"), working)}},
            {{QStringLiteral("FOLDERNO"), folderNo},
             {QStringLiteral("SLNO"), core::leadingWhole(text(ticket, "SLNO"))}});
    }
    for (const RowValues &hotel : record.table(T::HotelDetails)) {
        if (text(hotel, "SUPPNAME").isEmpty())
            continue;
        // Just descriptive texts are gathered, taken as typed without trimming; dates, supplier
        // and amounts of the hotel are left alone.
        RowValues texts;
        for (const char *c : {"ADDRESS", "RDESC", "VOUCHER", "CONFNO", "GENINFO", "PHONE", "FAX",
                              "ROOMRDESC", "CANPOLICY"})
            texts.set(QString::fromLatin1(c), text(hotel, c));
        // The search uses STOREDSLNO, set by loadFolderTable, and not the SLNO shown in the grid,
        // so the stored row is still found if the shown number has changed.
        platform::updateRow(
            db, QStringLiteral("HotelDetails"), texts,
            {{QStringLiteral("FOLDERNO"), folderNo},
             {QStringLiteral("SLNO"), core::leadingWhole(text(hotel, "STOREDSLNO"))}});
    }
    // Segments are replaced as a whole, unlike tickets and hotels, so added, removed and reordered
    // ones need no matching. The delete must come first, or the old rows would remain beside the
    // new.
    db.exec(QStringLiteral("DELETE FROM AirSegDetails WHERE FOLDERNO = ?"), {folderNo});
    fnSaveAirSegDetails(db, folderNo, record, working);
    core::refreshFolderTotals(db, folderNo); // the segments date the folder's ATOL range rows
    tx.commit();
    return folderNo;
}

// The window's text of a stored value.
QString displayText(ColumnKind kind, const QVariant &value) {
    // A null becomes an empty text before the kind is looked at; otherwise a missing number would
    // be shown as 0.
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::DateOrWorking:
    case ColumnKind::DateOr1900:
    case ColumnKind::DateOrNull:
        return platform::dates::toDisplay(platform::dates::fromVariant(value));
    case ColumnKind::Amount:
        return Money::fromVariant(value).toPlainText();
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return QString::number(platform::toInteger(value));
    default:
        return platform::toText(value);
    }
}

// The kind of a column the save computes, for showing it again.
ColumnKind computedKind(const QString &column) {
    // The map marks these columns as Computed and does not say what they hold, so the lists here
    // supply it. A computed column in none of them is shown as plain text, so a new amount or
    // number column must be added.
    static const QStringList amounts = {QStringLiteral("ALREADYPAID"), QStringLiteral("PAIDAMT"),
                                        QStringLiteral("GROSSAMT"),    QStringLiteral("UBTAX"),
                                        QStringLiteral("YQR"),         QStringLiteral("OTHCHARGE"),
                                        QStringLiteral("DISAMT")};
    static const QStringList integers = {QStringLiteral("STATUS"), QStringLiteral("UID"),
                                         QStringLiteral("ITEMNO"), QStringLiteral("PRTYCODE"),
                                         QStringLiteral("VOUCHER")};
    if (column == QLatin1String("LUPDATE"))
        return ColumnKind::DateOrNull;
    if (amounts.contains(column))
        return ColumnKind::Amount;
    if (integers.contains(column))
        return ColumnKind::Integer;
    return ColumnKind::Text;
}

// The columns of a loaded row by the table's map; computed columns as stored.
RowValues loadedRow(FolderTable table, const platform::Row &stored) {
    RowValues row;
    for (const FolderColumn &c : folderTable(table).columns) {
        const QString name = QString::fromLatin1(c.name);
        // Columns of the map that the database row lacks are left unset, and rowText then reads
        // them as empty.
        if (!stored.has(name))
            continue;
        ColumnKind kind = c.kind;
        if (kind == ColumnKind::Computed)
            kind = computedKind(name);
        row.set(name, displayText(kind, stored.value(name)));
    }
    return row;
}

// The order decides each row's place in the grid, and for hotels the place that MAPROW refers to;
// writeHotels sorts by the same two columns. A null result means no ORDER BY is added.
const char *loadOrder(FolderTable table) {
    switch (table) {
    case T::AirSegDetails:
        return "SLNO, ITEMNO";
    case T::FolderPriceDetails:
        return "ITEMNO";
    case T::HotelDetails:
        return "DATEIN, SLNO";
    case T::HOTELTRANS:
        return "MAPROW, ITEMNO";
    case T::PassengerMaster:
    case T::FolderMaster:
        return nullptr;
    default:
        return "SLNO";
    }
}

} // namespace

QVariant storedValue(ColumnKind kind, const QString &text, const QDate &workingDate) {
    switch (kind) {
    case ColumnKind::Text:
        return text;
    case ColumnKind::Trimmed:
        return text.trimmed();
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return core::leadingWhole(text);
    case ColumnKind::Amount:
        return core::leadingAmount(text).toVariant();
    // Reads the number as an amount but returns it as plain text, for a column that keeps numbers
    // as text.
    case ColumnKind::NumberText:
        return core::leadingAmount(text).toPlainText();
    case ColumnKind::DateOrWorking:
    case ColumnKind::DateOr1900:
    case ColumnKind::DateOrNull: {
        // The three date kinds differ just in what a blank turns into: the working date, 1 January
        // 1900 or no date. A filled text is treated alike for all three.
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            if (kind == ColumnKind::DateOrWorking)
                return platform::dates::toVariant(workingDate);
            if (kind == ColumnKind::DateOr1900)
                return platform::dates::toVariant(kNoDate);
            return platform::dates::toVariant(QDate());
        }
        const QDate date = platform::dates::parseDisplay(trimmed);
        // Text that is no date stops the save by an exception, so it does not slip in as a blank.
        // A full save meets this in checkFolderFields, before a number is drawn.
        if (!date.isValid())
            throw UserError(QStringLiteral("\"%1\" is not a date.").arg(trimmed));
        return platform::dates::toVariant(date);
    }
    // storedRow deals with these two kinds before it gets here; a direct call with one of them
    // gets an empty value.
    case ColumnKind::Computed:
    case ColumnKind::WindowOnly:
        break;
    }
    return {};
}

void fnUploadDelete(const Db &db, qint64 uploadNo, import::ReservationSystem system) {
    import::removeUpload(db, uploadNo, system);
}

// Opens no transaction, so a caller that needs all or nothing has to hold one, as
// deleteFolderWhole does. The totals are refreshed last, when the folder's rows are gone.
void deleteFolder(const Db &db, const QString &folderNo) {
    for (FolderTable table : kFolderTables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE FOLDERNO = ?").arg(folderTableName(table)),
                {folderNo});
    core::refreshFolderTotals(db, folderNo);
}

QString saveFolder(const Db &db, const FolderRecord &record, const FolderSaveContext &context,
                   SaveKind kind) {
    return kind == SaveKind::Full ? saveFull(db, record, context)
                                  : saveRestricted(db, record, context);
}

std::optional<FolderRecord> loadFolder(const Db &db, const QString &folderNo) {
    const auto header =
        db.row(QStringLiteral("SELECT * FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo});
    if (!header)
        return std::nullopt;
    FolderRecord record;
    record.folderNo = folderNo;
    record.stored = true;
    record.status = int(header->integer(QStringLiteral("STATUS")));
    record.sourceFolder = header->text(QStringLiteral("AGAINST"));
    // Read before the detail rows. If another user's full save lands while those are being read,
    // its history row has a higher ID than this stamp, and a later full save of the record is
    // refused.
    if (const auto saved = lastFullSave(db, folderNo))
        record.savedStamp = saved->integer(QStringLiteral("ID"));
    record.header = loadedRow(T::FolderMaster, *header);
    for (FolderTable table : kFolderTables) {
        if (table != T::FolderMaster)
            record.table(table) = loadFolderTable(db, folderNo, table);
    }
    return record;
}

// Rows come back in load order, so a row's index plus one is the number that the MAPROW of the
// hotel nights refers to.
std::vector<RowValues> loadFolderTable(const Db &db, const QString &folderNo, FolderTable table) {
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE FOLDERNO = ?").arg(folderTableName(table));
    if (const char *order = loadOrder(table))
        sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(order);
    std::vector<RowValues> rows;
    for (const platform::Row &stored : db.rows(sql, {folderNo})) {
        RowValues row = loadedRow(table, stored);
        if (table == T::HotelDetails) {
            // The stored serial number a restricted re-save finds the item by; the row
            // number when the item has none.
            const qint64 serial = stored.integer(QStringLiteral("SLNO"));
            // The row is not in `rows` yet, so the size plus one is its own place: the third hotel
            // without a serial number gets 3.
            row.set(QStringLiteral("STOREDSLNO"), serial != 0 ? serial : qint64(rows.size()) + 1);
        }
        rows.push_back(row);
    }
    return rows;
}

// Catches hotels that would vanish in the save: isStored drops a hotel with supplier code 0, and
// its Payable would go with it. Zero or negative amounts are not reported.
bool FoundHotelError(const FolderRecord &record) {
    for (const RowValues &hotel : record.table(T::HotelDetails)) {
        if (core::leadingAmount(text(hotel, "PAYABLE")) > Money() &&
            core::leadingWhole(text(hotel, "SUPPRTYCODE")) == 0)
            return true;
    }
    return false;
}

bool FoundAnyDateError(const FolderRecord &record) {
    // A blank text is judged by the table's rule and not by the parser. A tour with a supplier and
    // no DATE1 is an error, while a car line with no DATE1 is accepted.
    const auto bad = [](const QString &value, bool blankCounts) {
        const QString t = value.trimmed();
        if (t.isEmpty())
            return blankCounts;
        return !platform::dates::parseDisplay(t).isValid();
    };
    struct Check {
        FolderTable table;
        std::vector<const char *> columns;
        bool onlySupplied; // rows with a supplier; a blank date counts
    };
    const Check checks[] = {
        {T::PassengerMaster, {"DOB"}, false},
        {T::AirSegDetails, {"AIRDATE", "ARRDATE"}, false},
        {T::AirTicketDetails, {"TICKDATE", "BDATE", "ADATE"}, false},
        {T::HotelDetails, {"DATEIN", "DATEOUT"}, false},
        {T::CarDetails, {"DATE1", "DATE2"}, false},
        {T::TourDetails, {"DATE1", "DATE2"}, true},
        {T::RailDetails, {"DEPDATE", "ARRDATE"}, true},
        {T::CruiseDetails, {"DEPDATE", "ARRDATE"}, true},
        {T::InsuranceDetails, {"DATEF", "DATET"}, false},
        {T::TransfersDetails, {"DEPDATE"}, true},
    };
    for (const Check &check : checks) {
        // Rows are looked at whether or not isStored would keep them, so a wrong date counts even
        // on a line that would not be written.
        for (const RowValues &row : record.table(check.table)) {
            if (check.onlySupplied && text(row, "SUPPNAME").trimmed().isEmpty())
                continue;
            for (const char *column : check.columns) {
                if (bad(text(row, column), check.onlySupplied))
                    return true;
            }
        }
    }
    return false;
}

// The tests run in a fixed order and the first one that fails gives the answer, so a record with
// several faults shows them one at a time. An empty result means the folder may be saved. Nothing
// is written here.
std::optional<FolderRefusal> checkFolder(const Db &db, const FolderRecord &record,
                                         const FolderSaveContext &context) {
    // Fetches the text in the user's language and keeps the number with it; `focus` names the box
    // to go to and stays empty when there is none.
    const auto refuse = [&](qint64 id, const QString &focus = {}, const QString &p1 = {},
                            const QString &p2 = {}) {
        return FolderRefusal{core::messageText(context.system, id, context.languageId, p1, p2),
                             focus, id};
    };
    if (record.folderNo.trimmed().isEmpty())
        return refuse(24);
    if (core::leadingAmount(record.totalSell).isZero())
        return refuse(25);
    if (core::leadingWhole(record.headerText(QStringLiteral("PRTYCODE"))) == 0 ||
        record.headerText(QStringLiteral("CUSTOMERNAME")).isEmpty())
        return refuse(26, QStringLiteral("txtPartyUserCode"));
    if (record.headerText(QStringLiteral("DESTINAION")).isEmpty())
        return refuse(27);
    if (FoundHotelError(record))
        return refuse(28);
    if (FoundAnyDateError(record))
        return refuse(29);
    const bool refundCopy =
        record.refundMode == QLatin1String("R") || record.refundMode == QLatin1String("PR");
    // A refund or cancellation copy is exempt, since its source folder can hold the same locator.
    // The folder's own number goes along with the question, and id 0 marks a text that is not
    // taken from the message catalogue.
    const QString locator = record.headerText(QStringLiteral("UPLOADRCL")).trimmed();
    if (!locator.isEmpty() && !refundCopy && FoundPNR(db, locator, record.folderNo.trimmed()))
        return FolderRefusal{
            QStringLiteral("PNR already exists. You can't save this folder"), {}, 0};

    const auto &tickets = record.table(T::AirTicketDetails);
    // The supplier of a ticket with BSP 1 must be marked as self-billing. The lookup runs once per
    // such ticket and stops at the first supplier without the mark.
    for (const RowValues &ticket : tickets) {
        if (core::leadingWhole(text(ticket, "BSP")) != 1)
            continue;
        if (!db.row(QStringLiteral("SELECT SELFBILLING FROM QEL0002SUPP WHERE PRTYCODE = ? AND "
                                   "SELFBILLING = 'Yes'"),
                    {core::leadingWhole(text(ticket, "PRTYCODE"))}))
            return refuse(30);
    }
    // A second pass, so a supplier fault on a later ticket is reported before a date fault on an
    // earlier one. FoundAnyDateError accepts a blank TICKDATE; for a ticket with BSP 1 it is
    // refused here.
    for (const RowValues &ticket : tickets) {
        if (core::leadingWhole(text(ticket, "BSP")) == 1 &&
            !platform::dates::parseDisplay(text(ticket, "TICKDATE").trimmed()).isValid())
            return refuse(31);
    }
    if (context.ticketRegister) {
        // A refund copy repeats tickets of its source folder, so the register is asked on behalf
        // of that folder. Asked under the copy's own number, they could look like tickets issued
        // elsewhere.
        const QString folder = refundCopy ? record.sourceFolder : record.folderNo.trimmed();
        for (const RowValues &ticket : tickets) {
            const QString number = text(ticket, "TICKETNO").trimmed();
            if (number.isEmpty())
                continue;
            const QString answer = TicketStatus(db, number, folder);
            // An empty answer or "N" lets the ticket pass. "E" gives message 32; "I" gives 33 with
            // the word Issued, and what remains gives 33 with Void.
            if (answer.isEmpty() || answer == QLatin1String("N"))
                continue;
            if (answer == QLatin1String("E"))
                return refuse(32, {}, number);
            return refuse(33, {}, number,
                          answer == QLatin1String("I") ? QStringLiteral("Issued")
                                                       : QStringLiteral("Void"));
        }
    }
    return std::nullopt;
}

} // namespace tarvik::travel::folder
