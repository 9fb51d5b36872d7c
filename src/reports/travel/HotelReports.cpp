/*
 * Builds the prints of three hotel reports, each a selection formula over its own view plus the
 * panel's texts as parameters, and works out one folder's money. The caller gets that money from
 * folderMoney first and hands it to bookingReportPrint, which prints it as given and does not
 * compare it with the chosen folder. Boxes left empty only widen the selection, and each builder
 * returns a print even then.
 */
#include "reports/travel/HotelReports.h"

namespace tarvik::reports::travel {

using engine::FormulaText;
using platform::Money;

// The two date pairs work separately: one limits the invoice date, the other the stay. With stay
// dates 1 to 10 June, a guest in on 3 June and out on 12 June is left out, since DATEOUT must also
// fall within the pair.
engine::TemplatePrint guestListPrint(const GuestListChoice &c) {
    const QString view = QStringLiteral("QHotelGuestList");
    const auto field = [&](const char *column) {
        return FormulaText::field(view, QString::fromLatin1(column));
    };
    FormulaText f;
    addTaggedPiece(f, field("HOTELLOC"), c.hotelFrom, c.hotelTo, true);
    addTaggedPiece(f, field("PID"), c.projectFrom, c.projectTo, true);
    addDatePiece(f, field("INVDATE"), c.invoiceDates, true);
    // Guests whose whole stay lies between the two dates.
    if (c.stayDates.both())
        f.add(field("DATEIN") + QStringLiteral(" >= ") + FormulaText::date(c.stayDates.from) +
              QStringLiteral(" and ") + field("DATEOUT") + QStringLiteral(" <= ") +
              FormulaText::date(c.stayDates.to));
    engine::TemplatePrint p;
    // The layout number is part of the file name, so 0 prints HotelGuestList0.rpt and 3 prints
    // HotelGuestList3.rpt. It changes nothing in the formula.
    p.fileName = QStringLiteral("HotelGuestList%1.rpt").arg(c.layout);
    p.selectionFormula = f.text();
    addParameters(p, 0,
                  {{"DFrom", c.invoiceDates.fromText},
                   {"DTo", c.invoiceDates.toText},
                   {"Hotel", c.hotelFrom.text},
                   {"Project", c.projectFrom.text},
                   {"Head", c.layoutText},
                   {"IODFrom", c.stayDates.fromText},
                   {"IODTo", c.stayDates.toText},
                   {"HotelTo", c.hotelTo.text},
                   {"ProjectTo", c.projectTo.text}});
    return p;
}

FolderMoney folderMoney(const platform::Db &db, const QString &folderNo) {
    FolderMoney m;
    if (folderNo.isEmpty())
        return m;
    // GROUP BY makes a folder without invoices return no row, where a bare SUM would return one
    // row of nulls; amountDue then keeps its starting value. Invoices of 500 and 300 with 100
    // returned give 700 due.
    if (const auto r = db.row(QStringLiteral("SELECT SUM(NETAMOUNT), SUM(RETURNAMT) FROM Invoice "
                                             "WHERE FOLDERNO = ? GROUP BY FOLDERNO"),
                              {folderNo}))
        m.amountDue = Money::fromVariant(r->at(0)) - Money::fromVariant(r->at(1));
    // Must follow the invoice query, because the balance is taken from amountDue: 700 due and 450
    // paid leave 250, and an overpaid folder gets a negative balance.
    if (const auto r =
            db.row(QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = ?"),
                   {folderNo})) {
        m.amountPaid = Money::fromVariant(r->at(0));
        m.balance = m.amountDue - m.amountPaid;
    }
    return m;
}

engine::TemplatePrint bookingReportPrint(const BookingChoice &c, const FolderMoney &money) {
    const QString view = QStringLiteral("QHotelBookingReport");
    const auto field = [&](const char *column) {
        return FormulaText::field(view, QString::fromLatin1(column));
    };
    FormulaText f;
    addDatePiece(f, field("ROOMDATE"), c.dates, true);
    // A name typed without a pick carries no code and selects nothing by it.
    if (c.hotel.named() && c.hotel.tagged())
        f.equals(field("HOTELLOC"), c.hotel.tag.trimmed());
    if (c.project.named() && c.project.tagged())
        f.equals(field("PID"), c.project.tag.trimmed());
    // Passenger, room type and folder have no code behind them, so whatever the box holds is
    // compared as it stands, untrimmed.
    if (!c.passenger.isEmpty())
        f.equals(field("Guest"), c.passenger);
    if (c.customer.named() && c.customer.code() != 0)
        f.equals(field("PRTYCODE"), c.customer.code());
    if (!c.roomType.isEmpty())
        f.equals(field("TYPE"), c.roomType);
    if (!c.folder.isEmpty())
        f.equals(field("FOLDERNO"), c.folder);
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("HotelBookingReport.rpt");
    p.selectionFormula = f.text();
    // The parameters repeat the boxes' texts even where a box added no piece, so a hotel typed
    // without a pick is passed to the template but does not narrow the rows.
    addParameters(p, 0,
                  {{"DFrom", c.dates.fromText},
                   {"DTo", c.dates.toText},
                   {"Hotel", c.hotel.text},
                   {"Project", c.project.text},
                   {"Passenger", c.passenger},
                   {"Customer", c.customer.text},
                   {"Roomtype", c.roomType},
                   {"Folder", c.folder},
                   {"Status", QStringLiteral(" ")},
                   {"AmountDue", money.amountDue.toString(2)},
                   {"AmountPaid", money.amountPaid.toString(2)},
                   {"Balance", money.balance.toString(2)}});
    return p;
}

// The hotel's tag is matched against HID in this view, against HOTELLOC in the other two.
engine::TemplatePrint inventoryStatusPrint(const InventoryStatusChoice &c) {
    const QString view = QStringLiteral("QHotelInvStatus");
    FormulaText f;
    addDatePiece(f, FormulaText::field(view, QStringLiteral("RBDate")), c.dates, true);
    if (c.hotel.named())
        f.equals(FormulaText::field(view, QStringLiteral("HID")), c.hotel.tag.trimmed());
    if (c.project.named())
        f.equals(FormulaText::field(view, QStringLiteral("PID")), c.project.tag.trimmed());
    engine::TemplatePrint p;
    p.fileName = QStringLiteral("HotelInventoryStatus.rpt");
    p.selectionFormula = f.text();
    addParameters(p, 0,
                  {{"DFrom", c.dates.fromText},
                   {"DTo", c.dates.toText},
                   {"Hotel", c.hotel.text},
                   {"Project", c.project.text}});
    return p;
}

} // namespace tarvik::reports::travel
