#pragma once

#include "reports/engine/ReportData.h"

#include <QString>
#include <QVariant>
#include <array>
#include <map>
#include <optional>

namespace tarvik::reports::engine {

// Everything a window hands the report control to print one template, as a plain value that
// logic code builds and tests read without running the report:
//
//     TemplatePrint p;
//     p.fileName = "UKVATReport.rpt";
//     p.parameterFields[0] = " Address; ... ;true";
//     p.connect = false;           // all of its data are parameters
//     printTemplate(p);
//
// A selection formula restricts the template's own source; a statement replaces it (its values
// bound). The preview is maximised inside the main window unless windowState says otherwise.
struct TemplatePrint {
    QString fileName;
    QString templateFolder; // a plain folder under Reports/SQL; empty: Reports/SQL itself
    std::map<int, QString> parameterFields; // "name; value ;true" by index
    QString selectionFormula;
    std::optional<ReportStatement> statement;
    std::array<bool, 4> displaySwitches{true, true, true, true};
    int windowState = 2;
    bool connect = true; // the company's data source; a report of parameters only goes without
    QVariant session;    // the session of a work-table report; none when null
};

// A parameter field as most reports write it: " name; value ;true".
QString parameterField(const QString &name, const QString &value);

// Drives reportControl() through one run in the fixed order: reset; parameter fields in rising
// index; formula or statement; file; display switches, parent window and window state; the
// connection; the session; the action last. True when the report was shown; a fault is shown by
// the control itself and gives false.
bool printTemplate(const TemplatePrint &print);

} // namespace tarvik::reports::engine
