#pragma once

#include "core/ui/FormBuilder.h"
#include "trading/common/forms/DocumentForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <span>
#include <utility>

namespace tarvik::trading::sales::forms {

// What the sales windows hold alike: the document's number, date, customer, reference and mode,
// the line grid and the record buttons.
template <typename Model> class SalesForm : public common::forms::WindowForm<Model> {
public:
    using common::forms::WindowForm<Model>::WindowForm;

    QLineEdit *txtInvNo = nullptr;
    QLineEdit *DtpBDate = nullptr;
    QPushButton *BtnHDate = nullptr;
    QComboBox *cmMode = nullptr;
    QLineEdit *txtCust = nullptr;
    QLineEdit *txtCustId = nullptr;
    QPushButton *BtnHCust = nullptr;
    QLineEdit *txtRef = nullptr;
    QTableView *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *BtnNext = nullptr;
    QPushButton *BtnBack = nullptr;

protected:
    // The mode list, cash or credit; the user's choice goes to the model.
    void addModeList() {
        cmMode = core::namedChild<QComboBox>(this, QStringLiteral("cmMode"));
        cmMode->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
        QObject::connect(cmMode, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!this->pushing())
                this->model_->cmMode = index;
        });
    }
    // Save, Delete, Cancel, Back and Next, made in that order.
    void addRecordButtons() {
        this->addCommandButtons({{&BtnSave, "BtnSave"},
                                 {&BtnDelete, "BtnDelete"},
                                 {&BtnCancel, "BtnCancel"},
                                 {&BtnBack, "BtnBack"},
                                 {&BtnNext, "BtnNext"}});
    }
    // The date button's month view for the date box; `next` takes the focus after it.
    void connectCalendar(QWidget *next = nullptr) {
        QObject::connect(BtnHDate, &QPushButton::clicked, this, [this, next] {
            this->openCalendar(BtnHDate, DtpBDate, QStringLiteral("BtnHDate"));
            if (next)
                next->setFocus();
        });
    }
};

