/*
 * Backs the price-difference write-off windows: a typed user code becomes a party name and tag,
 * and range() hands both ends with their amounts to PriceWriteOff. The same range feeds two
 * commands, the simulated report and the update that posts item by item, so both work on the
 * selection in the boxes at the time of the click. Messages, rights and the database come from
 * shared run-time state. For the supplier kind both commands return at once, while lookups and
 * pick lists still work.
 */
#include "accounts/cashbank/forms/WriteOffWindow.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/engine/ReportControl.h"
#include "reports/engine/ReportPreview.h"

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using namespace Qt::Literals::StringLiterals;

namespace {

void tellWriteOff(const QString &text) {
    Messages::inform(text, core::programTitle());
}

} // namespace

QString WriteOffWindow::caption() const {
    return kind_ == Customers ? u"Write off Customer Price Difference"_s
                              : u"Write off Supplier Price Difference"_s;
}

void WriteOffWindow::partyChanged(const QString &userCode, QString &code, QString &name,
                                  QString &tag, QString &label) {
    // Takes the typed code, then has the lookup deliver the name through the callback and the tag
    // as its result. The letter C or S limits the lookup to one party kind.
    code = userCode;
    tag = core::LookupParty(rt().voConData, rt().vbExtCustomer, u"PRTYUSRCODE"_s, userCode, {},
                            core::LookupTarget::custom([&name](const QString &t) { name = t; }),
                            kind_ == Customers ? u"C"_s : u"S"_s);
    // Has to follow the lookup, since name is written by the callback; copied earlier, the label
    // would show the previous party.
    if (kind_ == Suppliers)
        label = name;
}

void WriteOffWindow::txtUcodeFrom_Change(const QString &userCode) {
    partyChanged(userCode, txtUcodeFrom, txtNameFrom, txtNameFromTag, lblSuppNameFrom);
}

void WriteOffWindow::txtUCodeTo_Change(const QString &userCode) {
    partyChanged(userCode, txtUCodeTo, txtNameTo, txtNameToTag, lblSuppNameTo);
}

QString WriteOffWindow::amountLeft(const QString &text) {
    return twoDigitAmount(core::leadingAmount(text));
}

WriteOffWindow::PickList WriteOffWindow::customerPickList(bool from) const {
    // The same flag goes to the lookup in partyChanged, so the list and a typed code depend on one
    // setting. The return key tells the two ends apart: Cust1 for the from box, Cust2 for the to
    // box.
    const QString parties = rt().vbExtCustomer ? u"CQEL0002"_s : u"QEL0002"_s;
    return {lookup::LookupQuery(u"SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM %1 WHERE "
                                "PRTYCUSTORSUPP=0"_s.arg(parties)),
            u"<Customer Name"_s + QString(57, u' ') + u"|<Code"_s + QString(31, u' ') + u"|"_s,
            from ? u"Cust1"_s : u"Cust2"_s};
}

WriteOffWindow::PickList WriteOffWindow::accountPickList() {
    return {lookup::LookupQuery(u"SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                                "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE "
                                "QEL0011.CTRLACC = 'F' ORDER BY QEL0011.NANAME"_s),
            u"<Nominal A/c"_s + QString(60, u' ') + u"|<Code"_s + QString(26, u' ') + u"|"_s,
            u"AccountName"_s};
}

WriteOffRange WriteOffWindow::range() const {
    // Position gives these texts their meaning: names, then tags, then amounts, with the from
    // value ahead of the to value in each pair.
    return {txtNameFrom, txtNameTo, txtNameFromTag, txtNameToTag, txtAmount, txtAmountTo};
}

