#pragma once

#include "core/session/YearContext.h"
#include "platform/Db.h"
#include "platform/Money.h"
#include "platform/Quantity.h"

#include <QString>
#include <functional>
#include <vector>

namespace tarvik::company {

// ModuleId of the administration branch that allows year end.
inline const QString YearEndModuleId = QStringLiteral("13.07");

// One line of the year-end working grid: a party, a nominal account or a product.
struct YearEndLine {
    QString table; // "QEL0002", "QEL0011" or "QEL0004"
    qint64 code = 0;
    // Parties and accounts: total debit and credit, and the closing balance on its side.
    platform::Money debit, credit, closingDebit, closingCredit;
    // Products: quantity in and out, and the closing quantity.
    platform::Quantity quantityIn, quantityOut, closingIn, closingOut;

    bool isProduct() const { return table == QLatin1String("QEL0004"); }
};

// The year that follows `year`: start the day after its end, end a calendar year after its end
// (taken to the month's last day), id plus one.
core::YearContext followingYear(const core::YearContext &year);

struct YearEndProgress {
    QString caption; // "Year End n%"
    int value = 0;
    int maximum = 0;
    bool barTick = false; // one more "|" on the progress panel
};

class YearEnd {
public:
    using ProgressFn = std::function<void(const YearEndProgress &)>;
    using LinesFn = std::function<void(const std::vector<YearEndLine> &)>;

    // company: the company connection; system: the system connection that holds QEL0000.
    YearEnd(platform::Db company, platform::Db system, QString companyCode);

    void setProgress(ProgressFn fn) { progress_ = std::move(fn); }
    // Receives the working grid's lines once they are all worked out.
    void setLinesCallback(LinesFn fn) { lines_ = std::move(fn); }

    // The closing balances of every party, nominal account and product, in grid order.
    std::vector<YearEndLine> closingBalances(const core::YearContext &year);

    // Closes `year` and opens the next one, whole or not at all: balance and stock rows of the
    // new year, every year row closed, the new year row, the company's dates, the new year's
    // per-year tables and views. Throws UserError("Year Ending Process Already Done") for a
    // closed year. Holds the year before it reads (core/posting/YearLock.h): postings under way
    // finish and are carried, postings begun meanwhile wait and are refused. Returns the new year.
    core::YearContext run(const core::YearContext &year);

private:
    void report(const QString &caption, int value, bool tick = false);
    void writeBalanceRows(const std::vector<YearEndLine> &lines, const core::YearContext &next);
    void insertNewYearRow(const core::YearContext &year, const core::YearContext &next);

    platform::Db company_;
    platform::Db system_;
    QString companyCode_;
    ProgressFn progress_;
    LinesFn lines_;
    int maximum_ = 100;
};

} // namespace tarvik::company
