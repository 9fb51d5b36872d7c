#include "core/posting/VatRegister.h"

#include "core/posting/PostingSql.h"
#include "platform/Dates.h"
#include "platform/Dialect.h"

#include <algorithm>
#include <functional>
#include <set>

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
    platform::insertRow(db, year.table(QStringLiteral("TAXTAB_")),
                        {{"TDATE", e.tdate},
                         {"VRTYPE", e.vrtype},
                         {"VRNO", posting::text(e.vrno)},
                         {"SLNO", e.slno},
                         {"NACCODE1", e.naccode1},
                         {"NACCODE2", e.naccode2},
                         {"PARTYCODE", e.partycode},
                         {"AMOUNT", posting::money(e.amount)},
                         {"TAX", posting::money(e.tax)},
                         {"TAXTYPE", e.taxtype},
                         {"VATSIDE", e.input ? QVariant(QStringLiteral("I")) : QVariant()}});
}

namespace {

QString registerOf(const YearContext &year) {
    return year.table(QStringLiteral("TAXTAB_"));
}

// 1 for a line whose amount or VAT is not of whole cents; a missing one counts as such, as the
// return's test of whole cents has always had it.
QString oddCents() {
    return QStringLiteral("CASE WHEN CAST(ROUND(AMOUNT * 10000) AS BIGINT) % 100 = 0 AND "
                          "CAST(ROUND(TAX * 10000) AS BIGINT) % 100 = 0 THEN 0 ELSE 1 END");
}

// The register lines `where` picks, by day, type and side; each figure times `sign`.
VatDayMoves registerDays(const Db &db, const YearContext &year, const QString &where,
                         const QVariantList &params, int sign) {
    VatDayMoves moves;
    const QString side = QStringLiteral("CASE WHEN VATSIDE = 'I' THEN 1 ELSE 0 END");
    db.forEach(
        QStringLiteral("SELECT %1, VRTYPE, %2, COUNT(*), %3, %4, SUM(%5) FROM %6 WHERE %7 "
                       "GROUP BY %1, VRTYPE, %2")
            .arg(QStringLiteral("TDATE"), side, posting::unitsSum(QStringLiteral("AMOUNT")),
                 posting::unitsSum(QStringLiteral("TAX")), oddCents(), registerOf(year), where),
        params, [&](const platform::Row &r) {
            VatDayMove &m =
                moves.rows[{platform::dates::fromVariant(r.at(0)).toJulianDay(),
                            int(platform::toInteger(r.at(1))), platform::toInteger(r.at(2)) != 0}];
            m.lines += sign * platform::toInteger(r.at(3));
            const Money amount = posting::unitsToMoney(r.at(4));
            const Money tax = posting::unitsToMoney(r.at(5));
            m.amount += sign < 0 ? -amount : amount;
            m.tax += sign < 0 ? -tax : tax;
            m.oddCents += sign * platform::toInteger(r.at(6));
            return true;
        });
    return moves;
}

} // namespace

bool VatDayMove::isZero() const {
    return lines == 0 && amount == Money() && tax == Money() && oddCents == 0;
}

void VatDayMoves::add(const TaxEntry &e) {
    VatDayMove &m = rows[{e.tdate.toJulianDay(), e.vrtype, e.input}];
    ++m.lines;
    m.amount += e.amount;
    m.tax += e.tax;
    if (e.amount.units() % 100 != 0 || e.tax.units() % 100 != 0)
        ++m.oddCents;
}

void VatDayMoves::add(const VatDayMoves &other) {
    for (const auto &[key, o] : other.rows) {
        VatDayMove &m = rows[key];
        m.lines += o.lines;
        m.amount += o.amount;
        m.tax += o.tax;
        m.oddCents += o.oddCents;
    }
}

