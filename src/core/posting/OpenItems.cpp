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

// The columns both sides' open items write alike, on the side's control account; each side adds
// its own.
template <typename Item> platform::RowValues openItemRow(const Item &i, qint64 controlAccount) {
    return {{u"VRDATE"_s, i.vrdate},
            {u"SLNO"_s, i.slno},
            {u"VRNO"_s, i.vrno},
            {u"VRTYPE"_s, i.vrtype},
            {u"PRTYCODE"_s, i.prtycode},
            {u"NACCODE"_s, controlAccount},
            {u"AMOUNT"_s, money(i.amount)},
            {u"AGAINST"_s, i.against},
            {u"BALANCE"_s, money(i.balance)},
            {u"CRNCYCODE"_s, text(i.crncycode)},
            {u"CRNCYAMT"_s, 0},
            {u"ORDNO"_s, text(i.ordno)},
            {u"VRREF"_s, text(i.vrref)},
            {u"YEARID"_s, text(i.yearid)},
            {u"PAYMTH"_s, i.paymth},
            {u"PAYDOC"_s, i.paydoc},
            {u"AVRTYPE"_s, i.avrtype},
            {u"AYEARID"_s, text(i.ayearid)},
            {u"ALLOCATION"_s, i.allocation},
            {u"ALLOCATIONNO"_s, i.allocationno},
            {u"ALLOCATIONYEAR"_s, text(i.allocationyear)},
            {u"BRID"_s, text(i.brid.trimmed())},
            {u"PCID"_s, text(i.pcid.trimmed())},
            {u"BAID"_s, text(i.baid.trimmed())},
            {u"SETTLING"_s, i.settling ? 1 : 0}};
}

} // namespace

QString settlesItsDocument(const QString &items) {
    return u"%1.SETTLING = 1"_s.arg(items);
}

void InsertReceivableItem(const Db &db, const ReceivableItem &i) {
    platform::RowValues row = openItemRow(i, 2);
    row.set(u"ASSIGN"_s, text(i.assign));
    // Every item names the same columns: the statement is written once.
    static const platform::RowInsert insert(row.columns());
    insert.run(db, QStringLiteral("TACR"), {row.values()});
}

void InsertPayableItem(const Db &db, const PayableItem &i) {
    platform::RowValues row = openItemRow(i, 3);
    row.set(u"INVSEL"_s, text(i.invsel));
    row.set(u"SUPINVNO"_s, text(i.supinvno));
    static const platform::RowInsert insert(row.columns());
    insert.run(db, QStringLiteral("TACP"), {row.values()});
}

void InsertAllocationRow(const Db &db, const AllocationRow &r) {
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
    const Money allocated = posting::unitsToMoney(
        db.scalar(QStringLiteral("SELECT %1 FROM QEL0024 WHERE TRANID = ? AND VRTYPE = ?")
                      .arg(posting::unitsSum(QStringLiteral("AGEAMT"))),
                  {tranId, vrType}));
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE TRANID = ?").arg(header, openColumn),
            {money(net - allocated), tranId});
}

QString GetFolderPaymentStatus(const Db &db, const QString &folderNo) {
    Money due;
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
    Money difference;
    const auto folder = db.row(
        QStringLiteral("SELECT ALREADYPAID FROM FolderMaster WHERE FOLDERNO = ?"), {folderNo});
    if (folder) {
        paid = folder->money(QStringLiteral("ALREADYPAID")).rounded(2);
        difference = (due - paid).rounded(2);
    }
    if (paid.isZero())
        return QStringLiteral("Not Paid");
    if (difference > Money())
        return QStringLiteral("Partial");
    if (difference.isZero())
        return QStringLiteral("Fully Paid");
    return QStringLiteral("Advance");
}

} // namespace tarvik::core::inline posting
