#pragma once

#include "platform/Db.h"
#include "reports/engine/ReportData.h"
#include "reports/engine/ReportPages.h"

#include <QDate>
#include <QString>

namespace tarvik::reports::engine {

// Loads a template, reads its rows and lays it out: everything of a run but the showing.
class ReportRunner {
public:
    // programFolder()/Reports/SQL, or a plain sub-folder of it found without regard to case.
    static QString reportsFolder(const QString &templateFolder = {});
    // Throws UserError (template, formula, field faults) or DbError (the database's own text).
    static RenderedReport render(const platform::Db &db, const QString &folder,
                                 const QString &fileName, const ReportInput &input,
                                 const QDate &printDate = QDate::currentDate());
};

} // namespace tarvik::reports::engine
