/*
 * Builds and runs the payment details frame that floats over an invoice window.
 * cmdCreditCard_Click turns the payment mode into a setup and open dresses and shows the frame
 * from it. OK gathers the fields with bankValues and checks them; a pass hides the frame and sets
 * vbBankConfirmed, a refusal shows it again at the field concerned. Hiding does not clear the
 * fields, so the owner can still read them at the save. Focus targets are found by object name, so
 * the names must match those that setups and refusals carry.
 */
#include "travel/invoicing/forms/FrameMode.h"

#include "accounts/cashbank/ChequeRegister.h"
#include "accounts/cashbank/ClassCredit.h"
#include "core/forms/ClassFormSeting.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::invoicing::forms {

using namespace Qt::Literals::StringLiterals;
using core::namedChildAt;
using core::rt;

FrameMode::FrameMode(QWidget *window) : QGroupBox(window) {
    setObjectName(u"FrameMode"_s);
    resize(core::twipsToPixels(5415), core::twipsToPixels(3015));
    // Positions and sizes are given in twips, like the frame's own 5415 by 3015.
    auto label = [](QWidget *parent, const QString &name, const QString &caption, int left,
                    int top) {
        auto *l = namedChildAt<QLabel>(parent, name, left, top, 1335, 255);
        l->setText(caption);
        return l;
    };
    auto box = [](QWidget *parent, const QString &name, int left, int top, int width) {
        return namedChildAt<QLineEdit>(parent, name, left, top, width, 315);
    };
    auto button = [](QWidget *parent, const QString &name, const QString &caption, int left,
                     int top, int width) {
        auto *b = namedChildAt<QPushButton>(parent, name, left, top, width, 315);
        b->setText(caption);
        b->setAutoDefault(false);
        return b;
    };

    label(this, u"lblAmount"_s, u"Amount"_s, 120, 300);
    txtModeAmount = box(this, u"txtModeAmount"_s, 1560, 300, 1455);
    lab11 = label(this, u"lab(11)"_s, u"Bank"_s, 120, 660);
    txtBankUCode = box(this, u"txtBankUCode"_s, 1560, 660, 735);
    txtBank = box(this, u"txtBank"_s, 2325, 660, 2175);
    cmdBank = button(this, u"cmdBank"_s, u"..."_s, 4530, 660, 315);
    lab10 = label(this, u"lab(10)"_s, u"Payment Method"_s, 120, 900);
    cmbPAYMTH = namedChildAt<QComboBox>(this, u"cmbPAYMTH"_s, 1560, 900, 1935, 315);
    // The position in this list is the method number bankValues hands on, and position 0 is the
    // one that leaves the cheque fields uncovered.
    cmbPAYMTH->addItems(accounts::cashbank::PaymentMethodCode::names());
    lblTrns2 = label(this, u"lblTrns(2)"_s, u"Cheque No"_s, 120, 1260);
    txtChqNo = box(this, u"txtChqNo"_s, 1560, 1260, 1935);
    Label2_4 = label(this, u"Label2(4)"_s, u"Cheque Date"_s, 120, 1620);
    dtpChkDate = box(this, u"dtpChkDate"_s, 1560, 1620, 1455);
    // Two digits, three letters and four digits, as in 05/MAR/2024. With a mask the separators
    // stay in the text, so an unfilled date reads as "//" and not as an empty string.
    dtpChkDate->setInputMask(u"99/AAA/9999;_"_s);
    cmdBankChkDate = button(this, u"cmdBankChkDate"_s, u"..."_s, 3045, 1620, 315);
    lblTrns3 = label(this, u"lblTrns(3)"_s, u"Drawn Bank"_s, 120, 1980);
    txtDrnBank = box(this, u"txtDrnBank"_s, 1560, 1980, 1935);

    // The filled background covers the cheque fields: the panel spans 900 to 2355 twips, the
    // fields 1260 to 2295. Positions inside it are relative to the panel, so a left of 1440 lands
    // at 1560 in the frame, in line with the other boxes.
    fraNotCheque = namedChildAt<QFrame>(this, u"fraNotCheque"_s, 120, 900, 5055, 1455);
    fraNotCheque->setAutoFillBackground(true);
    label(fraNotCheque, u"lblNCDate"_s, u"Date"_s, 0, 360);
    dtpNCDate = box(fraNotCheque, u"dtpNCDate"_s, 1440, 360, 1455);
    dtpNCDate->setInputMask(u"99/AAA/9999;_"_s);
    cmdNCDate = button(fraNotCheque, u"cmdNCDate"_s, u"..."_s, 2925, 360, 315);
    label(fraNotCheque, u"lblNCRef"_s, u"Reference"_s, 0, 720);
    txtNCRef = box(fraNotCheque, u"txtNCRef"_s, 1440, 720, 1935);
    fraNotCheque->hide();

    BtnModeSave = button(this, u"BtnModeSave"_s, u"OK"_s, 2400, 2520, 1215);
    BtnModeCancel = button(this, u"BtnModeCancel"_s, u"Cancel"_s, 3720, 2520, 1215);
    for (QWidget *w : {static_cast<QWidget *>(lab11), static_cast<QWidget *>(txtBankUCode),
                       static_cast<QWidget *>(txtBank), static_cast<QWidget *>(cmdBank)})
        w->hide();
    hide();

    connect(BtnModeSave, &QPushButton::clicked, this, &FrameMode::BtnModeSave_Click);
    connect(BtnModeCancel, &QPushButton::clicked, this, &FrameMode::BtnModeCancel_Click);
    // activated fires for a choice by the user and not when code sets the index, so resetting the
    // list at load does not run the handler.
    connect(cmbPAYMTH, &QComboBox::activated, this, &FrameMode::cmbPAYMTH_Click);
    connect(cmdBankChkDate, &QPushButton::clicked, this, &FrameMode::cmdBankChkDate_Click);
    connect(cmdNCDate, &QPushButton::clicked, this, &FrameMode::cmdNCDate_Click);
}