VatDayMoves removeTaxEntries(const Db &db, const YearContext &year, int vrtype, const QString &vrno,
                             std::optional<qint64> partycode) {
    checkVoucherType(vrtype);
    QString where = QStringLiteral("VRNO = ? AND VRTYPE = ?");
    QVariantList params{posting::text(vrno), vrtype};
    if (partycode) {
        where += QStringLiteral(" AND PARTYCODE = ?");
        params << *partycode;
    }
    VatDayMoves moves = registerDays(db, year, where, params, -1);
    if (!moves.rows.empty())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(registerOf(year), where), params);
    return moves;
}

void addToVatDayRows(const Db &db, const YearContext &year, const VatDayMoves &moves) {
    platform::dialect::checkYearId(year.yearId);
    // The map's key order is the order the rows are locked in, the same for every save.
    std::vector<QVariantList> rows;
    for (const auto &[key, m] : moves.rows)
        if (!m.isZero())
            rows.push_back({year.yearId, QDate::fromJulianDay(key.day), key.vrtype,
                            key.input ? 1 : 0, m.lines, qint64(m.amount.units()),
                            qint64(m.tax.units()), m.oddCents});
    static const RunningRowsAdder dayRows(QStringLiteral("VatRegisterDays"),
                                          {"YEARID", "TDATE", "VRTYPE", "INPUTSIDE"},
                                          {{"LINES"}, {"AMOUNTUNITS"}, {"TAXUNITS"}, {"ODDCENTS"}});
    dayRows.add(db, rows);
}

void RebuildVatDayRows(const Db &db, const YearContext &year) {
    platform::dialect::checkYearId(year.yearId);
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM VatRegisterDays WHERE YEARID = ?"), {year.yearId});
    addToVatDayRows(db, year, registerDays(db, year, QStringLiteral("1 = 1"), {}, 1));
    tx.commit();
}

void DeleteTaxEntries(const Db &db, const YearContext &year, int vrtype, const QString &vrno) {
    addToVatDayRows(db, year, removeTaxEntries(db, year, vrtype, vrno));
}

