/*
 * Finds the travel document behind a bill number, checks the right that document calls for, and
 * only then loads its invoice window and brings it up.
 */
#include "core/ui/TravelBillOpener.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Commands.h"
#include "core/ui/FormContracts.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QWidget>

namespace tarvik::core::inline ui {

QWidget *showTravelInvoice(const TravelSalesDocument &document) {
    const QString name = travelSalesDocumentWindow(document);
    QWidget *form = GetFormByName(name);
    auto *invoice = qobject_cast<TravelInvoiceWindow *>(form);
    // The cast gives null both for a missing form and for one without the contract, so one test
    // covers both. Loading comes before showing, so a failed load never brings the window up.
    if (!invoice || !invoice->showFolderInvoice(document.folderNo, document.invoiceNo))
        return nullptr;
    return showLoadedForm(name, form);
}

bool openTravelBill(int vrType, const QString &billNo) {
    std::optional<TravelSalesDocument> travel;
    try {
        travel = travelSalesDocumentByBill(rt().voConData, YearContext::fromRunTime(), vrType,
                                           billNo.trimmed());
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical);
        return true;
    }
    if (!travel)
        return false;
    // The answer is true even when nothing opens here, since false would send the caller to the
    // sales window.
    if (commandAllowed(travelSalesDocumentRight(*travel, vrType)))
        showTravelInvoice(*travel);
    return true;
}

} // namespace tarvik::core::inline ui
