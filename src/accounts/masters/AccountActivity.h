#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

namespace tarvik::accounts::masters {

// The activity of one account for its record forms (the nominal record and the party record):
// the summary per voucher type with totals, opening balance and balance, the vouchers of one
// type, where a voucher drills down to, and the monthly chart of this year and the last.
//
//   auto s = readActivitySummary(db, year, ActivityKind::Nominal, code, withOpening);
//   auto v = readVoucherList(db, year, kind, code, s.rows[i].type);
//   DrillDown d = drillDownTarget(db, year, kind, v[j]);   // the form and what it is told
//   MonthlyChart c = readMonthlyChart(db, year, kind, code);
//
// Nominal and bank accounts read the year's nominal lines (all of them); customers and
// suppliers their open items up to the report end (year.totalsTo()). Nothing here writes.

enum class ActivityKind { Nominal, Bank, Customer, Supplier };

// "Nominal", "Bank", "Customer", "Supplier" (the AccountKindPanel's text); none for another text.
std::optional<ActivityKind> activityKind(const QString &panelText);

struct ActivityRow {
    int type = 0; // VoucherTypeCode
    QString name; // VRNAME
    qint64 count = 0;
    // As placed in the Debit and Credit columns; zero shows blank.
    platform::Money debit;
    platform::Money credit;
};

enum class BalanceSide { None, Debit, Credit };

struct ActivitySummary {
    std::vector<ActivityRow> rows;
    // With the opening balance asked for and found: its amount and side (None when even).
    bool openingShown = false;
    platform::Money opening;
    BalanceSide openingSide = BalanceSide::None;
    platform::Money debitTotal; // rows plus a debit opening
    platform::Money creditTotal;
    platform::Money balance; // absolute
    BalanceSide balanceSide = BalanceSide::None;
};

// Empty rows (and nothing else) for an account without lines, also with the opening asked for.
ActivitySummary readActivitySummary(const platform::Db &db, const core::YearContext &year,
                                    ActivityKind kind, qint64 code, bool withOpening);

struct VoucherLine {
    qint64 number = 0; // VRNO
    QDate date;
    platform::Money debit;
    platform::Money credit;
    int type = 0;
    qint64 tranId = 0;
};

// The vouchers of one type, in date and number order.
std::vector<VoucherLine> readVoucherList(const platform::Db &db, const core::YearContext &year,
                                         ActivityKind kind, qint64 code, int type);

// What a double-click on a voucher opens: a message (error icon), or a form told what to show.
struct DrillDown {
    struct Write {
        QString control; // a text box, or a public value of the form (a property)
        QVariant value;
    };
    QString message;
    QString form; // "" opens nothing
    std::vector<Write> writes;
    QString member; // run after the writes
    QVariantList arguments;
    bool showWhenFound = false; // shown only when txtFind reads "True" after the member
    QString focus;              // focused after showing
    bool enterInFocus = false;  // Enter pressed there (and processed) before showing
    bool salesBill = false;     // arguments are {bill number, type}: a travel bill opens elsewhere
};

DrillDown drillDownTarget(const platform::Db &db, const core::YearContext &year, ActivityKind kind,
                          const VoucherLine &voucher);

// Calendar months January to December; a month without lines has no value.
struct MonthlyChart {
    std::array<QString, 12> labels;
    std::array<std::optional<platform::Money>, 12> current;
    std::array<std::optional<platform::Money>, 12> previous;
};

// Nominal, bank and supplier values are debits minus credits; a customer's are its net sales
// (sales invoices and returns) in both years. The previous year counts when QEL0001 has its row
// and its tables exist.
MonthlyChart readMonthlyChart(const platform::Db &db, const core::YearContext &year,
                              ActivityKind kind, qint64 code);

} // namespace tarvik::accounts::masters
