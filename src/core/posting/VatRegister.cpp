#include "core/posting/VatRegister.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"

#include <algorithm>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;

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
    // The groups come in the order of the date index, which holds every column read: no sort and
    // no visit of the table. A supplier's bill number is no key across suppliers: the party keeps
    // two bills apart. A document's groups of one side (a side other than 'I' counts as the
    // document's own) are added together, its input rows after the others.
    enum Column { Date, Type, Number, Party, Side, Account, Amount, Tax };
    struct Pending {
        VatRegisterDocument document;
        bool found = false;
    };
    Pending own, input;
    QVariant storedDate, storedNumber, storedParty;
    int vrtype = -1;
    const auto flush = [&] {
        for (Pending *p : {&own, &input})
            if (p->found) {
                out.push_back(p->document);
                p->found = false;
            }
    };
    db.forEach(
        QStringLiteral("SELECT TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, MIN(NACCODE2), %1, %2 "
                       "FROM %3 WHERE TDATE >= ? AND TDATE <= ? GROUP BY TDATE, VRTYPE, VRNO, "
                       "PARTYCODE, VATSIDE ORDER BY TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE")
            .arg(posting::unitsSum(QStringLiteral("AMOUNT")),
                 posting::unitsSum(QStringLiteral("TAX")), year.table(QStringLiteral("TAXTAB_"))),
        {from, to}, [&](const platform::Row &r) {
            const QVariant date = r.at(Date), number = r.at(Number);
            const int type = int(platform::toInteger(r.at(Type)));
            const QVariant partyCode = r.at(Party);
            if (type != vrtype || !(partyCode == storedParty) || !(number == storedNumber) ||
                !(date == storedDate)) {
                flush();
                storedDate = date;
                storedNumber = number;
                storedParty = partyCode;
                vrtype = type;
            }
            const bool isInput = platform::toText(r.at(Side)) == QLatin1String("I");
            const auto kind = vatRowKind(type, isInput);
            if (!kind)
                return true;
            const Money amount = posting::unitsToMoney(r.at(Amount));
            const Money tax = posting::unitsToMoney(r.at(Tax));
            const qint64 account = platform::toInteger(r.at(Account));
            Pending &p = isInput ? input : own;
            if (!p.found) {
                p.found = true;
                p.document = {platform::dates::fromVariant(date),
                              type,
                              platform::toText(number).trimmed(),
                              platform::toInteger(partyCode),
                              account,
                              *kind,
                              amount,
                              tax};
                return true;
            }
            p.document.naccode2 = std::min(p.document.naccode2, account);
            p.document.amount += amount;
            p.document.tax += tax;
            return true;
        });
    flush();
    return out;
}

namespace {

void addBoxGroup(VatRegisterBoxes &out, const VatRowKind &kind, Money amount, Money tax,
                 Money shownAmount, Money shownTax) {
    VatBoxTotals &b = out.boxes[size_t(kind.box)];
    b.any = true;
    b.amount += amount;
    b.tax += tax;
    b.shownAmount += shownAmount;
    b.shownTax += shownTax;
    out.totals.add(kind, amount, tax);
}

} // namespace

