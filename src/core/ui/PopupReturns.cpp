/*
 * Holds the return tables of the calendar and the calculator, builds calendar rows, and runs a
 * table when a popup hands back its result. A return makes a context from the caller's form and
 * key, puts the text into its value and only then runs the table. fnIsFinancial() stands apart and
 * answers from fixed form and key names.
 */
#include "core/ui/PopupReturns.h"

#include "core/ui/CalculatorEngine.h"

namespace tarvik::core::inline ui {

using namespace Qt::Literals::StringLiterals;

Step dateInto(const QString &control) {
    return step::write(to::text(control), src::popupValue());
}

void dateRows(ReturnTable &t, const QStringList &forms,
              const std::vector<std::pair<QString, QString>> &keysToTargets,
              const std::vector<Step> &after) {
    for (const auto &[key, target] : keysToTargets) {
        // An empty target falls back to the key: {"txtA", ""} writes txtA, while {"txtA", "txtB"}
        // writes txtB. The date step stands ahead of the `after` steps in the row.
        std::vector<Step> steps{dateInto(target.isEmpty() ? key : target)};
        steps.insert(steps.end(), after.begin(), after.end());
        t.add(forms, {key}, steps);
    }
}

void sameNamedDateRows(ReturnTable &t, const QStringList &forms, const QStringList &keys,
                       const std::vector<Step> &after) {
    // Empty targets make dateRows() use each key as the control name.
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString &k : keys)
        pairs.emplace_back(k, QString());
    dateRows(t, forms, pairs, after);
}

ReturnTable &monthViewReturnTable() {
    static ReturnTable table;
    return table;
}

ReturnTable &calculatorReturnTable() {
    static ReturnTable table;
    return table;
}

bool fnIsFinancial(const QString &form, const QString &key) {
    static const QStringList anyDate{u"FPurch2"_s,         u"FFolder"_s,     u"FInvTravelRPt"_s,
                                     u"FInvTravelRPt2"_s,  u"FHotelBView"_s, u"FInvTravel"_s,
                                     u"FRoomRates"_s,      u"FList"_s,       u"FProject"_s,
                                     u"FAgentCommission"_s};
    // A listed form is exempt for every key, and DtpBDate is exempt on every form; the comparisons
    // are case-sensitive.
    if (anyDate.contains(form) || key == u"DtpBDate"_s)
        return false;
    if (form == u"FAgeIng"_s && (key == u"dtpChkDate"_s || key == u"dtpNCDate"_s))
        return false;
    // Here the named key is the one that stays restricted: txtIDATE gives true, any other key of
    // this form false. FCreditRecon below works the other way round, its two named keys being
    // exempt.
    if (form == u"FBSPReconcile"_s && key != u"txtIDATE"_s)
        return false;
    if (form == u"FCreditRecon"_s && (key == u"txtDateFrom"_s || key == u"txtDateTo"_s))
        return false;
    if (form == u"FChequePayinslip"_s && key != u"txtDateBanked"_s)
        return false;
    // Callers not named above are held to the financial year, so a new form that takes any date
    // needs its own exemption.
    return true;
}

void returnPickedDate(const QString &form, const QString &key, const QString &dateText,
                      QWidget *popup) {
    ReturnContext ctx = makeReturnContext(form, key, popup);
    ctx.value = dateText;
    monthViewReturnTable().run(ctx, FailurePolicy::IgnoreEachFailure);
}

void returnCalculatorDisplay(const QString &form, const QString &key, const QString &display,
                             QWidget *popup) {
    ReturnContext ctx = makeReturnContext(form, key, popup);
    ctx.value = CalculatorEngine::returnText(display);
    calculatorReturnTable().run(ctx, FailurePolicy::IgnoreEachFailure);
}

} // namespace tarvik::core::inline ui
