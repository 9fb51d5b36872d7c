#pragma once

#include "core/session/RecordRefusal.h"
#include "platform/Db.h"
#include "platform/StoredCopy.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::travel::reference {

// Projects (PROJ100): group travel events that hotel contracts, allotments, folder hotel items
// and purchases name by their id. An empty date is stored as Null and loads empty.
//
//     if (const auto refusal = checkProject(p)) ...          // id, then description
//     saveProject(db, p, stored, viUID, today);              // "ID is Already Exists!" for a new
//     id on file

struct Project {
    QString pid;     // PID, stored trimmed
    QString name;    // PName
    QString sponsor; // Sponsor
    QString client;  // Client
    QDate start;     // SDate; invalid: none
    QDate end;       // EDate
};

// The project of an id (trimmed); nothing for an unknown or blank id. Nulls read as "" and as
// an invalid date.
std::optional<Project> loadProject(const platform::Db &db, const QString &pid);
// The stored rows the window shows, read before the record itself: a change is saved only while
// they are unchanged (StoredCopy).
std::vector<platform::StoredCopy::Part> projectParts(const QString &pid);
platform::StoredCopy projectCopy(const platform::Db &db, const QString &pid);
// The checks before a save, in order: "Please Specify the Project ID",
// "Please Specify Project Descrption".
std::optional<core::RecordRefusal> checkProject(const Project &project);
// In one transaction: a stored project's row is replaced; a new project whose id is on file is
// refused ("ID is Already Exists!", RecordRefused). Texts are stored trimmed, with the user and
// today as the last change.
void saveProject(const platform::Db &db, const Project &project, bool stored, qint64 uid,
                 const QDate &today);
// Deletes the project of an id (trimmed); what names it keeps the id.
void deleteProject(const platform::Db &db, const QString &pid);

// The project pick list: name, then the id.
QString projectPickSql();

} // namespace tarvik::travel::reference
