/*
 * Works out what a supplier is paid from its commission basis and percentage for a product.
 * CommOnFromSupplier reads the basis, which the caller may change before handing it to
 * PayableFromHC; that reads the percentage and leaves the arithmetic to payableFromCommission. The
 * basis texts are compared exactly, including case, and one that is not known pays the full
 * amount. FindHChain stands apart and reads one column of a party.
 */
#include "travel/folder/SupplierCommission.h"

#include "platform/Rounding.h"

#include <QStringList>

namespace tarvik::travel::folder {

using platform::Money;

namespace {

std::optional<Money> defaultCommission(const platform::Db &db, qint64 supplier, qint64 product) {
    const QVariant value = db.scalar(
        QStringLiteral("SELECT DEFFCOMM FROM QEL0002TYPE WHERE PRTYCODE = ? AND PMCODE = ?"),
        {supplier, product});
    // No value is kept apart from a commission of 0, so the caller can tell the two cases apart.
    if (!value.isValid())
        return std::nullopt;
    return Money::fromVariant(value);
}

// The party's own columns a caller may ask for by name.
const QStringList &partyColumns() {
    // A column name cannot be bound to a "?", so FindHChain puts it into the SQL text itself, and
    // only names listed here get that far. Entries must be in upper case, because the request is
    // upper-cased before the comparison.
    static const QStringList columns = {
        QStringLiteral("PRTYCODE"),    QStringLiteral("PRTYUSRCODE"),
        QStringLiteral("PRTYNAME"),    QStringLiteral("PRTYALIAS"),
        QStringLiteral("PRTYADD1"),    QStringLiteral("PRTYADD2"),
        QStringLiteral("PRTYADD3"),    QStringLiteral("PRTYADD4"),
        QStringLiteral("PRTYAREA"),    QStringLiteral("PRTYAREACODE"),
        QStringLiteral("PRTYPHONE"),   QStringLiteral("PRTYEMAIL"),
        QStringLiteral("PRTYFAX"),     QStringLiteral("PRTYVATNO"),
        QStringLiteral("NACCODE"),     QStringLiteral("PRTYCUSTORSUPP"),
        QStringLiteral("PRTYPOSTALB"), QStringLiteral("PRTYCOUNTRYB")};
    return columns;
}

} // namespace

QString CommOnFromSupplier(const platform::Db &db, qint64 vllSUPPCODE, qint64 vllPMCODE) {
    const QString basis = platform::toText(db.scalar(
        QStringLiteral("SELECT COMMON FROM QEL0002TYPE WHERE PRTYCODE = ? AND PMCODE = ?"),
        {vllSUPPCODE, vllPMCODE}));
    return basis.isEmpty() ? QStringLiteral("Purchase") : basis;
}

// At 10 percent, 110 on "Gross" gives 110 x 100 / 110 = 100, while "Sales" gives 110 - 11 = 99.
Money payableFromCommission(Money hc, const QString &commOn, Money commissionPercent) {
    if (commOn == QLatin1String("Gross")) {
        const Money divisor = Money::fromWhole(100) + commissionPercent;
        // A commission of -100 would make the divisor zero, so the amount is returned unchanged.
        if (divisor.isZero())
            return hc;
        return platform::shareOf(hc, Money::fromWhole(100), divisor, platform::Round::FourPlaces);
    }
    if (commOn == QLatin1String("Sales"))
        return hc - platform::percentOf(hc, commissionPercent, platform::Round::FourPlaces);
    return hc;
}

Money PayableFromHC(const platform::Db &db, qint64 vllSUPPCODE, Money vclHC,
                    const QString &vslCommOn, qint64 vllPMCODE) {
    if (vslCommOn == QLatin1String("Purchase"))
        return vclHC;
    const auto commission = defaultCommission(db, vllSUPPCODE, vllPMCODE);
    return commission ? payableFromCommission(vclHC, vslCommOn, *commission) : vclHC;
}

QString FindHChain(const platform::Db &db, const QString &vslUCode, const QString &vslField) {
    const QString field = vslField.trimmed().toUpper();
    if (!partyColumns().contains(field))
        return {};
    return platform::toText(db.scalar(
        QStringLiteral("SELECT %1 FROM QEL0002 WHERE PRTYUSRCODE = ?").arg(field), {vslUCode}));
}

} // namespace tarvik::travel::folder
