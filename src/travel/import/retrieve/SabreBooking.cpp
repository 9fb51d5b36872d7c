/*
 * Fills the folder window from the staged Sabre tables of one upload. The prepare function runs
 * first: it may reset the form, then checks the airline and city codes, and a false result stops
 * the retrieve. The map function then writes tickets, air segments, hotel, rail and transfer
 * lines, passengers, remarks and back-office lines, in that order. Passengers come after tickets
 * because they take over the ticket rows already there and fill in just the missing names. The
 * steps share the BookingMapping, which gives them the window, the database, the upload number and
 * the dates used to complete a day and month.
 */
#include "travel/import/retrieve/SabreBooking.h"

#include "core/lookups/TravelLookups.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/SupplierCommission.h"

#include <QSet>
#include <algorithm>

namespace tarvik::travel::import::retrieve {

namespace tc = folder::ticketCol;
namespace pc = folder::passCol;
namespace hc = folder::hotelCol;

// The files of this folder build as one unit: the helpers keep to a namespace of their own.
namespace {
namespace sabremap {

// Ends each line of the notes, and is also handed to the code-check messages as their second
// parameter.
const QString kLineBreak = QStringLiteral("\r\n");
// Both commission calls for a hotel line must get the same product number, or the basis and the
// payable amount would not belong together.
constexpr qint64 kHotelProduct = 2;

// The text of a staged number (NUMERIC column): its exact amount, "" when missing.
QString stagedNumber(const QVariant &value) {
    return value.isNull() ? QString() : platform::Money::fromVariant(value).toPlainText();
}

// The staged value, or the fallback when it is missing (Null).
QString orElse(const platform::Row &row, const QString &column, const QString &fallback) {
    // Only Null switches to the fallback column; a staged empty text is kept as it is.
    return row.isNull(column) ? row.text(fallback) : row.text(column);
}

QString wholeNumberText(const QString &text) {
    return core::leadingAmount(text.trimmed()).toPlainText();
}

// ---- The code check ----

bool askToAdd(folder::FolderWindow &w, qint64 messageId, const QString &code) {
    const auto &c = w.context();
    return platform::Messages::yes(
        core::messageText(c.system, messageId, c.languageId, code, kLineBreak),
        core::programTitle(), nullptr, platform::Icon::Information);
}

// Reports an unlisted code and opens its record on Yes; false when the rights check refused.
bool offerRecord(BookingMapping &m, qint64 messageId, const QString &moduleId, const QString &view,
                 const QString &code) {
    // A No is not a refusal: the code stays unlisted and the import goes on.
    if (!askToAdd(m.window, messageId, code))
        return true;
    if (!m.window.checkRight(moduleId))
        return false;
    // With no opener set, a Yes still passes the check and nothing is opened.
    if (m.openReferenceRecord)
        m.openReferenceRecord(view, code);
    return true;
}

// Walks the air segments and offers to add airlines and cities the tables lack. The last code
// reported is remembered so the user is not asked twice in a row: with JFK unlisted, LHR to JFK
// reports it as an arrival, and JFK to LHR then skips it as a departure. A booking without air
// segments passes.
bool checkCodes(BookingMapping &m) {
    QString lastAirline, lastDeparture, lastArrival;
    const auto listed = [&](const QString &sql, const QVariant &code) {
        return m.db.row(sql, {code}).has_value();
    };
    const QString airlineSql = QStringLiteral("SELECT 1 FROM AirwaysMaster WHERE AIRID = ?");
    const QString citySql = QStringLiteral("SELECT 1 FROM CityCodes WHERE CITYID = ?");
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT IU3CAR, IU3DCC, IU3ACC FROM SabreM3 WHERE UPLOADNO = ? "
                                  "AND IU3PRC = 1 ORDER BY SEQNO"),
                   {m.uploadNo})) {
        const QVariant airline = row.value(QStringLiteral("IU3CAR"));
        // A segment without an airline has nothing to look up; mapSegments later writes it as
        // ARNK. The comparison stands before the query, so a repeated code costs no database call.
        if (!airline.isNull() && platform::toText(airline) != lastAirline &&
            !listed(airlineSql, airline)) {
            lastAirline = platform::toText(airline);
            if (!offerRecord(m, 60, QStringLiteral("01.08"), QStringLiteral("Airways"),
                             lastAirline))
                return false;
        }
        // The flag tells which of the two memories takes a newly reported city, while the test
        // below looks at both.
        for (const auto &[column, isDeparture] : {std::pair{QStringLiteral("IU3DCC"), true},
                                                  std::pair{QStringLiteral("IU3ACC"), false}}) {
            const QVariant city = row.value(column);
            const QString code = platform::toText(city);
            if (city.isNull() || code == lastDeparture || code == lastArrival ||
                listed(citySql, city))
                continue;
            (isDeparture ? lastDeparture : lastArrival) = code;
            if (!offerRecord(m, 61, QStringLiteral("01.07"), QStringLiteral("CityCodes"), code))
                return false;
        }
    }
    return true;
}

// ---- Tickets ----

// The passenger of a ticket line: the number in IU5MIN's first two characters when both are
// digits, else IU5PTY when it is one; no passenger otherwise (the line is left out).
QString digitTest(const QString &character) {
    // Testing one character against a list makes letters, blanks, empty text and Null all fail, so
    // the CAST in the ticket query is reached with digits alone.
    return character + QStringLiteral(" IN ('0','1','2','3','4','5','6','7','8','9')");
}

