/*
 * Creates and changes tax codes on three tabs: general data, sales accounts and purchase accounts.
 * The optional editing_ decides the mode: it is empty for a new code and holds the number of a
 * loaded one, with copy_ as its counterpart from the database. SelectTaxDetails clears the form
 * and then fills both; Finish gathers the boxes through entry, checks and saves them, and clears
 * again. The six account rows are handled by index through accounts, so their order is shared by
 * building, loading and saving. Key presses in the child widgets pass through eventFilter before
 * the widgets see them.
 */
#include "accounts/masters/forms/FVat.h"

#include "accounts/masters/forms/RecordControls.h"

#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/WindowUtilities.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;

namespace {

// The first two columns, name and user code, are the ones the heading below captions, so the two
// texts have to change together.
const QString AccountListSql =
    QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                   "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011 WHERE NACCODE <> 1 AND CTRLACC = "
                   "'F';");
const QString AccountListHeading =
    QStringLiteral("<Nominal A/c                                                            "
                   "|<Code                          |");

} // namespace

FVat::FVat(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FVat"));
    sTabTax = core::namedChildAt<QTabWidget>(this, QStringLiteral("sTabTax"), 60, 60, 6600, 2700);

    auto *general = new QWidget;
    const auto label = [](QWidget *page, qint64 top, const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), page);
        l->setGeometry(core::twipsToPixels(120), core::twipsToPixels(top),
                       core::twipsToPixels(1500), core::twipsToPixels(285));
    };
    label(general, 240, "TaxNo");
    txtTaxNo = textBoxAt(general, "txtTaxNo", 1700, 240, 1200);
    label(general, 600, "Type");
    cmType = core::namedChildAt<QComboBox>(general, QStringLiteral("cmType"), 1700, 600, 2400, 285);
    // The position in this list is the type: entry passes the index on, SelectTaxDetails sets it
    // from taxTypeIndex, and eventFilter treats index 2 as non-taxable. Reordering the items would
    // change what is saved.
    cmType->addItems({QStringLiteral("Central Tax"), QStringLiteral("Local Tax"),
                      QStringLiteral("Non-Taxable")});
    label(general, 960, "Tax Name");
    txtTaxName = textBoxAt(general, "txtTaxName", 1700, 960, 4200);
    label(general, 1320, "Rate");
    txtTaxRate = textBoxAt(general, "txtTaxRate", 1700, 1320, 1200);
    sTabTax->addTab(general, QStringLiteral("General       "));

    const auto accountRow = [this](QWidget *page, qint64 top, const char *caption, const char *name,
                                   const char *code, const char *button) {
        auto *l = new QLabel(QString::fromLatin1(caption), page);
        l->setGeometry(core::twipsToPixels(120), core::twipsToPixels(top),
                       core::twipsToPixels(1500), core::twipsToPixels(285));
        QLineEdit *n = textBoxAt(page, name, 1700, top, 3400);
        QLineEdit *c = textBoxAt(page, code, 5150, top, 700);
        // The user cannot type into either box, so a name and its code change together through the
        // pick list or a loaded code.
        n->setReadOnly(true);
        c->setReadOnly(true);
        auto *b =
            core::namedChildAt<QPushButton>(page, QString::fromLatin1(button), 5900, top, 330, 285);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        return AccountBoxes{n, c, b};
    };
    // The six account rows, three to a tab, in the order of TaxAccount.
    struct Row {
        const char *caption, *name, *code, *button;
        // These point at the form's own members, so that the loop below can fill them while it
        // builds the rows.
        QLineEdit **nameBox, **codeBox;
        QPushButton **pick;
    };
    const Row rows[] = {
        {"Tax A/c", "txtTaxAcSales", "txtTaxAcSalesCD", "BtnH2Tax", &txtTaxAcSales,
         &txtTaxAcSalesCD, &BtnH2Tax},
        {"Sales A/c", "txtSalesAc", "txtSalesAcCD", "BtnH2Sales", &txtSalesAc, &txtSalesAcCD,
         &BtnH2Sales},
        {"S. Return A/c", "txtSalesReturnAc", "txtSalesReturnAcCD", "BtnH2SReturn",
         &txtSalesReturnAc, &txtSalesReturnAcCD, &BtnH2SReturn},
        {"Tax A/c", "txtTaxAcPur", "txtTaxAcPurCD", "BtnH2PurTax", &txtTaxAcPur, &txtTaxAcPurCD,
         &BtnH2PurTax},
        {"Purchase A/c", "txtPurchaseaAc", "txtPurchaseaAcCD", "BtnH2Pur", &txtPurchaseaAc,
         &txtPurchaseaAcCD, &BtnH2Pur},
        {"P. Return. A/c", "txtPurReturnAc", "txtPurReturnAcCD", "BtnH2PReturn", &txtPurReturnAc,
         &txtPurReturnAcCD, &BtnH2PReturn},
    };
    const char *tabs[] = {"Sales A/c    ", "Purchase  A/c"};
    for (int t = 0; t < 2; ++t) {
        auto *page = new QWidget;
        for (int r = 0; r < 3; ++r) {
            // The second tab starts at row 3: t = 1 and r = 2 give row 5, the purchase return
            // account. Within a tab the rows stand at 240, 600 and 960 twips.
            const Row &row = rows[t * 3 + r];
            const AccountBoxes a =
                accountRow(page, 240 + 360 * r, row.caption, row.name, row.code, row.button);
            *row.nameBox = a.name;
            *row.codeBox = a.code;
            *row.pick = a.button;
        }
        // The tabs end up as 0 general, 1 sales and 2 purchase, the numbers BtnNext_Click and
        // BtnBack_Click count with.
        sTabTax->addTab(page, QString::fromLatin1(tabs[t]));
    }

    const auto button = [this](const char *name, qint64 left, const char *text, const char *tip) {
        auto *b = core::namedChildAt<QPushButton>(this, QString::fromLatin1(name), left, 2900, 1000,
                                                  400, QString::fromLatin1(text));
        b->setToolTip(QString::fromLatin1(tip));
        return b;
    };
    BtnCancel = button("BtnCancel", 2200, "&Cancel", "Cancel ");
    BtnBack = button("BtnBack", 3300, "<< &Back", "Back--> Move Backward");
    BtnNext = button("BtnNext", 4400, "&Next >>", "Next--> Move Forward");
    BtnFinish = button("BtnFinish", 5500, "&Finish", "Finish");

    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    // The members must be filled by now, since accounts copies the pointers. Each handler captures
    // its row by value because the array returned here lives only as long as the loop.
    for (const AccountBoxes &b : accounts())
        connect(b.button, &QPushButton::clicked, this,
                [this, b] { SelectAccount(b.button, b.name->objectName()); });
    // Installed after the tabs and buttons are built, because only children that exist at this
    // point get the filter. A widget added later needs its own call.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    setFixedSize(core::twipsToPixels(6800), core::twipsToPixels(3500));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    core::RoundFormCorners(this);
    ClearForm();
}

