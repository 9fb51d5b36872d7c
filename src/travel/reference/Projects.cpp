/*
 * Reads, checks, stores and deletes single PROJ100 rows by trimmed id. A window takes projectCopy
 * before loadProject, and runs checkProject before a save, since saveProject itself tests only
 * whether a new id is already on file. Saving a stored project replaces its row whole, and each
 * save or delete has its own transaction.
 */
#include "travel/reference/Projects.h"

#include "platform/Dates.h"
#include "platform/RowWriter.h"

namespace tarvik::travel::reference {

using platform::Db;

// The id is trimmed just as saveProject trims it, so the copy covers the same row that a save
// replaces.
std::vector<platform::StoredCopy::Part> projectParts(const QString &pid) {
    return {{QStringLiteral("PROJ100"), {{"PID", pid.trimmed()}}}};
}

platform::StoredCopy projectCopy(const platform::Db &db, const QString &pid) {
    return platform::StoredCopy::read(db, projectParts(pid));
}

std::optional<Project> loadProject(const Db &db, const QString &pid) {
    const QString id = pid.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const auto r = db.row(QStringLiteral("SELECT PID, PName, Sponsor, Client, SDate, EDate FROM "
                                         "PROJ100 WHERE PID = ?"),
                          {id});
    if (!r)
        return std::nullopt;
    return Project{r->text(QStringLiteral("PID")),     r->text(QStringLiteral("PName")),
                   r->text(QStringLiteral("Sponsor")), r->text(QStringLiteral("Client")),
                   r->date(QStringLiteral("SDate")),   r->date(QStringLiteral("EDate"))};
}

std::optional<core::RecordRefusal> checkProject(const Project &project) {
    return core::firstBlank(
        {{project.pid, QStringLiteral("Please Specify the Project ID"), QStringLiteral("txtPID")},
         {project.name, QStringLiteral("Please Specify Project Descrption"),
          QStringLiteral("txtPName")}});
}

void saveProject(const Db &db, const Project &project, bool stored, qint64 uid,
                 const QDate &today) {
    const QString id = project.pid.trimmed();
    platform::Transaction tx(db);
    if (stored) {
        // The old row is found by the id in the project given, so a stored project has to keep the
        // id it was loaded with; under a changed id the old row would stay.
        db.exec(QStringLiteral("DELETE FROM PROJ100 WHERE PID = ?"), {id});
    } else if (db.row(QStringLiteral("SELECT PID FROM PROJ100 WHERE PID = ?"), {id})) {
        // Only a lookup has run by now, so the refusal leaves the table as it was.
        throw core::RecordRefused(
            {QStringLiteral("ID is Already Exists!"), QStringLiteral("txtPID")});
    }
    // A stored project is rewritten from these values alone: a column added to PROJ100 has to be
    // added here too, or the next save drops what it held.
    platform::insertRow(db, QStringLiteral("PROJ100"),
                        {{QStringLiteral("PID"), id},
                         {QStringLiteral("PName"), project.name.trimmed()},
                         {QStringLiteral("Sponsor"), project.sponsor.trimmed()},
                         {QStringLiteral("Client"), project.client.trimmed()},
                         {QStringLiteral("SDate"), platform::dates::toVariant(project.start)},
                         {QStringLiteral("EDate"), platform::dates::toVariant(project.end)},
                         {QStringLiteral("UID"), uid},
                         {QStringLiteral("LUPDATE"), platform::dates::toVariant(today)}});
    tx.commit();
}

void deleteProject(const Db &db, const QString &pid) {
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM PROJ100 WHERE PID = ?"), {pid.trimmed()});
    tx.commit();
}

QString projectPickSql() {
    return QStringLiteral("SELECT PName,PID,PID,PID FROM PROJ100 ORDER BY PName");
}

} // namespace tarvik::travel::reference
