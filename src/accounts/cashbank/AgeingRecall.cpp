/*
 * Reads a stored receipt or payment back into the form the grid works with. The header comes from
 * the party line joined to the nominal lines and the party's master row, and only when that is
 * found are the allocation rows read, under the same type and number. Nothing is written here.
 * Amounts leave as text with two decimals and nulls as empty text.
 */
#include "accounts/cashbank/AgeingRecall.h"

#include "accounts/cashbank/AgeingAllocation.h"
#include "platform/Dates.h"

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

// A null becomes empty text, which the pick lambda below relies on to fall back to the paid item.
QString textOf(const Row &r, const QString &column) {
    return r.isNull(column) ? QString() : platform::toText(r.value(column));
}

QString dateOf(const Row &r, const QString &column) {
    return r.isNull(column) ? QString() : platform::dates::toDisplay(r.date(column));
}

} // namespace

std::vector<AgeingGridRow> allocationRows(const platform::Db &db, const core::YearContext &year,
                                          AgeingSide side, int vrtype, qint64 vrno) {
    // The document's own row (BillDetails) where there is one; the paid open item of either
    // ledger fills in the reference, order number and amounts a bill row lacks.
    const QString itemYear = u"COALESCE(B.YEARID, A.YEARID)"_s;
    const QString sql =
        u"SELECT A.BNO AS ABNO, A.BDATE AS ABDATE, A.AGEAMT, A.TRANID, A.VRTYPE, A.AGEAINST, "
        "%1 AS ITEMYEAR, B.TRANID AS BTRANID, B.ORDNO AS BORDNO, B.VRREF AS BREF, B.NETAMT, "
        "B.SRECURING, R.VRREF AS RREF, R.ORDNO AS RORDNO, R.AMOUNT AS RAMOUNT, R.BALANCE AS "
        "RBALANCE, P.VRREF AS PREF, P.ORDNO AS PORDNO, P.AMOUNT AS PAMOUNT, P.BALANCE AS PBALANCE "
        "FROM QEL0024 A "
        "LEFT JOIN BillDetails B ON B.TRANID = A.TRANID AND B.VRTYPE = A.VRTYPE "
        "LEFT JOIN TACR R ON R.VRNO = A.AGEAINST AND R.VRTYPE = A.VRTYPE AND R.YEARID = %1 "
        "LEFT JOIN TACP P ON P.VRNO = A.AGEAINST AND P.VRTYPE = A.VRTYPE AND P.YEARID = %1 "
        "WHERE A.AGEBNO = ? AND A.AGEVRTYPE = ? AND A.YEARID = ? "
        "ORDER BY A.BDATE, A.AGEAINST"_s.arg(itemYear);
    const bool receipt = side == AgeingSide::Receipt;
    std::vector<AgeingGridRow> out;
    // The values follow the order of the question marks: number before type here, type before
    // number in recallAgeing.
    db.forEach(sql, {vrno, vrtype, year.yearId}, [&](const Row &r) {
        const int type = int(r.integer(u"VRTYPE"_s));
        // Both ledgers are joined, and this prefix picks whose columns count: R with AMOUNT reads
        // RAMOUNT, P reads PAMOUNT.
        const QString item = paidItemInReceivables(side, type) ? u"R"_s : u"P"_s;
        const bool bill = !r.isNull(u"BTRANID"_s);
        auto pick = [&](const QString &billColumn, const QString &itemColumn) {
            const QString b = bill ? textOf(r, billColumn) : QString();
            return b.isEmpty() ? textOf(r, item + itemColumn) : b;
        };
        // Unlike pick, this does not turn to the item once a bill row exists, so a null NETAMT
        // gives an empty cell. The sign is dropped: a balance of -40 shows as 40.00.
        auto amount = [&](const QString &billColumn, const QString &itemColumn) {
            const QString column = bill ? billColumn : item + itemColumn;
            return r.isNull(column) ? QString() : r.money(column).abs().toString(2);
        };
        AgeingGridRow g;
        g.invNo = textOf(r, u"ABNO"_s);
        g.invDate = dateOf(r, u"ABDATE"_s);
        g.ordNo = pick(u"BORDNO"_s, u"ORDNO"_s);
        g.ref = pick(u"BREF"_s, u"REF"_s);
        g.net = amount(u"NETAMT"_s, u"AMOUNT"_s);
        g.balance = amount(u"SRECURING"_s, u"BALANCE"_s);
        // The allocated amount keeps its stored sign, unlike net and balance.
        g.alloc = r.money(u"AGEAMT"_s).toString(2);
        g.yearId = textOf(r, u"ITEMYEAR"_s);
        g.vrType = QString::number(type);
        // A receipt's row names its document, a payment's row the paid item.
        g.tranId = QString::number(receipt ? r.integer(u"TRANID"_s) : r.integer(u"AGEAINST"_s));
        out.push_back(std::move(g));
        return true;
    });
    return out;
}

std::optional<RecalledAgeing> recallAgeing(const platform::Db &db, const core::YearContext &year,
                                           AgeingSide side, int vrtype, qint64 vrno) {
    const QString lines = year.table(u"QEL0013_"_s);
    const QString partyLines = year.table(u"QEL0023_"_s);
    // The join can give several rows for one voucher, as when a bank line and a control line both
    // pass the NACCODE test. Ordering by line number settles which one supplies the currency and
    // reference.
    const auto r = db.row(
        u"SELECT P.VRNO, P.VRDATE, P.VRTYPE, P.PRTYCODE, P.DRAMT, P.CRAMT, L.CRNCYCODE, L.VRREF, "
        "Q.PRTYUSRCODE, Q.PRTYNAME FROM %1 P INNER JOIN %2 L ON L.VRNO = P.VRNO AND L.VRTYPE = "
        "P.VRTYPE AND L.AGEINGTRAN = 'T' AND L.NACCODE <> 1 INNER JOIN QEL0002 Q ON Q.PRTYCODE = "
        "P.PRTYCODE WHERE P.VRTYPE = ? AND P.VRNO = ? AND P.AGEINGTRAN = 'T' "
        "ORDER BY P.SLNO, L.SLNO"_s.arg(partyLines, lines),
        {vrtype, vrno});
    if (!r)
        return std::nullopt;
    RecalledAgeing v;
    v.vrno = r->integer(u"VRNO"_s);
    v.vrtype = int(r->integer(u"VRTYPE"_s));
    v.date = r->date(u"VRDATE"_s);
    v.prtycode = r->integer(u"PRTYCODE"_s);
    v.debit = r->money(u"DRAMT"_s);
    v.credit = r->money(u"CRAMT"_s);
    v.currency = textOf(*r, u"CRNCYCODE"_s);
    v.ref = textOf(*r, u"VRREF"_s);
    v.userCode = textOf(*r, u"PRTYUSRCODE"_s);
    v.name = textOf(*r, u"PRTYNAME"_s);
    v.rows = allocationRows(db, year, side, vrtype, vrno);
    return v;
}

} // namespace tarvik::accounts::cashbank
