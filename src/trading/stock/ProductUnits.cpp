/*
 * Holds the rows of a units grid as text and turns them into numbers on demand. Rows come in
 * through add or load and leave through takeBack, remove, clear or the next load; a row index must
 * lie between 0 and size() - 1. The same text is read in two ways: quantityOf takes bad text as 0
 * for checks and totals on screen, while units() passes the cells through GatheredCells so that a
 * save can refuse them. unitInUse works apart from the rows and looks in the year's tables.
 */
#include "trading/stock/ProductUnits.h"

#include "core/session/TextFormat.h"
#include "platform/Dialect.h"

namespace tarvik::trading::stock {

using platform::Money;
using platform::Quantity;
using namespace Qt::Literals::StringLiterals;

Quantity quantityOf(const QString &text) {
    bool ok = false;
    const Quantity q = Quantity::parse(text, &ok);
    return ok ? q : Quantity();
}

namespace {
// A numeric value as the entry boxes get it back: "12.5", "0".
QString numberText(QString s) {
    // The point is tested on each pass so that the zeros of a whole number survive: "12.500"
    // becomes "12.5", while "10.000" becomes "10." and then "10", where the loop ends because the
    // point is gone.
    while (s.contains(QLatin1Char('.')) &&
           (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}
QString numberText(const Quantity &q) {
    return numberText(q.toString(Quantity::Decimals));
}
QString numberText(const Money &m) {
    return numberText(m.toString(4));
}
} // namespace

ProductUnits::AddResult ProductUnits::add(const UnitEntry &entry, bool multipleUnits,
                                          bool recordRules) {
    // The order of the checks decides the answer: under record rules a wholly empty entry is
    // reported as ZeroFactor, not EmptyUnit, since an empty factor reads as 0.
    if (recordRules && quantityOf(entry.factor).isZero())
        return AddResult::ZeroFactor;
    if (entry.unit.isEmpty())
        return AddResult::EmptyUnit;
    if (recordRules && holdsUnit(entry.unit))
        return AddResult::SameUnit;
    if (!rows_.empty() && !multipleUnits)
        return AddResult::SingleUnit;
    rows_.push_back(entry);
    return AddResult::Added;
}

QString ProductUnits::AddMessage(AddResult result) {
    // EmptyUnit and SingleUnit share the empty text with Added, so a caller must look at the
    // result itself to learn whether the row went in.
    switch (result) {
    case AddResult::ZeroFactor:
        return QStringLiteral("Unit value should not be empty.");
    case AddResult::SameUnit:
        return QStringLiteral("Same unit already exists");
    default:
        return {};
    }
}

UnitEntry ProductUnits::takeBack(int row) {
    UnitEntry e = rows_.at(size_t(row));
    rows_.erase(rows_.begin() + row);
    e.salesRate = numberText(core::readTypedAmount(e.salesRate, 4).amount);
    e.specialRate = numberText(core::readTypedAmount(e.specialRate, 4).amount);
    e.purchaseRate = numberText(core::readTypedAmount(e.purchaseRate, 4).amount);
    // An opening that cannot be read comes back as "0".
    e.opening = numberText(quantityOf(e.opening));
    return e;
}

void ProductUnits::remove(int row) {
    rows_.erase(rows_.begin() + row);
}

void ProductUnits::load(const std::vector<ProductUnit> &units) {
    rows_.clear();
    for (const ProductUnit &u : units)
        rows_.push_back({u.unit, numberText(u.factor), numberText(u.salesRate),
                         numberText(u.specialRate), numberText(u.purchaseRate),
                         numberText(u.opening)});
}

bool ProductUnits::holdsUnit(const QString &unit) const {
    for (const UnitEntry &e : rows_)
        if (!e.unit.isEmpty() && e.unit == unit)
            return true;
    return false;
}

std::optional<Quantity> ProductUnits::totalOpening() const {
    // Stays unset until a row qualifies. Factor 12 with opening 2 and factor 1 with opening 10
    // give 24 + 10 = 34.
    std::optional<Quantity> total;
    for (const UnitEntry &e : rows_) {
        const Quantity factor = quantityOf(e.factor);
        const Quantity opening = quantityOf(e.opening);
        if (e.unit.trimmed().isEmpty() || factor <= Quantity() || opening <= Quantity())
            continue;
        total = total.value_or(Quantity()) + factor * opening;
    }
    return total;
}

// Reading goes on past a bad cell, so the rows are fit to store only once `cells` has been
// checked.
std::vector<ProductUnit> ProductUnits::units(core::GatheredCells &cells) const {
    std::vector<ProductUnit> out;
    for (const UnitEntry &e : rows_) {
        if (e.unit.trimmed().isEmpty())
            continue;
        // Names the cell in a refusal, as in "Unit Box, Sales rate".
        const QString field = QStringLiteral("Unit %1, ").arg(e.unit.trimmed());
        const auto rate = [&](const char *name, const QString &text) {
            return cells.typed(field + QLatin1String(name), text, core::anyColumnAmount);
        };
        out.push_back(
            {e.unit.trimmed(), cells.typedQuantity(field + u"Unit Value"_s, e.factor),
             rate("Sales rate", e.salesRate), rate("Special rate", e.specialRate),
             rate("Purchase rate", e.purchaseRate),
             cells.typedQuantity(field + u"Op. Balance"_s, e.opening, core::AmountSign::Any)});
    }
    return out;
}

QString openingText(const std::optional<Quantity> &total) {
    return total ? total->toString(2) + QLatin1Char(' ') : QString();
}

bool unitInUse(const platform::Db &db, const core::YearContext &year, qint64 product,
               const QString &unit) {
    for (const char *base :
         {"QEL0009SA_", "QEL0009QT_", "QEL0009SR_", "QEL0009PO_", "QEL0009PU_", "QEL0009PR_"}) {
        const QString table = year.table(QString::fromLatin1(base));
        // A table the year does not have is passed over, since querying it would fail.
        if (!platform::dialect::tableExists(db, table))
            continue;
        if (db.row(
                QStringLiteral("SELECT PMCODE FROM %1 WHERE PMUNIT = ? AND PMCODE = ?").arg(table),
                {unit, product}))
            return true;
    }
    return false;
}

} // namespace tarvik::trading::stock
