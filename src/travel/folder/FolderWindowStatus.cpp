// The folder window's status commands: deletion, the refund frame with its partial refund,
// refund and cancellation, and the document buttons that open other windows.
#include "core/posting/NumberSeries.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/folder/FolderStatus.h"
#include "travel/folder/FolderTables.h"
#include "travel/folder/FolderWindow.h"

namespace tarvik::travel::folder {

namespace {

const QString kFolder = QStringLiteral("txtFolder");

void showError(const platform::UserError &e, const QString &what) {
    platform::Messages::show(what + QStringLiteral("\n\n") + e.message(), core::programTitle(),
                             platform::Buttons::Ok, platform::Icon::Exclamation);
}

} // namespace

QString FolderWindow::GetFolderStatus(const QString &folderNo) const {
    return GetFolderStatusText(context_.company, folderNo);
}

// Replaces the earlier list instead of adding to it, so a second call drops the names of the
// first; the search box is therefore appended again each time.
void FolderWindow::keepInputsOpen(const QStringList &controls) {
    onlyOpenInputs_ = controls;
    // The folder search is never locked.
    onlyOpenInputs_.append(QStringLiteral("txtFolderSearch"));
    emit stateChanged();
}

// Returns true only when deleteFolderWhole has accepted the folder; a refusal, a "No" and a failed
// delete return false and leave the form as it stands.
bool FolderWindow::BtnDelete_Click() {
    if (!mStoredFolder || !checkRight(QStringLiteral("01.12.01.10")))
        return false;
    if (status_ != int(FolderStatus::Saved)) {
        showMessage(2);
        return false;
    }
    // The Saved status does not rule out an invoiced line, so this is tested on its own.
    if (mInvoicedLine != 0) {
        showMessage(3);
        return false;
    }
    const auto answer = platform::Messages::show(
        core::messageText(context_.system, 4, context_.languageId), core::programTitle(),
        platform::Buttons::YesNo, platform::Icon::Question);
    if (answer != platform::Answer::Yes)
        return false;
    try {
        if (const qint64 refusal = deleteFolderWhole(context_.company, box(kFolder).trimmed())) {
            showMessage(refusal);
            return false;
        }
    } catch (const platform::UserError &e) {
        showError(e, QStringLiteral("The folder was not deleted; nothing of it was removed."));
        return false;
    }
    SetFolderForm();
    return true;
}

// ---- Document buttons ----

void FolderWindow::documentCommand(int Index) {
    static const char *const rights[] = {"01.12.01.05", "01.12.01.07", "01.12.01.08", "01.12.01.04",
                                         "01.12.01.03", "01.12.01.09", "01.12.01.06"};
    if (Index < 0 || Index > 6 || !checkRight(QString::fromLatin1(rights[Index])))
        return;
    const auto &windows = documentWindows;
    const auto panel = [&windows](const char *text) {
        if (windows.accountPanel)
            windows.accountPanel(QString::fromLatin1(text));
    };
    const bool invoiced = status_ == int(FolderStatus::Invoiced);
    switch (Index) {
    case 0:
        if (mStoredFolder && windows.documents)
            windows.documents(box(kFolder));
        break;
    case 1:
    case 2:
        panel(Index == 1 ? "Customer" : "Supplier");
        if (windows.receipts)
            windows.receipts(Index == 1);
        break;
    case 3:
        if (mStoredFolder && windows.purchase)
            windows.purchase();
        break;
    case 4:
        // An invoiced folder that was not packaged is refused before the account panel changes; an
        // unsaved one is refused after it, when "Folder" has already been asked for.
        if (!mPackagedBefore && invoiced) {
            showMessage(9);
            return;
        }
        panel("Folder");
        if (status_ < int(FolderStatus::Saved)) {
            showMessage(10);
            return;
        }
        if (windows.packageInvoice)
            windows.packageInvoice(box(kFolder));
        break;
    case 5:
        invoiceCommand();
        break;
    case 6:
        openRefundFrame();
        break;
    default:
        break;
    }
}

// vbAutoSuccess carries the result: it is lowered before the checks and raised at the end only
// when the invoice hook returned true. runInvoiceChain reads that flag between its steps, so a new
// early return must leave it lowered.
void FolderWindow::invoiceCommand() {
    // Skipped in refund mode, where the copy must already be stored (tested further down), and for
    // an invoiced folder, which is opened as it stands.
    if (!refundMode() && status_ != int(FolderStatus::Invoiced)) {
        // The folder is saved first, without its "saved" message.
        vbFromInvoiceButton = true;
        cmdDocuments_Click(7);
        vbFromInvoiceButton = false;
        if (!vbAutoSuccess)
            return;
    }
    vbAutoSuccess = false;
    if (mPackagedBefore && status_ == int(FolderStatus::Invoiced)) {
        showMessage(11);
        return;
    }
    if (documentWindows.accountPanel)
        documentWindows.accountPanel(QStringLiteral("Folder"));
    const QString folderNo = box(kFolder);
    try {
        // finishCopy gives a copy a number that is only proposed, so in refund mode the folder
        // must be found under it before an invoice can be made; otherwise message 12 ends the
        // command.
        if (refundMode() &&
            !context_.company.row(QStringLiteral("SELECT FOLDERNO FROM FolderMaster WHERE "
                                                 "FOLDERNO = ?"),
                                  {folderNo})) {
            showMessage(12);
            return;
        }
    } catch (const platform::UserError &e) {
        showError(e, QStringLiteral("The folder could not be read."));
        return;
    }
    if (!documentWindows.invoice || !documentWindows.invoice(folderNo))
        return;
    vbAutoSuccess = true;
}

// ---- Refund frame ----

void FolderWindow::openRefundFrame() {
    RefundOpening opening;
    try {
        opening = refundOpening(context_.company, folderStatusWord(status_), box(kFolder),
                                box(QStringLiteral("txtCustomerName")), context_.year.yearId);
    } catch (const platform::UserError &e) {
        showError(e, QStringLiteral("The folder's invoice could not be read."));
        return;
    }
    // A folder invoiced by a stock sale has no travel invoice; its refund is a sales return.
    if (opening.messageId == 20 && stockSaleBill())
        opening.messageId = 0;
    // Kept for the frame's cancel button, which hands both values to cancellationRefusal.
    mRefundInvoiceNo = opening.invoiceNo;
    mRefundInvoiceYear = opening.invoiceYear;
    if (opening.messageId != 0) {
        platform::Messages::inform(
            core::messageText(context_.system, opening.messageId, context_.languageId) +
                opening.suffix,
            core::programTitle());
        return;
    }
    again = opening.again;
    againYearID = opening.againYearID;
    FrmReCanVisible = true;
    emit stateChanged();
}

// First half of a copy; finishCopy must follow. The folder number and the package flag are read
// before SetFolderForm resets the window, and temp, the mode and the labels are set after it, so
// the reset cannot undo them.
void FolderWindow::beginCopy(const QString &mode, const QString &cancelMark,
                             const QString &caption) {
    // runInvoiceChain chooses between package and plain credit by this saved value, since the load
    // may have changed mPackagedBefore by then.
    isPackagedPrevious = mPackagedBefore;
    const QString source = box(kFolder);
    // As Cancel on a stored folder, but the program goes on in launch mode too.
    txtReCan.clear();
    SetFolderForm();
    temp = source;
    emit focusRequested(kFolder);
    txtReCan = mode;
    lblReCan = cancelMark;
    lblStatus = caption;
    lblStatusVisible = true;
    emit stateChanged();
}

void FolderWindow::finishCopy() {
    // In refund mode the load leaves the copy unsaved: it is stored under a new number.
    fnSelectFolderDetails(temp);
    try {
        // The number is a proposal for the box. If none above zero comes back or the read fails,
        // the box keeps what the load put there and the copy goes on.
        const qint64 next =
            core::PeekNextNumber(context_.company, context_.year, QStringLiteral("FOLDERNO"));
        if (next > 0)
            setBox(kFolder, QString::number(next));
    } catch (const platform::UserError &e) {
        showError(e, QStringLiteral("The next folder number could not be read."));
    }
    // Comes after the load so that a status taken from the source folder does not stay on the
    // copy.
    setStatus(int(FolderStatus::Open));
    FrmReCanVisible = false;
    for (const char *name : {"txtTotPay", "txtAlrPaid", "txtbal"})
        setBox(QString::fromLatin1(name), QStringLiteral("0"));
    emit stateChanged();
}

// Button 0 prepares a partial copy and stops there for the user to edit; buttons 1 and 2 copy the
// folder and invoice it at once through runInvoiceChain.
void FolderWindow::cmdPaRe_Click(int Index) {
    switch (Index) {
    case 0:
        // A stock sale is returned whole or cancelled through the sales window, which has no
        // partial return of a folder; no travel invoice stands to credit a partial copy.
        if (stockSaleBill()) {
            showMessage(20);
            return;
        }
        beginCopy(QStringLiteral("PR"), {}, QStringLiteral("Partial Refund"));
        finishCopy();
        break;
    case 1: {
        if (returnThroughSales(QStringLiteral("Refund")))
            break;
        vbAutoSuccess = false;
        beginCopy(QStringLiteral("R"), {}, QStringLiteral("Refund"));
        QDate proposed = context_.workingDate;
        try {
            // temp holds the source folder's number only after beginCopy, so the date is worked
            // out between the two halves of the copy. A failed read keeps the working date.
            proposed = proposedRefundDate(context_.company, temp, context_.workingDate);
        } catch (const platform::UserError &e) {
            showError(e, QStringLiteral("The invoice dates of the folder could not be read."));
        }
        if (documentWindows.refundDate)
            documentWindows.refundDate(proposed);
        finishCopy();
        keepInputsOpen({QStringLiteral("txtNotes"), QStringLiteral("txtNotesPrint")});
        runInvoiceChain(36);
        // Cleared whether or not the chain completed, so the date does not carry over to the next
        // refund.
        vsRefundINVDate.clear();
        break;
    }
    case 2: {
        if (returnThroughSales(QStringLiteral("Cancel")))
            break;
        vbAutoSuccess = false;
        qint64 refusal = 0;
        try {
            // Must run before beginCopy: box(kFolder) still names the folder being cancelled,
            // while finishCopy puts the copy's proposed number there. A failed read stops the
            // command, unlike the refund's date.
            refusal = cancellationRefusal(context_.company, context_.year, mRefundInvoiceNo,
                                          mRefundInvoiceYear, box(kFolder));
        } catch (const platform::UserError &e) {
            showError(e, QStringLiteral("The folder's bills and allocations could not be read."));
            return;
        }
        if (refusal != 0) {
            showMessage(refusal);
            return;
        }
        // A cancellation runs in the same "R" mode as a full refund; the "C" mark in lblReCan
        // tells the two apart.
        beginCopy(QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("Cancel"));
        finishCopy();
        runInvoiceChain(42);
        break;
    }
    default:
        break;
    }
}

std::optional<QString> FolderWindow::stockSaleBill() {
    try {
        return unreturnedStockSaleBill(
            context_.company, context_.year,
            qint64(core::leadingNumber(box(QStringLiteral("txtPartyCode")))), box(kFolder));
    } catch (const platform::UserError &e) {
        showError(e, QStringLiteral("The folder's sales bill could not be read."));
    }
    return std::nullopt;
}

// True means the folder has a sales bill, so the caller must not begin a copy; it is returned
// whether or not a salesReturn hook is set.
bool FolderWindow::returnThroughSales(const QString &selection) {
    const std::optional<QString> bill = stockSaleBill();
    if (!bill)
        return false;
    FrmReCanVisible = false;
    emit stateChanged();
    if (documentWindows.salesReturn)
        documentWindows.salesReturn(
            selection, box(QStringLiteral("txtCustomerName")),
            QString::number(qint64(core::leadingNumber(box(QStringLiteral("txtPartyCode"))))),
            *bill);
    return true;
}

// Expects the copy that beginCopy and finishCopy left in the window. It stores, credits, saves and
// closes in turn, and shows doneMessage (36 for a refund, 42 for a cancellation) only if the flag
// is still up at the end.
void FolderWindow::runInvoiceChain(qint64 doneMessage) {
    vbAutoSuccess = true;
    vbShowMessage = false;
    // Each step runs only when the one before completed; the invoice window lowers the flag
    // when it starts a step and raises it when the step completes.
    cmdDocuments_Click(7);
    if (isPackagedPrevious) {
        // A folder invoiced as a package is credited as one: the package window takes every
        // line of the copy, so the package's sales account and VAT are what is reversed.
        if (vbAutoSuccess) {
            if (documentWindows.accountPanel)
                documentWindows.accountPanel(QStringLiteral("Folder"));
            // The credit itself is required: a missing packageCredit hook lowers the flag like a
            // refusal, while missing save and close hooks are just skipped.
            if (!documentWindows.packageCredit || !documentWindows.packageCredit(box(kFolder)))
                vbAutoSuccess = false;
        }
        if (vbAutoSuccess && documentWindows.savePackage)
            documentWindows.savePackage();
        if (vbAutoSuccess && documentWindows.closePackage)
            documentWindows.closePackage();
    } else {
        if (vbAutoSuccess)
            cmdDocuments_Click(5);
        if (vbAutoSuccess && documentWindows.saveInvoice)
            documentWindows.saveInvoice();
        if (vbAutoSuccess && documentWindows.closeInvoice)
            documentWindows.closeInvoice();
    }
    if (vbAutoSuccess) {
        showMessage(doneMessage);
        emit focusRequested(kFolder);
    }
    vbShowMessage = true;
}

} // namespace tarvik::travel::folder
