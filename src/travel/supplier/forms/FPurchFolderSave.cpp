// FPurchFolder's Save, Delete and the load of a stored document; the work is SupplierBillStore's.

#include "core/session/TextFormat.h"
#include "travel/supplier/forms/FPurchFolder.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Guarded.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentSave.h"
#include "travel/supplier/BillAmounts.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace tarvik::travel::supplier::forms {

using core::rt;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// A blank or all-space box gives no date, so the record can tell "not entered" apart from text
// that went through the parser.
std::optional<QDate> dateOf(const QLineEdit *box) {
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return platform::dates::parseDisplay(text);
}

// Only the code 13 makes a return. Everything else, including a blank or non-numeric box that
// toInt reads as 0, counts as an invoice, so a caller that must reject other codes has to test the
// number itself.
BillKind kindOf(const QLineEdit *txtmVrType) {
    return txtmVrType->text().toInt() == 13 ? BillKind::PurchaseReturn : BillKind::Invoice;
}

} // namespace

// Call this once, after the controls have been created: each call adds another set of connections,
// so after a second one a single click would run CmdSave_Click twice.
void FPurchFolder::connectSaveControls() {
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(TranID, &QLineEdit::textChanged, this, [this] { TranID_Change(); });
    connect(GrdRet, &QTableWidget::cellActivated, this, [this](int row, int) { GrdRet_Pick(row); });
    // Where a double-click also activates the cell, both signals arrive for one pick; GrdRet_Pick
    // ignores the second because the first has already hidden the picker.
    connect(GrdRet, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { GrdRet_Pick(row); });
}

// The typed amount boxes; a return's figures may be negative.
constexpr core::AmountRule kTyped{.sign = core::AmountSign::Any};

// Reads the boxes as they stand and changes none of them. The totals come from labels and are only
// as fresh as the last calculation, which is why CmdSave_Click recalculates before its second
// call. Number boxes read with toLongLong give 0 when blank or unreadable.
SupplierBillRecord FPurchFolder::gatherBill() const {
    SupplierBillRecord r;
    r.kind = kindOf(txtmVrType);
    r.loaded = TranFind->text() == QLatin1String("T");
    r.tranId = TranID->text().toLongLong();
    r.voucherNo = txtSlNo->text().toLongLong();
    r.billNo = TxtINVNO->text();
    r.date = dateOf(DtpDate);
    r.billDate = dateOf(DtpBDate);
    // A blank invoice amount stays unset in the record, which keeps it distinct from a typed 0;
    // the net and tax boxes below are passed on even when blank.
    if (!txtInvAmt->text().trimmed().isEmpty())
        r.invoiceAmount =
            r.cells.typed(QStringLiteral("Invoice amount"), txtInvAmt->text(), kTyped);
    r.typedNet = r.cells.typed(QStringLiteral("Net amount"), txtInvAmtA->text(), kTyped);
    r.typedTax = r.cells.typed(QStringLiteral("Tax amount"), txtTaxAmt->text(), kTyped);
    r.grandTotal = core::leadingAmount(lblGGrandTotal->text());
    r.accountTotal = core::leadingAmount(lblGtTotal->text());
    r.netVat = core::leadingAmount(lblNetVat->text());
    r.balance = core::leadingAmount(txtBalAmt->text());
    r.hasQuantity = !lblGtQty->text().trimmed().isEmpty();
    r.mode = cmMode->currentIndex();
    r.supplier = txtSuppId->text().toLongLong();
    r.supplierName = txtSupp->text();
    r.address1 = txtSuppAd1->text();
    r.address2 = txtSuppAd2->text();
    r.address3 = txtSuppAd3->text();
    r.reference = txtRef->text();
    r.freight = r.cells.typed(QStringLiteral("Freight"), txtFright->text(), kTyped);
    r.desc1 = txtDesc1->text();
    r.desc2 = txtDesc2->text();
    r.desc3 = txtDesc3->text();
    r.descH = txtDISCH->text();
    r.projectId = txtPID->property("Tag").toString();
    r.projectName = txtPID->text();
    r.searchBy = cmbSearchBy->currentText();
    r.orderId = txtPOrderId->currentText();
    // mPriceAnswer is 7 until the user agrees to post the price difference, and CmdSave_Click then
    // sets it to 6.
    r.postPriceDifferences = mPriceAnswer == 6;
    // The boxes supply the header; the rows are added from the model, after the header fields are
    // filled.
    gatherRows(bill, r);
    return r;
}

