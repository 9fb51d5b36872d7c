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
                           "PARTYCODE, AMOUNT, TAX, TAXTYPE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(year.table(QStringLiteral("TAXTAB_"))),
            {e.tdate, e.vrtype, posting::text(e.vrno), e.slno, e.naccode1, e.naccode2, e.partycode,
             posting::money(e.amount), posting::money(e.tax), e.taxtype});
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

} // namespace tarvik::core::posting