void DeleteTaxEntries(const Db &db, const YearContext &year, int vrtype, const QString &vrno,
                      qint64 partycode) {
    addToVatDayRows(db, year, removeTaxEntries(db, year, vrtype, vrno, partycode));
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

namespace {

// The register's groups of a period in the order of the date index, which holds every column
// read: no sort and no visit of the table. A supplier's bill number is no key across suppliers:
// the party keeps two bills apart.
enum GroupColumn { Date, Type, Number, Party, Side, Account, Amount, Tax };
QString registerGroups(const YearContext &year, const QString &where, bool limited) {
    return QStringLiteral("SELECT TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE, MIN(NACCODE2), %1, %2 "
                          "FROM %3 WHERE TDATE >= ? AND TDATE <= ?%4 GROUP BY TDATE, VRTYPE, VRNO, "
                          "PARTYCODE, VATSIDE ORDER BY TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE%5")
        .arg(posting::unitsSum(QStringLiteral("AMOUNT")), posting::unitsSum(QStringLiteral("TAX")),
             year.table(QStringLiteral("TAXTAB_")), where,
             limited ? QStringLiteral(" LIMIT ?") : QString());
}

// Adds the groups up into documents as they come: a document's groups of one side (a side other
// than 'I' counts as the document's own) together, its input rows after the others.
class DocumentFolder {
public:
    explicit DocumentFolder(std::vector<VatRegisterDocument> &out) : out_(out) {}

    void add(const platform::Row &r) {
        const QVariant date = r.at(Date), number = r.at(Number);
        const int type = int(platform::toInteger(r.at(Type)));
        const QVariant partyCode = r.at(Party);
        if (type != vrtype_ || !(partyCode == party_) || !(number == number_) || !(date == date_)) {
            flush();
            date_ = date;
            number_ = number;
            party_ = partyCode;
            vrtype_ = type;
        }
        const bool isInput = platform::toText(r.at(Side)) == QLatin1String("I");
        const auto kind = vatRowKind(type, isInput);
        if (!kind)
            return;
        const Money amount = posting::unitsToMoney(r.at(Amount));
        const Money tax = posting::unitsToMoney(r.at(Tax));
        const qint64 account = platform::toInteger(r.at(Account));
        Pending &p = isInput ? input_ : own_;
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
            return;
        }
        p.document.naccode2 = std::min(p.document.naccode2, account);
        p.document.amount += amount;
        p.document.tax += tax;
    }

    void flush() {
        for (Pending *p : {&own_, &input_})
            if (p->found) {
                out_.push_back(p->document);
                p->found = false;
            }
    }

private:
    struct Pending {
        VatRegisterDocument document;
        bool found = false;
    };
    std::vector<VatRegisterDocument> &out_;
    Pending own_, input_;
    QVariant date_, number_, party_;
    int vrtype_ = -1;
};

// The register rows that count in `box`, as a condition on VRTYPE and VATSIDE made from
// vatRowKind: types whose rows count there on either side, on their own side only, or as input
// only. The text is the WHERE of the box's own index (TAXTAB_<box>_TDATE), word for word, so the
// block reads that index alone and a box of few documents never walks the others' rows. The type
// is no index term: SQLite takes a box of one type as an equality and then sorts the period's
// groups instead of reading them in the index's order.
QString boxCondition(VatReturnBox box) {
    const QString typeTerm = QStringLiteral("+VRTYPE");
    QStringList both, own, input;
    for (int type = 0; type <= 255; ++type) {
        const auto asOwn = vatRowKind(type, false), asInput = vatRowKind(type, true);
        const bool inOwn = asOwn && asOwn->box == box, inInput = asInput && asInput->box == box;
        if (inOwn || inInput)
            (inOwn && inInput ? both : inOwn ? own : input) << QString::number(type);
    }
    QStringList parts;
    if (!both.isEmpty())
        parts << QStringLiteral("%1 IN (%2)").arg(typeTerm, both.join(u','));
    if (!own.isEmpty())
        parts << QStringLiteral("(%1 IN (%2) AND (VATSIDE IS NULL OR VATSIDE <> 'I'))")
                     .arg(typeTerm, own.join(u','));
    if (!input.isEmpty())
        parts << QStringLiteral("(%1 IN (%2) AND VATSIDE = 'I')").arg(typeTerm, input.join(u','));
    return parts.join(QStringLiteral(" OR "));
}

bool sameNumber(const platform::Row &a, const platform::Row &b) {
    return a.at(Date) == b.at(Date) && a.at(Type) == b.at(Type) && a.at(Number) == b.at(Number);
}

} // namespace

std::vector<VatRegisterDocument> vatRegisterDocuments(const Db &db, const YearContext &year,
                                                      const QDate &from, const QDate &to) {
    std::vector<VatRegisterDocument> out;
    DocumentFolder folder(out);
    db.forEach(registerGroups(year, QString(), false), {from, to}, [&](const platform::Row &r) {
        folder.add(r);
        return true;
    });
    folder.flush();
    return out;
}

VatDocumentBlock vatRegisterDocumentBlock(const Db &db, const YearContext &year, const QDate &from,
                                          const QDate &to, VatReturnBox box,
                                          const std::optional<VatDocumentKey> &after,
                                          int documents) {
    QString where = QStringLiteral(" AND (%1)").arg(boxCondition(box));
    // The block starts on the key's date: the rows of that date up to the key are passed over,
    // the date bounds the index range.
    QVariantList values{after ? after->tdate : QVariant(from), to};
    if (after) {
        where += QStringLiteral(" AND (TDATE > ? OR VRTYPE > ? OR (VRTYPE = ? AND VRNO > ?))");
        values << after->tdate << after->vrtype << after->vrtype << after->vrno;
    }
    const QString sql = registerGroups(year, where, true);
    // Groups of the last number read may go on past the limit: that number is left to the next
    // block, so a block ends between two numbers, never between a document's parties or sides.
    for (qint64 limit = std::max(documents, 1);; limit *= 2) {
        std::vector<platform::Row> groups;
        QVariantList bound = values;
        bound << limit;
        db.forEach(sql, bound, [&](const platform::Row &r) {
            groups.push_back(r);
            return true;
        });
        const bool more = qint64(groups.size()) == limit;
        VatDocumentBlock block;
        size_t kept = groups.size();
        if (more) {
            const platform::Row &last = groups.back();
            while (kept > 0 && sameNumber(groups[kept - 1], last))
                --kept;
            if (kept == 0)
                continue; // one number fills the limit: read more of it
            const platform::Row &end = groups[kept - 1];
            block.next = VatDocumentKey{end.at(Date), int(platform::toInteger(end.at(Type))),
                                        end.at(Number)};
        }
        DocumentFolder folder(block.documents);
        for (size_t i = 0; i < kept; ++i)
            folder.add(groups[i]);
        folder.flush();
        return block;
    }
}

