/*
 * Empties tables of a company database and sets balances and number series back. The functions
 * that write first check the clear-database right, then do their work in one transaction that is
 * committed as the last step. There are two ways to empty: clearCompanyData takes a list such as
 * companyDataTables gives, while clearTables accepts only names from the two fixed lists after
 * withYearSuffix has turned them into the names of one year. Both end by rebuilding the summaries
 * that depend on the emptied tables, so rows and summaries change together.
 */
#include "company/ClearData.h"

#include "core/posting/NumberSeries.h"
#include "core/posting/SummaryTables.h"
#include "platform/Dialect.h"
#include "platform/Errors.h"
#include "platform/SchemaUpgrade.h"

namespace tarvik::company {

// Reads the table names from the database itself, so it also finds tables that neither fixed list
// below names. It checks no right, since it only reads; the right is asked for when
// clearCompanyData is called with the result.
QStringList companyDataTables(const platform::Db &db) {
    QStringList tables;
    // The schema version row is not data: without it the next opening would upgrade again.
    const QString versionTable = platform::schema::versionTable(platform::schema::Family::Company);
    // The "sys" prefix is compared with case and only at the start of the name, while the version
    // table is recognised in any case.
    for (const QString &t : platform::dialect::listTables(db))
        if (!t.startsWith(QLatin1String("sys")) &&
            t.compare(versionTable, Qt::CaseInsensitive) != 0)
            tables << t;
    return tables;
}

namespace {

// The one gate for the writing functions here. It returns nothing and refuses by throwing, so it
// has to stand before the transaction and before any other work.
void requireClearRight(const core::RightHolder &user) {
    core::requireRight(user, QString::fromLatin1(core::adminRights::ClearDatabase));
}

} // namespace

// Works on the list it is given and does not read the tables again, so a table created after the
// list was made keeps its rows. The commit is reached only when every DELETE and the summary
// rebuild have returned without throwing.
void clearCompanyData(const core::RightHolder &user, const platform::Db &db,
                      const QStringList &tables) {
    requireClearRight(user);
    platform::Transaction tx(db);
    for (const QString &t : tables) {
        // A table name cannot be bound as a query parameter and is joined into the SQL text below,
        // so only a plain identifier may go on. Other names are passed over without an error or a
        // report to the caller.
        if (!platform::dialect::isIdentifier(t))
            continue;
        // DELETE without a condition takes the rows but leaves the table and its columns in place,
        // so the program can go on using the company.
        db.exec(QStringLiteral("DELETE FROM ") + t);
    }
    // The summaries counted from what was emptied follow what is left.
    core::rebuildSummariesOf(db, tables);
    // Comes after the rebuild so that no other connection sees emptied tables beside summaries
    // that still count their old rows.
    tx.commit();
}

} // namespace tarvik::company

