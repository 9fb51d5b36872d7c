// The travel invoice window's Save: gathers the window, asks the checks, runs the save and shows
// what came of it.

#include "accounts/cashbank/ClassCredit.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "platform/Errors.h"
#include "travel/folder/FolderWindow.h"
#include "travel/invoicing/InvoiceWindowModel.h"

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;

TravelInvoiceInput InvoiceWindowModel::travelInvoiceInput() const {
    TravelInvoiceInput in;
    if (folder_)
        in.folder = InvoiceFolderContext::fromFolderWindow(*folder_);
    in.folderNo = vsFolderNo;
    in.openLines = vbOpenLines;
    in.lines = lstFolder;
    in.txtPartyCode = text(u"txtPartyCode"_s);
    in.txtCustomerName = text(u"txtCustomerName"_s);
    in.DtpInvDate = text(u"DtpInvDate"_s);
    in.txtCostCenter = text(u"txtCostCenter"_s);
    in.txtBrID = text(u"txtBrID"_s);
    in.txtPurchaseOrder = text(u"txtPurchaseOrder"_s);
    in.txtCreditAmount = text(u"txtCreditAmount"_s);
    in.txtCreditCardPer = text(u"txtCreditCardPer"_s);
    in.txtAgentComSum = text(u"txtAgentComSum"_s);
    in.txtAgentVAT = text(u"txtAgentVAT"_s);
    in.txtAgentTotal = text(u"txtAgentTotal"_s);
    in.txtAlrPaid = text(u"txtAlrPaid"_s);
    in.txtPayTerms = text(u"txtPayTerms"_s);
    in.txtBookedBy = text(u"txtBookedBy"_s);
    in.txtAgainst = text(u"txtAgainst"_s);
    in.txtAgainstYearID = text(u"txtAgainstYearID"_s);
    in.txtModeAmount = ports_.modeAmount ? ports_.modeAmount() : text(u"txtModeAmount"_s);
    in.cmMode = qMax(0, cmMode);
    in.cmbType = cmbType;
    if (ports_.bankValues)
        in.bank = ports_.bankValues();
    return in;
}

void InvoiceWindowModel::saveTravelInvoice() {
    setAutoSuccess(false);
    TravelInvoiceContext ctx;
    ctx.company = context_.company;
    ctx.system = context_.system;
    ctx.year = core::YearContext::fromRunTime();
    ctx.userId = core::rt().viUID;
    ctx.workingDate = context_.workingDate;
    ctx.extCustomer = context_.extCustomer;
    ctx.languageId = context_.languageId;
    ctx.cards = &accounts::cashbank::ClassCredit::instance();
    const TravelInvoiceSave save(ctx);
    TravelInvoiceInput in = travelInvoiceInput();

    try {
        while (const auto refused = save.check(in)) {
            const SaveRefusal &r = *refused;
            if (r.action == SaveRefusal::Action::BankFrame && ports_.checkBankFrame) {
                ports_.checkBankFrame(); // the frame shows its own message and focus
                return;
            }
            const QString title = r.morvaneTitle ? u"Morvane"_s : core::programTitle();
            if (r.action == SaveRefusal::Action::AllotmentQuestion) {
                if (platform::Messages::show(r.text, title, platform::Buttons::YesNo, r.icon) !=
                    platform::Answer::Yes)
                    return;
                in.allotmentAccepted.insert(r.hotelRow);
                continue;
            }
            platform::Messages::show(r.text, title, platform::Buttons::Ok, r.icon);
            if (r.tab >= 0) {
                selectedTab = r.tab;
                emit changed();
            }
            if (r.action == SaveRefusal::Action::OpenPaymentEntry && ports_.openPaymentEntry)
                ports_.openPaymentEntry();
            if (!r.focus.isEmpty() && ports_.setFocus)
                ports_.setFocus(r.focus);
            return;
        }
        const TravelInvoiceResult result = save.save(in);

        const bool refund = in.folder.refund();
        if (folder_ && refund) {
            // The refund folder's lines now carry the refund marks: shown again, once.
            if (result.reloadRefundFolder)
                folder_->fnSelectFolderDetails(in.folder.txtFolder);
            folder_->lblStatusVisible = false;
        }
        if (!folder_ || folder_->vbShowMessage)
            platform::Messages::show(core::catalogueText(81, u"The invoice has been saved"_s),
                                     core::programTitle(), platform::Buttons::Ok,
                                     platform::Icon::Information);
        core::rt().vbReloadFolder = true;
        if (!refund)
            SelectFolderDetails(vsFolderNo);
        cmbInvoiceNo = result.invoiceNo;
        if (folder_) {
            folder_->txtReCan.clear();
            folder_->lblReCan.clear();
            folder_->temp.clear();
            folder_->vbShowMessage = true;
        }
        setAutoSuccess(true);
        emit changed();
    } catch (const platform::UserError &e) {
        platform::Messages::show(
            u"The invoice was not saved; nothing of it was written.\n\n"_s + e.message(),
            core::programTitle(), platform::Buttons::Ok, platform::Icon::Critical);
    }
}

} // namespace tarvik::travel::invoicing