// Shows the message, then takes the user to the place it concerns: a row of the item grid on the
// first tab, or a control looked up by its object name. A refusal without a message does nothing
// at all, so its focus target is ignored too.
void FPurchFolder::showRefusal(const SupplierBillRefusal &refusal) {
    if (refusal.message.isEmpty())
        return;
    Messages::show(refusal.message, core::programTitle(), Buttons::Ok,
                   refusal.information ? Icon::Information : Icon::None);
    using Then = SupplierBillRefusal::Then;
    switch (refusal.then) {
    case Then::UnitCell:
        // The model's current row is moved and the first tab brought forward before the edit
        // starts, so the unit cell opens on the refused row and in view.
        bill.mCurrentRow = refusal.row;
        StabGen->setCurrentIndex(0);
        bill.GrdTrans.StartEdit(refusal.row, ItemCol::Unit);
        return;
    case Then::FirstTab:
        bill.mCurrentRow = refusal.row;
        StabGen->setCurrentIndex(0);
        return;
    case Then::ItemEntry:
    case Then::Nothing:
        break;
    }
    // A control that doesn't exist or is hidden, for example on the tab not showing, is passed
    // over and the focus stays where it was.
    if (auto *focus = findChild<QWidget *>(refusal.focus); focus && focus->isVisible())
        focus->setFocus();
}

// Runs in a fixed order: check, recalculate, gather again, ask about price differences, save,
// clear. Each early return leaves the window filled so that the user can correct it and save
// again.
void FPurchFolder::CmdSave_Click() {
    const core::RightHolder user = core::RightHolder::fromRunTime();
    const core::YearContext y = year();
    std::optional<SupplierBillRefusal> refusal;
    if (!core::runGuarded(
            this, [&] { refusal = checkSupplierBill(rt().voConData, y, gatherBill(), user); }))
        return;
    if (refusal) {
        showRefusal(*refusal);
        return;
    }
    rt().vbRefreshOnActivate = true;
    CalCulateTotalPurchase();
    // Resets the answer of an earlier save, so that a Yes given for one document doesn't carry
    // over to the next. It has to come before gatherBill, which copies it into the record.
    mPriceAnswer = 7;
    SupplierBillRecord record = gatherBill();
    if (priceDifferenceFound(record)) {
        const Answer a = Messages::show(
            QStringLiteral(
                "Price difference between PO and Supplier invoice - Do you want to post"),
            core::familyTitle(), Buttons::YesNo, Icon::Information);
        if (a != Answer::Yes)
            return;
        // The record was gathered while the answer was still 7, so the flag has to be set in it as
        // well as in the field.
        mPriceAnswer = 6;
        record.postPriceDifferences = true;
    }
    const bool saved = trading::common::runDocumentSave<SupplierBillRefused>(
        [&] {
            saveSupplierBill(rt().voConData, y, record, {rt().viUID, QDateTime::currentDateTime()});
        },
        [this](const SupplierBillRefusal &r) { showRefusal(r); });
    if (!saved)
        return;
    // A saved document leaves the window through Cancel's clear.
    bill.mFormEmpty = false;
    CmdCancel_Click();
}

