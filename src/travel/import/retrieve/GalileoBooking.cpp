/*
 * Fills the folder window from one staged Galileo upload, reading each staging table by upload
 * number. mapGalileoBooking sets the locator and date, then runs the segments, notes, passengers,
 * vendor locators and fares in turn. Four of these steps write to the same ticket grid, each
 * counting its rows from 1, so a ticket row is put together by position and not by a key. A change
 * to the row order of one query therefore moves its values to other tickets.
 */
#include "travel/import/retrieve/GalileoBooking.h"

#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderWindow.h"

namespace tarvik::travel::import::retrieve {

namespace tc = folder::ticketCol;
namespace pc = folder::passCol;

namespace {

QString money2(platform::Money amount) {
    return amount.toString(2);
}

// The segments through the segment frame, the first one's values into ticket row 1.
void mapSegments(BookingMapping &m) {
    // Without segments the function returns early, leaving the commission-only tick, the supplier
    // cells of ticket row 1 and the itinerary tick as they were.
    folder::FolderWindow &w = m.window;
    const auto segments = m.db.rows(
        QStringLiteral("SELECT s.A04CDE, s.A04FLT, s.A04CLS, s.A04STS, s.A04DTE, s.A04TME, "
                       "s.A04ARV, s.A04IND, s.A04OCC, s.A04DCC, s.A04SET, s.A04DTR, s.A04JTI, "
                       "s.A04JTM, h.FNAME FROM GalA04 s LEFT JOIN GalHeader1 h ON h.UPLOADNO = "
                       "s.UPLOADNO WHERE s.UPLOADNO = ? ORDER BY s.SEQNO"),
        {m.uploadNo});
    if (segments.empty())
        return;
    // These names are positions in the SELECT list above; a column added or moved there must be
    // added or moved here too.
    enum { Cde, Flt, Cls, Sts, Dte, Tme, Arv, Ind, Occ, Dcc, Set, Dtr, Jti, Jtm, FName };
    const auto text = [&](size_t row, int col) { return stagedText(segments[row].at(col)); };

    w.chkComOnlyEnabled = false;
    w.setChkComOnly(false);
    const auto [supplierCode, supplierName] = m.lookups.supplier(m.db);
    ensureRow(w.GrdAirTickets, 1);
    w.GrdAirTickets.setGrd(1, tc::Gds, m.chosen.system);
    w.GrdAirTickets.setGrd(1, tc::FileName, text(0, FName));
    w.GrdAirTickets.setGrd(1, tc::Type, text(0, Sts));
    w.GrdAirTickets.setGrd(1, tc::Airline, text(0, Cde));
    w.GrdAirTickets.setGrd(1, tc::From, text(0, Occ));
    w.GrdAirTickets.setGrd(1, tc::To, text(0, Dcc));
    w.GrdAirTickets.setGrd(1, tc::Vendor, supplierName);
    w.GrdAirTickets.setGrd(1, tc::SupplierCode, supplierCode);

    // The collection counts from 1, so the item numbered count() is the last one. It is emptied
    // before the loop below saves this booking's segments.
    while (w.ClassFol.count() > 0)
        w.ClassFol.RemoveItem(w.ClassFol.count());
    const QString todayText = platform::dates::toDisplay(m.computerDate);
    const auto dayMonth = [&](const QString &staged) {
        return dayMonthDate(staged, m.yearId, m.computerDate);
    };
    for (size_t r = 0; r < segments.size(); ++r) {
        const QString date = text(r, Dte).trimmed();
        // The folder's own date comes from the first segment only, and stays untouched when that
        // segment has no date.
        if (r == 0 && !date.isEmpty())
            w.setBox(QStringLiteral("DtpDate"), dayMonth(date));
        // A segment without an airline code is entered as ARNK, which the date rule below also
        // tests for.
        const QString airline =
            text(r, Cde).trimmed().isEmpty() ? QStringLiteral("ARNK") : text(r, Cde);
        w.setBox(QStringLiteral("txtAirLine"), airline);
        w.setBox(QStringLiteral("txtFlightNo"), text(r, Flt));
        w.setBox(QStringLiteral("txtClass"), text(r, Cls));
        w.setBox(QStringLiteral("txtSeats"), text(r, Set));
        w.setBox(QStringLiteral("txtAirSegStatus"), text(r, Sts));
        // For example, an undated ARNK between 15MAR and 18MAR is entered under 18MAR. If the next
        // segment is undated too, dayMonth gives an empty text and today's date is used.
        QString segmentDate = date.isEmpty() ? QString() : dayMonth(date);
        // An unknown segment without a date takes the next segment's; the last one, like any
        // other undated segment, today's.
        if (date.isEmpty() && airline == QLatin1String("ARNK") && r + 1 < segments.size())
            segmentDate = dayMonth(text(r + 1, Dte));
        w.setBox(QStringLiteral("DtpAirSegDate"), segmentDate.isEmpty() ? todayText : segmentDate);
        w.setBox(QStringLiteral("txtDepCity"), text(r, Occ));
        w.setBox(QStringLiteral("txtArrCity"), text(r, Dcc));
        w.setBox(QStringLiteral("txtDepTime"), text(r, Tme));
        w.setBox(QStringLiteral("txtArrTime"), text(r, Arv));
        w.setBox(QStringLiteral("txts"), text(r, Ind));
        // The flight time is taken only when the indicator begins with JT; the amount is written
        // with two decimals.
        if (text(r, Jti).left(2) == QLatin1String("JT"))
            w.setBox(QStringLiteral("txtFltTime"), money2(stagedAmount(segments[r].at(Jtm))));
        w.setBox(QStringLiteral("txtPNRNo"), m.chosen.locator);
        w.setBox(QStringLiteral("txtRcl"), w.box(QStringLiteral("txtPNRNo")));
        w.setBox(QStringLiteral("txtDepTerm"), text(r, Dtr));
        // The Save works from the frame's boxes, so it has to come after all of this segment's
        // values and before the next segment overwrites them.
        w.cmdAirSegSave_Click();
    }
    w.setChkItinerary(0, true);
}

// Each remark is closed with a line break and the joined text replaces the whole notes box, so a
// booking without remarks leaves the box empty.
void mapNotes(BookingMapping &m) {
    QString notes;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT A15RMK FROM GalA15 WHERE UPLOADNO = ?"), {m.uploadNo}))
        notes += stagedText(row.at(0)) + QStringLiteral("\r\n");
    m.window.setBox(QStringLiteral("txtNotes"), notes);
}

void mapPassengers(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    int r = 1;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT A02NMC FROM GalPassenger WHERE UPLOADNO = ? "
                                  "ORDER BY SEQNO"),
                   {m.uploadNo})) {
        const PassengerName name = splitPassengerName(stagedText(row.at(0)));
        ensureRow(w.GrdPass, r);
        ensureRow(w.GrdAirTickets, r);
        w.GrdPass.setGrd(r, pc::Last, name.last);
        w.GrdPass.setGrd(r, pc::FirstName, name.first);
        // SMITH/JOHN leaves the title cell as it is, while SMITH/JOHN* has a star with nothing
        // after it and writes an empty title.
        if (!name.title.isEmpty() || stagedText(row.at(0)).contains(QLatin1Char('*')))
            w.GrdPass.setGrd(r, pc::Title, name.title);
        // The ticket row with the passenger's number gets the name as first name, space, last
        // name: JOHN SMITH. mapFares later fills the same row, counting passengers in the same
        // SEQNO order.
        w.GrdAirTickets.setGrd(r, tc::Pax, name.first + QLatin1Char(' ') + name.last);
        // The booking carries no date of birth: the passenger keeps none.
        r = nextFilledRow(r, {&w.GrdPass, &w.GrdAirTickets});
    }
}

