#pragma once

#include "reports/engine/ReportGrid.h"
#include "reports/trading/RepresentativeReports.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

namespace tarvik::reports::trading {

// What a representative listing copies from its window: the report grid, the totals grid, the
// heading and the run-time values of the page head.
struct RepresentativeListingInput {
    const engine::ReportGrid *grid = nullptr;
    const engine::ReportGrid *totals = nullptr;
    QString heading;
    QString company;
    QDate from, to;
};

// The plain-text listing for a wide dot-matrix printer: page head at normal pitch, then a ruled
// 155-character table printed condensed, 60 lines a page with "Contd.." and "Page No : n" at each
// break, a totals line and its underline; every line ends CR LF. No listing (nullopt) for a
// "Summary" without a first row or an area report without titles. An amount wider than its
// column is printed whole, so that its line grows rather than showing a wrong figure.
std::optional<QByteArray> PrintRepWise(const RepresentativeListingInput &in);
std::optional<QByteArray> PrintRepAreaWise(const RepresentativeListingInput &in);
std::optional<QByteArray> PrintRepPerformance(const RepresentativeListingInput &in);

// The writer and the file name of each report ("RepWise.txt" ...); nullopt for None.
std::optional<QByteArray> representativeListing(RepresentativeReport report,
                                                const RepresentativeListingInput &in);
QString representativeListingFile(RepresentativeReport report);

// Sends a listing: to the file of that name in the user's data folder (replaced, then opened on
// the desktop) when toFile, else to the printer. Throws UserError when it cannot.
void sendRepresentativeListing(const QByteArray &bytes, const QString &fileName, bool toFile);

} // namespace tarvik::reports::trading