// The index is the link to the stored accounts: element i here is paired with accounts[i] of the
// tax code when loading and of the entry when saving.
std::array<FVat::AccountBoxes, 6> FVat::accounts() const {
    return {{{txtTaxAcSales, txtTaxAcSalesCD, BtnH2Tax},
             {txtSalesAc, txtSalesAcCD, BtnH2Sales},
             {txtSalesReturnAc, txtSalesReturnAcCD, BtnH2SReturn},
             {txtTaxAcPur, txtTaxAcPurCD, BtnH2PurTax},
             {txtPurchaseaAc, txtPurchaseaAcCD, BtnH2Pur},
             {txtPurReturnAc, txtPurReturnAcCD, BtnH2PReturn}}};
}

bool FVat::rated() const {
    return core::leadingAmount(txtTaxRate->text()) > platform::Money();
}

// Returns the form to a new code, whatever it held. The counter is read last, so if that fails the
// form is still reset and only the proposed number is absent.
void FVat::ClearForm() {
    core::ClearAllTextBoxes(this);
    setWindowTitle(rt().vbVATMode ? QStringLiteral("VAT Details") : QStringLiteral("Tax Details"));
    editing_.reset();
    copy_ = {};
    cleared_ = false;
    sTabTax->setCurrentIndex(0);
    // No type is chosen at first, and entry passes on -1 until the user picks one.
    cmType->setCurrentIndex(-1);
    core::runGuarded(this, [this] {
        txtTaxNo->setText(
            QString::number(taxCounterPreview(rt().voConData, core::YearContext::fromRunTime())));
    });
}

