/*
 * Edits one insurance product, found by its type and supplier. The hidden supplier code drives the
 * dialog: a typed user code is looked up and written there, and the change loads the product if a
 * type is present. Loading also keeps a copy of the stored rows, which saving hands over so that
 * only unchanged rows are replaced. A flag silences the change signal while the window fills its
 * own boxes, so one load cannot start another. A successful save empties the dialog and refreshes
 * the travel explorer.
 */
#include "travel/reference/forms/FInsurance.h"
#include "travel/reference/forms/ExplorerForms.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/RunTimeState.h"
#include "core/ui/ControlTargets.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "travel/reference/InsuranceProducts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;
using platform::Money;

FInsurance::FInsurance(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FInsurance"), QStringLiteral("Insurance"), parent) {
    txtType = textBox("txtType", 50);
    txtSupUcode = textBox("txtSupUcode", 20);
    txtSup = textBox("txtSup");
    txtSup->setReadOnly(true);
    txtSup->setStyleSheet(QStringLiteral("background-color: lightgray"));
    txtSup->setFocusPolicy(Qt::NoFocus);
    txtSuppId = textBox("txtSuppId");
    txtSuppId->hide();
    BtnHSupp = button("BtnHSupp", QStringLiteral("..."));
    txtDesc = textBox("txtDesc", 255);
    txtVAT = new core::NumericBox(this);
    txtVAT->setObjectName(QStringLiteral("txtVAT"));
    txtComm = new core::NumericBox(this);
    txtComm->setObjectName(QStringLiteral("txtComm"));
    txtCond = new QPlainTextEdit(this);
    txtCond->setObjectName(QStringLiteral("txtCond"));
    // Tab leaves the conditions box instead of typing a tab character into the text.
    txtCond->setTabChangesFocus(true);
    BtnSave = button("BtnSave", QStringLiteral("&Save"));
    BtnCancel = button("BtnCancel", QStringLiteral("&Cancel"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral(" Type"), txtType);
    auto *supplier = new QHBoxLayout;
    supplier->addWidget(txtSupUcode);
    supplier->addWidget(txtSup, 1);
    supplier->addWidget(BtnHSupp);
    fields->addRow(QStringLiteral(" Supplier"), supplier);
    fields->addRow(QStringLiteral(" Description"), txtDesc);
    fields->addRow(QStringLiteral(" VAT"), txtVAT);
    fields->addRow(QStringLiteral(" Commission"), txtComm);
    fields->addRow(QStringLiteral(" Conditions"), txtCond);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttonRow({BtnSave, BtnCancel}));

    // The hidden code listens to textChanged, which setText raises as well, because the program
    // writes that box. The user code listens to textEdited, which only the user's own editing
    // raises, so a setText on it starts no lookup.
    connect(txtSuppId, &QLineEdit::textChanged, this, &FInsurance::txtSuppId_Change);
    connect(txtSupUcode, &QLineEdit::textEdited, this, &FInsurance::txtSupUcode_Change);
    connect(BtnHSupp, &QPushButton::clicked, this, &FInsurance::BtnHSupp_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FInsurance::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FInsurance::BtnCancel_Click);
}

void FInsurance::ClearText() {
    // Without the flag, emptying the supplier code while a type still stood in its box would load
    // a product in the middle of the clearing. The rollback restores the flag on leaving.
    QScopedValueRollback quiet(filling_, true);
    core::ClearAllTextBoxes(this);
    shown_ = false;
    copy_ = {};
}

void FInsurance::clearProduct() {
    for (QLineEdit *box : {txtDesc, txtVAT, txtComm})
        box->clear();
    txtCond->clear();
}

