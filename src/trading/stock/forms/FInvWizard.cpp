/*
 * Leads the user through pages 0 to 4 of a stack to enter a new product, with the fields held by a
 * ProductEntry on pages 1 to 4. Next, Back and refusals turn pages through showPage, which also
 * sets the buttons and titles; the fields are not checked until Finish. Finish gathers, checks and
 * saves them, offers an opening batch and blanks the wizard for the next product. Next and Back
 * work only while panel 6 of the main window reads Product, which showEvent sees to.
 */
#include "trading/stock/forms/FInvWizard.h"

#include "core/posting/NumberSeries.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"
#include "trading/stock/forms/FBatchMaster.h"
#include "trading/stock/forms/FormSteps.h"
#include "trading/stock/forms/ProductEntry.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Messages;

FInvWizard::FInvWizard(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FInvWizard"));
    lblHead = core::namedChildAt<QLabel>(this, QStringLiteral("lblHead"), 120, 60, 6000, 300);
    lblTitle = core::namedChildAt<QLabel>(this, QStringLiteral("lblTitle"), 120, 400, 8000, 300);
    SSTab = core::namedChildAt<QStackedWidget>(this, QStringLiteral("SSTab"), 120, 800, 9600, 5700);
    QWidget *pages[6];
    // The stack index of a page is the number that showPage and BtnNext_Click use for it, so the
    // order of adding matters.
    for (int i = 0; i < 6; ++i) {
        pages[i] = core::namedChild<QWidget>(SSTab, QStringLiteral("Fme%1").arg(i));
        SSTab->addWidget(pages[i]);
    }
    for (int i = 0; i < 3; ++i) {
        welcome_[i] = core::namedChildAt<QLabel>(pages[0], QStringLiteral("lblWelcome%1").arg(i),
                                                 120, 300 + i * 600, 9000, 500);
        welcome_[i]->setWordWrap(true);
    }
    core::namedChildAt<QLabel>(pages[1], QStringLiteral("lblHint1"), 120, 60, 9000, 285,
                               QStringLiteral("Please Enter the 15 Digit User Code ,Name and "
                                              "Other Informations"));
    core::namedChildAt<QLabel>(pages[2], QStringLiteral("lblHint2"), 120, 60, 9000, 285,
                               QStringLiteral("Please Enter the Group Information"));
    entry_ = new ProductEntry(this, {pages[1], pages[2], pages[3], pages[4]}, false, 5,
                              QStringLiteral("cmdH2Tax"));
    // The units page: each entry box captioned with its column of the grid below.
    const std::pair<const char *, QWidget *> unitCaptions[] = {
        {"Unit", entry_->cmbUnit},
        {"Unit Value", entry_->txtUnitValue},
        {"Sales Rate", entry_->txtSalesRate},
        {"S.Spec. Rate", entry_->txtssRate},
        {"Pur.Rate", entry_->txtPurRate},
        {"Opp Balance", entry_->txtOpeningBal}};
    // A caption starts 480 twips above its box and is 450 high, leaving about 30 between them. The
    // box positions are relative to the boxes' own parent, so ProductEntry must have placed them
    // directly on pages[4] by now.
    for (const auto &[text, box] : unitCaptions) {
        auto *label = core::namedChild<QLabel>(pages[4], QStringLiteral("lbl") + box->objectName(),
                                               QString::fromLatin1(text));
        // Two lines where a caption is wider than its box.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setGeometry(box->x(), box->y() - core::twipsToPixels(480), box->width(),
                           core::twipsToPixels(450));
        label->setBuddy(box);
    }

    BtnBack = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnBack"), 3600, 6600, 1400,
                                              400, QStringLiteral("&Back"));
    BtnNext = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnNext"), 5050, 6600, 1400,
                                              400, QStringLiteral("&Next"));
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 6500, 6600, 1400,
                                                400, QStringLiteral("&Finish"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 7950, 6600, 1400,
                                                400, QStringLiteral("&Cancel"));
    // The captioned twins run the same.
    Command2 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Back"));
    Command3 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Next"));
    Command4 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("&Finish"));
    Command1 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("&Cancel"));
    for (QPushButton *b : {Command1, Command2, Command3, Command4})
        b->hide();
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then click one of them.
    for (QPushButton *b : {BtnBack, BtnNext, BtnFinish, BtnCancel, Command1, Command2, Command3,
                           Command4, entry_->cmdAdd, entry_->BtnBatch})
        b->setAutoDefault(false);
    connect(BtnBack, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { BtnBack_Click(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { BtnNext_Click(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(entry_->BtnBatch, &QPushButton::clicked, this, [this] { BtnBatch_Click(); });
    // Any change of the base unit is copied into the unit box.
    connect(entry_->txtBaseUnit, &QComboBox::currentTextChanged, this,
            [this](const QString &unit) { entry_->cmbUnit->setEditText(unit); });
    for (QWidget *w :
         std::initializer_list<QWidget *>{entry_->txtAlias, entry_->cmbItemType,
                                          entry_->txtBaseUnit, entry_->txttaxNo, entry_->grdUnits})
        w->installEventFilter(this);
    // Without batch stock, lblChemical serves as the hint for the tax number, the box that Next
    // then focuses on page 3.
    if (!rt().vbBatchStock) {
        entry_->lblChemical->setVisible(true);
        entry_->lblChemical->setText(
            QStringLiteral("Either enter tax no or press button on the right, then continuee"));
        entry_->lblChemical->setFont(QFont(QStringLiteral("Comic Sans MS")));
        entry_->lblChemical->resize(core::twipsToPixels(3200), entry_->lblChemical->height());
    }
    setFixedSize(core::twipsToPixels(9900), core::twipsToPixels(7200));
    // Has to come last: it shows page 0, which touches the buttons and titles, and the base unit
    // reaches cmbUnit only through the connection made above.
    CleareText();
}

// Without a main window the kind is empty. That counts as not Product, so Next and Back then only
// refresh the titles.
QString FInvWizard::kind() const {
    return rt().mainWindow ? rt().mainWindow->panelText(6) : QString();
}

int FInvWizard::page() const {
    return SSTab->currentIndex();
}

// The window title is set first because page 0 builds on it: "Product Record Wizard" becomes
// "Welcome to the Product Record Wizard". On the later pages the kind replaces %1, so page 1 reads
// "Entering your Product name and unique reference."
void FInvWizard::refreshTitles() {
    const QString k = kind();
    setWindowTitle(k + QStringLiteral(" Record Wizard"));
    lblHead->setText(k.trimmed() + QStringLiteral(" Information"));
    welcome_[0]->setText(
        QStringLiteral("Use the ") + k +
        QStringLiteral(" record wizard to guide you through creating a new ") + k +
        QStringLiteral(". The wizard will ask you for the following information :"));
    welcome_[1]->setText(QStringLiteral("-") + k +
                         QStringLiteral(" name and unique Reference code."));
    welcome_[2]->setText(QStringLiteral("-The ") + k + QStringLiteral("  preferences."));
    static const char *const titles[] = {nullptr, "Entering your %1 name and unique reference.",
                                         "Product Group Details", "Additional Details",
                                         "Enter the Multiple Unit Values"};
    const int p = page();
    if (p == 0)
        lblTitle->setText(QStringLiteral("Welcome to the ") + windowTitle());
    else if (p >= 1 && p <= 4)
        lblTitle->setText(QString::fromLatin1(titles[p]).replace(QStringLiteral("%1"), k));
}

// The titles come after the turn, because refreshTitles asks the stack which page is showing.
void FInvWizard::showPage(int p) {
    SSTab->setCurrentIndex(p);
    BtnBack->setEnabled(p > 0);
    BtnNext->setEnabled(p < 4);
    refreshTitles();
}

// ActivationChange comes on gaining and on losing activation. Only the gain matters here, as the
// panel text may have changed while another window was in front.
void FInvWizard::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshTitles();
    QDialog::changeEvent(event);
}

void FInvWizard::showEvent(QShowEvent *event) {
    // The wizard makes products whoever opens it: a travel view left in the item-kind panel
    // would take its wording and stop its Next.
    if (rt().mainWindow && kind() != QLatin1String("Product"))
        rt().mainWindow->setPanelText(6, QStringLiteral("Product"));
    refreshTitles();
    QDialog::showEvent(event);
}

// A next number of 42 proposes the code PRD/42; if the number cannot be read, next stays 0 and the
// code is PRD/0. The base unit is chosen after blank() so that the unit copied from it is not
// wiped again.
void FInvWizard::CleareText() {
    mSavedCode = 0;
    qint64 next = 0;
    core::runGuarded(this, [&] {
        next = core::PeekNextNumber(rt().voConData, core::YearContext::fromRunTime(),
                                    QStringLiteral("PMNO"));
    });
    entry_->blank(QStringLiteral("PRD/") + QString::number(next));
    entry_->txtBaseUnit->setCurrentIndex(0);
    showPage(0);
}

// The page is shown before the focus is set, because a box on a hidden page cannot take it. Tab
// out of certain boxes also ends up here, through eventFilter.
void FInvWizard::BtnNext_Click() {
    if (kind() != QLatin1String("Product")) {
        refreshTitles();
        return;
    }
    const int p = page();
    if (p >= 4)
        return;
    showPage(p + 1);
    switch (p + 1) {
    case 1:
        entry_->TxtCode->setFocus();
        break;
    case 2:
        entry_->cmdH2Grd->setFocus();
        break;
    case 3:
        (rt().vbBatchStock ? static_cast<QWidget *>(entry_->cmdH2Chemecl) : entry_->txttaxNo)
            ->setFocus();
        break;
    case 4:
        // Tells a unit picked from the list from one typed in. The combo can keep its index while
        // other text is typed, so index and text must agree. With PCS picked and still showing,
        // the unit value becomes 1 and the cursor goes to the sales rate; with BOX typed over it,
        // the cursor goes to cmbUnit.
        if (entry_->txtBaseUnit->currentIndex() >= 0 &&
            entry_->txtBaseUnit->itemText(entry_->txtBaseUnit->currentIndex()) ==
                entry_->txtBaseUnit->currentText()) {
            entry_->txtUnitValue->setText(QStringLiteral("1"));
            entry_->txtSalesRate->setFocus();
        } else {
            entry_->cmbUnit->setFocus();
        }
        break;
    }
}

void FInvWizard::BtnBack_Click() {
    if (kind() != QLatin1String("Product")) {
        refreshTitles();
        return;
    }
    const int p = page();
    if (p <= 0)
        return;
    showPage(p - 1);
    if (p - 1 == 1)
        entry_->TxtCode->setFocus();
    else if (p - 1 == 2)
        entry_->cmdH2Grd->setFocus();
}

// The order is permission, check, save, follow-up. Check and save get the same gathered record,
// while the brand name is read from its box at the save. A refusal or a failed save leaves the
// fields filled in for correction.
void FInvWizard::BtnFinish_Click() {
    if (rt().vvADD_D == 0) {
        Messages::show(QStringLiteral("Your Permission To Create New ") + kind() +
                           QStringLiteral(" Is Denied"),
                       core::programTitle(), platform::Buttons::Ok, platform::Icon::Exclamation,
                       this);
        return;
    }
    const ProductRecord p = entry_->gather();
    // Turns to the page concerned before the message, so that the field is in view. A negative
    // page leaves the wizard where it is.
    const auto refuse = [this](const StockRefusal &r) {
        if (r.page >= 0)
            showPage(r.page);
        showRefusal(this, r);
    };
    std::optional<StockRefusal> refusal;
    // False means the check could not be completed, which is not a refusal; nothing is saved then
    // either.
    if (!core::runGuarded(this, [&] { refusal = checkWizardProduct(rt().voConData, p); }))
        return;
    if (refusal) {
        refuse(*refusal);
        return;
    }
    // The save can still refuse what the check let through, and that refusal is shown in the same
    // way.
    try {
        mSavedCode =
            saveWizardProduct(rt().voConData, core::YearContext::fromRunTime(), p,
                              entry_->txtBrandName->text(), {rt().viUID, rt().vdProgramDate});
    } catch (const StockRefused &e) {
        refuse(e.refusal());
        return;
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return;
    }
    showNewProduct(kind(), mSavedCode);
    Messages::inform(QStringLiteral("Added successfully"), QStringLiteral("Morvane"), this);
    if (rt().vbBatchStock && Messages::yes(QStringLiteral("Do you wants to create opening batch"),
                                           QStringLiteral("Morvane"), this)) {
        // BtnBatch_Click works from the shared code, not mSavedCode, and reads the name and code
        // boxes. So the code is copied first and CleareText waits until afterwards.
        rt().vnPMCODE = mSavedCode;
        BtnBatch_Click();
    }
    CleareText();
}

void FInvWizard::BtnBatch_Click() {
    if (rt().vnPMCODE <= 0 || entry_->txtName->text().isEmpty() ||
        entry_->TxtCode->text().isEmpty())
        return;
    openBatchMaster(rt().vnPMCODE, entry_->txtName->text(), entry_->TxtCode->text(),
                    entry_->txtChemical->text());
}

void FInvWizard::BtnCancel_Click() {
    if (Messages::yes(QStringLiteral("Are you wish to exit this wizard"), QStringLiteral("Morvane"),
                      this))
        reject();
}

bool FInvWizard::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == entry_->txtAlias || watched == entry_->cmbItemType ||
         watched == entry_->txtBaseUnit)) {
        // Only the typist's Tab (or Enter, which moves as Tab) leaves the page: a page change,
        // a refusal's focus or a click elsewhere takes the focus away too.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const auto *box = static_cast<QWidget *>(watched);
        // Queued so that the running focus change can end first. The page is remembered with the
        // call: queued on page 1 but run when page 2 already shows, it does nothing. Shift+Tab has
        // a reason of its own in Qt and turns no page.
        if (reason == Qt::TabFocusReason && SSTab->currentWidget()->isAncestorOf(box))
            QMetaObject::invokeMethod(
                this,
                [this, page = page()] {
                    if (page == this->page())
                        BtnNext_Click();
                },
                Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == entry_->txttaxNo && enter) {
            entry_->lookUpTax();
            return true;
        }
        if (watched == entry_->grdUnits && (key->key() == Qt::Key_Delete)) {
            // Qt gives row -1 when no cell is current; plus 1 that is 0, and the range test drops
            // it. The third row has index 2, becomes 3 and removes units[2].
            const int row = entry_->grdUnits->currentIndex().row() + 1;
            if (row >= 1 && row <= entry_->units.size()) {
                // The product is new: no document can use its units.
                entry_->units.remove(row - 1);
                entry_->refreshUnits();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// What windowKey declines reaches QDialog, where Escape would reject the dialog without the
// question that BtnCancel_Click asks.
void FInvWizard::keyPressEvent(QKeyEvent *event) {
    if (!windowKey(this, event, [this] { BtnCancel_Click(); }))
        QDialog::keyPressEvent(event);
}

} // namespace tarvik::trading::stock::forms