void FVat::SelectTaxDetails(qint64 TaxNo) {
    // The form is cleared before the read, so an unknown number or an error leaves a new entry
    // rather than the code shown before.
    ClearForm();
    std::optional<TaxCode> code;
    platform::StoredCopy copy;
    if (!core::runGuarded(this,
                          [&] {
                              copy = taxCodeCopy(rt().voConData, TaxNo);
                              code = readTaxCode(rt().voConData, TaxNo);
                          }) ||
        !code)
        return;
    // Edit mode starts only when both reads have succeeded. ClearForm has emptied editing_ and
    // copy_, so they have to be set after it.
    editing_ = code->number;
    copy_ = std::move(copy);
    txtTaxNo->setText(QString::number(code->number));
    txtTaxName->setText(code->name);
    txtTaxRate->setText(code->rate.toPlainText());
    cmType->setCurrentIndex(taxTypeIndex(code->type));
    const auto boxes = accounts();
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i].code->setText(QString::number(code->accounts[i].code));
        boxes[i].name->setText(code->accounts[i].name);
    }
}

TaxEntry FVat::entry() const {
    TaxEntry e;
    // The row to replace comes from editing_, not from the number box. If code 5 is loaded and 7
    // is typed over it without Enter, Finish still saves to 5.
    e.editing = editing_;
    e.typeIndex = cmType->currentIndex();
    e.name = txtTaxName->text();
    e.rate = e.cells.typed(QStringLiteral("Tax Rate"), txtTaxRate->text(), {.decimals = 4});
    const auto boxes = accounts();
    for (size_t i = 0; i < boxes.size(); ++i) {
        // The code box decides which account is stored; the name goes along beside it.
        e.accounts[i].code = qint64(core::leadingNumber(boxes[i].code->text()));
        e.accounts[i].name = boxes[i].name->text();
    }
    return e;
}

void FVat::BtnFinish_Click() {
    const TaxEntry e = entry();
    if (const auto refusal = checkTaxCode(e)) {
        Messages::inform(refusal->message, core::programTitle(), this);
        // The tab is brought to the front first, because a box on a hidden page cannot take the
        // focus until it is shown.
        sTabTax->setCurrentIndex(refusal->tab);
        if (auto *w = findChild<QWidget *>(refusal->focus))
            w->setFocus();
        return;
    }
    const core::RunTimeState &s = rt();
    // On an error the boxes, editing_ and copy_ stay as they are, so Finish can be pressed again
    // in the same mode.
    if (!core::runGuarded(
            this,
            [&] {
                // Only an edit writes over the code loaded; a new one draws its own number.
                platform::StoredCopy none;
                platform::saveUnchanged(s.voConData, e.editing ? copy_ : none, [&] {
                    saveTaxCode(s.voConData, core::YearContext::fromRunTime(), e, s.viUID,
                                s.vdProgramDate);
                });
            },
            {}, platform::Icon::Critical))
        return;
    ClearForm();
}

