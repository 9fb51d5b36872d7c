/*
 * Holds what happens around a lookup's return: a step that shows a party's balance, and the rules
 * that tie a list's key to the form opened for a new record. registerReturnRows appends to the
 * shared rule list that findNewRecordRule searches, so it must run before the search can find
 * these rows. The button rules are passed in by the caller instead.
 */
#include "lookup/LookupReturns.h"

#include "core/posting/Balances.h"
#include "core/session/CompanionPrograms.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <QWidget>

namespace tarvik::lookup {

TARVIK_LOG_CATEGORY(logLookup, "tarvik.lookup")

using namespace Qt::Literals::StringLiterals;
using core::ReturnContext;
using core::rt;
using core::Step;

// Subtracts the smaller total from the larger, so the amount is never negative and the suffix
// carries the side: debit 100 and credit 250 give 150 [Cr.]. Equal totals give an empty string,
// which partyBalance takes as nothing to show.
QString balanceMessageText(platform::Money debit, platform::Money credit) {
    if (debit >= credit && debit != credit)
        return u"Current balance : "_s + (debit - credit).toString(2) + u" [Dr.]"_s;
    if (debit < credit)
        return u"Current balance : "_s + (credit - debit).toString(2) + u" [Cr.]"_s;
    return {};
}

Step partyBalance(const QString &codeBox) {
    // The box name is captured by value because the step runs after this function has returned.
    // Code, year and totals are read at that time, not when the step is built.
    return {[codeBox](ReturnContext &c) {
                const qint64 code =
                    core::valueText(core::controlText(core::callerControl(c.callerForm(), codeBox)))
                        .toLongLong();
                const core::YearContext year = core::YearContext::fromRunTime();
                const auto debit = core::TotalDebit(rt().voConData, year, code, core::PartyLedger);
                const auto credit =
                    core::TotalCredit(rt().voConData, year, code, core::PartyLedger);
                const QString text = balanceMessageText(debit, credit);
                if (!text.isEmpty())
                    platform::Messages::show(text, core::programTitle(), platform::Buttons::Ok);
            },
            {core::ReachedName::control(codeBox)}};
}

void registerReturnRows() {
    using core::opensForm;
    const QStringList suppliers{u"SelectSupp"_s, u"TicketSup"_s, u"SelectHSupp"_s,
                                u"SuppCar"_s,    u"SuppTour"_s,  u"SuppRail"_s,
                                u"SuppCruise"_s, u"SuppIns"_s,   u"SuppOthers"_s};
    const QString nominal = u"Nominal"_s;
    // Rows are appended, so a second call would add them all again. Their empty form list makes
    // them apply to whichever form asks.
    auto &rules = newRecordRules();
    rules.push_back({{}, suppliers, opensForm(u"FMWizard"_s, true, u"Supplier"_s)});
    rules.push_back({{}, {u"SelectCust"_s}, [](QDialog &) {
                         if (rt().mainWindow)
                             rt().mainWindow->setPanelText(4, u"Customer"_s);
                         if (rt().vbExtCustomer)
                             core::LaunchCustomerApp(0, u"1"_s);
                         else
                             core::openFormByName(u"FMWizard"_s, true);
                     }});
    rules.push_back({{}, {u"GroupName"_s}, opensForm(u"FPrdGroup"_s, true)});
    rules.push_back({{}, {u"AccountName"_s}, opensForm(u"FMWizard"_s, true, nominal)});
    rules.push_back({{}, {u"TaxNo"_s}, opensForm(u"FVat"_s, true)});
    rules.push_back({{}, {u"SelectArea"_s}, opensForm(u"FArea"_s, true)});
    rules.push_back({{}, {u"CardID"_s}, opensForm(u"FCard"_s, true)});
}

const NewRecordRule *findNewRecordRule(const QString &form, const QString &key) {
    // The first pass looks only at rules that name forms, the second only at those that name none,
    // so a rule for a given form wins over a general one wherever it stands in the list. Within a
    // pass the first match wins.
    for (int pass = 0; pass < 2; ++pass)
        for (const NewRecordRule &r : newRecordRules()) {
            if ((pass == 0) == r.forms.isEmpty())
                continue;
            if ((r.forms.isEmpty() || r.forms.contains(form)) && r.keys.contains(key))
                return &r;
        }
    return nullptr;
}

void applyNewButtonRules(const std::vector<NewButtonRule> &rules, const QString &form,
                         const QString &key, QWidget *button) {
    // There is no stop at the first match, so the last matching rule decides: a rule without keys
    // that hides the button, followed by one for a single key that shows it, leaves it visible for
    // that key alone. Without a match the button stays as it was.
    for (const NewButtonRule &r : rules)
        if (r.form == form && (r.keys.isEmpty() || r.keys.contains(key)))
            button->setVisible(r.visible);
}

} // namespace tarvik::lookup
