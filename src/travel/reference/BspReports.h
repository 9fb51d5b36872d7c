#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>

namespace tarvik::travel::reference {

// The three BSP reports of the travel explorer's BSP panel, without widgets: which report a
// menu entry opens, how the panel is set for it, and the run: a statement over the report's
// view with every value bound, and the report's parameter fields.
//
//   const BspRun run = bspReportRun(QStringLiteral("BSP Reconciliation"), panel);
//   if (run.outcome == BspRun::Outcome::Print) { crpt.setSqlQuery({run.sql, run.values}); ... }
//
// The statement and the agent billing analysis need at least one criterion; the BSP report
// always lists its 'M' lines. A date box holding no date stops the run (nothing is printed).

struct BspReportKind {
    QString title;    // the panel title that selects the report
    QString menuKey;  // the toolbar drop-down entry that opens the panel
    QString moduleId; // the right the entry asks for
    QString view;     // the report's source view
    QString dateColumn;
    QString ticketColumn;
    QString fileName; // under Reports/SQL
    int statusIndex;  // the status list's item when the panel opens
    QString sortBy;   // the sort list's text when the panel opens
};

const BspReportKind *bspReportByTitle(const QString &title);
const BspReportKind *bspReportByMenuKey(const QString &key);

// The panel's lists.
QStringList bspStatusItems();
QStringList bspSortItems();

// What the panel's boxes hold.
struct BspPanelValues {
    QString dateFrom;
    QString dateTo;
    QString invoiceNo;
    QString iataNo;
    QString billDate;
    QString status;
    QString sortBy;
    QString companyName; // vsCHEAD, for the agent billing analysis
};

struct BspRun {
    enum class Outcome { Print, UnknownReport, NoCriteria, InvalidDate };
    Outcome outcome = Outcome::UnknownReport;
    QString sql;
    QVariantList values;
    std::map<int, QString> parameterFields;
    QString fileName;
};

BspRun bspReportRun(const QString &title, const BspPanelValues &panel);

} // namespace tarvik::travel::reference