bool WriteOffWindow::cmdSimulate_Click() {
    if (kind_ != Customers)
        return false;
    // An empty criteria text means nothing was selected; the window then stays open and no report
    // starts.
    const QString criteria = PriceWriteOff::simulationCriteria(range());
    if (criteria.isEmpty()) {
        tellWriteOff(u"Please select the criteria"_s);
        return false;
    }
    reports::engine::ReportControl &crpt = reports::engine::reportControl();
    // The control is held by reference, so it is reset before this report's own settings go in.
    crpt.reset();
    const std::pair<const char *, const QString *> fields[] = {
        {"CustF", &txtNameFrom}, {"CustT", &txtNameTo},  {"Amt", &txtAmount},
        {"PDate", &txtDate},     {"GLCode", &txtGLCode}, {"AmtT", &txtAmountTo}};
    // With "-5" in txtAmount the third field becomes "Amt;-5;true". The bound 6 has to match the
    // number of pairs above.
    for (int i = 0; i < 6; ++i)
        crpt.setParameterField(i, QString::fromLatin1(fields[i].first) + u";"_s +
                                      *fields[i].second + u";true"_s);
    crpt.setSelectionFormula(PriceWriteOff::simulationFormula(criteria));
    crpt.setReportFileName(u"WriteOffCustomer.rpt"_s);
    crpt.setWindowState(2);
    crpt.setConnect(u"DSN=Morvane"_s);
    crpt.setAction(1);
    return true;
}

QString WriteOffWindow::cmdUpdate_Click() {
    if (kind_ != Customers)
        return {};
    // The checks run before anything is read or written, and a refusal over a box returns that
    // box's name for the focus. A refusal over rights returns an empty name, as no box is to
    // blame.
    if (txtDate.trimmed().isEmpty()) {
        tellWriteOff(u"Enter posting date"_s);
        return u"txtDate"_s;
    }
    if (txtGLCode.trimmed().isEmpty()) {
        tellWriteOff(u"Enter GL code date"_s);
        return u"txtGLCode"_s;
    }
    if (!core::CheckUserRights(u"02.09"_s, 0))
        return {};
    if (!core::IsDateInFinancialYear(txtDate))
        return u"txtDate"_s;
    const QDate date = platform::dates::parseDisplay(txtDate);
    // The posting account comes from the Tag, not the visible text: a Tag of "60" posts to account
    // 60.
    const qint64 account = qint64(core::leadingNumber(txtGLCodeTag));
    const core::YearContext year = core::YearContext::fromRunTime();
    std::vector<WriteOffItem> items;
    try {
        // The whole list is read before the progress controls change, so a failure here can return
        // without restoring them.
        items = PriceWriteOff::items(rt().voConData, range());
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return {};
    }
    if (items.empty()) {
        tellWriteOff(u"No Records Found."_s);
    } else {
        // Disabled before the first progress call, because that callback belongs to the window and
        // may let a further click through.
        cmdUpdateEnabled = false;
        progressVisible = true;
        progressValue = 0;
        progressMaximum = int(items.size());
        if (progress)
            progress();
        const int n = int(items.size());
        for (int i = 0; i < n; ++i) {
            try {
                PriceWriteOff::writeOff(rt().voConData, year, items[size_t(i)], account, date);
            } catch (const platform::UserError &error) {
                // The items before this one stay written off, each whole.
                Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
                // Leaves the loop instead of the method, so the progress controls below are still
                // restored.
                break;
            }
            // Set after the item is written: with three items, the first pass shows "Updating
            // record 1 of 3" and a value of 1.
            Label6 = u"Updating record %1 of %2"_s.arg(i + 1).arg(n);
            progressValue = i + 1;
            if (progress)
                progress();
        }
    }
    // Reached after a full run, a stopped run and an empty list alike.
    progressValue = 0;
    progressVisible = false;
    cmdUpdateEnabled = true;
    return {};
}

bool WriteOffWindow::confirmExit() {
    return Messages::yes(u"Do you want to exit from this form?"_s, core::programTitle(), nullptr,
                         Icon::Information);
}

} // namespace tarvik::accounts::cashbank::forms
