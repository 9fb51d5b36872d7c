/*
 * Open items and allocations are written here, and the open amount of an invoice and the payment
 * state of a folder are worked out from stored rows. Both kinds of open item share one column list
 * and one value list that match by position, and each insert appends its own side's columns to
 * both. UpdateInvoiceOpenAmount reads the allocations back from QEL0024, so it has to run after
 * the rows for that document are written or removed. Grouping these writes into one transaction is
 * left to the caller.
 */
#include "core/posting/OpenItems.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/RowWriter.h"

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using posting::money;
using posting::text;
using namespace Qt::Literals::StringLiterals;

namespace {

// The columns both sides' open items write alike, on the side's control account, in the order
// openItemValues gives them; each side adds its own after them.
QStringList openItemColumns() {
    // These 25 names pair by position with the values of openItemValues; a column added or moved
    // here needs the same change there, or values land in the wrong columns.
    return {u"VRDATE"_s,         u"SLNO"_s,    u"VRNO"_s,    u"VRTYPE"_s,     u"PRTYCODE"_s,
            u"NACCODE"_s,        u"AMOUNT"_s,  u"AGAINST"_s, u"BALANCE"_s,    u"CRNCYCODE"_s,
            u"CRNCYAMT"_s,       u"ORDNO"_s,   u"VRREF"_s,   u"YEARID"_s,     u"PAYMTH"_s,
            u"PAYDOC"_s,         u"AVRTYPE"_s, u"AYEARID"_s, u"ALLOCATION"_s, u"ALLOCATIONNO"_s,
            u"ALLOCATIONYEAR"_s, u"BRID"_s,    u"PCID"_s,    u"BAID"_s,       u"SETTLING"_s};
}

// Listed straight into the values the kept insert binds: every save with an open item runs it.
template <typename Item> QVariantList openItemValues(const Item &i, qint64 controlAccount) {
    // The two item types have no common base, so this relies on their members having the same
    // names. The reserved room covers the 25 shared values and the one or two a side appends.
    QVariantList values;
    values.reserve(28);
    values << i.vrdate << i.slno << i.vrno << i.vrtype << i.prtycode << controlAccount
           << money(i.amount) << i.against << money(i.balance) << text(i.crncycode) << 0
           << text(i.ordno) << text(i.vrref) << text(i.yearid) << i.paymth << i.paydoc << i.avrtype
           << text(i.ayearid) << i.allocation << i.allocationno << text(i.allocationyear)
           << text(i.brid.trimmed()) << text(i.pcid.trimmed()) << text(i.baid.trimmed())
           << (i.settling ? 1 : 0);
    return values;
}

} // namespace

// The argument goes into the SQL text as it stands, so it must be the name by which the
// surrounding statement knows the table.
QString settlesItsDocument(const QString &items) {
    return u"%1.SETTLING = 1"_s.arg(items);
}

void InsertReceivableItem(const Db &db, const ReceivableItem &i) {
    // Every item names the same columns: the statement is written once.
    static const platform::RowInsert insert(openItemColumns() << u"ASSIGN"_s);
    // Control account 2 goes into NACCODE for receivables, 3 for payables. ASSIGN follows the
    // shared columns, so its value is appended last.
    QVariantList values = openItemValues(i, 2);
    values << text(i.assign);
    insert.run(db, QStringLiteral("TACR"), {values});
}

void InsertPayableItem(const Db &db, const PayableItem &i) {
    // Built on the first call and reused afterwards. INVSEL and SUPINVNO follow the shared
    // columns, and their values are appended below in that order.
    static const platform::RowInsert insert(openItemColumns() << u"INVSEL"_s << u"SUPINVNO"_s);
    QVariantList values = openItemValues(i, 3);
    values << text(i.invsel) << text(i.supinvno);
    insert.run(db, QStringLiteral("TACP"), {values});
}