void FrameMode::open(PaymentMode mode, const FrameSetup &setup) {
    if (!setup.shown)
        return;
    // Kept for BtnModeSave_Click, which falls back on it when the owner has set no currentMode.
    mode_ = mode;
    // Centres the frame at half the window's width and a third of its height: a 360 by 200 frame
    // in a 900 by 600 window goes to x 270, y 100.
    if (QWidget *window = parentWidget())
        move(window->width() / 2 - width() / 2, window->height() / 3 - height() / 2);
    setTitle(setup.caption);
    // The bank account's controls stay hidden in either mode, yet they still carry the account for
    // bankValues.
    for (QWidget *w : {static_cast<QWidget *>(lab11), static_cast<QWidget *>(txtBankUCode),
                       static_cast<QWidget *>(txtBank), static_cast<QWidget *>(cmdBank)})
        w->hide();
    for (QWidget *w : {static_cast<QWidget *>(lab10), static_cast<QWidget *>(cmbPAYMTH),
                       static_cast<QWidget *>(lblTrns2), static_cast<QWidget *>(txtChqNo),
                       static_cast<QWidget *>(Label2_4), static_cast<QWidget *>(dtpChkDate),
                       static_cast<QWidget *>(cmdBankChkDate), static_cast<QWidget *>(lblTrns3),
                       static_cast<QWidget *>(txtDrnBank)})
        w->setVisible(setup.bankFields);
    // Without bank fields the panel would otherwise stay over the frame. With them it keeps its
    // state, which matches the method still chosen in the list.
    if (!setup.bankFields)
        fraNotCheque->hide();
    // The account number travels in the Tag of txtBankUCode, while its text holds the code. A
    // setup without bank fields leaves the earlier values in place.
    if (setup.bankFields) {
        txtBankUCode->setProperty("Tag", setup.bankTag);
        txtBankUCode->setText(setup.bankCode);
        txtBank->setText(setup.bankName);
        txtBank->setProperty("Tag", setup.bankGroup);
    }
    show();
    raise();
    if (QWidget *focus = findChild<QWidget *>(setup.focus))
        focus->setFocus();
}