// The stock and manual sales windows: a type box that switches the document kind, the reference
// list of the return or order, the page tabs, Print and Save/Print.
template <typename Model> class SalesBillForm : public SalesForm<Model> {
public:
    using SalesForm<Model>::SalesForm;

    QLineEdit *txtVrType = nullptr;
    QLineEdit *txtCust1 = nullptr;
    QLineEdit *txtRepId = nullptr;
    QComboBox *txtSalesBillNo = nullptr;
    QLabel *lblSalesBill = nullptr;
    QFrame *Picture3 = nullptr;
    QTabWidget *StabGen = nullptr;
    QFrame *fmeGeneral = nullptr;
    QPushButton *BtnHGrd = nullptr;
    QTableView *GrdAdd = nullptr;
    QTableView *GrdAdditional = nullptr;
    QPushButton *BtnPrint = nullptr;
    QCheckBox *chkSavePrint = nullptr;

protected:
    // The heading, the hidden type box, the named boxes and labels, the number's label and the
    // header's controls, in the order the focus follows; gives the heading and the number label.
    std::pair<QLabel *, QLabel *> buildHeader(std::span<const char *const> boxes,
                                              std::span<const char *const> labels) {
        auto *heading = core::namedChild<QLabel>(this, QStringLiteral("lblName"));
        txtVrType = core::namedChild<QLineEdit>(this, QStringLiteral("txtVrType"));
        txtVrType->hide();
        this->addBoxes(boxes);
        this->addLabels(labels);
        auto *numberLabel = core::namedChild<QLabel>(this, QStringLiteral("lab"));
        numberLabel->setProperty("Index", 0);
        this->txtInvNo = this->box("txtInvNo");
        this->DtpBDate = this->box("DtpBDate");
        this->txtCust = this->box("txtCust");
        txtCust1 = this->box("txtCust1");
        this->txtCustId = this->box("txtCustId");
        this->txtRef = this->box("txtRef");
        txtRepId = this->box("txtRepId");
        this->txtCustId->hide();
        txtRepId->hide();
        lblSalesBill = this->label("lblSalesBill");
        this->addModeList();
        Picture3 = core::namedChild<QFrame>(this, QStringLiteral("Picture3"));
        txtSalesBillNo = core::namedChild<QComboBox>(Picture3, QStringLiteral("txtSalesBillNo"));
        txtSalesBillNo->setEditable(true);
        (new QHBoxLayout(Picture3))->addWidget(txtSalesBillNo);
        this->BtnHDate =
            core::namedChild<QPushButton>(this, QStringLiteral("BtnHDate"), QStringLiteral("..."));
        this->BtnHCust =
            core::namedChild<QPushButton>(this, QStringLiteral("BtnHCust"), QStringLiteral("..."));
        return {heading, numberLabel};
    }
    // The tabs with the general page first.
    void addTabs() {
        StabGen = core::namedChild<QTabWidget>(this, QStringLiteral("StabGen"));
        fmeGeneral = core::namedChild<QFrame>(StabGen, QStringLiteral("fmeGeneral"));
        StabGen->addTab(fmeGeneral, QStringLiteral("&General"));
    }
    // The customer's name and address lines, then the three descriptions.
    void fillAddressPage(QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        for (const char *name : {"txtCust1", "txtCustAd1", "txtCustAd2", "txtCustAd3", "txtDesc1",
                                 "txtDesc2", "txtDesc3"})
            layout->addWidget(this->box(name));
    }
    // The record buttons, Print, and the Save/Print tick.
    void addBillButtons() {
        this->addRecordButtons();
        this->addCommandButtons({{&BtnPrint, "BtnPrint"}});
        chkSavePrint = core::namedChild<QCheckBox>(this, QStringLiteral("chkSavePrint"));
        chkSavePrint->setText(QStringLiteral("Save/Print"));
    }
    // The number, date, mode, customer code and name, and reference, in that order.
    void putHeaderFields(common::forms::FieldRows &top, QLabel *numberLabel,
                         QLineEdit *customerCode) {
        top.put(numberLabel, this->txtInvNo);
        top.put(new QLabel(QStringLiteral("Date")), this->DtpBDate, this->BtnHDate);
        top.put(new QLabel(QStringLiteral("Mode")), this->cmMode);
        top.put(new QLabel(QStringLiteral("Customer")), customerCode);
        top.put(new QLabel(QStringLiteral("Name")), this->txtCust, this->BtnHCust);
        top.put(new QLabel(QStringLiteral("Reference")), this->txtRef);
    }
    void layOut(QLabel *heading, const common::forms::FieldRows &top, QLayout *totals) {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(heading);
        layout->addLayout(top.grid());
        layout->addWidget(StabGen, 1);
        layout->addLayout(totals);
        layout->addLayout(this->buttonRow({this->BtnBack, this->BtnNext, this->BtnSave,
                                           this->BtnDelete, this->BtnCancel, BtnPrint},
                                          chkSavePrint));
    }
    // The boxes, the reference list's text, the Save/Print tick and the customer list.
    void connectHeader() {
        this->connectBoxes();
        QObject::connect(txtSalesBillNo, &QComboBox::editTextChanged, this,
                         [this](const QString &text) {
                             this->boxChanged(QStringLiteral("txtSalesBillNo"), text);
                         });
        QObject::connect(chkSavePrint, &QCheckBox::toggled, this,
                         [this](bool ticked) { this->model_->chkSavePrint = ticked; });
        QObject::connect(this->BtnHCust, &QPushButton::clicked, this,
                         [this] { this->pickCustomer(QStringLiteral("SelectCust")); });
    }
    // The model's boxes, type, reference list and its visibility, mode, page and Delete.
    void showHeader(const QStringList &references, bool referencesVisible) {
        const Model &m = *this->model_;
        this->showBoxes(m.boxes());
        txtVrType->setText(m.text(QStringLiteral("txtVrType")));
        QStringList shown;
        for (int i = 0; i < txtSalesBillNo->count(); ++i)
            shown << txtSalesBillNo->itemText(i);
        if (shown != references) {
            txtSalesBillNo->clear();
            txtSalesBillNo->addItems(references);
        }
        txtSalesBillNo->setEditText(m.text(QStringLiteral("txtSalesBillNo")));
        this->cmMode->setCurrentIndex(m.cmMode);
        StabGen->setCurrentIndex(m.tab);
        lblSalesBill->setVisible(referencesVisible);
        Picture3->setVisible(referencesVisible);
        this->BtnDelete->setEnabled(m.deleteEnabled);
    }
};

} // namespace tarvik::trading::sales::forms