void FInsurance::SelectDetails(const QString &type, const QString &supplierCode) {
    const qint64 suppCode = core::valueText(supplierCode).toLongLong();
    std::optional<LoadedInsuranceProduct> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            // The copy is read before the product. If the rows change between the two reads, the
            // boxes hold the newer product and the copy the older one, so the save finds a
            // difference. The other order could let stale boxes replace newer rows.
            copy = insuranceProductCopy(rt().voConData, type, suppCode);
            found = loadInsuranceProduct(rt().voConData, type, suppCode);
        }))
        return;
    // A pair without a product gets an empty copy, and its type and supplier stay in their boxes
    // as the key of a new one. A failed read has already returned, with boxes and copy as they
    // were.
    copy_ = found ? std::move(copy) : platform::StoredCopy();
    if (!found) {
        clearProduct();
        shown_ = false;
        return;
    }
    QScopedValueRollback quiet(filling_, true);
    const InsuranceProduct &p = found->product;
    shown_ = true;
    txtType->setText(p.type);
    txtSup->setText(found->supplierName);
    txtSuppId->setText(QString::number(p.suppCode));
    // Finds the user code and name that belong to the party code just written. The flag is still
    // set, so writing the returned code back does not load the product again.
    const QString code = core::LookupParty(
        rt().voConData, rt().vbExtCustomer, QStringLiteral("PRTYCODE"), txtSuppId->text(),
        core::controlTarget(txtSupUcode), core::controlTarget(txtSup), QStringLiteral("S"));
    txtSuppId->setText(code);
    txtDesc->setText(p.description);
    txtVAT->setText(figureText(p.vat));
    txtComm->setText(figureText(p.comm));
    txtCond->setPlainText(p.conditions);
}

void FInsurance::txtSuppId_Change() {
    if (filling_ || txtType->text().trimmed().isEmpty())
        return;
    SelectDetails(txtType->text(), txtSuppId->text());
}

// The typed user code selects its supplier, so that the name shown, the product loaded and the
// save all name the same supplier; a code that is no supplier's selects none.
void FInsurance::txtSupUcode_Change() {
    // No target is given for the user code, so the box being typed in is left alone and only the
    // name is filled.
    const QString code = core::LookupParty(rt().voConData, rt().vbExtCustomer,
                                           QStringLiteral("PRTYUSRCODE"), txtSupUcode->text(), {},
                                           core::controlTarget(txtSup), QStringLiteral("S"));
    // setText signals only a different code, so typing that leads to the same supplier does not
    // reload the product over what was entered.
    txtSuppId->setText(code);
}

bool FInsurance::enterPressed(QWidget *focused) {
    if (focused == txtSupUcode && !txtSupUcode->text().isEmpty()) {
        BtnHSupp->setFocus();
        return true;
    }
    return false;
}

void FInsurance::BtnHSupp_Click() {
    // An empty code already empty changes nothing by itself: the product boxes are emptied
    // either way before the list opens.
    const bool hadSupplier = !txtSuppId->text().isEmpty();
    txtSuppId->clear();
    if (!hadSupplier)
        txtSuppId_Change();
    const QString heading = QStringLiteral("<Supplier Name").leftJustified(71) + u'|' +
                            QStringLiteral("<Code").leftJustified(36) + u'|';
    if (lookup::showInvList(this, lookup::LookupQuery(supplierPickSql()), heading,
                            QStringLiteral("SelectSupp"), qint64(txtSup->y()) * 15 + 4500,
                            qint64(txtSup->x()) * 15 + 3350))
        txtDesc->setFocus();
}

void FInsurance::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.06.01.01")))
        return;
    InsuranceProduct p;
    p.suppCode = core::numberIn(txtSuppId).toLongLong();
    p.type = txtType->text();
    p.description = txtDesc->text();
    p.conditions = txtCond->toPlainText();
    if (core::runGuarded(this, [&] {
            // The figures are parsed within the guard and ahead of the save, so nothing is written
            // before both have been read. If the guarded call fails, the entries and the copy stay
            // for another try.
            p.vat = Money::parse(core::numberIn(txtVAT));
            p.comm = Money::parse(core::numberIn(txtComm));
            platform::saveUnchanged(rt().voConData, copy_,
                                    [&] { saveInsuranceProduct(rt().voConData, p); });
        })) {
        startOver();
        refreshTravelExplorer();
    }
}

void FInsurance::BtnCancel_Click() {
    cancelRecord(shown_);
}

void FInsurance::startOver() {
    ClearText();
    txtType->setFocus();
}

void registerInsuranceForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FInsurance"),
                                                [] { return new FInsurance(); });
}

} // namespace tarvik::travel::reference::forms