QString ticketQuery() {
    const QString min = QStringLiteral("m5.IU5MIN");
    const QString pty = QStringLiteral("m5.IU5PTY");
    // An IU5MIN of "02A" gives passenger 2. If that test fails, an IU5PTY of "3" gives 3: the
    // added '0' makes "30", so the test of the second character also passes for a single digit,
    // while "12" is tested on its own 2.
    const QString passenger =
        QStringLiteral("CASE WHEN %1 AND %2 THEN CAST(SUBSTR(%3, 1, 2) AS INTEGER) "
                       "WHEN LENGTH(%4) BETWEEN 1 AND 2 AND %5 AND %6 THEN CAST(%4 AS INTEGER) END")
            .arg(digitTest(QStringLiteral("SUBSTR(%1, 1, 1)").arg(min)),
                 digitTest(QStringLiteral("SUBSTR(%1, 2, 1)").arg(min)), min, pty,
                 digitTest(QStringLiteral("SUBSTR(%1, 1, 1)").arg(pty)),
                 digitTest(QStringLiteral("SUBSTR(%1 || '0', 2, 1)").arg(pty)));
    // Newest ticket first by the last four characters of the remark, then by ticket number.
    const QString remarkTail =
        QStringLiteral("CASE WHEN LENGTH(m5.IU5VR8) > 4 THEN SUBSTR(m5.IU5VR8, "
                       "LENGTH(m5.IU5VR8) - 3) ELSE COALESCE(m5.IU5VR8, '') END");
    // The left join keeps a ticket line that has no SabreM2 row, and its values then come from
    // SabreM5. A line without a passenger number drops out, because Null equals no IU1PNO. The
    // sort compares the remark's tail as text: "XX0512" has six characters, so it is cut from the
    // third and sorts as "0512".
    return QStringLiteral(
               "SELECT m5.IU5VR1, m5.IU5VR3, m5.IU5VR4, m5.IU5VR5, m5.IU5VR6, m5.IU5VR7, "
               "m5.IU5VR8, m2.IU2VAL, m2.IU2IND, m2.IU2SN2, m2.IU2FCC, m2.IU2END, m2.IU2FSN, "
               "m2.IU2FAR, m2.IU2ID1, m2.IU2T1S, m2.IU2TX1, m2.IU2ID2, m2.IU2T2S, m2.IU2TX2, "
               "m2.IU2ID3, m2.IU2T3S, m2.IU2TX3, m2.IU2TFS, m2.IU2TFR, m2.IU2PCT, m2.IU2COM, "
               "m2.IU2EFR, m0.IU0IAG, m0.IU0ATC, m0.IU0MDT, m0.FNAME, m1.IU1PNM "
               "FROM SabreM5 m5 "
               "LEFT JOIN SabreM2 m2 ON m2.UPLOADNO = m5.UPLOADNO AND m2.IU2TNO = m5.IU5VR4 "
               "JOIN SabreM0 m0 ON m0.UPLOADNO = m5.UPLOADNO "
               "JOIN SabreM1 m1 ON m1.UPLOADNO = m5.UPLOADNO AND m1.IU1PNO = %1 "
               "WHERE m5.UPLOADNO = ? AND m0.IU0TYP IN ('1', '2', '5', 'D') "
               "ORDER BY %2 DESC, m5.IU5VR4, m5.SEQNO, m1.SEQNO")
        .arg(passenger, remarkTail);
}

// The booking header's date as the ticket date of tickets without their own: the day and month
// of SabreHeader completed by the financial year rule.
QString headerTicketDate(const BookingMapping &m) {
    const auto header =
        m.db.row(QStringLiteral("SELECT Header2, Header3 FROM SabreHeader WHERE UPLOADNO = ?"),
                 {m.uploadNo});
    // No header row, or one lacking its day or month, gives an empty date, and tickets that rely
    // on it stay undated.
    if (!header)
        return {};
    const QString day = header->text(QStringLiteral("Header2")).trimmed();
    const QString month = header->text(QStringLiteral("Header3")).trimmed();
    if (day.isEmpty() || month.isEmpty())
        return {};
    const QString completed = dayMonthDate(day + month, m.yearId, m.computerDate);
    const QDate date = platform::dates::parseDisplay(completed);
    // A date that falls in the year of the year id is kept. Anything else, unreadable text
    // included, is written with the following year: with year id 2024, day 05 and month FEB, a
    // result outside 2024 becomes "05/FEB/2025".
    if (date.isValid() && QString::number(date.year()) == m.yearId)
        return platform::dates::toDisplay(date);
    return day + QLatin1Char('/') + month + QLatin1Char('/') +
           QString::number(m.yearId.toInt() + 1);
}

// A validating airline's number and name (AIRWAYSCODE, AIRNAME); "0" and the code itself for an
// airline not in the list.
struct ValidatingAirline {
    QString number, name;
};