// Goes from the user's rights to the loaded document, then to the store's refusal, and asks for
// confirmation only when nothing stands in the way.
void FPurchFolder::CmdDelete_Click() {
    if (auto refused =
            rightsRefusal(core::RightHolder::fromRunTime(), QStringLiteral("08.03.01"))) {
        Messages::inform(*refused, core::programTitle());
        return;
    }
    const qint64 tranId = TranID->text().toLongLong();
    const int kindCode = txtmVrType->text().toInt();
    // Only a loaded document with a positive id can be deleted. The code is tested here because
    // kindOf would turn any other number, say 14, into an invoice and the delete would run against
    // that kind.
    if (TranFind->text() != QLatin1String("T") || tranId <= 0 || (kindCode != 12 && kindCode != 13))
        return;
    const BillKind k = kindOf(txtmVrType);
    const core::YearContext y = year();
    std::optional<QString> paid;
    if (!core::runGuarded(this, [&] {
            paid = deleteRefusal(rt().voConData, y, k, txtSlNo->text().toLongLong());
        }))
        return;
    if (paid) {
        Messages::inform(*paid, core::programTitle());
        return;
    }
    if (!Messages::yes(QStringLiteral("Are you sure to Delete ?"), core::familyTitle()))
        return;
    const bool deleted = trading::common::runDocumentSave<SupplierBillRefused>(
        [&] { deleteSupplierBill(rt().voConData, y, tranId, k); },
        [this](const SupplierBillRefusal &r) { showRefusal(r); });
    if (!deleted)
        return;
    bill.mFormEmpty = false;
    CmdCancel_Click();
}

// Runs on every text change, including setText from GrdRet_Pick and TxtINVNO_LostFocus, which load
// a document this way. The kind is read from txtmVrType at that moment, so it must be right before
// the id is written. An id with no stored document leaves the window as it is.
void FPurchFolder::TranID_Change() {
    if (loading_)
        return;
    const qint64 tranId = TranID->text().toLongLong();
    if (tranId <= 0)
        return;
    std::optional<StoredSupplierBill> stored;
    if (!core::runGuarded(this, [&] {
            stored = loadSupplierBill(rt().voConData, year(), tranId, kindOf(txtmVrType));
        }))
        return;
    if (stored)
        showStoredBill(*stored);
}

void FPurchFolder::showStoredBill(const StoredSupplierBill &stored) {
    const SupplierBillRecord &r = stored.record;
    // Writing TranID below fires TranID_Change; the flag stops that from loading the document
    // again in the middle of the fill.
    loading_ = true;
    TranFind->setText(QStringLiteral("T"));
    TranID->setText(QString::number(r.tranId));
    txtmVrType->setText(QString::number(r.vrType()));
    TxtINVNO->setText(r.billNo);
    DtpDate->setText(r.date ? platform::dates::toDisplay(*r.date) : QString());
    DtpBDate->setText(r.billDate ? platform::dates::toDisplay(*r.billDate) : QString());
    txtSlNo->setText(QString::number(r.voucherNo));
    cmbType->setCurrentIndex(r.kind == BillKind::PurchaseReturn ? 1 : 0);
    txtInvAmtA->setText(r.typedNet.toString(2));
    txtTaxAmt->setText(r.typedTax.toString(2));
    txtBalAmt->setText(r.balance.toString(2));
    txtDISCH->setText(r.descH);
    // findText gives -1 for a text not in the list, and max turns that into the first entry.
    cmbSearchBy->setCurrentIndex(std::max(0, cmbSearchBy->findText(stored.searchBy)));
    txtRef->setText(r.reference);
    cmMode->setCurrentIndex(r.mode == 0 ? 0 : 1);
    txtInvAmt->setText(twoPlaces(r.invoiceAmount.value_or(platform::Money())));
    txtSuppId->setText(QString::number(r.supplier));
    txtSupp->setText(r.supplierName);
    txtPID->setProperty("Tag", r.projectId);
    txtPID->setText(r.projectName);
    txtSuppAd1->setText(r.address1);
    txtSuppAd2->setText(r.address2);
    txtSuppAd3->setText(r.address3);
    txtDesc1->setText(stored.desc1);
    txtDesc2->setText(stored.desc2);
    txtDesc3->setText(stored.desc3);
    txtFright->setText(twoPlaces(r.freight));
    loading_ = false;
    // The model needs the kind before loadStoredBill fills its rows further down.
    bill.kind = r.kind;
    core::runGuarded(this, [&] {
        // The supplier's current user code and name, as the party list shows them.
        if (const auto party = rt().voConData.row(
                QStringLiteral("SELECT PRTYUSRCODE, PRTYNAME FROM QEL0002 WHERE PRTYCODE = ?"),
                {r.supplier})) {
            // loading_ is already off here, so the blocker keeps the code box's change signal from
            // reaching its handlers while the code is shown. Without a party row, the name stored
            // with the document stays.
            const QSignalBlocker quiet(txtSuppUCode);
            txtSuppUCode->setText(party->text(QStringLiteral("PRTYUSRCODE")));
            txtSupp->setText(party->text(QStringLiteral("PRTYNAME")));
        }
        // The supplier's order list again; the document has taken its own orders.
        rebuildOrderList();
        loadStoredBill(bill, rt().voConData, stored);
        if (stored.purchaseAccount) {
            txtPurchase->setText(stored.purchaseAccount->name);
            txtPurchId->setText(QString::number(stored.purchaseAccount->code));
            txtPurchGrpId->setText(QStringLiteral("10"));
        }
        const LastModified last = ShowLastModified(rt().voConSystem, stored);
        if (!last.date.isEmpty())
            labLastM->setText(last.date);
        if (!last.user.isEmpty())
            labLUName->setText(last.user);
    });
    showTotals();
    // The form's own invoice amount stays what the document stored until the totals run again.
    txtInvAmt->setText(twoPlaces(r.invoiceAmount.value_or(platform::Money())));
}