namespace {

// A period's register by voucher type and side from its day rows (a read of at most a year's
// days, however many lines they hold): each that counts in the return and has a line, with its
// kind, amount, VAT and how many of its lines are not of whole cents, until `take` says false.
void forEachPeriodKind(const Db &db, const YearContext &year, const QDate &from, const QDate &to,
                       const std::function<bool(const VatRowKind &, Money, Money, qint64)> &take) {
    db.forEach(QStringLiteral("SELECT VRTYPE, INPUTSIDE, SUM(AMOUNTUNITS), SUM(TAXUNITS), "
                              "SUM(ODDCENTS) FROM VatRegisterDays WHERE YEARID = ? AND TDATE >= ? "
                              "AND TDATE <= ? GROUP BY VRTYPE, INPUTSIDE HAVING SUM(LINES) > 0"),
               {year.yearId, from, to}, [&](const platform::Row &r) {
                   const auto kind = vatRowKind(int(platform::toInteger(r.at(0))),
                                                platform::toInteger(r.at(1)) != 0);
                   return !kind ||
                          take(*kind, posting::unitsToMoney(r.at(2)),
                               posting::unitsToMoney(r.at(3)), platform::toInteger(r.at(4)));
               });
}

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

// The register lines a return reads one by one: not of whole cents (as oddCents() counts them),
// below zero, or marked on a side other than input. The text is the WHERE of the register's index
// of them (TAXTAB_<year>ODD_TDATE), word for word, so both back ends' planners read that index.
QString oddLine() {
    return QStringLiteral("(%1 = 1 OR AMOUNT < 0 OR TAX < 0 OR VATSIDE <> 'I')").arg(oddCents());
}

// Runs of consecutive days (Julian day numbers, ascending), each as its first and last day.
std::vector<std::pair<qint64, qint64>> dayRuns(const std::set<qint64> &days) {
    std::vector<std::pair<qint64, qint64>> runs;
    for (qint64 day : days)
        if (!runs.empty() && runs.back().second + 1 == day)
            runs.back().second = day;
        else
            runs.emplace_back(day, day);
    return runs;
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
    forEachPeriodKind(db, year, from, to,
                      [&](const VatRowKind &kind, Money amount, Money tax, qint64 oddCents) {
                          wholeCents = oddCents == 0;
                          if (wholeCents)
                              addBoxGroup(flat, kind, amount, tax, amount, tax);
                          return wholeCents;
                      });
    if (wholeCents)
        return flat;

    // Else by day: a document lies within one day, and a document of whole cents adds to its box
    // as it is, so the day rows hold every document but those holding a part-cent line. Those are
    // found through the register's index of odd lines and rounded to the cent one by one.
    struct DayRow {
        qint64 day;
        VatRowKind kind;
        std::pair<int, bool> type; // voucher type and input side
        qint64 lines;
        Money amount, tax;
    };
    std::vector<DayRow> days;
    std::set<qint64> partCentDays;
    db.forEach(QStringLiteral("SELECT TDATE, VRTYPE, INPUTSIDE, LINES, AMOUNTUNITS, TAXUNITS, "
                              "ODDCENTS FROM VatRegisterDays WHERE YEARID = ? AND TDATE >= ? AND "
                              "TDATE <= ?"),
               {year.yearId, from, to}, [&](const platform::Row &r) {
                   const int vrtype = int(platform::toInteger(r.at(1)));
                   const bool input = platform::toInteger(r.at(2)) != 0;
                   const auto kind = vatRowKind(vrtype, input);
                   if (!kind)
                       return true;
                   const qint64 day = platform::dates::fromVariant(r.at(0)).toJulianDay();
                   if (platform::toInteger(r.at(6)) != 0)
                       partCentDays.insert(day);
                   days.push_back({day,
                                   *kind,
                                   {vrtype, input},
                                   platform::toInteger(r.at(3)),
                                   posting::unitsToMoney(r.at(4)),
                                   posting::unitsToMoney(r.at(5))});
                   return true;
               });

    // The documents of a run of part-cent days are grouped in the order of the date index (no
    // sort), each rounded to the cent, then totalled per box: a document at or above zero rounds
    // alike whatever its place in the order. A negative one, or one marked on a side other than
    // input, leaves the captions to the documents in date order. A run holding a line below zero
    // or marked so has every document read from the lines; any other run only its part-cent ones,
    // whose rounding is added to what its day rows show.
    const std::vector<std::pair<qint64, qint64>> runs = dayRuns(partCentDays);
    const QString odd = oddLine();
    struct Rounding {
        Money amount, tax; // shown minus registered
    };
    std::map<std::pair<int, bool>, Rounding> rounding;
    std::set<qint64> daysFromLines;
    VatRegisterBoxes out;
    bool halfCents = false;
    for (const auto &[first, last] : runs) {
        const QVariantList range{QDate::fromJulianDay(first), QDate::fromJulianDay(last)};
        const bool signedLines =
            db.row(QStringLiteral("SELECT 1 FROM %1 WHERE TDATE >= ? AND TDATE <= ? AND %2 AND "
                                  "(AMOUNT < 0 OR TAX < 0 OR VATSIDE <> 'I') LIMIT 1")
                       .arg(register_, odd),
                   range)
                .has_value();
        if (!signedLines) {
            db.forEach(
                QStringLiteral(
                    "SELECT VRTYPE, %1, SUM(((A + 50) / 100) * 100 - A), SUM(((T + 50) / 100) * "
                    "100 - T), MAX(CASE WHEN A % 100 = 50 OR T % 100 = 50 THEN 1 ELSE 0 END) FROM "
                    "(SELECT L.VRTYPE, L.VATSIDE, CAST(SUM(%2) AS BIGINT) AS A, CAST(SUM(%3) AS "
                    "BIGINT) AS T FROM (SELECT DISTINCT TDATE, VRTYPE, VRNO, PARTYCODE, VATSIDE "
                    "FROM %4 WHERE TDATE >= ? AND TDATE <= ? AND %5) P INNER JOIN %4 L ON L.TDATE "
                    "= P.TDATE AND L.VRTYPE = P.VRTYPE AND L.VRNO = P.VRNO AND L.PARTYCODE IS NOT "
                    "DISTINCT FROM P.PARTYCODE AND L.VATSIDE IS NOT DISTINCT FROM P.VATSIDE GROUP "
                    "BY L.TDATE, L.VRTYPE, L.VRNO, L.PARTYCODE, L.VATSIDE) D GROUP BY VRTYPE, %1")
                    .arg(side, amountUnits, taxUnits, register_, odd),
                range, [&](const platform::Row &r) {
                    const int vrtype = int(platform::toInteger(r.at(0)));
                    const bool input = platform::toInteger(r.at(1)) != 0;
                    if (!vatRowKind(vrtype, input))
                        return true;
                    Rounding &x = rounding[{vrtype, input}];
                    x.amount += posting::unitsToMoney(r.at(2));
                    x.tax += posting::unitsToMoney(r.at(3));
                    halfCents = halfCents || platform::toInteger(r.at(4)) != 0;
                    return true;
                });
            continue;
        }
        for (qint64 day = first; day <= last; ++day)
            daysFromLines.insert(day);
        bool exact = true;
        db.forEach(
            QStringLiteral(
                "SELECT VRTYPE, %1, SUM(A), SUM(T), MIN(A), MIN(T), SUM(((A + 50) / 100) * 100), "
                "SUM(((T + 50) / 100) * 100), SUM(CASE WHEN VATSIDE IS NULL OR VATSIDE = 'I' THEN "
                "0 ELSE 1 END), MAX(CASE WHEN A % 100 = 50 OR T % 100 = 50 THEN 1 ELSE 0 END) "
                "FROM (SELECT VRTYPE, VATSIDE, CAST(SUM(%2) AS BIGINT) AS A, CAST(SUM(%3) AS "
                "BIGINT) AS T FROM %4 WHERE TDATE >= ? AND TDATE <= ? GROUP BY TDATE, VRTYPE, "
                "VRNO, PARTYCODE, VATSIDE) D GROUP BY VRTYPE, %1")
                .arg(side, amountUnits, taxUnits, register_),
            range, [&](const platform::Row &r) {
                const auto kind = vatRowKind(int(platform::toInteger(r.at(0))),
                                             platform::toInteger(r.at(1)) != 0);
                if (!kind)
                    return true;
                if (posting::unitsToMoney(r.at(4)) < Money() ||
                    posting::unitsToMoney(r.at(5)) < Money() || platform::toInteger(r.at(8)) != 0) {
                    exact = false;
                    return false;
                }
                halfCents = halfCents || platform::toInteger(r.at(9)) != 0;
                addBoxGroup(out, *kind, posting::unitsToMoney(r.at(2)),
                            posting::unitsToMoney(r.at(3)), posting::unitsToMoney(r.at(6)),
                            posting::unitsToMoney(r.at(7)));
                return true;
            });
        if (!exact)
            return std::nullopt;
    }

    struct Group {
        VatRowKind kind;
        qint64 lines = 0;
        Money amount, tax;
    };
    std::map<std::pair<int, bool>, Group> fromDayRows;
    for (const DayRow &d : days)
        if (!daysFromLines.count(d.day)) {
            Group &g = fromDayRows.try_emplace(d.type, Group{d.kind}).first->second;
            g.lines += d.lines;
            g.amount += d.amount;
            g.tax += d.tax;
        }
    for (const auto &[type, g] : fromDayRows)
        if (g.lines > 0) {
            const Rounding x = rounding.count(type) ? rounding.at(type) : Rounding{};
            addBoxGroup(out, g.kind, g.amount, g.tax, g.amount + x.amount, g.tax + x.tax);
        }
    // A document ending in half a cent rounds down on a caption standing below zero, where only
    // a negative document of a whole-cent day can have taken it: then a line below zero on any of
    // those days leaves the captions to the documents in date order too.
    if (halfCents) {
        qint64 gapFrom = from.toJulianDay();
        auto negativeLines = [&](qint64 first, qint64 last) {
            return first <= last &&
                   db.row(QStringLiteral("SELECT 1 FROM %1 WHERE TDATE >= ? AND TDATE <= ? AND "
                                         "%2 AND (AMOUNT < 0 OR TAX < 0) LIMIT 1")
                              .arg(register_, odd),
                          {QDate::fromJulianDay(first), QDate::fromJulianDay(last)})
                       .has_value();
        };
        for (const auto &[first, last] : runs) {
            if (negativeLines(gapFrom, first - 1))
                return std::nullopt;
            gapFrom = last + 1;
        }
        if (negativeLines(gapFrom, to.toJulianDay()))
            return std::nullopt;
    }
    return out;
}

void VatRegisterTotals::add(const VatRowKind &kind, Money amount, Money tax) {
    (kind.output ? outputNet : inputNet) += kind.minus ? -amount : amount;
    (kind.output ? outputVat : inputVat) += kind.minus ? -tax : tax;
}

VatRegisterTotals vatRegisterTotals(const Db &db, const YearContext &year, const QDate &from,
                                    const QDate &to) {
    VatRegisterTotals t;
    forEachPeriodKind(db, year, from, to,
                      [&](const VatRowKind &kind, Money amount, Money tax, qint64) {
                          t.add(kind, amount, tax);
                          return true;
                      });
    return t;
}

} // namespace tarvik::core::inline posting