namespace tarvik::company {

// This list and the next decide what clearTables will accept, so a table missing from both cannot
// be emptied through it. Only an underscore at the very end marks a per-year name: QEL0013_ gets
// the year, while QEL0013_DeleteLog and WSPN_REF are complete names.
const QStringList &clearableTransactionTables() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const QStringList names{"AirSegDetails",
                                   "AirTicketDetails",
                                   "Atol",
                                   "AtolReport",
                                   "AtolReportOwn",
                                   "BillDetails",
                                   "CarDetails",
                                   "Cash",
                                   "DayBook",
                                   "FolderMaster",
                                   "FolderPriceDetails",
                                   "HotelDetails",
                                   "InsuranceDetails",
                                   "Invoice",
                                   "InvoiceDetails",
                                   "Ledger",
                                   "PassengerMaster",
                                   "TransfersDetails",
                                   "QEL0008PO_",
                                   "QEL0008PR_",
                                   "QEL0008PU_",
                                   "QEL0008QT_",
                                   "QEL0008SA_",
                                   "QEL0008SINV_",
                                   "QEL0008SPER_",
                                   "QEL0008SQT_",
                                   "QEL0008SR_",
                                   "QEL0008TR_INOUT_",
                                   "QEL0009PO_",
                                   "QEL0009PR_",
                                   "QEL0009PU_",
                                   "QEL0009QT_",
                                   "QEL0009SA_",
                                   "QEL0009SINV_",
                                   "QEL0009SPER_",
                                   "QEL0009SQT_",
                                   "QEL0009SR_",
                                   "QEL0009TR_INOUT_",
                                   "QEL0013_",
                                   "QEL0013_DeleteLog",
                                   "QEL0023_",
                                   "QEL0019",
                                   "QEL0024",
                                   "QEL0089SA_",
                                   "QEL0089SR_",
                                   "QELCATSA_",
                                   "SalesReceipt",
                                   "Schedule",
                                   "RecPay",
                                   "FolderDocuments",
                                   "TACR",
                                   "TACP",
                                   "TCUSTCARD",
                                   "OthersDetails",
                                   "TourDetails",
                                   "RailDetails",
                                   "CruiseDetails",
                                   "QMANPUH_",
                                   "QMANPUD_",
                                   "QMANPRH_",
                                   "QMANPRD_",
                                   "QMANPUO_",
                                   "QMANPRO_",
                                   "QMANSAH_",
                                   "QMANSAD_",
                                   "QMANSAO_",
                                   "QMANSRH_",
                                   "QMANSRD_",
                                   "QMANSRO_",
                                   "TAXTAB_",
                                   "QBSP100",
                                   "QBSP200",
                                   "QBSP201",
                                   "Message",
                                   "QPCAS200_",
                                   "QPCAS201_",
                                   "HOTE102",
                                   "HOTE103",
                                   "HOTE104",
                                   "HOTELTRANS",
                                   "QTRCOM100",
                                   "QTRCOM200",
                                   "GalHeader1",
                                   "GalHeader2",
                                   "GalHeader3",
                                   "GalHeader4",
                                   "GalHeader5",
                                   "GalPassenger",
                                   "GalPassenger1",
                                   "GalA03",
                                   "GalA04",
                                   "GalA07",
                                   "GalA08",
                                   "GalA09",
                                   "GalA12",
                                   "GalA14",
                                   "GalA15",
                                   "SabreHeader",
                                   "SabreM0",
                                   "SabreM1",
                                   "SabreM2",
                                   "SabreM3",
                                   "SabreM4",
                                   "SabreM5",
                                   "SabreM6",
                                   "SabreM7",
                                   "SabreM9",
                                   "WSPADDPTC",
                                   "WSPAGNTSINE",
                                   "WSPAIRCOM",
                                   "WSPAIRFARE",
                                   "WSPARUNK",
                                   "WSPCLNTACNO",
                                   "WSPENDORSEMENT",
                                   "WSPEXCHVALUE",
                                   "WSPFORMOFPYMNT",
                                   "WSPGENREMARKS",
                                   "WSPHTLSEG",
                                   "WSPN_REF",
                                   "WSPN_Remarks",
                                   "WSPN_SELLRATE",
                                   "WSPN_VLOCATOR",
                                   "WSPNTKTSEG",
                                   "WSPORGISSDATA",
                                   "WSPPHONECONTACT",
                                   "WSPPNAME",
                                   "WSPPNRADD",
                                   "WSPSSRDATA",
                                   "WSPTCARRIER",
                                   "WSPTKTSEG",
                                   "WSPUINPUT",
                                   "AmdHeadAMD",
                                   "AmdHeadBLK",
                                   "AmdLineA",
                                   "AmdLineB",
                                   "AmdLineC",
                                   "AmdLineD",
                                   "AmdLineFM",
                                   "AmdLineFP",
                                   "AmdLineFV",
                                   "AmdLineG",
                                   "AmdLineH",
                                   "AmdLineI",
                                   "AmdLineK",
                                   "AmdLineKFT",
                                   "AmdLineL",
                                   "AmdLineM",
                                   "AmdLineN",
                                   "AmdLineO",
                                   "AmdLineOSI",
                                   "AmdLineQ",
                                   "AmdLineRM",
                                   "AmdLineSSR",
                                   "AmdLineT",
                                   "AmdLineTax",
                                   "AmdLineTK",
                                   "AmdLineTSA",
                                   "AmdLineU",
                                   "AmdLineX"};
    return names;
}

// No name here ends in an underscore, so withYearSuffix gives this list back unchanged;
// QEL0002_REP has its underscore inside the name. QEL0022 is in this list, but QEL0014, the other
// table whose balances resetBalancesAndNumbers zeroes, is in neither, so clearTables refuses it.
const QStringList &clearableMasterTables() {
    static const QStringList names{
        "QEL0002",     "QEL0002AREA",   "QEL0002CUST",  "QEL0002SUPP",  "QEL0002TYPE",
        "QEL0002_REP", "QEL0004",       "QEL0004BATCH", "QEL0004BRAND", "QEL0004CHEMICAL",
        "QEL0004UNIT", "QEL0022",       "QEL0015",      "QEL0016",      "AirwaysMaster",
        "CityCodes",   "ProductMaster", "PaymentTerms", "TCPDQ",        "TCPDQCARD",
        "TCRED",       "QPCAS100",      "HOTE100",      "HOTE101",      "HOTE201",
        "PROJ100",     "CURN100",       "CNTRY100",     "COMM100",      "COMM200",
        "ATOLDETAIL",  "ATOLHEADER",    "QTP100",       "QTP200",       "QATR100",
        "QATR200",     "QGUS100",       "AGTCOMH",      "AGTCOMD"};
    return names;
}