void mapVendorLocators(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    int r = 1;
    for (const platform::Row &row :
         m.db.rows(QStringLiteral("SELECT A14RMK FROM GalA14 WHERE UPLOADNO = ?"), {m.uploadNo})) {
        ensureRow(w.GrdAirTickets, r);
        // Takes characters 20 to 25 of the remark; a remark shorter than 25 characters gives its
        // last six.
        w.GrdAirTickets.setGrd(r, tc::VLocator, stagedText(row.at(0)).left(25).right(6));
        r = nextFilledRow(r, {&w.GrdAirTickets}, 11);
    }
}

// The outer joins keep a passenger who has no fare record: the row still gets the ticket number,
// its missing amounts read as 0.00, and noteFare marks it.
void mapFares(BookingMapping &m) {
    folder::FolderWindow &w = m.window;
    const auto fares = m.db.rows(
        QStringLiteral(
            "SELECT h3.T50RTE, f.A07CRB, f.A07TBF, f.A07EQV, f.A07TC1, f.A07TC2, f.A07TC3, "
            "f.A07TT1, f.A07TT2, f.A07TT3, f.A07TT4, f.A07TT5, h2.T50PNR, p.A02TKT "
            "FROM GalPassenger p "
            "LEFT OUTER JOIN GalHeader3 h3 ON h3.UPLOADNO = p.UPLOADNO "
            "LEFT OUTER JOIN GalA07 f ON f.A07FSI = p.A02FIN AND f.UPLOADNO = p.UPLOADNO "
            "LEFT OUTER JOIN GalHeader2 h2 ON h2.UPLOADNO = p.UPLOADNO "
            "WHERE p.UPLOADNO = ? ORDER BY p.SEQNO, f.SEQNO"),
        {m.uploadNo});
    // Positions in the SELECT list above, to be kept in step with it.
    enum { Rte, Crb, Tbf, Eqv, Tc1, Tc2, Tc3, Tt1, Tt2, Tt3, Tt4, Tt5, Pnr, Tkt };
    int r = 1;
    for (const platform::Row &fare : fares) {
        const auto text = [&](int col) { return stagedText(fare.at(col)); };
        const auto amount = [&](int col) { return stagedAmount(fare.at(col)); };
        ensureRow(w.GrdAirTickets, r);
        const auto put = [&](int col, const QString &value) {
            w.GrdAirTickets.setGrd(r, col, value);
        };
        put(tc::Gds, QString::number(m.uploadNo));
        put(tc::TicketNo, text(Tkt));
        put(20, text(Tc1));
        put(22, money2(amount(Tt1)));
        put(23, text(Tc2));
        put(25, money2(amount(Tt2)));
        put(26, text(Tc3));
        // The grid has three tax places for five staged taxes, so the last place holds the sum of
        // the third to fifth under the third one's code: 10.00, 5.50 and 2.00 give 17.50.
        put(28, money2(amount(Tt3) + amount(Tt4) + amount(Tt5)));
        // A fare in pounds is taken from the base fare; in another currency the staged equivalent
        // is used, and the base fare still goes into column 39.
        const bool gbp = text(Crb) == QLatin1String("GBP");
        const platform::Money sell = gbp ? amount(Tbf) : amount(Eqv);
        // Tests the same column the sell amount came from, and tests for presence, not size: a
        // staged 0 counts as a fare, a Null does not.
        m.noteFare(r, isStaged(fare.at(gbp ? Tbf : Eqv)));
        put(19, money2(sell));
        put(15, text(Crb));
        put(39, money2(amount(Tbf)));
        const QDate ticketDate = platform::dates::parseDisplay(text(Pnr).trimmed());
        // A date that cannot be parsed is kept as staged, so the consultant still sees it.
        put(tc::TicketDate,
            ticketDate.isValid() ? platform::dates::toDisplay(ticketDate) : text(Pnr));
        // The BSP mark needs both a ticket date in the cell and a ticket number that begins with a
        // number above zero; a passenger not yet ticketed gets no mark.
        if (!w.GrdAirTickets.Grd(r, tc::TicketDate).trimmed().isEmpty() &&
            stagedAmount(fare.at(Tkt)) > platform::Money())
            put(tc::Bsp, QStringLiteral("1"));
        const platform::Money rate = galileoCommissionRate(fare.at(Rte));
        put(46, money2(rate));
        // A sell amount of 200.00 with a staged rate of 950 gives 9.50 in column 46 and 19.00
        // here, rounded to the cent.
        put(47, money2(platform::percentOf(sell, rate, platform::Round::Cent)));
        ++r;
    }
}

} // namespace

// A Null or blank rate gives zero, and so a commission of 0.00 in mapFares.
platform::Money galileoCommissionRate(const QVariant &staged) {
    return stagedAmount(staged).dividedBy(100);
}

void mapGalileoBooking(BookingMapping &m) {
    m.window.mCancelFol = true;
    m.window.setBox(QStringLiteral("txtRcl"), m.chosen.locator);
    m.window.setBox(QStringLiteral("txtDte"), m.chosen.date);
    mapSegments(m);
    mapNotes(m);
    mapPassengers(m);
    mapVendorLocators(m);
    mapFares(m);
}

} // namespace tarvik::travel::import::retrieve
