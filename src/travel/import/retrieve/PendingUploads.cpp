/*
 * Reads the staged bookings of four reservation systems with one union query and turns each result
 * row into an entry of the pending list. Each branch of the query tags its rows with a staging
 * code, and that code later gives the system name. Cells are read by position, so the four
 * branches must keep the same column order.
 */
#include "travel/import/retrieve/PendingUploads.h"

#include "travel/import/retrieve/BookingMapping.h"

namespace tarvik::travel::import::retrieve {

// Any code other than the three tested here, an empty one included, is named WORLDSPAN, not just
// "PRT".
QString systemNameOfCode(const QString &code) {
    if (code == QLatin1String("MIR"))
        return QStringLiteral("GALILEO");
    if (code == QLatin1String("FIL"))
        return QStringLiteral("SABRE");
    if (code == QLatin1String("AIR"))
        return QStringLiteral("AMADEUS");
    return QStringLiteral("WORLDSPAN");
}

std::vector<PendingUpload> pendingUploads(const platform::Db &db, const QString &yearId) {
    // Columns: code, upload number, date, locator, name, sign, then the passenger's place in its
    // booking so the rows of one booking keep their order.
    static const QString sql = QStringLiteral(
        "SELECT * FROM ("
        "SELECT 'MIR' AS ID, p.UPLOADNO AS UPLOADNO, h.T50DTL AS T50DTL, h.T50RCL AS T50RCL, "
        "p.A02NMC AS A02NMC, h.T50SIN AS T50SIN, p.SEQNO AS ROWORDER "
        "FROM GalPassenger p LEFT JOIN GalHeader2 h ON h.UPLOADNO = p.UPLOADNO "
        "UNION "
        "SELECT 'FIL', m0.UPLOADNO, SUBSTR(m0.IU0MDT, 1, 2) || '/' || SUBSTR(m0.IU0MDT, 3, 3) || "
        "'/' || CAST(? AS VARCHAR(4)), m0.IU0PNR, m1.IU1PNM, m0.IU0IAG, m1.SEQNO "
        "FROM SabreM0 m0 INNER JOIN SabreM1 m1 ON m1.UPLOADNO = m0.UPLOADNO "
        "WHERE m0.IU0TYP IN ('1', '2', '5', 'D') "
        "UNION ALL "
        "SELECT 'PRT', a.UPLOADNO, a.DLCI, a.PNRADD, "
        "COALESCE(n.SURNAME, '') || '/' || COALESCE(n.FRSTNAME, ''), s.BAGENT, n.PassengerID "
        "FROM WSPPNAME n INNER JOIN WSPPNRADD a ON a.UPLOADNO = n.UPLOADNO "
        "INNER JOIN WSPAGNTSINE s ON s.UPLOADNO = n.UPLOADNO "
        "UNION ALL "
        "SELECT 'AIR', h.UPLOADNO, '', h.RECLOC, "
        "COALESCE(i.PSGRLNME, '') || '/' || COALESCE(i.PSGRFNME, ''), c.BKAGT, NULL "
        "FROM AmdHeadAMD h INNER JOIN AmdLineI i ON i.UPLOADNO = h.UPLOADNO "
        "LEFT OUTER JOIN AmdLineC c ON c.UPLOADNO = h.UPLOADNO"
        ") t ORDER BY T50RCL, UPLOADNO, ROWORDER");
    std::vector<PendingUpload> out;
    // The year id fills the single placeholder, in the Sabre date: "05MAR" with year id 2024 is
    // listed as "05/MAR/2024".
    for (const platform::Row &row : db.rows(sql, {yearId})) {
        PendingUpload u;
        u.code = platform::toText(row.at(0));
        u.source = systemNameOfCode(u.code);
        u.uploadNo = platform::toInteger(row.at(1));
        // The seventh column, ROWORDER, serves the sorting alone and is not copied into the entry.
        u.date = stagedText(row.at(2));
        u.booking = stagedText(row.at(3));
        u.name = stagedText(row.at(4));
        u.staff = stagedText(row.at(5));
        out.push_back(u);
    }
    return out;
}

} // namespace tarvik::travel::import::retrieve
