/*
 * Turns a sales print request into a template job for the report engine and prints it, with the
 * wait cursor shown meanwhile.
 */
#include "trading/sales/forms/SalesPrint.h"

#include "reports/engine/TemplatePrint.h"

#include <QCursor>
#include <QGuiApplication>

namespace tarvik::trading::sales::forms {

void printSalesRequest(const SalesPrintRequest &request) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    reports::engine::TemplatePrint p;
    p.fileName = request.fileName;
    // Each parameter keeps its index, so the request's first field becomes the engine's field 0.
    for (int i = 0; i < request.parameterFields.size(); ++i)
        p.parameterFields[i] = request.parameterFields.at(i);
    p.statement = reports::engine::ReportStatement{request.sql, request.values};
    reports::engine::printTemplate(p);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tarvik::trading::sales::forms