// Writes one grid row for each line of the ticket query, starting at row 1. Every ticket gets the
// airline and cities of the booking's first air segment, whatever route the ticket itself covers.
void mapTickets(BookingMapping &m, const platform::Row &firstSegment) {
    folder::FolderWindow &w = m.window;
    const QString headerDate = headerTicketDate(m);
    QHash<QString, ValidatingAirline> airlines;
    // Answers are kept by code, misses as well, so a booking with many tickets of one airline runs
    // this query once.
    const auto validating = [&](const QString &code) {
        const auto found = airlines.constFind(code);
        if (found != airlines.constEnd())
            return *found;
        const auto row = m.db.row(
            QStringLiteral("SELECT AIRWAYSCODE, AIRNAME FROM AirwaysMaster WHERE AIRID = ?"),
            {code});
        const ValidatingAirline airline{row ? row->text(QStringLiteral("AIRWAYSCODE"))
                                            : QStringLiteral("0"),
                                        row ? row->text(QStringLiteral("AIRNAME")) : code};
        airlines.insert(code, airline);
        return airline;
    };
    int r = 1;
    for (const platform::Row &t : m.db.rows(ticketQuery(), {m.uploadNo})) {
        ensureRow(w.GrdAirTickets, r);
        const auto put = [&](int col, const QString &value) {
            w.GrdAirTickets.setGrd(r, col, value);
        };
        const auto text = [&](const char *column) { return t.text(QString::fromLatin1(column)); };
        const auto number = [&](const char *column) {
            return stagedNumber(t.value(QString::fromLatin1(column)));
        };
        // A ticket line without its ticket row keeps its own values.
        const auto numberOr = [&](const char *column, const char *fallback) {
            // The two sources differ in form: the first column is a number turned into exact text,
            // the fallback is passed on as the text it was staged as.
            return t.isNull(QString::fromLatin1(column)) ? text(fallback) : number(column);
        };
        put(tc::Gds, m.chosen.system);
        put(tc::Airline, firstSegment.text(QStringLiteral("IU3CAR")));
        put(tc::From, firstSegment.text(QStringLiteral("IU3DCC")));
        put(tc::To, firstSegment.text(QStringLiteral("IU3ACC")));
        put(68, text("IU5VR8"));
        // Number and name both come from this one code, so they agree even when it is the ticket
        // line that supplies it. Column 31 further down takes IU2VAL alone and stays empty in that
        // case.
        const QString airlineCode = orElse(t, QStringLiteral("IU2VAL"), QStringLiteral("IU5VR3"));
        const ValidatingAirline airline = validating(airlineCode);
        put(tc::ValidatingCode, airline.number);
        put(70, airline.name);
        // "DOE/JANE MRS" becomes "DOE JANE MRS"; mapPassengers builds its names for ticket rows in
        // the same way.
        put(tc::Pax, text("IU1PNM").replace(QLatin1Char('/'), QLatin1Char(' ')));
        put(tc::TicketNo, text("IU5VR4"));
        put(tc::Type, orElse(t, QStringLiteral("IU2IND"), QStringLiteral("IU5VR1")));
        put(13, orElse(t, QStringLiteral("IU2SN2"), QStringLiteral("IU0IAG")));
        put(14, wholeNumberText(text("IU0ATC")));
        const QString currency = text("IU2FCC");
        // A missing or blank currency is taken as GBP.
        put(15, currency.trimmed().isEmpty() ? QStringLiteral("GBP") : currency);
        put(38, text("IU2END"));
        put(18, text("IU2FSN"));
        put(19, numberOr("IU2FAR", "IU5VR6"));
        // The test looks at the same two columns the fare was taken from, and at the staged values
        // rather than the grid text. If another source for the fare is added above, it has to be
        // added here too.
        m.noteFare(r, isStaged(t.value(QStringLiteral("IU2FAR"))) ||
                          isStaged(t.value(QStringLiteral("IU5VR6"))));
        put(20, text("IU2ID1"));
        put(21, text("IU2T1S"));
        put(22, numberOr("IU2TX1", "IU5VR7"));
        put(23, text("IU2ID2"));
        put(24, text("IU2T2S"));
        put(25, number("IU2TX2"));
        put(26, text("IU2ID3"));
        put(27, text("IU2T3S"));
        put(28, number("IU2TX3"));
        put(29, text("IU2TFS"));
        put(30, number("IU2TFR"));
        put(31, text("IU2VAL"));
        put(tc::FileName, text("FNAME"));
        put(46, text("IU2PCT"));
        put(47, numberOr("IU2COM", "IU5VR5"));
        // Five characters, such as "05MAR", are a day and month to be completed; a text of any
        // other length falls back to the header date, which was worked out once for all tickets.
        const QString issued = text("IU0MDT");
        put(tc::TicketDate,
            issued.size() == 5 ? dayMonthDate(issued, m.yearId, m.computerDate) : headerDate);
        put(67, number("IU2EFR"));
        w.chkComOnlyEnabled = true;
        r = nextFilledRow(r, {&w.GrdAirTickets});
    }
}

// ---- Segments ----

struct FareBasis {
    // The segment number is not kept, because mapSegments pairs these lines with the segments by
    // position.
    QString basis, baggage;
};