void FVat::BtnCancel_Click() {
    // The first Cancel empties the form and the next one asks whether to close it. The flag stays
    // set until ClearForm runs, that is, after a save or when a code is loaded.
    if (cleared_) {
        if (Messages::yes(QStringLiteral("Do You Want To Exit this Form"),
                          QStringLiteral("Morvane"), this))
            close();
        return;
    }
    // The number box no longer names the row to replace: what follows is a new code.
    core::ClearAllTextBoxes(this);
    // Both go together: a copy left without its number would belong to no code. Unlike ClearForm,
    // this path proposes no new number.
    editing_.reset();
    copy_ = {};
    cleared_ = true;
}

void FVat::BtnNext_Click() {
    const int tab = sTabTax->currentIndex();
    if (tab >= 2)
        return;
    sTabTax->setCurrentIndex(tab + 1);
    // True only when coming from the general tab. The focus lands in the sales tax account box,
    // where Enter opens the pick list.
    if (tab + 1 == 1)
        txtTaxAcSales->setFocus();
}

void FVat::BtnBack_Click() {
    if (sTabTax->currentIndex() > 0)
        sTabTax->setCurrentIndex(sTabTax->currentIndex() - 1);
}

void FVat::SelectAccount(QPushButton *button, const QString &key) {
    // The two tax accounts need a rate above zero; without one the button does nothing and shows
    // no message. The other four accounts can be picked at any rate.
    if ((button == BtnH2Tax || button == BtnH2PurTax) && !rated())
        return;
    // The button lies on a tab page, so its own position is relative to that page and has to be
    // mapped to the form.
    const QPoint at = button->mapTo(this, QPoint(0, 0));
    // Pixels become twips at 15 to the pixel: a form at y 100 with the button 60 below its top
    // gives 160 * 15 + 1000 = 3400. The left edge depends on the form alone and is the same for
    // each row.
    const qint64 top = qint64(y() + at.y()) * 15 + 1000;
    const qint64 left = qint64(x()) * 15 + 1800;
    lookup::showInvList(this, lookup::LookupQuery(AccountListSql), AccountListHeading, key, top,
                        left);
}

bool FVat::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // The window keys come first, so Esc or Alt+F works in whichever child has the focus and never
    // reaches that child.
    if (handleRecordKey(k, {[this] { BtnCancel_Click(); }, [this] { BtnNext_Click(); },
                            [this] { BtnBack_Click(); }, [this] { BtnFinish_Click(); }}))
        return true;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (watched == txtTaxNo) {
            bool ok = false;
            const qint64 n = txtTaxNo->text().trimmed().toLongLong(&ok);
            // Enter loads the typed number and moves on. Text that is not a number, or 0, only
            // moves the focus and keeps what the form holds.
            if (ok && n != 0)
                SelectTaxDetails(n);
            focusNextChild();
            return true;
        }
        if (watched == txtTaxRate) {
            // The rate is the last box of the general tab, so Enter goes on to the sales tab.
            BtnNext_Click();
            return true;
        }
        if (watched == txtTaxAcSales) {
            // With no rate above zero SelectAccount returns at once, and Enter is used up without
            // effect.
            SelectAccount(BtnH2Tax, txtTaxAcSales->objectName());
            return true;
        }
        // Enter on a button is left to the button; moving the focus here would take the key away
        // from it.
        if (qobject_cast<QPushButton *>(watched))
            return QWidget::eventFilter(watched, event);
        focusNextChild();
        return true;
    }
    // Keys without text, such as the arrows, skip this block and keep working in the box.
    if (watched == txtTaxRate && !k->text().isEmpty()) {
        // A non-taxable code takes no rate at all.
        const int key = k->text().at(0).unicode();
        if (cmType->currentIndex() == 2)
            return true;
        // Printable characters and Backspace (8) are put to the filter together with the present
        // text, and a result of 0 drops the key. Other control characters, such as Tab (9), pass
        // without being asked about.
        if ((key >= 32 || key == 8) && core::NumericKeyFilter(key, txtTaxRate->text()) == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::masters::forms