std::optional<VatRegisterBoxes> vatRegisterBoxTotals(const Db &db, const YearContext &year,
                                                     const QDate &from, const QDate &to) {
    static_assert(int(VatReturnBox::PettyCash) == 8, "nine boxes");
    const QString register_ = year.table(QStringLiteral("TAXTAB_"));
    const QString amountUnits = QStringLiteral("CAST(ROUND(AMOUNT * 10000) AS BIGINT)");
    const QString taxUnits = QStringLiteral("CAST(ROUND(TAX * 10000) AS BIGINT)");
    const QString side = QStringLiteral("CASE WHEN VATSIDE = 'I' THEN 1 ELSE 0 END");

    // Rows of whole cents make documents of whole cents: a caption is then the plain sum, in
    // whatever order its documents are added.
    VatRegisterBoxes flat;
    bool wholeCents = true;
    db.forEach(QStringLiteral("SELECT VRTYPE, %1, SUM(%2), SUM(%3), SUM(CASE WHEN %2 % 100 = 0 AND "
                              "%3 % 100 = 0 THEN 0 ELSE 1 END) FROM %4 WHERE TDATE >= ? AND "
                              "TDATE <= ? GROUP BY VRTYPE, %1")
                   .arg(side, amountUnits, taxUnits, register_),
               {from, to}, [&](const platform::Row &r) {
                   const auto kind = vatRowKind(int(platform::toInteger(r.at(0))),
                                                platform::toInteger(r.at(1)) != 0);
                   if (!kind)
                       return true;
                   if (platform::toInteger(r.at(4)) != 0) {
                       wholeCents = false;
                       return false;
                   }
                   const Money amount = posting::unitsToMoney(r.at(2));
                   const Money tax = posting::unitsToMoney(r.at(3));
                   addBoxGroup(flat, *kind, amount, tax, amount, tax);
                   return true;
               });
    if (wholeCents)
        return flat;

    // Else the documents are grouped in the order of the date index (no sort), each rounded to
    // the cent, then totalled per box: a document at or above zero rounds alike whatever its
    // place in the order.
    VatRegisterBoxes out;
    bool exact = true;
    db.forEach(
        QStringLiteral("SELECT VRTYPE, %1, SUM(A), SUM(T), MIN(A), MIN(T), SUM(((A + 50) / 100) * "
                       "100), SUM(((T + 50) / 100) * 100), SUM(CASE WHEN VATSIDE IS NULL OR "
                       "VATSIDE = 'I' THEN 0 ELSE 1 END) FROM (SELECT VRTYPE, VATSIDE, "
                       "CAST(SUM(%2) AS BIGINT) AS A, CAST(SUM(%3) AS BIGINT) AS T FROM %4 WHERE "
                       "TDATE >= ? AND TDATE <= ? GROUP BY TDATE, VRTYPE, VRNO, PARTYCODE, "
                       "VATSIDE) D GROUP BY VRTYPE, %1")
            .arg(side, amountUnits, taxUnits, register_),
        {from, to}, [&](const platform::Row &r) {
            const auto kind =
                vatRowKind(int(platform::toInteger(r.at(0))), platform::toInteger(r.at(1)) != 0);
            if (!kind)
                return true;
            if (posting::unitsToMoney(r.at(4)) < Money() ||
                posting::unitsToMoney(r.at(5)) < Money() || platform::toInteger(r.at(8)) != 0) {
                exact = false;
                return false;
            }
            addBoxGroup(out, *kind, posting::unitsToMoney(r.at(2)), posting::unitsToMoney(r.at(3)),
                        posting::unitsToMoney(r.at(6)), posting::unitsToMoney(r.at(7)));
            return true;
        });
    if (!exact)
        return std::nullopt;
    return out;
}

void VatRegisterTotals::add(const VatRowKind &kind, Money amount, Money tax) {
    (kind.output ? outputNet : inputNet) += kind.minus ? -amount : amount;
    (kind.output ? outputVat : inputVat) += kind.minus ? -tax : tax;
}

VatRegisterTotals vatRegisterTotals(const Db &db, const YearContext &year, const QDate &from,
                                    const QDate &to) {
    VatRegisterTotals t;
    db.forEach(QStringLiteral("SELECT VRTYPE, VATSIDE, %1, %2 FROM %3 WHERE TDATE >= ? AND "
                              "TDATE <= ? GROUP BY VRTYPE, VATSIDE")
                   .arg(posting::unitsSum(QStringLiteral("AMOUNT")),
                        posting::unitsSum(QStringLiteral("TAX")),
                        year.table(QStringLiteral("TAXTAB_"))),
               {from, to}, [&](const platform::Row &r) {
                   const auto kind = vatRowKind(int(platform::toInteger(r.at(0))),
                                                platform::toText(r.at(1)) == QLatin1String("I"));
                   if (!kind)
                       return true;
                   t.add(*kind, posting::unitsToMoney(r.at(2)), posting::unitsToMoney(r.at(3)));
                   return true;
               });
    return t;
}

} // namespace tarvik::core::inline posting