// The distinct fare-basis lines of the booking's air segments, in the order of the file.
std::vector<FareBasis> fareBasisLines(const BookingMapping &m,
                                      const std::vector<platform::Row> &segments) {
    // SabreM4 lines are matched against these item numbers, so lines for anything other than the
    // given air segments are left out.
    QSet<qint64> segmentNumbers;
    for (const platform::Row &s : segments)
        segmentNumbers.insert(s.integer(QStringLiteral("IU3ITN")));
    std::vector<FareBasis> lines;
    QSet<QString> seen;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT IU4SEG, IU4FBS, IU4AWL FROM SabreM4 WHERE UPLOADNO = ? "
                                  "ORDER BY SEQNO"),
                   {m.uploadNo})) {
        const QString segment = row.text(QStringLiteral("IU4SEG"));
        if (!segmentNumbers.contains(qint64(core::leadingNumber(segment))))
            continue;
        const FareBasis line{row.text(QStringLiteral("IU4FBS")),
                             row.text(QStringLiteral("IU4AWL"))};
        // The line feeds keep the parts of the key apart; without them segment 1 with basis "2Y"
        // and segment 12 with basis "Y" would look the same. As the segment is part of the key,
        // the same basis on two segments is kept twice.
        if (seen.contains(segment + QLatin1Char('\n') + line.basis + QLatin1Char('\n') +
                          line.baggage))
            continue;
        seen.insert(segment + QLatin1Char('\n') + line.basis + QLatin1Char('\n') + line.baggage);
        lines.push_back(line);
    }
    return lines;
}

