#pragma once

#include "core/ui/FormBuilder.h"
#include "trading/common/forms/DocumentForm.h"
#include "trading/purchase/ManualPurchaseWindow.h"
#include "trading/purchase/PurchaseWindow.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::trading::purchase::forms {

// The purchase window's state: the window itself, or the one a manual window is built on.
inline PurchaseWindow &purchaseState(PurchaseWindow &window) {
    return window;
}
inline PurchaseWindow &purchaseState(ManualPurchaseWindow &window) {
    return window.base();
}

// What the purchase windows hold and do alike: the header, the line grid with the last purchases
// and the bills a return may give back, the extra account lines, the record buttons and the keys.
template <typename Model> class PurchaseForm : public common::forms::WindowForm<Model> {
public:
    using common::forms::WindowForm<Model>::WindowForm;

    QLabel *lblName = nullptr;
    QLineEdit *txtmVrType = nullptr;
    QLineEdit *TranFind = nullptr;
    QLineEdit *TranID = nullptr;
    QLineEdit *txtSuppId = nullptr;
    QLineEdit *txtPBillNo_Return = nullptr;
    QLineEdit *TxtINVNO = nullptr;
    QLineEdit *DtpDate = nullptr;
    QLineEdit *txtRef = nullptr;
    QComboBox *cmMode = nullptr;
    QLineEdit *txtSuppUCode = nullptr;
    QPushButton *BtnHSupp = nullptr;
    QLineEdit *txtSupp = nullptr;
    QFrame *Picture3 = nullptr;
    QComboBox *txtPOrderId = nullptr;
    QLineEdit *txtSlNo = nullptr;
    QLineEdit *txtRetBillNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QLineEdit *txtInvAmt = nullptr;
    QLineEdit *txtFright = nullptr;
    QTabWidget *StabGen = nullptr;
    QFrame *fmeGeneral = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QComboBox *CmUnit = nullptr;
    QFrame *fmeLastPurchase = nullptr;
    QTableView *GrdPur = nullptr;
    QFrame *fmePurBillNoRet = nullptr;
    QTableView *GrdRet = nullptr;
    QTableView *GrdAdd = nullptr;
    QTableView *GrdAdditional = nullptr;
    QLineEdit *txtAccountName = nullptr;
    QPushButton *BtnH2Acc = nullptr;
    QLineEdit *txtNarration = nullptr;
    QLineEdit *txtDebit = nullptr;
    QLineEdit *txtCredit = nullptr;
    QPushButton *cmdAdd = nullptr;
    QLineEdit *txtPurchase = nullptr;
    QPushButton *BtnHAcc = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdBack = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdDelete = nullptr;

protected:
    PurchaseWindow &state() { return purchaseState(*this->model_); }

    // The boxes both windows make, by name.
    void takeBoxes() {
        txtmVrType = this->box("txtmVrType");
        TranFind = this->box("TranFind");
        TranID = this->box("TranID");
        txtSuppId = this->box("txtSuppId");
        txtPBillNo_Return = this->box("txtPBillNo_Return");
        TxtINVNO = this->box("TxtINVNO");
        DtpDate = this->box("DtpDate");
        txtRef = this->box("txtRef");
        txtSuppUCode = this->box("txtSuppUCode");
        txtSupp = this->box("txtSupp");
        txtSlNo = this->box("txtSlNo");
        txtRetBillNo = this->box("txtRetBillNo");
        DtpBDate = this->box("DtpBDate");
        txtInvAmt = this->box("txtInvAmt");
        txtFright = this->box("txtFright");
        txtAccountName = this->box("txtAccountName");
        txtNarration = this->box("txtNarration");
        txtDebit = this->box("txtDebit");
        txtCredit = this->box("txtCredit");
        txtPurchase = this->box("txtPurchase");
    }
    // Save, Cancel, Back, Next and Delete, made in that order.
    void addRecordButtons() {
        this->addCommandButtons({{&CmdSave, "CmdSave"},
                                 {&CmdCancel, "CmdCancel"},
                                 {&CmdBack, "CmdBack"},
                                 {&CmdNext, "CmdNext"},
                                 {&CmdDelete, "CmdDelete"}});
    }
    // The general, other and footer pages; gives the other and the footer page.
    std::pair<QWidget *, QWidget *> addPages() {
        StabGen = core::namedChild<QTabWidget>(this, QStringLiteral("StabGen"));
        fmeGeneral = core::namedChild<QFrame>(StabGen, QStringLiteral("fmeGeneral"));
        auto *other = new QWidget;
        auto *footer = new QWidget;
        StabGen->addTab(fmeGeneral, QStringLiteral("General Details"));
        StabGen->addTab(other, QStringLiteral("Other Details"));
        StabGen->addTab(footer, QStringLiteral("Footer Details"));
        return {other, footer};
    }
    // The mode list: cash or credit.
    void addModeList() {
        cmMode = core::namedChild<QComboBox>(this, QStringLiteral("cmMode"));
        cmMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    }
    // The supplier, date and order controls of the header.
    void addHeaderButtons() {
        BtnHSupp =
            core::namedChild<QPushButton>(this, QStringLiteral("BtnHSupp"), QStringLiteral("..."));
        BtnHDate =
            core::namedChild<QPushButton>(this, QStringLiteral("BtnHDate"), QStringLiteral("..."));
        Picture3 = core::namedChild<QFrame>(this, QStringLiteral("Picture3"));
        txtPOrderId = core::namedChild<QComboBox>(Picture3, QStringLiteral("txtPOrderId"));
    }
    // The line grid, its editor, unit list and picker button.
    void addLineGrid(QWidget *general) {
        GrdTrans = core::namedChild<QTableView>(general, QStringLiteral("GrdTrans"));
        txtGrid = core::namedChild<QLineEdit>(general, QStringLiteral("txtGrid"));
        CmUnit = core::namedChild<QComboBox>(general, QStringLiteral("CmUnit"));
        BtnHGrd = core::namedChild<QPushButton>(general, QStringLiteral("BtnHGrd"),
                                                QStringLiteral("..."));
    }
    // A header field beside its named label.
    void putLabelled(common::forms::FieldRows &top, const char *labelName, const QString &caption,
                     QWidget *field, QWidget *extra = nullptr) {
        top.put(this->captionLabel(labelName, caption), field, extra);
    }
    // The last purchases and the bills a return may give back, both hidden until asked for; a
    // double click takes the bill.
    void addBillLists(QWidget *general) {
        PurchaseWindow &w = state();
        fmeLastPurchase = core::namedChild<QFrame>(general, QStringLiteral("fmeLastPurchase"));
        GrdPur = common::forms::listView(fmeLastPurchase, QStringLiteral("GrdPur"), &w.GrdPur);
        (new QVBoxLayout(fmeLastPurchase))->addWidget(GrdPur);
        fmePurBillNoRet = core::namedChild<QFrame>(general, QStringLiteral("fmePurBillNoRet"));
        GrdRet = common::forms::listView(fmePurBillNoRet, QStringLiteral("GrdRet"), &w.GrdRet);
        (new QVBoxLayout(fmePurBillNoRet))->addWidget(GrdRet);
        QObject::connect(GrdRet, &QTableView::doubleClicked, this,
                         [this](const QModelIndex &index) { takeReturnBill(index.row() + 1); });
        fmeLastPurchase->hide();
        fmePurBillNoRet->hide();
    }
    // The line grid over the model's; the picker button serves the given columns.
    void bindLines(QComboBox *list, const QList<int> &pickerColumns) {
        this->bindGrid(state().GrdTrans, GrdTrans, txtGrid, list);
        this->binding_->SetPickerButton(BtnHGrd, pickerColumns);
        this->showAfterRowsRemoved(state().GrdTrans);
    }
    // The extra account lines' entry and grids, and the purchase account, on the other page; gives
    // the frame of the account grid, named as given.
    QFrame *fillOtherDetails(QWidget *page, const QString &frameName) {
        PurchaseWindow &w = state();
        BtnH2Acc =
            core::namedChild<QPushButton>(page, QStringLiteral("BtnH2Acc"), QStringLiteral("..."));
        cmdAdd = core::namedChild<QPushButton>(page, QStringLiteral("cmdAdd"), QStringLiteral("^"));
        BtnHAcc =
            core::namedChild<QPushButton>(page, QStringLiteral("BtnHAcc"), QStringLiteral("..."));
        GrdAdditional =
            common::forms::listView(page, QStringLiteral("GrdAdditional"), &w.GrdAdditional);
        auto *frame = core::namedChild<QFrame>(page, frameName);
        GrdAdd = common::forms::listView(frame, QStringLiteral("GrdAdd"), &w.GrdAdd);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(new QLabel(QStringLiteral("Account Details")));
        frameLayout->addWidget(GrdAdd);
        GrdAdd->setColumnHidden(0, true);
        auto *entry = new QHBoxLayout;
        for (QWidget *e : std::initializer_list<QWidget *>{txtAccountName, BtnH2Acc, txtNarration,
                                                           txtDebit, txtCredit, cmdAdd})
            entry->addWidget(e);
        auto *purchase = new QHBoxLayout;
        purchase->addWidget(new QLabel(QStringLiteral("Purchase A/c")));
        purchase->addWidget(txtPurchase);
        purchase->addWidget(BtnHAcc);
        auto *layout = new QVBoxLayout(page);
        layout->addLayout(entry);
        layout->addWidget(GrdAdditional);
        layout->addWidget(frame);
        layout->addLayout(purchase);
        return frame;
    }
    // The heading, the pages and the buttons, one above the other.
    void layOut(std::initializer_list<QPushButton *> buttons) {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(lblName);
        layout->addWidget(StabGen, 1);
        layout->addLayout(this->buttonRow(buttons));
    }
    // The boxes (but those inside `except`), mode, pages, record buttons and line clicks.
    void connectRecord(const QWidget *except) {
        this->connectBoxes(except);
        QObject::connect(cmMode, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!this->pushing())
                state().cmMode = index < 0 ? 1 : index;
        });
        QObject::connect(StabGen, &QTabWidget::currentChanged, this, [this](int index) {
            if (!this->pushing())
                this->act([this, index] { state().tabChosen(index); });
        });
        const auto button = [this](QPushButton *b, auto member) {
            QObject::connect(b, &QPushButton::clicked, this, [this, member] {
                this->act([this, member] { ((*this->model_).*member)(); });
            });
        };
        button(CmdCancel, &Model::CmdCancel_Click);
        button(CmdSave, &Model::CmdSave_Click);
        button(CmdNext, &Model::CmdNext_Click);
        button(CmdBack, &Model::CmdBack_Click);
        button(CmdDelete, &Model::CmdDelete_Click);
        QObject::connect(GrdTrans, &QTableView::clicked, this, [this](const QModelIndex &index) {
            this->model_->lineRowClicked(index.row() + 1);
        });
    }
    // A label and its field shown or hidden together.
    void showLabelled(const char *labelName, QWidget *field, bool visible) {
        this->label(labelName)->setVisible(visible);
        field->setVisible(visible);
    }
    // The two lists under the grid as the model has them.
    void showBillLists() {
        const PurchaseWindow &m = state();
        fmeLastPurchase->setVisible(m.lastPurchaseVisible);
        fmePurBillNoRet->setVisible(m.returnBillListVisible);
        GrdRet->setColumnHidden(3, true);
        GrdRet->setColumnHidden(4, true);
    }
    // The mode, then the TRANID written as a caller does; the document loads even when shown.
    void openDocument(int vrType, qint64 tranId) {
        txtmVrType->setText(QString::number(vrType));
        TranID->setText(QString());
        TranID->setText(QString::number(tranId));
    }
    void takeReturnBill(int row) {
        state().GrdRetRow = row;
        this->act([this] { this->model_->GrdRet_Take(); });
    }

    void showEvent(QShowEvent *event) override {
        QWidget::showEvent(event);
        this->act([this] { this->model_->Form_Activate(); });
    }
    void changeEvent(QEvent *event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && this->isActiveWindow())
            this->act([this] { this->model_->Form_Activate(); });
    }

    // What one window adds on entering and leaving a box, and for a key before Enter is handled.
    virtual void focusEntered(QObject *) {}
    virtual void focusLeft(QObject *) {}
    virtual bool keyPressed(QObject *, QKeyEvent *) { return false; }

    bool eventFilter(QObject *watched, QEvent *event) override {
        PurchaseWindow &w = state();
        if (event->type() == QEvent::FocusIn) {
            if (watched == DtpDate || watched == DtpBDate)
                w.dateFocused(watched->objectName());
            if (watched == DtpDate || watched == txtRef || watched == this->box("Text1"))
                w.EnterActsAsTab = 1;
            focusEntered(watched);
            return QWidget::eventFilter(watched, event);
        }
        if (event->type() == QEvent::FocusOut && this->isVisible()) {
            focusLeft(watched);
            if (watched == TxtINVNO)
                this->act([this] { this->model_->TxtINVNO_LostFocus(); });
            if (watched == txtRetBillNo && !txtRetBillNo->text().isEmpty() &&
                !w.returnBillListVisible)
                this->act([this] { this->model_->txtRetBillNo_Validate(); });
            return QWidget::eventFilter(watched, event);
        }
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // F12 belongs to the line editor; Esc and the Alt keys to the window.
        const bool lineKey = key->key() == Qt::Key_F12;
        if ((!lineKey || watched == txtGrid) &&
            this->model_->Form_KeyDown(key->key(), key->modifiers())) {
            this->refresh();
            return true;
        }
        if (keyPressed(watched, key))
            return true;
        if (!common::forms::isEnter(key))
            return QWidget::eventFilter(watched, event);
        if (watched == GrdRet) {
            takeReturnBill(GrdRet->currentIndex().row() + 1);
            return true;
        }
        if (watched == txtSuppUCode && !txtSuppUCode->text().isEmpty()) {
            BtnHSupp->setFocus();
            return true;
        }
        if (watched == GrdTrans || watched == txtGrid || watched == CmUnit ||
            qobject_cast<QPushButton *>(watched))
            return QWidget::eventFilter(watched, event);
        if (w.EnterActsAsTab == 1) {
            this->focusNextChild();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace tarvik::trading::purchase::forms
