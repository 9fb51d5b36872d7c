#include "core/posting/OpenItems.h"

#include "core/posting/PostingSql.h"
#include "platform/RowWriter.h"

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;
using posting::money;
using posting::text;

void InsertReceivableItem(const Db &db, const ReceivableItem &i) {
    platform::insertRow(db, QStringLiteral("TACR"),
                        {{"VRDATE", i.vrdate},
                         {"SLNO", i.slno},
                         {"VRNO", i.vrno},
                         {"VRTYPE", i.vrtype},
                         {"PRTYCODE", i.prtycode},
                         {"NACCODE", 2},
                         {"AMOUNT", money(i.amount)},
                         {"AGAINST", i.against},
                         {"BALANCE", money(i.balance)},
                         {"CRNCYCODE", text(i.crncycode)},
                         {"CRNCYAMT", 0},
                         {"ORDNO", text(i.ordno)},
                         {"VRREF", text(i.vrref)},
                         {"YEARID", text(i.yearid)},
                         {"ASSIGN", text(i.assign)},
                         {"PAYMTH", i.paymth},
                         {"PAYDOC", i.paydoc},
                         {"AVRTYPE", i.avrtype},
                         {"AYEARID", text(i.ayearid)},
                         {"ALLOCATION", i.allocation},
                         {"ALLOCATIONNO", i.allocationno},
                         {"ALLOCATIONYEAR", text(i.allocationyear)},
                         {"BRID", text(i.brid.trimmed())},
                         {"PCID", text(i.pcid.trimmed())},
                         {"BAID", text(i.baid.trimmed())}});
}

void InsertPayableItem(const Db &db, const PayableItem &i) {
    platform::insertRow(db, QStringLiteral("TACP"),
                        {{"VRDATE", i.vrdate},
                         {"SLNO", i.slno},
                         {"VRNO", i.vrno},
                         {"VRTYPE", i.vrtype},
                         {"PRTYCODE", i.prtycode},
                         {"NACCODE", 3},
                         {"AMOUNT", money(i.amount)},
                         {"AGAINST", i.against},
                         {"BALANCE", money(i.balance)},
                         {"CRNCYCODE", text(i.crncycode)},
                         {"CRNCYAMT", 0},
                         {"ORDNO", text(i.ordno)},
                         {"VRREF", text(i.vrref)},
                         {"YEARID", text(i.yearid)},
                         {"INVSEL", text(i.invsel)},
                         {"ALLOCATION", i.allocation},
                         {"SUPINVNO", text(i.supinvno)},
                         {"PAYMTH", i.paymth},
                         {"PAYDOC", i.paydoc},
                         {"AVRTYPE", i.avrtype},
                         {"AYEARID", text(i.ayearid)},
                         {"ALLOCATIONNO", i.allocationno},
                         {"ALLOCATIONYEAR", text(i.allocationyear)},
                         {"BRID", text(i.brid.trimmed())},
                         {"PCID", text(i.pcid.trimmed())},
                         {"BAID", text(i.baid.trimmed())}});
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
