/*
 * Prices hotel rate lines and keeps contracts in three tables joined by RRID. Loading brings back
 * only what the user enters on a line; the computed prices are worked out again by buildRate on
 * each save, so a changed exchange rate reprices every stored line. A save rewrites all three
 * tables but carries over the booked nights it finds there. The name and date checks are separate
 * calls that saveContract does not make, so they belong before it.
 */
#include "travel/reference/RateContracts.h"

#include "core/posting/NumberSeries.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"

#include <map>

namespace tarvik::travel::reference {

using platform::Db;
using platform::Money;
using platform::Round;

namespace {

Money twoPlaces(Money m) {
    return m.rounded(2);
}

} // namespace

// Gross example: rate 100, commission 10, tax 5, markup 10, exchange rate 1.5 and other charges 20
// give buy 110, pfc 115, plc 172.50, total 126.50, lc 189.75 and sell 209.75. The amounts and
// percentages are rounded before use, while exRate is passed on as given. plc is a side result; lc
// starts from total.
RateBuildUp buildRate(const RateInputs &in, const Money &exRate) {
    RateBuildUp b;
    const Money rate = twoPlaces(in.rate), comm = twoPlaces(in.comm);
    if (in.gross) {
        b.buy = twoPlaces(rate + platform::percentOf(rate, comm, Round::Cent));
    } else {
        // Rate x 100 / (100 + Comm)
        const Money hundred = Money::fromWhole(100);
        // A net rate already contains the commission, so it is divided out: 110 at 10 % gives 100,
        // and 100 at 15 % gives 86.96.
        b.buy = platform::shareOf(rate, hundred, hundred + comm, Round::Cent);
    }
    b.pfc = twoPlaces(b.buy + twoPlaces(in.tax));
    b.plc = platform::timesFactor(b.pfc, exRate, Round::Cent);
    b.total = twoPlaces(b.pfc + platform::percentOf(b.pfc, twoPlaces(in.markup), Round::Cent));
    b.lc = platform::timesFactor(b.total, exRate, Round::Cent);
    b.sell = twoPlaces(b.lc + twoPlaces(in.otherCharges));
    return b;
}

platform::StoredCopy contractCopy(const Db &db, const QString &hid, qint64 partyCode,
                                  const QString &pid) {
    // MIN picks the same contract as the RRID order in loadContract; the two must agree, or the
    // copy would watch another contract than the one shown.
    const qint64 rrid = platform::toInteger(
        db.scalar(QStringLiteral("SELECT MIN(RRID) FROM HOTE102 WHERE HID = ? AND PRTYCODE = ? AND "
                                 "PID = ?"),
                  {hid, partyCode, pid}));
    const platform::RowValues key{{"RRID", rrid}};
    // HOTE104 can be compared without its booked figures because saveContract reads them afresh;
    // with them in the list, a booking made meanwhile would count as a change and block the save.
    return platform::StoredCopy::read(
        db, {{QStringLiteral("HOTE102"), key},
             {QStringLiteral("HOTE103"), key},
             {QStringLiteral("HOTE104"),
              key,
              {QStringLiteral("RRID"), QStringLiteral("SLNO"), QStringLiteral("RBDate"),
               QStringLiteral("Commitment"), QStringLiteral("TYPE")}}});
}

std::optional<RateContract> loadContract(const Db &db, const QString &hid, qint64 partyCode,
                                         const QString &pid) {
    // The left joins only add names to show, so a missing hotel, supplier or project row leaves
    // its name empty instead of hiding the contract.
    const auto r = db.row(
        QStringLiteral("SELECT HOTE102.*, HOTE101.HName, QEL0002.PRTYNAME, PROJ100.PName FROM "
                       "HOTE102 LEFT JOIN QEL0002 ON HOTE102.PRTYCODE = QEL0002.PRTYCODE LEFT "
                       "JOIN HOTE101 ON HOTE102.HID = HOTE101.HID LEFT JOIN PROJ100 ON "
                       "HOTE102.PID = PROJ100.PID WHERE HOTE102.HID = ? AND HOTE102.PRTYCODE = ? "
                       "AND HOTE102.PID = ? ORDER BY HOTE102.RRID"),
        {hid, partyCode, pid});
    if (!r)
        return std::nullopt;
    RateContract c;
    c.rrid = r->integer(QStringLiteral("RRID"));
    c.hid = r->text(QStringLiteral("HID"));
    c.hotelName = r->text(QStringLiteral("HName"));
    c.partyCode = r->integer(QStringLiteral("PRTYCODE"));
    c.supplierName = r->text(QStringLiteral("PRTYNAME"));
    c.pid = r->text(QStringLiteral("PID"));
    c.projectName = r->text(QStringLiteral("PName"));
    c.cid = r->text(QStringLiteral("CID"));
    c.commission = r->money(QStringLiteral("Commission"));
    c.rep = r->text(QStringLiteral("Rep"));
    c.exRate = r->money(QStringLiteral("ExRate"));
    for (const auto &l : db.rows(QStringLiteral("SELECT * FROM HOTE103 WHERE RRID = ? ORDER BY "
                                                "SLNO"),
                                 {c.rrid})) {
        RateLine line;
        line.gridRow = int(l.integer(QStringLiteral("SLNO")));
        line.from = l.date(QStringLiteral("RFrom"));
        line.to = l.date(QStringLiteral("RTo"));
        line.type = l.text(QStringLiteral("TYPE"));
        // Values are matched to RateInputs by position, so this order must follow the struct.
        // Gross is true for exactly "Y"; other text reads as a net rate.
        line.inputs = {
            l.money(QStringLiteral("Rate")),      l.text(QStringLiteral("Gross")) == u"Y",
            l.money(QStringLiteral("Comm")),      l.money(QStringLiteral("Tax")),
            l.money(QStringLiteral("1stMarkup")), l.money(QStringLiteral("OCharge"))};
        line.plan = l.text(QStringLiteral("Plan"));
        c.lines.push_back(line);
    }
    for (const auto &a : db.rows(QStringLiteral("SELECT * FROM HOTE104 WHERE RRID = ? ORDER BY "
                                                "SLNO"),
                                 {c.rrid}))
        c.allotment.push_back(
            {int(a.integer(QStringLiteral("SLNO"))), a.date(QStringLiteral("RBDate")),
             a.text(QStringLiteral("TYPE")), a.money(QStringLiteral("Commitment")),
             a.money(QStringLiteral("Booked")), a.money(QStringLiteral("Balance"))});
    return c;
}

// Testing names instead of codes also catches links that no longer resolve: a contract whose
// project was deleted loads with an empty project name and is refused here until another project
// is chosen.
std::optional<core::RecordRefusal> checkContract(const RateContract &c) {
    return core::firstBlank(
        {{c.hotelName, QStringLiteral("Please Specify the Hotel"), QStringLiteral("txtHID")},
         {c.supplierName, QStringLiteral("Please Specify the Supplier"),
          QStringLiteral("txtPartyUCode")},
         {c.projectName, QStringLiteral("Please Specify the Project"), QStringLiteral("txtPID")}});
}

bool FoundAnyDateError(const std::vector<RateLine> &lines) {
    // Uses the same rate test as saveContract, so a line that would not be stored needs no dates.
    for (const RateLine &l : lines)
        if (l.inputs.rate > Money() && (!l.from.isValid() || !l.to.isValid()))
            return true;
    return false;
}

qint64 saveContract(const Db &db, const core::YearContext &year, const RateContract &c, bool stored,
                    qint64 uid, const QDate &today) {
    qint64 rrid = c.rrid;
    // For a new contract c.rrid is ignored. The drawn number keys all three tables and reaches the
    // caller only as the return value, since c is const.
    if (!stored) {
        rrid = core::drawNumber(db, year, QStringLiteral("HRRMVRNO"));
    }
    platform::Transaction tx(db);
    // The nights as invoicing has booked them up to now.
    std::map<std::pair<QString, QString>, Money> bookedNow;
    if (stored) {
        // Has to run before the deletes below, which remove the rows holding these figures. The
        // key is night plus room type, not SLNO, so a row moved within the grid still finds its
        // bookings.
        for (const auto &a : db.rows(QStringLiteral("SELECT RBDate, TYPE, Booked FROM HOTE104 "
                                                    "WHERE RRID = ?"),
                                     {rrid}))
            bookedNow.emplace(std::pair{platform::dates::toIso(a.date(QStringLiteral("RBDate"))),
                                        a.text(QStringLiteral("TYPE"))},
                              a.money(QStringLiteral("Booked")));
        for (const char *table : {"HOTE102", "HOTE103", "HOTE104"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE RRID = ?").arg(QLatin1String(table)),
                    {rrid});
    }
    platform::insertRow(db, QStringLiteral("HOTE102"),
                        {{QStringLiteral("RRID"), rrid},
                         {QStringLiteral("HID"), c.hid.trimmed()},
                         {QStringLiteral("PRTYCODE"), c.partyCode},
                         {QStringLiteral("CID"), c.cid.trimmed()},
                         {QStringLiteral("Commission"), c.commission.toVariant()},
                         {QStringLiteral("UID"), uid},
                         {QStringLiteral("LUPDATE"), platform::dates::toVariant(today)},
                         {QStringLiteral("PID"), c.pid.trimmed()},
                         {QStringLiteral("Rep"), c.rep.trimmed()},
                         {QStringLiteral("ExRate"), c.exRate.toVariant()}});
    std::vector<QVariantList> lines;
    for (const RateLine &l : c.lines) {
        // Skipped lines do not renumber the rest: with grid row 2 left without a rate, rows 1 and
        // 3 keep SLNO 1 and 3.
        if (!(l.inputs.rate > Money()))
            continue;
        const RateBuildUp b = buildRate(l.inputs, c.exRate);
        // These values are positional and must stay in the order of the column list passed to
        // insertRows below.
        lines.push_back(
            {rrid, l.gridRow, platform::dates::toVariant(l.from), platform::dates::toVariant(l.to),
             l.type.trimmed(), l.inputs.rate.toVariant(),
             l.inputs.gross ? QStringLiteral("Y") : QString(), l.inputs.comm.toVariant(),
             b.buy.toVariant(), l.inputs.tax.toVariant(), b.pfc.toVariant(), b.plc.toVariant(),
             l.inputs.markup.toVariant(), b.total.toVariant(), b.lc.toVariant(),
             l.inputs.otherCharges.toVariant(), b.sell.toVariant(), l.plan.trimmed()});
    }
    // 1stMarkup carries its own quotes because a name starting with a digit is not a plain SQL
    // identifier.
    platform::insertRows(db, QStringLiteral("HOTE103"),
                         {"RRID", "SLNO", "RFrom", "RTo", "TYPE", "Rate", "Gross", "Comm", "Buy",
                          "Tax", "PFC", "PLC", "\"1stMarkup\"", "Total", "LC", "OCharge", "Sell",
                          "\"Plan\""},
                         lines);
    for (const Allotment &a : c.allotment) {
        if (!a.night.isValid())
            continue;
        const auto now =
            bookedNow.find(std::pair{platform::dates::toIso(a.night), a.type.trimmed()});
        // The stored figure wins over the one loaded into the window. With commitment 10 and 3
        // booked at loading but 5 by now, 5 is stored and the balance is 5; a.balance is not used.
        // A night and type without a stored row, as in a new contract, takes a.booked.
        const Money booked = now == bookedNow.end() ? a.booked : now->second;
        platform::insertRow(db, QStringLiteral("HOTE104"),
                            {{QStringLiteral("RRID"), rrid},
                             {QStringLiteral("SLNO"), a.gridRow},
                             {QStringLiteral("RBDate"), platform::dates::toVariant(a.night)},
                             {QStringLiteral("Commitment"), a.commitment.toVariant()},
                             {QStringLiteral("Booked"), booked.toVariant()},
                             {QStringLiteral("Balance"), (a.commitment - booked).toVariant()},
                             {QStringLiteral("TYPE"), a.type.trimmed()}});
    }
    tx.commit();
    return rrid;
}

// Goes by number, so another contract for the same hotel, supplier and project stays and is the
// one loadContract finds next.
void deleteContract(const Db &db, qint64 rrid) {
    platform::Transaction tx(db);
    for (const char *table : {"HOTE102", "HOTE103", "HOTE104"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE RRID = ?").arg(QLatin1String(table)), {rrid});
    tx.commit();
}

QString currencyPickSql() {
    return QStringLiteral("SELECT CDesc, CID, ExRate, CID, CID FROM CURN100 ORDER BY CDesc");
}

} // namespace tarvik::travel::reference
