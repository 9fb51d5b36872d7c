// The invoice windows' Save: gathers the window, asks the checks, runs the save and shows what
// came of it.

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

// Fills the values both saves share, so each input builder adds just its own fields. The result is
// a snapshot: the checks and the save work on these copies and not on the live controls. Without a
// folder window in.folder keeps its defaults.
void InvoiceWindowModel::readWindowValues(InvoiceWindowValues &in) const {
    if (folder_)
        in.folder = InvoiceFolderContext::fromFolderWindow(*folder_);
    in.folderNo = vsFolderNo;
    in.openLines = vbOpenLines;
    in.lines = lstFolder;
    // The first pair spells out its type so that the braced pairs after it can convert to it. The
    // control name is the key of the model's text, and the values stay strings here, amounts and
    // dates included.
    for (const auto &[member, control] : {std::pair{&in.txtPartyCode, "txtPartyCode"},
                                          {&in.txtCustomerName, "txtCustomerName"},
                                          {&in.DtpInvDate, "DtpInvDate"},
                                          {&in.txtCostCenter, "txtCostCenter"},
                                          {&in.txtBrID, "txtBrID"},
                                          {&in.txtPurchaseOrder, "txtPurchaseOrder"},
                                          {&in.txtCreditAmount, "txtCreditAmount"},
                                          {&in.txtCreditCardPer, "txtCreditCardPer"},
                                          {&in.txtAgentComSum, "txtAgentComSum"},
                                          {&in.txtAgentVAT, "txtAgentVAT"},
                                          {&in.txtAgentTotal, "txtAgentTotal"},
                                          {&in.txtAlrPaid, "txtAlrPaid"},
                                          {&in.txtPayTerms, "txtPayTerms"},
                                          {&in.txtBookedBy, "txtBookedBy"},
                                          {&in.txtAgainst, "txtAgainst"},
                                          {&in.txtAgainstYearID, "txtAgainstYearID"}})
        *member = text(QString::fromLatin1(control));
    // The amount box belongs to the payment frame and is not among the boxes the form mirrors into
    // the model's texts, so the port is asked first and the text of that name is just the
    // fallback.
    in.txtModeAmount = ports_.modeAmount ? ports_.modeAmount() : text(u"txtModeAmount"_s);
    // An index of -1, for no selection, counts as mode 0.
    in.cmMode = qMax(0, cmMode);
    if (ports_.bankValues)
        in.bank = ports_.bankValues();
}

// The type goes in as the list index. allotmentAccepted starts empty, so a Yes given at an earlier
// press of Save does not carry over.
TravelInvoiceInput InvoiceWindowModel::travelInvoiceInput() const {
    TravelInvoiceInput in;
    readWindowValues(in);
    in.cmbType = cmbType;
    return in;
}

PackageInvoiceInput InvoiceWindowModel::packageInvoiceInput() const {
    PackageInvoiceInput in;
    readWindowValues(in);
    for (const auto &[member, control] : {std::pair{&in.txtDescription, "txtDescription"},
                                          {&in.txtSellAmt, "txtSellAmt"},
                                          {&in.txtTaxRate, "txtTaxRate"},
                                          {&in.txtTaxNo, "txtTaxNo"},
                                          {&in.txtTaxAmount, "txtTaxAmount"},
                                          {&in.txtAgentCom, "txtAgentCom"}})
        *member = text(QString::fromLatin1(control));
    // The package save takes the type as text. An index outside the list, such as -1 for no
    // selection, gives an empty string instead of reading past the list's end.
    in.cmbType =
        cmbType >= 0 && cmbType < cmbTypeItems.size() ? cmbTypeItems.at(cmbType) : QString();
    return in;
}

// Built anew at each press, so the year and the user are those of the run-time state at that
// moment. The card store is the shared instance that the payment frame also uses, lent by pointer.
TravelInvoiceContext InvoiceWindowModel::saveContext() const {
    TravelInvoiceContext ctx;
    ctx.company = context_.company;
    ctx.system = context_.system;
    ctx.year = core::YearContext::fromRunTime();
    ctx.userId = core::rt().viUID;
    ctx.workingDate = context_.workingDate;
    ctx.extCustomer = context_.extCustomer;
    ctx.languageId = context_.languageId;
    ctx.cards = &accounts::cashbank::ClassCredit::instance();
    return ctx;
}

