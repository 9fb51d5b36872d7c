#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::trading::sales {

// Printing the stock sales documents: the template print of the Print button, the plain-text bill
// of a saved invoice and the rows of the receipt preview.
//
//     if (auto request = salesPrintRequest(db, year, 10, "120"))   // then the report engine
//     PrintSales(db, year, "120");                                 // the dot-matrix bill

// What the Print button hands the report engine: the template, its two parameter fields and the
// statement that replaces its source, with the number bound.
struct SalesPrintRequest {
    QString fileName;
    QStringList parameterFields; // fields 0 and 1
    QString sql;
    QVariantList values;
};

// The template of the year: "CrptSales.rpt" in 2005, "CrptSales_" + year + ".rpt" after.
QString salesTemplateName(const QString &yearId);

// The request for document `number` of the voucher type (10 invoice, 11 return, 14 order), each
// read from its own tables; none for an empty number or another type.
std::optional<SalesPrintRequest> salesPrintRequest(const platform::Db &db,
                                                   const core::YearContext &year, int vrType,
                                                   const QString &number);

// The bill's head: the company's name and its four fixed texts.
struct SalesBillHead {
    QString companyName; // vsCHEAD
    QString officePhone, residencePhone;
    QString registration1, registration2; // number and date of each sales-tax registration
    bool vatMode = true;                  // the tax column reads "VAT." or "S.T."
    QString doubleWidth, boldOn, boldOff;
};

// The four texts from Morvane.ini, section [SalesBill]: OfficePhone, ResidencePhone,
// Registration1, Registration2.
void readSalesBillHead(SalesBillHead &head);

// The plain-text bill of invoice `invoiceNo` (80 columns, CR LF, printer codes); none when the
// number has no lines. Sets vnGrandTotal and the words as spelled.
std::optional<QByteArray> salesBillBytes(const platform::Db &db, const core::YearContext &year,
                                         const QString &invoiceNo, const SalesBillHead &head);

// The bill of a saved invoice to the plain-text printer ("SalesBill.txt" when the company prints
// to a file); false when there was nothing to print. A failed print throws UserError.
bool PrintSales(const platform::Db &db, const core::YearContext &year, const QString &invoiceNo);

// The receipt preview's rows (Field1 to Field14) from the open invoice as the window shows it.
struct SalesReceiptItem {
    QString name;
    platform::Money qty, discount, amount, total;
};
struct SalesReceiptCharge {
    QString name;
    platform::Money debit, credit;
};
struct SalesReceiptInput {
    QString number, date, customer, address1;
    std::vector<SalesReceiptItem> items;
    std::vector<SalesReceiptCharge> charges; // rows with a non-zero account code
    platform::Money netTax;
    platform::Money grandTotal;
    QString companyName, companyStreet, officePhone;
};
std::vector<QVariantList> salesReceiptRows(const SalesReceiptInput &input);
QStringList salesReceiptColumns();

} // namespace tarvik::trading::sales
