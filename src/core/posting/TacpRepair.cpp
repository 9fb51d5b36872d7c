/*
 * Relinks TACP one year at a time by matching AGAINST to VRNO within the same YEARID, reporting
 * each step through a callback that must be callable.
 */
#include "core/posting/TacpRepair.h"

namespace tarvik::core::inline posting {

namespace {

void repairYear(const platform::Db &db, const QString &year, const TacpProgress &say) {
    say(QStringLiteral("Updating ") + year + QStringLiteral(" Master..."));
    db.exec(QStringLiteral("UPDATE TACP SET AVRTYPE = VRTYPE, AYEARID = YEARID "
                           "WHERE AGAINST = VRNO AND YEARID = ?"),
            {year});
    say(QStringLiteral("Updating ") + year + QStringLiteral(" Master Completed"));
    const auto rows =
        db.rows(QStringLiteral("SELECT * FROM TACP WHERE AGAINST = VRNO AND YEARID = ?"), {year});
    int n = 0;
    for (const auto &r : rows) {
        say(QStringLiteral("Updating ") + year + QStringLiteral(" trans ") + QString::number(++n));
        // With item 7 of type 3 against itself, item 12 against 7 gets AVRTYPE 3. VRNO <> ? leaves
        // the items against themselves with the type the first update gave them.
        db.exec(QStringLiteral("UPDATE TACP SET AVRTYPE = ?, AYEARID = ? "
                               "WHERE AGAINST = ? AND YEARID = ? AND VRNO <> ?"),
                {r.value(QStringLiteral("VRTYPE")), r.value(QStringLiteral("YEARID")),
                 r.value(QStringLiteral("VRNO")), year, r.value(QStringLiteral("VRNO"))});
    }
    // Runs last because an item numbered 0 against 0 also matches the steps above, and its type
    // would otherwise stay on the items against nothing.
    db.exec(QStringLiteral("UPDATE TACP SET AVRTYPE = 0, AYEARID = YEARID "
                           "WHERE AGAINST = 0 AND YEARID = ?"),
            {year});
}

} // namespace

void repairTacp(const platform::Db &db, const QStringList &years, const TacpProgress &progress) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    const TacpProgress say = progress ? progress : [](const QString &) {};
    platform::Transaction tx(db);
    for (const QString &year : years)
        repairYear(db, year, say);
    tx.commit();
}

} // namespace tarvik::core::inline posting