// Fills the boxes of the air segment form for one segment after another and saves each through the
// form's own button handler.
void mapSegments(BookingMapping &m, const std::vector<platform::Row> &segments) {
    folder::FolderWindow &w = m.window;
    const std::vector<FareBasis> fareBasis = fareBasisLines(m, segments);
    // Takes the last item off until none is left, so no class from an earlier booking remains in
    // the list.
    while (w.ClassFol.count() > 0)
        w.ClassFol.RemoveItem(w.ClassFol.count());
    // Goes into the date box of a segment without a departure date, together with a ticked
    // chkOpening, so this date must not be read as a real one.
    const QString openDate = platform::dates::toDisplay(QDate(1900, 1, 1));
    for (size_t k = 0; k < segments.size(); ++k) {
        const platform::Row &s = segments[k];
        const auto text = [&](const char *column) { return s.text(QString::fromLatin1(column)); };
        const QString staged = text("IU3DDT").trimmed();
        const QString departure =
            staged.isEmpty() ? QString() : dayMonthDate(staged, m.yearId, m.computerDate);
        // The folder's own date comes from the first segment alone; if that one is undated the box
        // keeps what it had, even when later segments have dates.
        if (k == 0 && !staged.isEmpty())
            w.setBox(QStringLiteral("DtpDate"), departure);
        const QString airline = text("IU3CAR");
        // ARNK is the customary airline entry for a surface sector, a stretch not flown.
        w.setBox(QStringLiteral("txtAirLine"),
                 airline.isEmpty() ? QStringLiteral("ARNK") : airline);
        w.setBox(QStringLiteral("txtFlightNo"), text("IU3FLT"));
        w.setBox(QStringLiteral("txtClass"), text("IU3CLS"));
        w.setBox(QStringLiteral("txtSeats"), QStringLiteral(" "));
        w.setBox(QStringLiteral("txtAirSegStatus"), text("IU3AAC"));
        w.setBox(QStringLiteral("DtpAirSegDate"), staged.isEmpty() ? openDate : departure);
        w.setBox(QStringLiteral("chkOpening"),
                 staged.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        w.setBox(QStringLiteral("txtDepCity"), text("IU3DCC"));
        w.setBox(QStringLiteral("txtArrCity"), text("IU3ACC"));
        w.setBox(QStringLiteral("txtDepTime"), text("IU3DTM"));
        w.setBox(QStringLiteral("txtArrTime"), text("IU3ATM"));
        w.setBox(QStringLiteral("txts"), text("IU3NOS"));
        // With fewer fare-basis lines than segments, the remaining segments leave these two boxes
        // unwritten.
        if (k < fareBasis.size()) {
            w.setBox(QStringLiteral("txtFareBasis"), fareBasis[k].basis);
            w.setBox(QStringLiteral("txtBaggAllow"), fareBasis[k].baggage);
        }
        w.setBox(QStringLiteral("txtPNRNo"), m.chosen.locator);
        w.setBox(QStringLiteral("txtRcl"), w.box(QStringLiteral("txtPNRNo")));
        w.setBox(QStringLiteral("txtDepTerm"), text("IU3RTM"));
        // The departure is read back from the box, so an undated segment counts its arrival from
        // the open date: a day change of 1 gives 2 January 1900.
        const QDate leaves = platform::dates::parseDisplay(w.box(QStringLiteral("DtpAirSegDate")));
        w.setBox(QStringLiteral("DtpArrDate"),
                 leaves.isValid()
                     ? platform::dates::toDisplay(sabreArrivalDate(leaves, text("IU3DCH")))
                     : QString());
        w.setBox(QStringLiteral("txtArrTerm"), text("IU3TMA"));
        w.setBox(QStringLiteral("txtFltTime"), text("IU3ELT"));
        // The save has to come after all the boxes of the segment; a box set below it would belong
        // to the next one.
        w.cmdAirSegSave_Click();
    }
    // Reached with at least one segment, as mapSabreBooking does not call this for an empty list.
    w.setChkItinerary(0, true);
}

// ---- Hotel, rail and transfer lines ----

// The staged lines of one kind of service, by their process code (and line code).
std::vector<platform::Row> serviceLines(const BookingMapping &m, int processCode,
                                        const QString &lineCode = {}) {
    QString sql = QStringLiteral("SELECT * FROM SabreM3 WHERE UPLOADNO = ? AND IU3PRC = ?");
    QVariantList params{m.uploadNo, processCode};
    // The condition and its value are added together, so placeholders and parameters stay in step.
    // Rail passes no line code and gets every line of its process code.
    if (!lineCode.isEmpty()) {
        sql += QStringLiteral(" AND IU3PC2 = ?");
        params << lineCode;
    }
    return m.db.rows(sql + QStringLiteral(" ORDER BY SEQNO"), params);
}

// Drops a three-character prefix: "DT-0930" gives "0930". A part of three characters or fewer
// gives an empty text.
QString fromFourth(const QString &part) {
    return part.mid(3);
}

// A hotel date of day, month text and the year by the program date's month: a month before it
// is next year's. "" for text that is no date.
QString hotelDate(const QString &day, const QString &month, const BookingMapping &m) {
    int monthNo = 0;
    for (int i = 1; i <= 12 && monthNo == 0; ++i)
        if (platform::dates::monthAbbrev(i).compare(month, Qt::CaseInsensitive) == 0)
            monthNo = i;
    bool dayOk = false;
    const int dayNo = day.toInt(&dayOk);
    // The month compared is that of the window's working date, not of the computer's date that
    // other lines use. With year id 2024 and a working date in June, 05 MAR becomes 05/MAR/2025
    // and 05 SEP stays in 2024.
    const int programMonth = m.window.context().workingDate.month();
    const int year = m.yearId.toInt() + (monthNo < programMonth ? 1 : 0);
    // An unknown month leaves monthNo at 0 and is caught here, as is a day the month does not
    // have, such as 31 FEB.
    if (monthNo == 0 || !dayOk || !QDate(year, monthNo, dayNo).isValid())
        return {};
    return day + QLatin1Char('/') + month + QLatin1Char('/') + QString::number(year);
}

// Each fills rows from `r` on and gives the row after its last.
int mapHotelLines(BookingMapping &m, int r) {
    folder::FolderWindow &w = m.window;
    core::STDGRID &g = w.GrdHotel;
    for (const platform::Row &line : serviceLines(m, 3, QStringLiteral("HHL"))) {
        const auto text = [&](const char *column) {
            return line.text(QString::fromLatin1(column));
        };
        ensureRow(g, r);
        const QString chain = text("IU3TDG");
        const QString chainName = folder::FindHChain(m.db, chain, QStringLiteral("PRTYNAME"));
        const QString supplier = folder::FindHChain(m.db, chain, QStringLiteral("PRTYCODE"));
        // A chain not found among the suppliers shows its staged code as the name, and its
        // supplier code stays empty.
        g.setGrd(r, hc::Supplier, chainName.isEmpty() ? chain : chainName);
        g.setGrd(r, hc::SupplierCode, supplier);
        g.setGrd(r, hc::HotelName, text("IU3ITT"));
        g.setGrd(r, 23, text("IU3CAC"));
        // One free text holds the currency, both amounts, the general information, the address and
        // the two numbers; whatever it lacks comes back empty.
        const SabreHotelRate rate = sabreHotelRate(text("IU3VR2"));
        g.setGrd(r, 25, rate.currency);
        g.setGrd(r, 26, rate.amount);
        g.setGrd(r, hc::AmountHc, rate.homeAmount);
        const qint64 supplierCode = supplier.toLongLong();
        const QString commOn = folder::CommOnFromSupplier(m.db, supplierCode, kHotelProduct);
        g.setGrd(r, hc::CommOn, commOn);
        // The payable amount is worked out from the home amount with the same basis the grid
        // shows, so a change to either has to reach both cells.
        g.setGrd(r, hc::Payable,
                 folder::PayableFromHC(m.db, supplierCode, core::leadingAmount(rate.homeAmount),
                                       commOn, kHotelProduct)
                     .toPlainText());
        const QString checkIn = text("IU3DDT");
        const QString checkOut = text("IU3OUT");
        g.setGrd(r, 4, hotelDate(checkIn.left(2), checkIn.mid(2, 3), m));
        // The check-out text is cut by fixed positions, with the day after four leading
        // characters: "OUT-05MAR3" gives day 05, month MAR and, from the tenth character on, 3
        // nights for column 6.
        g.setGrd(r, 5, hotelDate(checkOut.mid(4, 2), checkOut.mid(6, 3), m));
        g.setGrd(r, 6, wholeNumberText(checkOut.mid(9, 5)));
        g.setGrd(r, 27, text("IU3PTY"));
        g.setGrd(r, 29, text("IU3NRM"));
        g.setGrd(r, 30, text("IU3CFN"));
        g.setGrd(r, 31, rate.generalInfo);
        g.setGrd(r, 32, rate.address);
        g.setGrd(r, 33, rate.phone);
        g.setGrd(r, 34, rate.fax);
        g.setGrd(r, 35, text("IU3RRC"));
        g.setGrd(r, 36, text("IU3HCP"));
        g.setGrd(r, 37, QStringLiteral("CRS"));
        r = nextFilledRow(r, {&g});
    }
    return r;
}

// These lines pack their details into one text divided by slashes, unlike the HHL lines with a
// column for each. No supplier is looked up: the same part serves as supplier and hotel name, and
// the supplier code is left unset.
int mapHotelTotalLines(BookingMapping &m, int r) {
    folder::FolderWindow &w = m.window;
    core::STDGRID &g = w.GrdHotel;
    const auto dayMonth = [&](const QString &staged) {
        return dayMonthDate(staged, m.yearId, m.computerDate);
    };
    for (const platform::Row &line : serviceLines(m, 3, QStringLiteral("HHT"))) {
        // Padding to eight parts lets the code below read up to p[7] even when the staged text is
        // shorter.
        const QStringList p =
            core::SplitPadded(line.text(QStringLiteral("IU3VR4")), QStringLiteral("/"), 8);
        ensureRow(g, r);
        g.setGrd(r, hc::Supplier, p[2]);
        g.setGrd(r, hc::HotelName, p[2]);
        g.setGrd(r, 2, wholeNumberText(line.text(QStringLiteral("IU3CCN"))));
        g.setGrd(r, 3, p[3]);
        g.setGrd(r, 23, core::lookups::GetCityField(m.db, p[0], QStringLiteral("CITYNAME")));
        g.setGrd(r, 24, core::lookups::GetCityField(m.db, p[0], QStringLiteral("CITYCODE")));
        // The currency is the last three characters and the amount is what stands before them:
        // "120.00GBP" gives GBP and 120.00. A part of three characters or fewer leaves the amount
        // empty.
        g.setGrd(r, 25, p[4].right(3));
        const QString amount =
            p[4].size() > 3 ? core::leadingAmount(p[4].chopped(3)).toString(2) : QString();
        g.setGrd(r, 26, amount);
        g.setGrd(r, hc::AmountHc, amount);
        // No commission is worked out for these lines, so payable equals the full amount.
        g.setGrd(r, hc::Payable, amount);
        const QString checkIn = dayMonth(line.text(QStringLiteral("IU3DDT")));
        // remove() changes the text in place, hence the copy; "OUT07MAR" becomes "07MAR" and is
        // completed like the check-in date.
        QString out = p[1];
        const QString checkOut = dayMonth(out.remove(QStringLiteral("OUT")));
        g.setGrd(r, 4, checkIn);
        g.setGrd(r, 5, checkOut);
        const QDate from = platform::dates::parseDisplay(checkIn);
        const QDate to = platform::dates::parseDisplay(checkOut);
        // The nights are counted from the two dates, 5 to 8 March giving 3; if either date cannot
        // be read the cell stays empty.
        g.setGrd(r, 6,
                 from.isValid() && to.isValid() ? QString::number(from.daysTo(to)) : QString());
        g.setGrd(r, 27, wholeNumberText(line.text(QStringLiteral("IU3PTY"))));
        g.setGrd(r, 7, line.text(QStringLiteral("IU3AAC")));
        g.setGrd(r, 30, fromFourth(p[7]));
        g.setGrd(r, 31, p[6]);
        g.setGrd(r, 37, QStringLiteral("CRS"));
        r = nextFilledRow(r, {&g});
    }
    return r;
}

// A rail time "DT-0930" as "09.30"; "" when the part holds fewer than four characters of time.
QString railTime(const QString &part) {
    const QString time = fromFourth(part);
    return time.size() < 4 ? QString() : time.left(2) + QLatin1Char('.') + time.right(2);
}

// Fills the rail grid from row 1 and reports whether there was any line, which decides if the rail
// part of the itinerary is ticked.
bool mapRailLines(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    core::STDGRID &g = w.GrdRail;
    int r = 1;
    const auto lines = serviceLines(m, 6);
    for (const platform::Row &line : lines) {
        const QStringList p =
            core::SplitPadded(line.text(QStringLiteral("IU3VR4")), QStringLiteral("/"), 6);
        ensureRow(g, r);
        const QString supplier = fromFourth(p[4]);
        const QString name = folder::FindHChain(m.db, supplier, QStringLiteral("PRTYNAME"));
        g.setGrd(r, 0, name.isEmpty() ? supplier : name);
        g.setGrd(r, 13, folder::FindHChain(m.db, supplier, QStringLiteral("PRTYCODE")));
        g.setGrd(r, 1, fromFourth(p[3]));
        // One part holds both places as three-letter codes: "LONPAR" gives LON here and PAR in
        // column 5.
        g.setGrd(r, 2, p[0].left(3));
        const QString date =
            dayMonthDate(line.text(QStringLiteral("IU3DDT")), m.yearId, m.computerDate);
        // The single staged date is used for departure and arrival alike.
        g.setGrd(r, 3, date);
        g.setGrd(r, 6, date);
        g.setGrd(r, folder::railCol::DepTime, railTime(p[1]));
        g.setGrd(r, 5, p[0].right(3));
        g.setGrd(r, folder::railCol::ArrTime, railTime(p[2]));
        g.setGrd(r, 8, line.text(QStringLiteral("IU3AAC")));
        g.setGrd(r, 11, fromFourth(p[5]));
        r = nextFilledRow(r, {&g});
    }
    return !lines.empty();
}

bool mapTransferLines(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    core::STDGRID &g = w.GrdTransfers;
    int r = 1;
    const auto lines = serviceLines(m, 8, QStringLiteral("OTH"));
    for (const platform::Row &line : lines) {
        const QStringList p =
            core::SplitPadded(line.text(QStringLiteral("IU3VR4")), QStringLiteral("/"), 2);
        ensureRow(g, r);
        // A copy is needed because remove() edits in place. "TRANSFER AIRPORT" leaves "AIRPORT",
        // which goes into both place columns.
        QString place = p[1];
        place.remove(QStringLiteral("TRANSFER "));
        g.setGrd(r, 2, place);
        g.setGrd(r, 3, place);
        g.setGrd(r, 4, dayMonthDate(line.text(QStringLiteral("IU3DDT")), m.yearId, m.computerDate));
        g.setGrd(r, 8, line.text(QStringLiteral("IU3AAC")));
        r = nextFilledRow(r, {&g});
    }
    return !lines.empty();
}

// The hotel helpers return the row after their last, so a result above 1 means at least one hotel
// line was written; the rail and transfer helpers answer that directly.
void mapServiceLines(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    // The "HHT" lines go on below the "HHL" ones.
    if (mapHotelTotalLines(m, mapHotelLines(m, 1)) > 1)
        w.setChkItinerary(1, true);
    if (mapRailLines(m))
        w.setChkItinerary(4, true);
    if (mapTransferLines(m))
        w.setChkItinerary(8, true);
}

// ---- Passengers, remarks and back-office lines ----

// LAST/FIRST TITLE: the first name keeps the blank before the title ("JOHN "); without a blank
// there is no title.
struct SabreName {
    // A missing title is kept apart from an empty one, so that mapPassengers leaves the title cell
    // alone when the name has none.
    QString last, first;
    std::optional<QString> title;
};

// For "DOE/JANE MRS" the slash is at 3 and the last blank at 8, which gives last name "DOE", first
// name "JANE " and title "MRS". Without a slash the last name is empty and the rest is split in
// the same way from the start.
SabreName splitSabreName(const QString &name) {
    SabreName out;
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    out.last = slash < 0 ? QString() : name.left(slash);
    const qsizetype firstStart = slash < 0 ? 0 : slash + 1;
    const qsizetype lastBlank = name.lastIndexOf(QLatin1Char(' '));
    if (lastBlank < 0) {
        out.first = name.mid(firstStart);
        return out;
    }
    out.first =
        lastBlank < firstStart ? QString() : name.mid(firstStart, lastBlank - firstStart + 1);
    out.title = name.mid(lastBlank).trimmed();
    return out;
}

// Writes a passenger row for each staged name and sends the ticket row with the same number
// through the ticket frame. A booking without any ticket therefore still gets a ticket row for
// each passenger.
void mapPassengers(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    // Put back after the loop; leaving the function earlier would keep the window believing the
    // list is up.
    const auto previous = w.isRetrieveVisible;
    // The ticket frame opens and saves unseen while the list is up.
    w.isRetrieveVisible = [] { return true; };
    int r = 1;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT IU1PNM FROM SabreM1 WHERE UPLOADNO = ? ORDER BY SEQNO"),
                   {m.uploadNo})) {
        const QString name = row.text(QStringLiteral("IU1PNM"));
        ensureRow(w.GrdPass, r);
        ensureRow(w.GrdAirTickets, r);
        // A name set by mapTickets stays, since ticket rows follow the order of the ticket query
        // and need not match the order of the passengers.
        if (w.GrdAirTickets.Grd(r, tc::Pax).trimmed().isEmpty())
            w.GrdAirTickets.setGrd(r, tc::Pax,
                                   QString(name).replace(QLatin1Char('/'), QLatin1Char(' ')));
        const SabreName parts = splitSabreName(name);
        w.GrdPass.setGrd(r, pc::Last, parts.last);
        w.GrdPass.setGrd(r, pc::FirstName, parts.first);
        if (parts.title)
            w.GrdPass.setGrd(r, pc::Title, *parts.title);
        // The booking carries no date of birth: the passenger keeps none.
        w.moveToTicketCell(r, tc::Pax);
        // The double click takes no row of its own and works on the cell moved to just above, so
        // the two calls must stay in this order.
        w.txtGrdAirTick_DblClick();
        w.cmdTickSave_Click();
        // Both grids are passed so that the next passenger and its ticket row share one row
        // number.
        r = nextFilledRow(r, {&w.GrdPass, &w.GrdAirTickets});
    }
    w.isRetrieveVisible = previous;
}

