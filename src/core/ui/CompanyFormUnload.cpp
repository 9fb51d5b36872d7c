/*
 * Closes the forms that hold one company's data, so that they do not go on showing it. The names
 * come from a fixed list plus those registered through addCompanyForm, and UnloadCompanyForms
 * hands them to FormRegistry in that order. FSubList takes a path of its own, since the run-time
 * state also points to a shared dialog through voSubList.
 */
#include "core/ui/CompanyFormUnload.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"

#include <QPointer>
#include <QWidget>

namespace tarvik::core::inline ui {

QStringList companyFormNames() {
    return {QStringLiteral("FList"),
            QStringLiteral("FInvList"),
            QStringLiteral("FInvoiceList"),
            QStringLiteral("FInvTravel"),
            QStringLiteral("FInvOthers"),
            QStringLiteral("FSubList"),
            QStringLiteral("FInvSubList"),
            QStringLiteral("FInventoryRpt"),
            QStringLiteral("FFinalAcc"),
            QStringLiteral("FInvStateMent"),
            QStringLiteral("FRptStock"),
            QStringLiteral("FTrialBalance"),
            QStringLiteral("FProfitLoss"),
            QStringLiteral("FBalanceSheet"),
            QStringLiteral("FDayBook"),
            QStringLiteral("FCashBook"),
            QStringLiteral("FVat"),
            QStringLiteral("FScheduleRegister"),
            QStringLiteral("FSales"),
            QStringLiteral("FPurch"),
            QStringLiteral("FPurch2"),
            QStringLiteral("FTran"),
            QStringLiteral("FSearch"),
            QStringLiteral("FService"),
            QStringLiteral("FToolsM"),
            QStringLiteral("FStatists"),
            QStringLiteral("FCompPreference"),
            QStringLiteral("FInvRecord"),
            QStringLiteral("FInvWizard"),
            QStringLiteral("FRecord"),
            QStringLiteral("FMWizard"),
            QStringLiteral("FSubLedger"),
            QStringLiteral("FRptLedger"),
            QStringLiteral("FCashSummary"),
            QStringLiteral("FRecPay"),
            QStringLiteral("FFolder"),
            QStringLiteral("FInvoice"),
            QStringLiteral("FInvPackage"),
            QStringLiteral("FSabreUpload"),
            QStringLiteral("FUpload"),
            QStringLiteral("FAirways"),
            QStringLiteral("FCity"),
            QStringLiteral("FInsurance"),
            // The folder search would otherwise keep the last company's boxes.
            QStringLiteral("FTravelSearch")};
}

namespace {
// Built on first use, so addCompanyForm may be called while other static objects are still being
// set up. The names stay for the whole run; unloading does not clear them.
QStringList &addedForms() {
    static QStringList names;
    return names;
}
} // namespace

void addCompanyForm(const QString &name) {
    // A name already in either list is ignored, so adding FSales keeps its place in the fixed
    // order. The comparison is case sensitive.
    if (!addedForms().contains(name) && !companyFormNames().contains(name))
        addedForms() << name;
}

void UnloadCompanyForms() {
    for (const QString &name : companyFormNames() + addedForms()) {
        if (name == QLatin1String("FSubList")) {
            // The shared small lookup dialog is the registry's FSubList default instance.
            QPointer<QWidget> shared = rt().voSubList;
            // Cleared before the unload, so code that runs while the dialog closes finds no shared
            // dialog rather than one being destroyed.
            rt().voSubList = nullptr;
            FormRegistry::instance().unloadForm(name);
            // The QPointer is null if the unload has already deleted the dialog; one that survived
            // is closed and deleted here. data() is read after close(), so a dialog destroyed by
            // closing is not deleted twice.
            if (shared) {
                shared->close();
                delete shared.data();
            }
            continue;
        }
        FormRegistry::instance().unloadForm(name);
    }
}

} // namespace tarvik::core::inline ui
