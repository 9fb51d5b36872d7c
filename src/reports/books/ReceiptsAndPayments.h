#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "reports/books/BookPages.h"
#include "reports/engine/ReportGrid.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tarvik::reports::books {

// The receipts and payments window's three books over a period, each read a block of vouchers at
// a time with the type short forms and names joined in:
//   1 " Cash Receipts And Payments": the non-cash lines of cash receipts (1) and payments (2),
//     as the tick boxes choose; neither box ticked is refused ("Select Receipt Or Payment");
//   2 "Nominal Journal": the non-cash lines of journals (5);
//   3 "Journal Report": every line, an empty row between two vouchers.
// Any other kind builds the journal report. Lines come in date, type, number and SLNO order.
// In kinds 1 and 2 a line reads as seen from cash: "To " + name with its credit under Debit,
// "By " + name with its debit under Credit; kind 3 shows each line on its own side. A debtors or
// creditors line names the party of its voucher's first open item in the period (suppliers first
// for the types a supplier's item leads); a line whose name is not found shows neither name nor
// amounts and does not move the balance. Column 6 is the size of the running debit total less
// the credit total; 7 the narration.

struct RecPayRequest {
    int kind = 3;
    QDate from, to;
    bool receipts = true, payments = true; // kind 1's tick boxes
    bool extCustomer = false;              // customers in CQEL0002
};

struct RecPayReport {
    int kind = 3; // the kind built
    QString heading;
    engine::ReportGrid grid;
    // Kind 1 with neither box ticked: the message; the grid stays empty and the count unchanged.
    QString refusal;
    std::optional<QString> records; // "12 Records Found"
};

// The kind a register value builds: 1, 2 or 3, anything else 3.
int recPayKind(qint64 dayBookKind);
QString recPayHeading(int kind);
QString recPayFormat();
// The report's grid with its headings and no rows.
engine::ReportGrid recPayGrid();

RecPayReport buildReceiptsAndPayments(const platform::Db &db, const core::YearContext &year,
                                      const RecPayRequest &request);

// The same report as its window shows it: read a block of vouchers at a time as the grid scrolls,
// each block's running balance carried from the one before; the record count from one aggregate.
// A refusal gives no rows.
struct PagedRecPay {
    int kind = 3;
    QString heading;
    PagedBook book;
    QString refusal;
    std::optional<QString> records;
};
PagedRecPay pagedReceiptsAndPayments(const platform::Db &db, const core::YearContext &year,
                                     const RecPayRequest &request,
                                     int vouchersPerBlock = VoucherBlockRows::VouchersPerBlock);
// The report's first screen without the record count, which grows with the period: the window
// shows the rows first and takes the count from recPayRecords after.
PagedRecPay pagedRecPayRows(const platform::Db &db, const core::YearContext &year,
                            const RecPayRequest &request,
                            int vouchersPerBlock = VoucherBlockRows::VouchersPerBlock);
// "12 Records Found": the rows of `kind`'s report over the period, from one aggregate.
QString recPayRecords(const platform::Db &db, const core::YearContext &year,
                      const RecPayRequest &request, int kind);

// The print rows of RecPay, one for every grid row whose voucher number is not 0, in grid order:
// date text, type short form, voucher number, description, debit, credit and balance (0 when
// empty), the company's name and first street line and the heading.
inline const QStringList RecPayPrintColumns = {
    QStringLiteral("VrDate"),      QStringLiteral("VrType"),  QStringLiteral("VrNo"),
    QStringLiteral("Description"), QStringLiteral("Debit"),   QStringLiteral("Credit"),
    QStringLiteral("Balance"),     QStringLiteral("Company"), QStringLiteral("Street"),
    QStringLiteral("Heading")};
std::vector<QVariantList> recPayPrintRows(const std::vector<QStringList> &gridRows,
                                          const QString &company, const QString &street,
                                          const QString &heading);
// The print row of one grid row; none for a row without a voucher.
std::optional<QVariantList> recPayPrintRow(const QStringList &cells, const QString &company,
                                           const QString &street, const QString &heading);

} // namespace tarvik::reports::books
