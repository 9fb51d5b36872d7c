/*
 * Puts together a FolderRecord in memory through chained calls, with no window or database behind
 * it. The constructor fills the header, and the named row methods shape a row and pass it to
 * add(), which appends it to the table of its kind. Only price() does more, as it also keeps the
 * folder's total sell in step. record() then hands out the builder's own record, so a test can
 * still change it after the chain.
 */
#pragma once

#include "platform/Money.h"
#include "travel/folder/FolderRecord.h"

#include <QString>

namespace tarvik::test {

// A folder as the window would hand it to the store: a customer and destination, then rows
// added table by table in grid order. Texts are the window's texts.
class FolderBuilder {
public:
    // The total sell starts as 0.00 because price() parses that text and adds to it. The folder
    // number and folder date are fixed, so results do not hang on the day a test runs.
    FolderBuilder(qint64 customer, const QString &customerName, const QString &destination) {
        record_.folderNo = QStringLiteral("1");
        record_.totalSell = QStringLiteral("0.00");
        header(QStringLiteral("PRTYCODE"), QString::number(customer));
        header(QStringLiteral("CUSTOMERNAME"), customerName);
        header(QStringLiteral("DESTINAION"), destination);
        header(QStringLiteral("FOLDERDATE"), QStringLiteral("01/May/2026"));
        header(QStringLiteral("Optdate"), QString());
        header(QStringLiteral("ALREADYPAID"), QStringLiteral("0.00"));
    }

    FolderBuilder &header(const QString &column, const QString &text) {
        record_.header.set(column, text);
        return *this;
    }
    // Rows stay in the order of the calls. Nothing is checked or filled in, so a column the caller
    // leaves out is absent from the row.
    FolderBuilder &add(travel::folder::FolderTable table, const platform::RowValues &row) {
        record_.table(table).push_back(row);
        return *this;
    }
    FolderBuilder &passenger(const QString &last, const QString &first, const QString &dob = {}) {
        return add(travel::folder::FolderTable::PassengerMaster,
                   {{QStringLiteral("LASTNAME"), last},
                    {QStringLiteral("FIRSTNAME"), first},
                    {QStringLiteral("DOB"), dob}});
    }
    // The serial is the caller's choice: nothing here numbers the rows or notices a repeat.
    FolderBuilder &car(const QString &supplier, qint64 supplierCode, const QString &payable,
                       qint64 serial) {
        return add(travel::folder::FolderTable::CarDetails,
                   {{QStringLiteral("COMPANY"), supplier},
                    {QStringLiteral("SUPPRTYCODE"), QString::number(supplierCode)},
                    {QStringLiteral("PAYABLE"), payable},
                    {QStringLiteral("PAYMODE"), QStringLiteral("We Pay")},
                    {QStringLiteral("SLNO"), QString::number(serial)}});
    }
    // The supplier's code goes under PRTYCODE here, while cars and hotels keep it under
    // SUPPRTYCODE.
    FolderBuilder &ticket(const QString &pax, const QString &number, qint64 supplierCode,
                          const QString &payable, qint64 serial) {
        return add(travel::folder::FolderTable::AirTicketDetails,
                   {{QStringLiteral("PASSNAME"), pax},
                    {QStringLiteral("TICKETNO"), number},
                    {QStringLiteral("PRTYCODE"), QString::number(supplierCode)},
                    {QStringLiteral("PAYABLE"), payable},
                    {QStringLiteral("COMONLY"), QStringLiteral("N")},
                    {QStringLiteral("SLNO"), QString::number(serial)}});
    }
    // One date serves as both DATEIN and DATEOUT, so a stay of several nights has to be added as a
    // row through add().
    FolderBuilder &hotel(const QString &supplier, qint64 supplierCode, const QString &dateIn,
                         const QString &payable, qint64 serial) {
        return add(travel::folder::FolderTable::HotelDetails,
                   {{QStringLiteral("SUPPNAME"), supplier},
                    {QStringLiteral("SUPPRTYCODE"), QString::number(supplierCode)},
                    {QStringLiteral("DATEIN"), dateIn},
                    {QStringLiteral("DATEOUT"), dateIn},
                    {QStringLiteral("PAYABLE"), payable},
                    {QStringLiteral("SLNO"), QString::number(serial)}});
    }
    // A priced line; the folder's total sell grows by its sell.
    FolderBuilder &price(const QString &type, qint64 product, const QString &buy,
                         const QString &sell, const QString &vat, qint64 serial,
                         const QString &payMode = QStringLiteral("We Pay")) {
        // The total is kept as text, so each call parses it, adds the sell and writes it back:
        // from 0.00, lines selling at 120.00 and 30.50 come to 150.50. VAT is not added, and a
        // price row put in through add() leaves the total as it was.
        record_.totalSell =
            (platform::Money::parse(record_.totalSell) + platform::Money::parse(sell)).toString();
        // The buying amount is also the payable one, and the type is also the description.
        return add(travel::folder::FolderTable::FolderPriceDetails,
                   {{QStringLiteral("TYPE"), type},
                    {QStringLiteral("PMCODE"), QString::number(product)},
                    {QStringLiteral("DESCRIPTION"), type},
                    {QStringLiteral("BUYAMT"), buy},
                    {QStringLiteral("SELLAMT"), sell},
                    {QStringLiteral("VAT"), vat},
                    {QStringLiteral("PAYABLEAMT"), buy},
                    {QStringLiteral("PAYMODE"), payMode},
                    {QStringLiteral("SLNO"), QString::number(serial)}});
    }

    // The reference points into the builder and dies with it, so a chain on a temporary builder
    // has to copy the record within the same statement.
    travel::folder::FolderRecord &record() { return record_; }

private:
    travel::folder::FolderRecord record_;
};

} // namespace tarvik::test