void FrameMode::cmdCreditCard_Click(PaymentMode mode, const QString &invoiceNoText,
                                    const CardCustomer &customer) {
    accounts::cashbank::ClassCredit &cards = accounts::cashbank::ClassCredit::instance();
    // The dialog must be loaded before PaymentDetails is called with the card store. One that is
    // already loaded is used again.
    if (mode == PaymentMode::Card && !cards.dialog())
        core::GetFormByName(u"FCustCard"_s); // its load binds it to the card store
    open(mode, PaymentDetails(rt().voConData, core::YearContext::fromRunTime(), mode, invoiceNoText,
                              cards, customer));
}

BankFrameValues FrameMode::bankValues() const {
    BankFrameValues v;
    v.method = cmbPAYMTH->currentIndex();
    v.chequeNo = txtChqNo->text();
    v.chequeDate = dtpChkDate->text();
    v.drawnBank = txtDrnBank->text();
    v.ncDate = dtpNCDate->text();
    v.ncRef = txtNCRef->text();
    // A missing or non-numeric Tag gives bank 0.
    v.bank = txtBankUCode->property("Tag").toString().trimmed().toLongLong();
    return v;
}

// Also run by the save's refusal handling while the frame may be hidden, which is why a refusal
// shows the frame again.
void FrameMode::BtnModeSave_Click() {
    // The window's current mode wins, since the user may have changed it after the frame was
    // opened.
    const PaymentMode mode = currentMode ? currentMode() : mode_;
    const BankFrameValues values = bankValues();
    const auto refusal =
        checkFrameMode(mode, values, chequesReceivedAccount(rt().voConData, values.bank));
    if (!refusal) {
        hide();
        vbBankConfirmed = true;
        return;
    }
    platform::Messages::show(refusal->message, core::programTitle(), platform::Buttons::Ok,
                             platform::Icon::None, this);
    vbBankConfirmed = false;
    show();
    // A refused field on the panel can take the focus only once the panel is visible.
    if (refusal->showNotCheque) {
        fraNotCheque->show();
        fraNotCheque->raise();
    }
    if (QWidget *focus = findChild<QWidget *>(refusal->focus))
        focus->setFocus();
}

// Clears just the amount, which is what the save reads through the form's port; the bank fields
// keep their text.
void FrameMode::BtnModeCancel_Click() {
    txtModeAmount->clear();
    hide();
}

// Index 0, and -1 for no choice, uncover the cheque fields; a higher index lays the panel over
// them.
void FrameMode::cmbPAYMTH_Click() {
    if (cmbPAYMTH->currentIndex() <= 0) {
        fraNotCheque->hide();
        return;
    }
    fraNotCheque->move(core::twipsToPixels(120), core::twipsToPixels(900));
    fraNotCheque->show();
    fraNotCheque->raise();
}

// Pixels become twips at 15 each, plus a fixed offset: a window at y 100 with the button at y 108
// gives 208 * 15 + 4550 = 7670. The return key names the field the date is for.
void FrameMode::calendar(QLineEdit *date, QPushButton *button, const QString &returnKey) {
    QWidget *caller = window();
    const qint64 top = qint64(caller->y() + button->y()) * 15 + 4550;
    const qint64 left = qint64(caller->x() + date->x()) * 15 - 500;
    core::forms::ClassFormSeting::shared().SetMonthView(top, left, caller, returnKey);
}

void FrameMode::cmdBankChkDate_Click() {
    calendar(dtpChkDate, cmdBankChkDate, u"dtpChkDate"_s);
}

void FrameMode::cmdNCDate_Click() {
    calendar(dtpNCDate, cmdNCDate, u"dtpNCDate"_s);
}

} // namespace tarvik::travel::invoicing::forms
