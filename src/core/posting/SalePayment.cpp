/*
 * Turns a sale's stored payment mode into a payment kind, its display text and whether it counts
 * as credit. The same mode number means different things on travel and other sales, so each
 * reading needs the travel flag. The SQL conditions restate the C++ rules for queries and must
 * change with them.
 */
#include "core/posting/SalePayment.h"

namespace tarvik::core::inline posting {

// Mode 1 is Card on a travel sale but Credit on any other, where 2, blank or non-numeric text
// gives Cash.
SalePayment salePayment(const QVariant &mode, bool travel) {
    bool number = false;
    const int value = mode.toString().trimmed().toInt(&number);
    if (travel) {
        // A position outside the list reads as its first, credit.
        static constexpr SalePayment kTravelModes[] = {SalePayment::Credit, SalePayment::Card,
                                                       SalePayment::Cash, SalePayment::Bank};
        return kTravelModes[number && value >= 0 && value < 4 ? value : 0];
    }
    return number && value == 1 ? SalePayment::Credit : SalePayment::Cash;
}

QString salePaymentText(SalePayment payment) {
    switch (payment) {
    case SalePayment::Credit:
        return QStringLiteral("Credit");
    case SalePayment::Card:
        return QStringLiteral("Card Payment");
    case SalePayment::Cash:
        return QStringLiteral("Cash");
    case SalePayment::Bank:
        return QStringLiteral("Bank");
    }
    return {};
}

bool creditSale(SalePayment payment, bool travel) {
    return payment == SalePayment::Credit ||
           (travel && (payment == SalePayment::Cash || payment == SalePayment::Bank));
}

// The alias carries its own dot: "s." gives s.MODE. For travel rows only mode '1', card, fails;
// COALESCE lets a NULL mode pass as credit.
QString creditSaleTest(const QString &alias) {
    // A travel mode outside the list reads as credit (salePayment).
    return QStringLiteral("(%1MODE = '1' AND COALESCE(%1INVTYPE, 0) <> 1 OR %1INVTYPE = 1 AND "
                          "COALESCE(%1MODE, '') <> '1')")
        .arg(alias);
}

// Unlike creditSaleTest, this accepts travel rows of every mode, card included.
QString openCreditTest(const QString &alias) {
    return QStringLiteral("(%1MODE = '1' AND COALESCE(%1INVTYPE, 0) <> 1 OR %1INVTYPE = 1)")
        .arg(alias);
}

// For returns, a NULL or empty ORDNO marks travel; INVTYPE is not consulted.
QString travelDocumentMark(const QString &alias, bool returns) {
    return returns
               ? QStringLiteral("CASE WHEN COALESCE(%1ORDNO, '') = '' THEN 1 ELSE 0 END").arg(alias)
               : QStringLiteral("CASE WHEN %1INVTYPE = 1 THEN 1 ELSE 0 END").arg(alias);
}

} // namespace tarvik::core::inline posting