void mapRemarks(BookingMapping &m) {
    QString notes;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT IU7RMK FROM SabreM7 WHERE UPLOADNO = ?"), {m.uploadNo}))
        notes += row.text(QStringLiteral("IU7RMK")) + kLineBreak;
    // The box is written even when there are no remarks, which empties it, while txtNotes below
    // keeps its text in that case.
    m.window.setBox(QStringLiteral("txtNotesPrint"), notes);
}

// Splits the back-office lines in two: a line marked QEL fills the customer and reference boxes,
// and any other line becomes a line of the notes. With several QEL lines the later ones overwrite
// the earlier.
void mapBackOfficeLines(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    QString notes;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT Details2, Qel, ac, FD, PO, BR, CC FROM SabreM9 WHERE "
                                  "UPLOADNO = ? ORDER BY SEQNO"),
                   {m.uploadNo})) {
        const auto text = [&](const char *column) { return row.text(QString::fromLatin1(column)); };
        if (text("Qel") != QLatin1String("QEL")) {
            notes += text("Details2") + kLineBreak;
            continue;
        }
        // The code has to be in its box before the customer is looked up, as FindCustomer gets no
        // argument. The other boxes are set after it, so the values of the booking have the last
        // word.
        w.setBox(QStringLiteral("txtPartyUserCode"), text("ac"));
        w.FindCustomer();
        w.setBox(QStringLiteral("txtArrivalPt"), text("FD"));
        w.setBox(QStringLiteral("txtPO"), text("PO"));
        // An empty BR or CC leaves its box as it was, whereas FD and PO are written even when
        // empty.
        if (!text("BR").isEmpty())
            w.setBox(folder::FolderWindow::arrayName(QStringLiteral("txtBookedBy"), 1), text("BR"));
        if (!text("CC").isEmpty())
            w.setBox(QStringLiteral("txtCC"), text("CC"));
    }
    if (!notes.isEmpty())
        w.setBox(QStringLiteral("txtNotes"), notes);
}

