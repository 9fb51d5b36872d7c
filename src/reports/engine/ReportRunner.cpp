#include "reports/engine/ReportRunner.h"

#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "reports/engine/LayoutEngine.h"
#include "reports/engine/ReportTemplate.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik::reports::engine {

QString ReportRunner::reportsFolder(const QString &templateFolder) {
    const QString base = QDir(platform::programFolder()).filePath(QStringLiteral("Reports/SQL"));
    const QString sub = templateFolder.trimmed();
    if (sub.isEmpty())
        return base;
    if (QDir::isAbsolutePath(sub) || sub.contains(QLatin1Char('/')) ||
        sub.contains(QLatin1Char('\\')) || sub.contains(QLatin1Char(':')) ||
        sub == QLatin1String(".") || sub == QLatin1String(".."))
        throw platform::UserError(
            QStringLiteral("The report folder \"%1\" must be a plain folder name.").arg(sub));
    const QDir dir(base);
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(sub, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    throw platform::UserError(QStringLiteral("The report folder \"%1\" was not found in %2.")
                                  .arg(sub, QDir::toNativeSeparators(base)));
}

RenderedReport ReportRunner::render(const platform::Db &db, const QString &folder,
                                    const QString &fileName, const ReportInput &input,
                                    const QDate &printDate) {
    ReportTemplate t = TemplateLoader::load(folder, fileName);
    applyYearId(t, input.yearId);
    const bool needsData = t.data.kind != DataKind::None || input.sqlQuery.has_value();
    if (needsData && !db.isOpen())
        throw platform::UserError(
            QStringLiteral("The report \"%1\" needs the company database, which is not open.")
                .arg(t.fileName));
    ReportRows rows;
    try {
        rows = ReportData::fetch(db, t, input);
    } catch (const platform::DbError &e) {
        throw platform::DbError(QStringLiteral("The report \"%1\" could not read its data: %2")
                                    .arg(t.fileName, e.message()),
                                e.statement());
    }
    LayoutInput layout;
    layout.parameters = input.parameterValues(t);
    layout.formulas = input.formulaValues(t);
    layout.imageFolder = folder;
    layout.printDate = printDate;
    RenderedReport out;
    try {
        out = LayoutEngine::layout(t, rows, layout);
    } catch (const platform::MoneyRangeError &e) {
        throw platform::UserError(
            QStringLiteral("The report \"%1\" cannot be printed: %2").arg(t.fileName, e.message()));
    }
    if (out.title.isEmpty())
        out.title = QFileInfo(t.fileName).completeBaseName();
    return out;
}

} // namespace tarvik::reports::engine