// Returns true in one case, when the user answers Yes to the allotment question; false tells the
// caller to stop the save.
bool InvoiceWindowModel::showSaveRefusal(const SaveRefusal &r) {
    // The form binds this port to the frame's OK handler, which checks the fields again and
    // reports by itself, so r's text is not shown as a second box. Without the port the refusal
    // falls through to the plain message below.
    if (r.action == SaveRefusal::Action::BankFrame && ports_.checkBankFrame) {
        ports_.checkBankFrame(); // the frame shows its own message and focus
        return false;
    }
    const QString title = r.morvaneTitle ? u"Morvane"_s : core::programTitle();
    if (r.action == SaveRefusal::Action::AllotmentQuestion)
        return platform::Messages::yes(r.text, title, nullptr, r.icon);
    platform::Messages::show(r.text, title, platform::Buttons::Ok, r.icon);
    if (r.tab >= 0) {
        selectedTab = r.tab;
        emit changed();
    }
    // The payment entry opens before the focus is set, because opening the frame moves the focus
    // itself and the form's setFocus port skips a control that is not visible yet.
    if (r.action == SaveRefusal::Action::OpenPaymentEntry && ports_.openPaymentEntry)
        ports_.openPaymentEntry();
    if (!r.focus.isEmpty() && ports_.setFocus)
        ports_.setFocus(r.focus);
    return false;
}

// Runs after either save has returned. The refund state comes from the snapshot taken at the
// press, so it still holds when the folder window's own marks are cleared further down.
void InvoiceWindowModel::finishInvoiceSave(const InvoiceFolderContext &folder,
                                           const TravelInvoiceResult &result, qint64 savedMessage,
                                           const QString &savedText) {
    const bool refund = folder.refund();
    if (folder_ && refund) {
        // The refund folder's lines now carry the refund marks: shown again, once.
        if (result.reloadRefundFolder)
            folder_->fnSelectFolderDetails(folder.txtFolder);
        folder_->lblStatusVisible = false;
    }
    // A false vbShowMessage silences the message for one save, since it is set back to true below.
    // Without a folder window the message is shown.
    if (!folder_ || folder_->vbShowMessage)
        platform::Messages::inform(core::catalogueText(savedMessage, savedText),
                                   core::programTitle());
    core::rt().vbReloadFolder = true;
    if (!refund)
        SelectFolderDetails(vsFolderNo);
    // The window shows the invoice just saved, its stored figures too, not the folder's first one.
    setInvoiceNumber(result.invoiceNo);
    // The refund marks and the refunded folder go once the save is through, so that they do not
    // carry over to the next one.
    if (folder_) {
        folder_->txtReCan.clear();
        folder_->lblReCan.clear();
        folder_->temp.clear();
        folder_->vbShowMessage = true;
    }
    // Both saves set this to false at their start, so a refusal or a failure on the way here
    // leaves it false.
    setAutoSuccess(true);
    emit changed();
}

void InvoiceWindowModel::showSaveFailure(const platform::UserError &e) {
    platform::Messages::show(u"The invoice was not saved; nothing of it was written.\n\n"_s +
                                 e.message(),
                             core::programTitle(), platform::Buttons::Ok, platform::Icon::Critical);
}

void InvoiceWindowModel::saveTravelInvoice() {
    setAutoSuccess(false);
    const TravelInvoiceSave save(saveContext());
    TravelInvoiceInput in = travelInvoiceInput();
    try {
        // Each Yes adds its hotel row to the input and the checks run again from the start. With
        // rows 1 and 3 short, the loop asks about 1, then about 3, then passes. The accepted rows
        // stay in the input because save repeats the checks.
        while (const auto refused = save.check(in)) {
            if (!showSaveRefusal(*refused))
                return;
            in.allotmentAccepted.insert(refused->hotelRow);
        }
        const TravelInvoiceResult result = save.save(in);
        finishInvoiceSave(in.folder, result, 81, u"The invoice has been saved"_s);
    } catch (const platform::UserError &e) {
        showSaveFailure(e);
    }
}

// Unlike the travel save there is no loop: the answer of showSaveRefusal is ignored and the first
// refusal ends the save.
void InvoiceWindowModel::savePackageInvoice() {
    setAutoSuccess(false);
    const PackageInvoiceSave save(saveContext());
    const PackageInvoiceInput in = packageInvoiceInput();
    try {
        if (const auto refused = save.check(in)) {
            showSaveRefusal(*refused);
            return;
        }
        const PackageInvoiceResult result = save.save(in);
        finishInvoiceSave(in.folder, result, 85, u"The package invoice has been saved"_s);
    } catch (const platform::UserError &e) {
        showSaveFailure(e);
    }
}

} // namespace tarvik::travel::invoicing