// Text between two positions (0-based, `from` included), trimmed; "" when the span is empty.
QString span(const QString &text, qsizetype from, qsizetype length) {
    // The length test is needed because QString::mid takes -1 as "to the end" and would return the
    // whole rest of the text.
    return from < 0 || length <= 0 ? QString() : text.mid(from, length).trimmed();
}

} // namespace sabremap
} // namespace

// Cuts the rate text by its markers: slashes for the money and general information, then "@",
// "FONE" and "FAX" for the contact details. Each field is filled on its own and stays empty when
// its markers are missing.
SabreHotelRate sabreHotelRate(const QString &rateText) {
    SabreHotelRate rate;
    const QString &t = rateText;
    // s: the first "/" counted from 1, as the positions of the rate text are given.
    const qsizetype s = t.indexOf(QLatin1Char('/')) + 1;
    // The three characters before the slash are the currency, so fewer than three leave all the
    // money fields empty. In "120.00GBP/95.00" s is 10, which gives GBP, 120.00 and the five
    // characters after the slash, 95.00; that length comes from s, not from the next slash.
    if (s >= 4) {
        rate.currency = t.mid(s - 4, 3);
        rate.amount = t.left(s - 4);
        rate.homeAmount = s > 5 ? t.mid(s, s - 5) : QString();
    }
    // As s counts from 1, it is also the 0-based index just after the first slash, where the
    // search goes on. General information needs both a second and a third slash.
    const qsizetype second = s > 0 ? t.indexOf(QLatin1Char('/'), s) : -1;
    const qsizetype third = second >= 0 ? t.indexOf(QLatin1Char('/'), second + 1) : -1;
    if (third >= 0)
        rate.generalInfo = t.mid(second + 1, third - second - 1);
    const qsizetype at = t.indexOf(QLatin1Char('@'));
    const qsizetype phone = t.indexOf(QLatin1String("FONE"));
    if (at >= 0 && phone > at)
        rate.address = t.mid(at + 1, phone - at - 1);
    const qsizetype fax = t.indexOf(QLatin1String("FAX"));
    // The length leaves out the one character before "FAX": in "FONE123-FAX" fax is 8 and phone 0,
    // so three characters from index 4 give 123.
    if (phone >= 0 && fax >= 0)
        rate.phone = sabremap::span(t, phone + 4, fax - phone - 5);
    if (fax >= 0) {
        // The fax number runs up to the last "@". If that sign is absent or stands before "FAX",
        // the length turns negative and span returns an empty text.
        const qsizetype lastAt = t.lastIndexOf(QLatin1Char('@'));
        rate.fax = sabremap::span(t, fax + 3, lastAt - (fax + 3));
    }
    return rate;
}

