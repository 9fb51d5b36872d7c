/*
 * Loads the accounts the supplier bill posts to and keeps them in memory. read() fills the GRNI
 * account and the tax codes but leaves purchaseAccounts empty; learnProducts() adds to that map as
 * products turn up. purchaseAccount() answers from the map alone, so learnProducts() must have
 * seen a product first.
 */
#include "travel/supplier/BillSettings.h"

#include <QStringList>

namespace tarvik::travel::supplier {

using platform::Db;

BillSettings BillSettings::read(const Db &db) {
    BillSettings s;
    // The outer join keeps the settings row even when the ledger lacks the account, so that case
    // is not mistaken for missing settings.
    const auto file = db.row(QStringLiteral(
        "SELECT F.GrniNACCODE, F.GrniNANAME, A.ACGRPCODE AS GrniACGRPCODE, A.NANAME, "
        "A.NACCUSRCODE FROM File F "
        "LEFT OUTER JOIN QEL0011 A ON F.GrniNACCODE = A.NACCODE"));
    if (!file) {
        s.grniMessage = QStringLiteral("Please set GRNI A/c");
    } else if (file->integer(QStringLiteral("GrniNACCODE")) == 0 ||
               file->text(QStringLiteral("GrniNANAME")).trimmed().isEmpty()) {
        s.grniMessage = QStringLiteral("Please set GRNI A/C");
    } else {
        // This name is the settings row's own; grniLedger below takes the ledger's name with the
        // same code and group.
        s.grni = NominalAccount{file->integer(QStringLiteral("GrniNACCODE")),
                                file->text(QStringLiteral("GrniNANAME")),
                                file->integer(QStringLiteral("GrniACGRPCODE"))};
        // The account grid clears it only when the ledger knows the account.
        if (file->integer(QStringLiteral("NACCUSRCODE")) > 0)
            s.grniLedger =
                NominalAccount{s.grni->code, file->text(QStringLiteral("NANAME")), s.grni->group};
    }
    // An outer join again: a tax code without a purchase account in the ledger is still listed
    // with its rate.
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT T.TAXNO, T.TAXNAME, T.TAXRATE, T.TAXACCCODE_PUR, "
                                "T.TAXACNAME_PUR, A.ACGRPCODE FROM QEL0012 T LEFT OUTER JOIN "
                                "QEL0011 A ON A.NACCODE = T.TAXACCCODE_PUR ORDER BY T.TAXNO"))) {
        TaxCode t;
        t.taxNo = r.integer(QStringLiteral("TAXNO"));
        t.name = r.text(QStringLiteral("TAXNAME"));
        t.rate = r.money(QStringLiteral("TAXRATE"));
        t.inputVat = {r.integer(QStringLiteral("TAXACCCODE_PUR")),
                      r.text(QStringLiteral("TAXACNAME_PUR")),
                      r.integer(QStringLiteral("ACGRPCODE"))};
        s.taxCodes[t.taxNo] = t;
    }
    return s;
}

void BillSettings::learnProducts(const Db &db, const std::vector<qint64> &productCodes) {
    QStringList marks;
    QVariantList values;
    for (qint64 code : productCodes)
        if (code > 0 && !purchaseAccounts.contains(code)) {
            // Entered as "none" before the query, which marks the product as met: a repeat in the
            // list adds no second placeholder, and a product without an account is not queried
            // again. Codes {7, 7, 0, 9} on an empty map give "?,?" with the values 7 and 9.
            purchaseAccounts[code] = std::nullopt;
            marks << QStringLiteral("?");
            values << code;
        }
    // Nothing new to learn, so no statement with an empty IN list is built.
    if (values.isEmpty())
        return;
    // Products without a purchase account, or whose account the ledger lacks, return no row and
    // keep their "none" entry.
    for (const platform::Row &r :
         db.rows(QStringLiteral("SELECT P.PMCODE, P.PMPURAC, A.NANAME, A.ACGRPCODE FROM QEL0004 P "
                                "INNER JOIN QEL0011 A ON A.NACCODE = P.PMPURAC WHERE P.PMPURAC > 0 "
                                "AND P.PMCODE IN (%1)")
                     .arg(marks.join(QLatin1Char(','))),
                 values))
        purchaseAccounts[r.integer(QStringLiteral("PMCODE"))] =
            NominalAccount{r.integer(QStringLiteral("PMPURAC")), r.text(QStringLiteral("NANAME")),
                           r.integer(QStringLiteral("ACGRPCODE"))};
}

const NominalAccount *BillSettings::purchaseAccount(qint64 productCode) const {
    const auto it = purchaseAccounts.find(productCode);
    // Null means either no account or a product not learned yet. The pointer refers into this
    // object's map; learning further products leaves it valid, as std::map does not move its
    // entries.
    return it != purchaseAccounts.end() && it->second ? &*it->second : nullptr;
}

} // namespace tarvik::travel::supplier
