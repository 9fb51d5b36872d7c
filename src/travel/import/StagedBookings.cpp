/*
 * Deletes staged booking rows by upload number or by record locator, and maps names and codes to
 * the reservation system whose tables hold them. Removal by upload number walks the system's fixed
 * table list and opens no transaction. Removal by locator, for Galileo and Sabre, runs in a
 * transaction of its own and finds the upload numbers through the one header table that stores the
 * locator. That header therefore has to outlast the detail rows in each round.
 */
#include "travel/import/StagedBookings.h"

#include <QStringList>
#include <initializer_list>

namespace tarvik::travel::import {

namespace {

// Both SQL texts take the locator as their single bound value; detailSql also has %1 for the table
// name, which cannot be bound. With passes at 0 or below the loop is skipped and an empty
// transaction is committed.
void removeStaged(const platform::Db &db, const QStringList &tables, const QString &detailSql,
                  const QString &headerSql, const QString &locator, int passes,
                  const StagedProgress &progress) {
    // One transaction spans all rounds, so an exception from a delete or from the progress
    // callback skips the commit for every round, not just the current one.
    platform::Transaction tx(db);
    for (int pass = 0; pass < passes; ++pass) {
        for (const QString &table : tables) {
            // Called before the table's delete, while the transaction is open; the header delete
            // is not reported.
            if (progress)
                progress(pass, table);
            db.exec(detailSql.arg(table), {locator});
        }
        // The detail deletes look up their upload numbers in this table, so deleting it earlier
        // would leave them nothing to match. For the same reason a second round finds no uploads
        // unless new header rows have appeared.
        db.exec(headerSql, {locator});
    }
    tx.commit();
}

QStringList names(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

// Each system's staging tables, in the order an upload is cleared.
const QStringList &uploadTables(ReservationSystem system) {
    // Built on the first call and kept for the life of the program, which is what makes returning
    // a reference valid.
    static const QStringList galileo =
        names({"GalHeader1", "GalHeader2", "GalHeader3", "GalHeader4", "GalHeader5", "GalPassenger",
               "GalPassenger1", "GalA03", "GalA04", "GalA07", "GalA08", "GalA09", "GalA12",
               "GalA14", "GalA15"});
    static const QStringList sabre =
        names({"SabreHeader", "SabreM0", "SabreM1", "SabreM2", "SabreM3", "SabreM4", "SabreM5",
               "SabreM6", "SabreM7", "SabreM9"});
    static const QStringList worldspan = names(
        {"WSPADDPTC",      "WSPAGNTSINE",   "WSPAIRCOM",     "WSPAIRFARE",      "WSPARUNK",
         "WSPHTLSEG",      "WSPNTKTSEG",    "WSPORGISSDATA", "WSPPNAME",        "WSPPNRADD",
         "WSPTCARRIER",    "WSPTKTSEG",     "WSPCLNTACNO",   "WSPN_REF",        "WSPN_Remarks",
         "WSPENDORSEMENT", "WSPEXCHVALUE",  "WSPN_VLOCATOR", "WSPPHONECONTACT", "WSPUINPUT",
         "WSPSSRDATA",     "WSPGENREMARKS", "WSPFORMOFPYMNT"});
    static const QStringList amadeus = names(
        {"AmdHeadAMD", "AmdHeadBLK", "AmdLineA",  "AmdLineB",   "AmdLineC", "AmdLineD",
         "AmdLineFM",  "AmdLineFP",  "AmdLineFV", "AmdLineG",   "AmdLineH", "AmdLineI",
         "AmdLineK",   "AmdLineKFT", "AmdLineL",  "AmdLineM",   "AmdLineN", "AmdLineO",
         "AmdLineOSI", "AmdLineQ",   "AmdLineRM", "AmdLineSSR", "AmdLineT", "AmdLineTax",
         "AmdLineTK",  "AmdLineTSA", "AmdLineU",  "AmdLineX",   "AmdLineY", "AmdLineU_Hotel"});
    // Amadeus leaves the switch for the final return, so a system added to the enum needs its own
    // case here or it would be given the Amadeus tables.
    switch (system) {
    case ReservationSystem::Galileo:
        return galileo;
    case ReservationSystem::Sabre:
        return sabre;
    case ReservationSystem::Worldspan:
        return worldspan;
    case ReservationSystem::Amadeus:
        break;
    }
    return amadeus;
}

} // namespace

std::optional<ReservationSystem> reservationSystemFromText(const QString &text) {
    // The whole trimmed text must match: " sabre " becomes "SABRE" and is found, while "SABRE 1"
    // gives none.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("GALILEO") || t == QLatin1String("1G") || t == QLatin1String("G"))
        return ReservationSystem::Galileo;
    if (t == QLatin1String("SABRE") || t == QLatin1String("1S") || t == QLatin1String("S"))
        return ReservationSystem::Sabre;
    if (t == QLatin1String("WORLDSPAN") || t == QLatin1String("1P") || t == QLatin1String("W"))
        return ReservationSystem::Worldspan;
    if (t == QLatin1String("AMADEUS") || t == QLatin1String("1A") || t == QLatin1String("A"))
        return ReservationSystem::Amadeus;
    return std::nullopt;
}

std::optional<ReservationSystem> reservationSystemFromCode(const QString &code) {
    static const std::pair<const char *, ReservationSystem> codes[] = {
        {"MIR", ReservationSystem::Galileo},
        {"FIL", ReservationSystem::Sabre},
        {"AIR", ReservationSystem::Amadeus},
        {"PRT", ReservationSystem::Worldspan}};
    // Trimming and ignoring case let " fil" match "FIL"; an empty code matches no entry.
    for (const auto &[text, system] : codes)
        if (code.trimmed().compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return system;
    return std::nullopt;
}

void removeUpload(const platform::Db &db, qint64 uploadNo, ReservationSystem system) {
    // Each delete filters on UPLOADNO directly, so the header tables need not come last here.
    for (const QString &table : uploadTables(system))
        db.exec(QStringLiteral("DELETE FROM %1 WHERE UPLOADNO = ?").arg(table), {uploadNo});
}

void removeGalileoBooking(const platform::Db &db, const QString &recordLocator, int passes,
                          const StagedProgress &progress) {
    // GalHeader2 is left out of the list because it holds the locator and is deleted by the header
    // statement.
    removeStaged(
        db,
        {QStringLiteral("GalA03"), QStringLiteral("GalA04"), QStringLiteral("GalA07"),
         QStringLiteral("GalA08"), QStringLiteral("GalA09"), QStringLiteral("GalA12"),
         QStringLiteral("GalA14"), QStringLiteral("GalA15"), QStringLiteral("GalHeader1"),
         QStringLiteral("GalHeader3"), QStringLiteral("GalHeader4"), QStringLiteral("GalHeader5"),
         QStringLiteral("GalPassenger"), QStringLiteral("GalPassenger1")},
        QStringLiteral("DELETE FROM %1 WHERE UPLOADNO IN "
                       "(SELECT UPLOADNO FROM GalHeader2 WHERE T50RCL = ?)"),
        QStringLiteral("DELETE FROM GalHeader2 WHERE T50RCL = ?"), recordLocator, passes, progress);
}

void removeSabreBooking(const platform::Db &db, const QString &recordLocator, int passes,
                        const StagedProgress &progress) {
    // SabreM0 plays the header's part, so it is missing from the list. The detail text has %1
    // twice, and a single arg() call fills both with the same table name.
    removeStaged(db,
                 {QStringLiteral("SabreHeader"), QStringLiteral("SabreM1"),
                  QStringLiteral("SabreM2"), QStringLiteral("SabreM3"), QStringLiteral("SabreM4"),
                  QStringLiteral("SabreM5"), QStringLiteral("SabreM6"), QStringLiteral("SabreM7"),
                  QStringLiteral("SabreM9")},
                 QStringLiteral("DELETE FROM %1 WHERE %1.UPLOADNO IN "
                                "(SELECT SabreM0.UPLOADNO FROM SabreM0 WHERE SabreM0.IU0PNR = ?)"),
                 QStringLiteral("DELETE FROM SabreM0 WHERE SabreM0.IU0PNR = ?"), recordLocator,
                 passes, progress);
}

} // namespace tarvik::travel::import
