/*
 * Builds and runs a dialog that edits one payment term with its days and three discount steps.
 * Enter in txtTerms goes through enterPressed to SelectDetails, which reads the term and fills the
 * boxes; BtnSave_Click gathers the boxes into a PaymentTerm, checks it and stores it. paymentId_,
 * copy_ and shown_ describe the loaded term and change together in ClearText and SelectDetails;
 * paymentId_ 0 stands for a new one.
 */
#include "accounts/masters/forms/FPayTerms.h"

#include "accounts/masters/forms/FCodeMaster.h"
#include "core/session/RunTimeState.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/RecordCycle.h"
#include "core/ui/UserRights.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::rt;
using namespace Qt::Literals::StringLiterals;

FPayTerms::FPayTerms(QWidget *parent)
    : ReferenceDialog(u"FPayTerms"_s, u"Payment Terms"_s, parent) {
    txtTerms = textBox("txtTerms", 25);
    txtDescription = textBox("txtDescription", 25);
    txtPayPeriod = textBox("txtPayPeriod", 10);
    txtDays = textBox("txtDays", 10);
    // Pointers to the members themselves, so the loop can store each new box in its field: i = 0
    // makes txtDiscount1 and txtDisPeriod1 on grid row 1, under the headings of row 0.
    QLineEdit **discounts[] = {&txtDiscount1, &txtDiscount2, &txtDiscount3};
    QLineEdit **periods[] = {&txtDisPeriod1, &txtDisPeriod2, &txtDisPeriod3};
    auto *table = new QGridLayout;
    table->addWidget(new QLabel(u"Discount"_s, this), 0, 1);
    table->addWidget(new QLabel(u"Discount Period"_s, this), 0, 2);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        *discounts[i] = amountBox(this, u"txtDiscount"_s + n);
        *periods[i] = textBox(QByteArray("txtDisPeriod" + n.toLatin1()).constData(), 8);
        table->addWidget(new QLabel(u"Discount "_s + n, this), i + 1, 0);
        table->addWidget(*discounts[i], i + 1, 1);
        table->addWidget(*periods[i], i + 1, 2);
    }
    BtnSave = button("BtnSave", u"&Save"_s);
    BtnCancel = button("BtnCancel", u"&Cancel"_s);
    auto *fields = new QFormLayout;
    fields->addRow(u"Terms of Pay"_s, txtTerms);
    fields->addRow(u"Description"_s, txtDescription);
    fields->addRow(u"Payment Period"_s, txtPayPeriod);
    fields->addRow(u"Days or Month"_s, txtDays);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(table);
    layout->addLayout(buttonRow({BtnSave, BtnCancel}));
    addShortcut(QKeySequence(u"Alt+C"_s), [this] { BtnCancel_Click(); });
    addShortcut(QKeySequence(u"Alt+S"_s), [this] { BtnSave_Click(); });
    connect(BtnSave, &QPushButton::clicked, this, &FPayTerms::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FPayTerms::BtnCancel_Click);
    ClearText();
}

void FPayTerms::ClearText() {
    core::ClearAllTextBoxes(this);
    paymentId_ = 0;
    copy_ = {};
    shown_ = false;
}

void FPayTerms::SelectDetails(const QString &terms) {
    std::optional<PaymentTerm> found;
    platform::StoredCopy copy;
    // Reads into locals, so a failed or empty read leaves the loaded term as it was. The copy is
    // read before the values: if the row changes between the two reads, the copy is the older one
    // and a save is refused instead of replacing values the user never saw.
    if (!core::runGuarded(this, [&] {
            copy = paymentTermCopy(rt().voConData, terms);
            found = loadPaymentTerm(rt().voConData, terms);
        }))
        return;
    // No row: the term loaded before stays the one a save replaces (its code may change so).
    if (!found)
        return;
    // Must come before the assignments below, because it resets paymentId_, copy_ and shown_ along
    // with the boxes.
    ClearText();
    copy_ = std::move(copy);
    paymentId_ = found->paymentId;
    shown_ = true;
    txtTerms->setText(found->terms);
    txtDescription->setText(found->description);
    txtPayPeriod->setText(found->payPeriod);
    txtDays->setText(found->days);
    QLineEdit *discounts[] = {txtDiscount1, txtDiscount2, txtDiscount3};
    QLineEdit *periods[] = {txtDisPeriod1, txtDisPeriod2, txtDisPeriod3};
    for (int i = 0; i < 3; ++i) {
        discounts[i]->setText(found->discount[i]);
        periods[i]->setText(found->discountPeriod[i]);
    }
}

bool FPayTerms::enterPressed(QWidget *focused) {
    if (focused == txtTerms && !txtTerms->text().trimmed().isEmpty())
        SelectDetails(txtTerms->text());
    return false;
}

void FPayTerms::BtnSave_Click() {
    if (!core::CheckUserRights(u"01.15.01.01"_s))
        return;
    PaymentTerm p;
    p.paymentId = paymentId_;
    p.terms = txtTerms->text();
    p.description = txtDescription->text();
    p.payPeriod = txtPayPeriod->text();
    p.days = txtDays->text();
    const QLineEdit *discounts[] = {txtDiscount1, txtDiscount2, txtDiscount3};
    const QLineEdit *periods[] = {txtDisPeriod1, txtDisPeriod2, txtDisPeriod3};
    for (int i = 0; i < 3; ++i) {
        p.discount[i] = discounts[i]->text();
        p.discountPeriod[i] = periods[i]->text();
    }
    if (const auto refusal = refusalOf([&] { return checkPaymentTerm(p); })) {
        core::showRefusal(this, *refusal);
        return;
    }
    // When the save fails, the return below keeps the boxes, the id and the copy, so the user can
    // correct the term and save again.
    if (!core::runGuarded(this, [&] {
            platform::saveUnchanged(rt().voConData, copy_,
                                    [&] { savePaymentTerm(rt().voConData, p); });
        }))
        return;
    ClearText();
    txtTerms->setFocus();
}

void FPayTerms::BtnCancel_Click() {
    // Cancel works in two steps: with a loaded term it empties the window, and the next press,
    // shown_ being false by then, asks to exit. A term typed in but not loaded leaves shown_
    // false, so Cancel asks at once.
    if (shown_) {
        ClearText();
        txtTerms->setFocus();
        return;
    }
    askToExit();
}

} // namespace tarvik::accounts::masters::forms
