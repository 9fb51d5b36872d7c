/*
 * Turns a plain description of one print into calls on the control that reportControl() returns,
 * with the starting action last, so its result alone decides what the caller gets.
 */
#include "reports/engine/TemplatePrint.h"

#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"

namespace tarvik::reports::engine {

QString parameterField(const QString &name, const QString &value) {
    // Both texts go in through one arg call, so a "%2" inside the name stays as written; chained
    // calls would replace it. "Rate" and "5%" give " Rate; 5% ;true".
    return QStringLiteral(" %1; %2 ;true").arg(name, value);
}

bool printTemplate(const TemplatePrint &print) {
    ReportControl &crpt = reportControl();
    crpt.reset();
    for (const auto &[index, text] : print.parameterFields)
        crpt.setParameterField(index, text);
    // A statement wins: selectionFormula is then ignored, even when filled.
    if (print.statement)
        crpt.setSqlQuery(*print.statement);
    else
        crpt.setSelectionFormula(print.selectionFormula);
    crpt.setReportFileName(print.fileName, print.templateFolder);
    for (int i = 0; i < int(print.displaySwitches.size()); ++i)
        crpt.setDisplaySwitch(i, print.displaySwitches[size_t(i)]);
    crpt.setWindowParent(nullptr);
    crpt.setWindowState(print.windowState);
    if (print.connect)
        // The report runs on the open company connection; no login travels with it.
        crpt.setConnect(QStringLiteral("DSN=Morvane"));
    if (!print.session.isNull())
        crpt.setSession(print.session);
    return crpt.setAction(1);
}

} // namespace tarvik::reports::engine