// Keeps the order and the number of names, so entry n of the result belongs to entry n of the list
// passed in.
QStringList withYearSuffix(const QStringList &names, const QString &yearId) {
    QStringList shown;
    for (const QString &name : names)
        shown << (name.endsWith(QLatin1Char('_')) ? platform::dialect::yearTable(name, yearId)
                                                  : name);
    return shown;
}

// Takes names as withYearSuffix shows them, not as the lists store them. An empty list of tables
// passes the check, deletes nothing and still runs the summary rebuild.
QStringList clearTables(const core::RightHolder &user, const platform::Db &db,
                        const QString &yearId, const QStringList &tables,
                        const std::function<void(const QString &)> &before) {
    requireClearRight(user);
    // Only the names of the given year are allowed. With the year 2006, QEL0013_2006 is accepted,
    // while QEL0013_2005 and the bare QEL0013_ are refused. The comparison heeds case.
    const QStringList allowed = withYearSuffix(clearableTransactionTables(), yearId) +
                                withYearSuffix(clearableMasterTables(), yearId);
    // The whole list is checked before the transaction opens, so one wrong name at the end refuses
    // the request before the first table is touched.
    for (const QString &t : tables)
        if (!allowed.contains(t))
            throw platform::UserError(
                QStringLiteral("%1 is not a table that can be cleared.").arg(t));
    QStringList skipped;
    platform::Transaction tx(db);
    for (const QString &t : tables) {
        // The default argument is an empty function, which tests as false and is not called. The
        // callback runs inside the open transaction and also for a table that turns out to be
        // absent; if it throws, the commit is not reached.
        if (before)
            before(t);
        // A company need not have every table of the lists. A DELETE on an absent one would throw
        // and end the whole run, so it is noted for the caller instead.
        if (!platform::dialect::tableExists(db, t)) {
            skipped << t;
            continue;
        }
        // Needs no isIdentifier test as in clearCompanyData, because the name has been matched
        // against the fixed lists. A name given twice does no harm: the second DELETE finds no
        // rows.
        db.exec(QStringLiteral("DELETE FROM ") + t);
    }
    // Gets the full request, the skipped names included.
    core::rebuildSummariesOf(db, tables);
    tx.commit();
    // Empty when every requested table was there; otherwise the names stand in the order of the
    // request.
    return skipped;
}

// Changes balances and series only and deletes no row, so accounts and parties stay. It does not
// look at whether the transaction tables have been emptied; that is a separate call to
// clearTables.
void resetBalancesAndNumbers(const core::RightHolder &user, const platform::Db &db,
                             const core::YearContext &year) {
    requireClearRight(user);
    // Pairs of a series name and the number it is set to. These two start higher than 1; the loop
    // adds the others, which makes 29 pairs in all.
    std::vector<std::pair<QString, qint64>> first{{QStringLiteral("NRECTNO"), 1001},
                                                  {QStringLiteral("FOLDERNO"), 10001}};
    for (const char *name :
         {"NPYMTNO",        "NJRNLNO",      "TRANID",       "SALESVRNO",       "SALESREVRNO",
          "QUOTATIONNO",    "PURCHASEVRNO", "PURCHASERENO", "PURCHASEORDERNO", "SERVICENO",
          "SERVICEORDERNO", "SERVICEPERNO", "SUPPALLOC",    "CUSTALLOC",       "UPLOADNO",
          "MANPURCHVRNO",   "MANPURCHRENO", "MANSALESVRNO", "MANSALESREVRNO",  "BSPVRNO",
          "PETTYPAYVRNO",   "PRDVRNO",      "PAYISLIPVRNO", "HRRMVRNO",        "BDOCNO",
          "GRNI",           "TRCOMMVRNO"})
        first.emplace_back(QString::fromLatin1(name), 1);
    // Opened only once the list of series is complete, so the transaction holds nothing but the
    // two updates and the new numbers.
    platform::Transaction tx(db);
    // Rows whose code is zero, negative or NULL do not meet the condition and keep their amounts;
    // the same goes for PRTYCODE in the next statement.
    db.exec(QStringLiteral("UPDATE QEL0014 SET DRAMT = 0, CRAMT = 0 WHERE NACCODE > 0"));
    db.exec(QStringLiteral("UPDATE QEL0022 SET DRAMT = 0, CRAMT = 0 WHERE PRTYCODE > 0"));
    // Part of the same transaction as the balances: if setting a number throws, the zeroed
    // balances are not committed either.
    core::SetNextNumbers(db, year, first);
    tx.commit();
}

} // namespace tarvik::company