void InsertAllocationRow(const Db &db, const AllocationRow &r) {
    // Here each column is named beside its value, so the order of the pairs carries no meaning.
    platform::insertRow(db, QStringLiteral("QEL0024"),
                        {{u"AGEDATE"_s, platform::dates::toVariant(r.agedate)},
                         {u"AGEVRTYPE"_s, r.agevrtype},
                         {u"AGEVRREF"_s, text(r.agevrref)},
                         {u"AGEBNO"_s, r.agebno},
                         {u"AGEAMT"_s, money(r.ageamt)},
                         {u"AGEAINST"_s, r.ageainst},
                         {u"TRANID"_s, r.tranid},
                         {u"VRTYPE"_s, r.vrtype},
                         {u"BNO"_s, text(r.bno)},
                         {u"BDATE"_s, platform::dates::toVariant(r.bdate)},
                         {u"YEARID"_s, r.yearid}});
}

void UpdateInvoiceOpenAmount(const Db &db, const YearContext &year, qint64 tranId, int vrType) {
    QString header;
    QString openColumn;
    if (vrType == 10) {
        header = year.table(QStringLiteral("QEL0008SA_"));
        openColumn = QStringLiteral("SRECURING");
    } else if (vrType == 12) {
        header = year.table(QStringLiteral("QEL0008PU_"));
        openColumn = QStringLiteral("PRECURING");
    } else {
        return;
    }
    const auto doc =
        db.row(QStringLiteral("SELECT NetAmt FROM %1 WHERE TRANID = ?").arg(header), {tranId});
    if (!doc)
        return; // nothing to set: the update would find no row
    const Money net = doc->money(QStringLiteral("NetAmt"));
    // Both TRANID and VRTYPE are matched because sales and purchase allocations share this table.
    // YEARID is left out, so payments made in another year count as well.
    const Money allocated = posting::unitsToMoney(
        db.scalar(QStringLiteral("SELECT %1 FROM QEL0024 WHERE TRANID = ? AND VRTYPE = ?")
                      .arg(posting::unitsSum(QStringLiteral("AGEAMT"))),
                  {tranId, vrType}));
    // Worked out afresh rather than adjusted, so running it again gives the same result. A net of
    // 100.00 with allocations of 60.00 and 15.00 leaves 25.00; allocations above the net leave a
    // negative amount.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE TRANID = ?").arg(header, openColumn),
            {money(net - allocated), tranId});
}

QString GetFolderPaymentStatus(const Db &db, const QString &folderNo) {
    Money due;
    // An aggregate without GROUP BY returns a row even for a folder with no invoices, so the count
    // tells whether the sums mean anything.
    const auto invoiced =
        db.row(QStringLiteral("SELECT COUNT(*) AS N, %1 AS NetAmt, %2 AS RetAmt FROM Invoice "
                              "WHERE FOLDERNO = ?")
                   .arg(posting::unitsSum(QStringLiteral("NETAMOUNT")),
                        posting::unitsSum(QStringLiteral("COALESCE(RETURNAMT, 0)"))),
               {folderNo});
    if (invoiced && invoiced->integer(QStringLiteral("N")) > 0)
        due = (posting::unitsToMoney(invoiced->value(QStringLiteral("NetAmt"))) -
               posting::unitsToMoney(invoiced->value(QStringLiteral("RetAmt"))))
                  .rounded(2);
    Money paid;
    // Without a folder row both amounts stay zero, and the answer is "Not Paid".
    Money difference;
    const auto folder = db.row(
        QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo});
    if (folder) {
        paid = folder->money(QStringLiteral("ALREADYPAID")).rounded(2);
        difference = (due - paid).rounded(2);
    }
    // Tested first, so a folder with nothing paid is "Not Paid" even when nothing is due.
    if (paid.isZero())
        return QStringLiteral("Not Paid");
    // With 100.00 due, 40.00 paid leaves 60.00 and is "Partial", 100.00 leaves zero and is "Fully
    // Paid", and 120.00 leaves -20.00 and falls through to "Advance". A payment on a folder
    // without invoices ends there too.
    if (difference > Money())
        return QStringLiteral("Partial");
    if (difference.isZero())
        return QStringLiteral("Fully Paid");
    return QStringLiteral("Advance");
}

} // namespace tarvik::core::inline posting