QDate sabreArrivalDate(const QDate &departure, const QString &dayChange) {
    // Codes 4 and 5 mean arriving one and two days before departure, as can happen across the date
    // line: a departure on 10 March with code 4 arrives on 9 March. A number not listed leaves the
    // arrival on the departure day.
    static const QHash<qint64, int> kDays = {{1, 1}, {2, 2}, {3, 3}, {4, -1}, {5, -2}};
    return departure.addDays(kDays.value(qint64(core::leadingNumber(dayChange.trimmed())), 0));
}

bool prepareSabreBooking(BookingMapping &m) {
    // A booking with a QEL line brings its own customer data, so it starts from a reset form. This
    // happens before the code check, so the form stays reset even if that check then stops the
    // retrieve.
    if (m.db.row(QStringLiteral("SELECT 1 FROM SabreM9 WHERE UPLOADNO = ? AND Qel = 'QEL'"),
                 {m.uploadNo}))
        m.window.SetFolderForm();
    return sabremap::checkCodes(m);
}

void mapSabreBooking(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    w.setBox(QStringLiteral("txtRcl"), m.chosen.locator);
    w.setBox(QStringLiteral("txtDte"), m.chosen.date);
    // The order by SEQNO decides which segment is the first, and that one gives the tickets their
    // route and the folder its date.
    const auto segments = m.db.rows(
        QStringLiteral("SELECT IU3ITN, IU3CAR, IU3FLT, IU3CLS, IU3AAC, IU3DDT, IU3DCC, IU3ACC, "
                       "IU3DTM, IU3ATM, IU3NOS, IU3RTM, IU3TMA, IU3ELT, IU3DCH FROM SabreM3 "
                       "WHERE UPLOADNO = ? AND IU3PRC = 1 ORDER BY SEQNO"),
        {m.uploadNo});
    // Without an air segment a booking has no tickets to map either.
    if (!segments.empty()) {
        sabremap::mapTickets(m, segments.front());
        sabremap::mapSegments(m, segments);
    }
    // Hotels, rail, transfers, passengers and notes are mapped even for a booking without flights.
    sabremap::mapServiceLines(m);
    sabremap::mapPassengers(m);
    sabremap::mapRemarks(m);
    sabremap::mapBackOfficeLines(m);
}

} // namespace tarvik::travel::import::retrieve
