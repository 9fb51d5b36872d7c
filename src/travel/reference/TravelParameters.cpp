/*
 * Loads the travel settings into one TravelParameters value, checks what the window hands back and
 * writes it to QGUS100, INVPRNCON and the File row. The grid rows arrive as typed:
 * checkTravelParameters looks at them with their grid positions, while storedGdsUsers and
 * storedInvoiceConditions cut them down to the rows that are written. The check and these two
 * filters must agree on which rows count, or a save could write a row that was never checked.
 * saveTravelParameters runs the check itself before it opens its transaction.
 */
#include "travel/reference/TravelParameters.h"

#include "platform/RowWriter.h"
#include "travel/reference/ReportDirectories.h"

#include <QHash>

namespace tarvik::travel::reference {

using platform::Db;

namespace {

int flag(bool on) {
    return on ? 1 : 0;
}

} // namespace

// The name is put into the statement text with arg(), as a table name cannot be a bound value;
// only these two fixed names can come out. The load and the customer pick list both ask here, so a
// picked PRTYCODE and the name joined to it come from the same table.
QString customerTable(bool extCustomer) {
    return extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
}

QStringList reservationSystems() {
    return {QStringLiteral("Galileo"), QStringLiteral("Sabre"), QStringLiteral("Worldspan"),
            QStringLiteral("Amadeus")};
}

TravelParameters loadTravelParameters(const Db &db, bool extCustomer) {
    TravelParameters p;
    for (const auto &r :
         db.rows(QStringLiteral("SELECT GDS, GDSUSER, QELUSER FROM QGUS100 ORDER BY GDS, GDSUSER")))
        p.gdsUsers.push_back({r.text(QStringLiteral("GDS")).trimmed(),
                              r.text(QStringLiteral("GDSUSER")).trimmed(),
                              r.text(QStringLiteral("QELUSER")).trimmed()});
    const QString parties = customerTable(extCustomer);
    // The LEFT JOIN keeps the conditions that have no matching party, such as those stored with
    // PRTYCODE 0 for any customer; an inner join would drop them from the grid, and the next save
    // would then delete them.
    for (const auto &r :
         db.rows(QStringLiteral("SELECT c.BRID, c.BAID, c.PRTYCODE, c.InvoiceRPT, p.PRTYNAME "
                                "FROM INVPRNCON c LEFT JOIN %1 p ON c.PRTYCODE = p.PRTYCODE "
                                "ORDER BY c.BRID, c.BAID, c.PRTYCODE, c.InvoiceRPT")
                     .arg(parties)))
        p.invoiceConditions.push_back(
            {r.text(QStringLiteral("BRID")), r.text(QStringLiteral("BAID")),
             r.text(QStringLiteral("PRTYNAME")), r.text(QStringLiteral("InvoiceRPT")),
             r.integer(QStringLiteral("PRTYCODE"))});
    // Without a File row the keys stay at their defaults: empty texts, false and 0. Any number
    // other than 0 reads as true, and flag() writes it back as 1.
    if (const auto f = db.row(QStringLiteral(
            "SELECT IATANo, ShowBAREA, ShowAGTCOMONINV, ShowPASSONINV, AGTCOMNACODE, "
            "AGTCOMNANAME, EnableTOVU FROM File"))) {
        TravelKeys &k = p.keys;
        k.iataNo = f->text(QStringLiteral("IATANo"));
        k.showBusinessArea = f->integer(QStringLiteral("ShowBAREA")) != 0;
        k.showAgentCommission = f->integer(QStringLiteral("ShowAGTCOMONINV")) != 0;
        k.showPassengerList = f->integer(QStringLiteral("ShowPASSONINV")) != 0;
        k.agentCommissionAccount = f->integer(QStringLiteral("AGTCOMNACODE"));
        k.agentCommissionAccountName = f->text(QStringLiteral("AGTCOMNANAME"));
        k.enableTovu = f->integer(QStringLiteral("EnableTOVU")) != 0;
    }
    return p;
}

// Trims before testing, so a cell of blanks counts as empty: {" Sabre ", "A1", "bob"} is kept as
// "Sabre", "A1", "bob", while {"Sabre", "A1", " "} is dropped without a message. The order of the
// rows is kept.
std::vector<GdsUserRow> storedGdsUsers(const std::vector<GdsUserRow> &rows) {
    std::vector<GdsUserRow> kept;
    for (const GdsUserRow &r : rows) {
        const GdsUserRow t{r.gds.trimmed(), r.gdsUser.trimmed(), r.qelUser.trimmed()};
        if (!t.gds.isEmpty() && !t.gdsUser.isEmpty() && !t.qelUser.isEmpty())
            kept.push_back(t);
    }
    return kept;
}

std::vector<InvoiceConditionRow>
storedInvoiceConditions(const std::vector<InvoiceConditionRow> &rows) {
    std::vector<InvoiceConditionRow> kept;
    for (const InvoiceConditionRow &r : rows) {
        const QString directory = r.directory.trimmed();
        // The directory alone decides whether a condition is stored; branch, area and customer may
        // all be blank, which makes it hold for any of them.
        if (directory.isEmpty())
            continue;
        // The code counts only beside a name: a row whose customer cell was blanked but still
        // carries customerCode 57 is stored with 0, so it applies to any customer.
        const bool hasCustomer = !r.customer.trimmed().isEmpty();
        kept.push_back({r.branch.trimmed(), r.area.trimmed(), r.customer.trimmed(), directory,
                        hasCustomer ? r.customerCode : 0});
    }
    return kept;
}

std::optional<core::RecordRefusal> checkTravelParameters(const TravelParameters &parameters,
                                                         const QString &reportsRoot) {
    // Maps the trimmed pair of system and agent sign to the 1-based row where it first stood. The
    // back-office user is not in the key: "Sabre", "A1" in rows 1 and 3 is refused naming both
    // rows, even with different users. The comparison is case-sensitive, so "a1" is another sign.
    QHash<QPair<QString, QString>, int> seen;
    for (int i = 0; i < int(parameters.gdsUsers.size()); ++i) {
        const GdsUserRow &r = parameters.gdsUsers[size_t(i)];
        const GdsUserRow t{r.gds.trimmed(), r.gdsUser.trimmed(), r.qelUser.trimmed()};
        // The same test as in storedGdsUsers: a row that will not be written cannot clash. The
        // loop walks the raw rows instead of calling that function because i must go on counting
        // the skipped rows for the message to name the right grid row.
        if (t.gds.isEmpty() || t.gdsUser.isEmpty() || t.qelUser.isEmpty())
            continue;
        const QPair<QString, QString> key{t.gds, t.gdsUser};
        if (const auto it = seen.constFind(key); it != seen.constEnd())
            return core::RecordRefusal{
                QStringLiteral("The GDS user %1 of %2 is entered twice (rows %3 and %4).")
                    .arg(t.gdsUser, t.gds)
                    .arg(it.value())
                    .arg(i + 1),
                QStringLiteral("GrdTrans")};
        seen.insert(key, i + 1);
    }
    for (int i = 0; i < int(parameters.invoiceConditions.size()); ++i) {
        const QString directory = parameters.invoiceConditions[size_t(i)].directory.trimmed();
        if (directory.isEmpty())
            continue;
        // The text is trimmed as storedInvoiceConditions trims it, so the directory tested here is
        // exactly the one stored.
        if (!reportDirectoryPath(reportsRoot, directory))
            return core::RecordRefusal{
                QStringLiteral("The invoice directory \"%1\" of row %2 is not the report folder "
                               "or a folder in it.")
                    .arg(directory)
                    .arg(i + 1),
                QStringLiteral("grdInvoice")};
    }
    return std::nullopt;
}

// The columns listed for File are the ones loadTravelParameters selects and saveTravelParameters
// updates; a new travel key has to be added in all three places.
platform::StoredCopy travelParametersCopy(const Db &db) {
    // File first: the settings row is always there, so a refusal never says "deleted".
    return platform::StoredCopy::read(
        db,
        {{QStringLiteral("File"),
          {},
          {QStringLiteral("IATANo"), QStringLiteral("ShowBAREA"), QStringLiteral("ShowAGTCOMONINV"),
           QStringLiteral("ShowPASSONINV"), QStringLiteral("AGTCOMNACODE"),
           QStringLiteral("AGTCOMNANAME"), QStringLiteral("EnableTOVU")}},
         {QStringLiteral("QGUS100"), {}},
         {QStringLiteral("INVPRNCON"), {}}});
}

void saveTravelParameters(const Db &db, const TravelParameters &parameters,
                          const QString &reportsRoot) {
    if (const auto refusal = checkTravelParameters(parameters, reportsRoot))
        throw core::RecordRefused(*refusal);
    // Opened after the check and before the first delete. Both tables are emptied before they are
    // refilled, so outside a transaction a failing insert would leave the old rows gone and the
    // new ones incomplete.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM QGUS100"));
    // The rows carry no key of the stored row they came from, so a changed or removed one could
    // not be matched; the table is refilled as a whole. If no complete row is left, it stays
    // empty.
    for (const GdsUserRow &r : storedGdsUsers(parameters.gdsUsers))
        platform::insertRow(db, QStringLiteral("QGUS100"),
                            {{QStringLiteral("GDS"), r.gds},
                             {QStringLiteral("GDSUSER"), r.gdsUser},
                             {QStringLiteral("QELUSER"), r.qelUser}});
    db.exec(QStringLiteral("DELETE FROM INVPRNCON"));
    for (const InvoiceConditionRow &r : storedInvoiceConditions(parameters.invoiceConditions))
        platform::insertRow(db, QStringLiteral("INVPRNCON"),
                            {{QStringLiteral("BRID"), r.branch},
                             {QStringLiteral("BAID"), r.area},
                             {QStringLiteral("PRTYCODE"), r.customerCode},
                             {QStringLiteral("InvoiceRPT"), r.directory}});
    const TravelKeys &k = parameters.keys;
    platform::updateRow(db, QStringLiteral("File"),
                        {{QStringLiteral("IATANo"), k.iataNo},
                         {QStringLiteral("ShowBAREA"), flag(k.showBusinessArea)},
                         {QStringLiteral("ShowAGTCOMONINV"), flag(k.showAgentCommission)},
                         {QStringLiteral("ShowPASSONINV"), flag(k.showPassengerList)},
                         {QStringLiteral("AGTCOMNACODE"), k.agentCommissionAccount},
                         {QStringLiteral("AGTCOMNANAME"), k.agentCommissionAccountName},
                         {QStringLiteral("EnableTOVU"), flag(k.enableTovu)}},
                        {});
    tx.commit();
}

// The user, branch, business area and customer lists return four columns, the name first and the
// key last. The first three have no separate user code and repeat the key in its place, so a
// change to the column order should be made in all of them alike.
QString userPickSql() {
    return QStringLiteral("SELECT UNAME,UID,UID,UID FROM USERS ORDER BY UNAME");
}

QString branchPickSql() {
    return QStringLiteral("SELECT BRNAME,BRID,BRID,BRID FROM BRANCH ORDER BY BRNAME");
}

QString businessAreaPickSql() {
    return QStringLiteral("SELECT BANAME,BAID,BAID,BAID FROM BUSINESSAREA ORDER BY BANAME");
}

QString customerPickSql(bool extCustomer) {
    return QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM %1 "
                          "WHERE PRTYCUSTORSUPP = 0 ORDER BY PRTYNAME")
        .arg(customerTable(extCustomer));
}

// Five columns here, as the group code stands between the user code and the repeated account code.
// The inner join also leaves out accounts whose group is not in QEL0010.
QString agentCommissionAccountPickSql() {
    return QStringLiteral(
        "SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE, "
        "QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0010 ON QEL0011.ACGRPCODE = "
        "QEL0010.ACGRPCODE WHERE (QEL0010.TYPEOFGRP = 3 OR QEL0010.TYPEOFGRP = 4) "
        "ORDER BY QEL0011.NANAME");
}

} // namespace tarvik::travel::reference
