#pragma once

#include "reports/engine/TemplatePrint.h"
#include "reports/travel/TravelChoice.h"

namespace tarvik::reports::travel {

// The air ticket reports: the air items of folders (price lines of product 1) plain, by
// destination, by supplier or by customer, each detailed or summarised. The panel's heading picks
// the template family, the boxes a selection formula:
//
//     {FolderPriceDetails.PMCODE} = 1 And {Invoice.INVDATE} in Date(2007,01,01) to
//     Date(2007,03,31) AND {FolderMaster.STATUS}<>4
//
// Pieces in this order, each only when its boxes are filled: invoice dates, folder numbers,
// customer codes, supplier codes, destinations, destination country; the cancelled folders are
// always left out. The airline boxes take no part.

struct AirTicketChoice {
    QString heading; // Label17: "Air Travel", "Air Travel(Destination Wise)", ...
    bool summary = false;
    DateBoxes dates;
    QString folderFrom, folderTo;
    CodedBox customerFrom, customerTo, supplierFrom, supplierTo;
    QString destinationFrom, destinationTo; // city names
    QString country;
};

QString airTicketFormula(const AirTicketChoice &c);
// Whether any box but the dates narrows the report.
bool airTicketNarrowed(const AirTicketChoice &c);
// One of the eight templates; an unknown heading prints the plain family.
QString airTicketFile(const QString &heading, bool summary);
engine::TemplatePrint airTicketPrint(const AirTicketChoice &c);
// What the window prints of a summary: one of dates alone reads its whole months from the running
// rows (core AirTicketTotals) and the days before and after them from the lines, all in one
// statement, the folder-wise one walking the folders in number order. Anything else, and a
// period holding no whole month, prints as airTicketPrint. (The lines join one city a destination
// name, the lowest numbered, so a name held twice counts each line once, as the running rows do.)
engine::TemplatePrint airTicketSummaryPrint(const AirTicketChoice &c);
// What the window prints of a detail: the plain one (a group a folder) reads its lines in print
// order, folder by folder from the folders' key with no sort of the period, so its preview's first
// page reads only the folders it shows; the other families print as airTicketPrint.
engine::TemplatePrint airTicketDetailPrint(const AirTicketChoice &c);

} // namespace tarvik::reports::travel
