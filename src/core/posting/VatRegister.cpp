#include "core/posting/VatRegister.h"

#include "core/posting/PostingSql.h"

namespace tarvik::core::inline posting {

using platform::Db;

namespace {
void checkVoucherType(int vrtype) {
    if (vrtype < 0 || vrtype > 255)
        throw platform::UserError(
            QStringLiteral("Voucher type %1 is outside 0 to 255.").arg(vrtype));
}
} // namespace

void InsertTaxEntry(const Db &db, const YearContext &year, const TaxEntry &e) {
    checkVoucherType(e.vrtype);
    db.exec(QStringLiteral("INSERT INTO %1 (TDATE, VRTYPE, VRNO, SLNO, NACCODE1, NACCODE2, "
                           "PARTYCODE, AMOUNT, TAX, TAXTYPE, VATSIDE) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)")
                .arg(year.table(QStringLiteral("TAXTAB_"))),
            {e.tdate, e.vrtype, posting::text(e.vrno), e.slno, e.naccode1, e.naccode2, e.partycode,
             posting::money(e.amount), posting::money(e.tax), e.taxtype,
             e.input ? QVariant(QStringLiteral("I")) : QVariant()});
}

void DeleteTaxEntries(const Db &db, const YearContext &year, int vrtype, const QString &vrno) {
    checkVoucherType(vrtype);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE VRNO = ? AND VRTYPE = ?")
                .arg(year.table(QStringLiteral("TAXTAB_"))),
            {posting::text(vrno), vrtype});
}

void DeleteTaxEntries(const Db &db, const YearContext &year, int vrtype, const QString &vrno,
                      qint64 partycode) {
    checkVoucherType(vrtype);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE VRNO = ? AND VRTYPE = ? AND PARTYCODE = ?")
                .arg(year.table(QStringLiteral("TAXTAB_"))),
            {posting::text(vrno), vrtype, partycode});
}

std::optional<VatRowKind> vatRowKind(int vrtype, bool input) {
    using B = VatReturnBox;
    switch (vrtype) {
    case 10:
    case 16:
    case 64:
        return input ? VatRowKind{B::Purchases, false, false} : VatRowKind{B::Sales, true, false};
    case 54:
    case 3:
        return VatRowKind{B::ManualSales, true, false};
    case 12:
        return VatRowKind{B::Purchases, false, false};
    case 56:
    case 58:
    case 4:
        return VatRowKind{B::ManualPurchases, false, false};
    case 11:
        return input ? VatRowKind{B::PurchaseReturns, false, true}
                     : VatRowKind{B::SalesReturns, true, true};
    case 55:
        return VatRowKind{B::ManualSalesReturns, true, true};
    case 13:
        return VatRowKind{B::PurchaseReturns, false, true};
    case 57:
        return VatRowKind{B::ManualPurchaseReturns, false, true};
    case 60:
        return VatRowKind{B::PettyCash, false, false};
    default:
        return std::nullopt;
    }
}

std::vector<VatRegisterDocument> vatRegisterDocuments(const Db &db, const YearContext &year,
                                                      const QDate &from, const QDate &to) {
    std::vector<VatRegisterDocument> out;
    // A supplier's bill number is no key across suppliers: the party keeps two bills apart.
    db.forEach(
        QStringLiteral("SELECT TDATE, VRTYPE, VRNO, PARTYCODE, CASE WHEN VATSIDE = 'I' "
                       "THEN 1 ELSE 0 END AS ISINPUT, MIN(NACCODE2) AS NACCODE2, %1 AS AMOUNT, "
                       "%2 AS TAX FROM %3 WHERE "
                       "TDATE >= ? AND TDATE <= ? GROUP BY TDATE, VRTYPE, VRNO, PARTYCODE, "
                       "CASE WHEN VATSIDE = 'I' THEN 1 ELSE 0 END ORDER BY TDATE, VRTYPE, "
                       "VRNO, PARTYCODE, ISINPUT")
            .arg(posting::unitsSum(QStringLiteral("AMOUNT")),
                 posting::unitsSum(QStringLiteral("TAX")), year.table(QStringLiteral("TAXTAB_"))),
        {from, to}, [&](const platform::Row &r) {
            const int vrtype = int(r.integer(QStringLiteral("VRTYPE")));
            const auto kind = vatRowKind(vrtype, r.integer(QStringLiteral("ISINPUT")) != 0);
            if (!kind)
                return true;
            out.push_back(
                {r.date(QStringLiteral("TDATE")), vrtype, r.text(QStringLiteral("VRNO")).trimmed(),
                 r.integer(QStringLiteral("PARTYCODE")), r.integer(QStringLiteral("NACCODE2")),
                 *kind, posting::unitsToMoney(r.value(QStringLiteral("AMOUNT"))),
                 posting::unitsToMoney(r.value(QStringLiteral("TAX")))});
            return true;
        });
    return out;
}

VatRegisterTotals vatRegisterTotals(const Db &db, const YearContext &year, const QDate &from,
                                    const QDate &to) {
    VatRegisterTotals t;
    for (const VatRegisterDocument &d : vatRegisterDocuments(db, year, from, to)) {
        const platform::Money amount = d.kind.minus ? -d.amount : d.amount;
        const platform::Money tax = d.kind.minus ? -d.tax : d.tax;
        (d.kind.output ? t.outputNet : t.inputNet) += amount;
        (d.kind.output ? t.outputVat : t.inputVat) += tax;
    }
    return t;
}

} // namespace tarvik::core::inline posting
