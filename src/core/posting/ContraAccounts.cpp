/*
 * Finds the account on the other side of each nominal line, in memory for lines not yet stored and
 * as one SQL update for stored ones. Both paths apply the same rule, so a change to one must be
 * matched in the other. The in-memory path takes its input as a single voucher, while the SQL
 * pairs lines by VRTYPE and VRNO.
 */
#include "core/posting/ContraAccounts.h"

#include <utility>

namespace tarvik::core::inline posting {

using platform::Db;
using platform::Money;

std::vector<std::optional<qint64>> contraCodes(const std::vector<LineSide> &lines) {
    std::optional<std::pair<qint64, qint64>> firstDebit, firstCredit; // (SLNO, NACCODE)
    for (const LineSide &l : lines) {
        // Pairs compare by SLNO, then account, so the input order does not matter.
        const std::pair<qint64, qint64> key{l.slno, l.naccode};
        if (l.debit > Money() && (!firstDebit || key < *firstDebit))
            firstDebit = key;
        if (l.credit > Money() && (!firstCredit || key < *firstCredit))
            firstCredit = key;
    }
    std::vector<std::optional<qint64>> contra;
    contra.reserve(lines.size());
    for (const LineSide &l : lines) {
        // Debit 100 on account 11, then credits 60 on 40 and 40 on 50, give 40, 11, 11.
        const auto &other = l.debit > Money()    ? firstCredit
                            : l.credit > Money() ? firstDebit
                                                 : std::optional<std::pair<qint64, qint64>>();
        contra.push_back(other ? std::optional<qint64>(other->second) : std::nullopt);
    }
    return contra;
}

namespace {

// The rule of contraCodes in SQL, each line's other side read from the voucher index alone.
QString rewriteSql(const QString &lines, const QString &where) {
    // C is the line sought; the bare table name refers to the row being updated.
    const QString first = QStringLiteral("(SELECT C.NACCODE FROM %1 C WHERE C.VRTYPE = %1.VRTYPE "
                                         "AND C.VRNO = %1.VRNO AND C.%2 > 0 ORDER BY C.SLNO, "
                                         "C.NACCODE LIMIT 1)");
    return QStringLiteral("UPDATE %1 SET CONTRACODE = CASE WHEN DRAMT > 0 THEN %2 WHEN NOT DRAMT "
                          "> 0 AND CRAMT > 0 THEN %3 END%4")
        .arg(lines, first.arg(lines, QStringLiteral("CRAMT")),
             first.arg(lines, QStringLiteral("DRAMT")), where);
}

} // namespace

void RewriteContraCodes(const Db &db, const YearContext &year, int vrtype, qint64 vrno) {
    db.exec(rewriteSql(year.table(QStringLiteral("QEL0013_")),
                       QStringLiteral(" WHERE VRTYPE = ? AND VRNO = ?")),
            {vrtype, vrno});
}

void RewriteContraCodes(const Db &db, const YearContext &year) {
    db.exec(rewriteSql(year.table(QStringLiteral("QEL0013_")), QString()));
}

} // namespace tarvik::core::inline posting