// Looks for other bills with the typed number while a new document is being entered; a loaded one
// is skipped. The result may be a message, a cleared form, one document to load, or several to
// choose from.
void FPurchFolder::TxtINVNO_LostFocus() {
    if (TranFind->text() == QLatin1String("T") || loading_)
        return;
    if (txtmVrType->text().toInt() > 15)
        txtmVrType->setText(QStringLiteral("12"));
    const qint64 supplier = txtSuppId->text().toLongLong();
    const QString billNo = TxtINVNO->text();
    if (billNo.trimmed().isEmpty())
        return;
    BillNumberCheck check;
    if (!core::runGuarded(this, [&] {
            check = checkBillNumber(rt().voConData, year(), kindOf(txtmVrType), supplier, billNo);
        }))
        return;
    if (!check.message.isEmpty())
        Messages::show(check.message, core::programTitle(), Buttons::Ok, Icon::None);
    // Clearing must come before the load, or it would wipe the document just shown. The id to load
    // is held in check, so it survives the clear.
    if (check.clearFirst)
        ClearPurchaseForm();
    if (check.load > 0) {
        TranID->setText(QString::number(check.load));
        if (check.clearFirst)
            TxtINVNO->setFocus();
        return;
    }
    // The picker opens only when there are at least two bills to choose between.
    if (check.pick.size() < 2)
        return;
    GrdRet->setRowCount(int(check.pick.size()) + 1);
    for (int i = 0; i < int(check.pick.size()); ++i) {
        const SameNumberBill &b = check.pick[size_t(i)];
        GrdRet->setItem(i, 0, new QTableWidgetItem(b.billNo));
        GrdRet->setItem(i, 1, new QTableWidgetItem(platform::dates::toDisplay(b.date)));
        GrdRet->setItem(i, 2, new QTableWidgetItem(twoPlaces(b.amount)));
        // GrdRet_Pick reads the document id back from this column, so the two must keep the same
        // index.
        GrdRet->setItem(i, 3, new QTableWidgetItem(QString::number(b.tranId)));
    }
    fmePurBillNoRet->move(TxtINVNO->x(), TxtINVNO->y() + TxtINVNO->height() + 2);
    fmePurBillNoRet->show();
    fmePurBillNoRet->raise();
    GrdRet->setCurrentCell(0, 0);
    GrdRet->setFocus();
}

// Hides the picker first, then loads the chosen document by writing its id into TranID. A row
// without an id just closes the picker.
void FPurchFolder::GrdRet_Pick(int row) {
    if (!fmePurBillNoRet->isVisible())
        return;
    txtPBillNo_Return->setProperty("Tag", QStringLiteral("0"));
    fmePurBillNoRet->hide();
    const QTableWidgetItem *id = GrdRet->item(row, 3);
    if (!id || id->text().trimmed().isEmpty())
        return;
    TranID->setText(id->text().trimmed());
    DtpDate->setFocus();
}

} // namespace tarvik::travel::supplier::forms
