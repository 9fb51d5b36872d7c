/*
 * Builds the travel search window, turns its boxes into a FolderSearch and has the explorer window
 * list the result. The search does not call the explorer with the criteria: it leaves them in the
 * shared run-time state, then tells the explorer to show its list, so the state must be written
 * first. Date and amount boxes are checked when they lose focus and again when a search starts.
 * The party code found for a typed customer code travels beside the text, as the "Tag" property of
 * the customer code box. Searching, cancelling and closing hide the window, so its boxes keep
 * their contents for the next showing.
 */
#include "travel/reference/forms/FTravelSearch.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/ControlTargets.h"
#include "core/ui/FormNames.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "platform/Messages.h"
#include "travel/reference/forms/ExplorerForms.h"
#include "travel/reference/forms/FInvTravel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;

namespace {

QLineEdit *searchBox(QWidget *parent, const char *name, const char *tip = nullptr) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (tip)
        e->setToolTip(QString::fromLatin1(tip));
    return e;
}

QPushButton *searchButton(QWidget *parent, const char *name, const char *text) {
    auto *b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // click it. Here Enter is meant to move between the boxes.
    b->setAutoDefault(false);
    return b;
}

// An option group shown for the look of the window; the search does not read it.
QGroupBox *searchOptionGroup(QWidget *parent, const char *title,
                             std::initializer_list<const char *> items,
                             QRadioButton **first = nullptr) {
    // Radio buttons with the same parent exclude each other, so giving each group its own box lets
    // every group hold its own choice. If first is given, it receives the button of the first
    // item: for "Type" that is "All". The list must not be empty when the caller goes on to use
    // that pointer.
    auto *g = new QGroupBox(QString::fromLatin1(title), parent);
    auto *v = new QVBoxLayout(g);
    bool isFirst = true;
    for (const char *item : items) {
        auto *r = new QRadioButton(QString::fromLatin1(item), g);
        v->addWidget(r);
        if (isFirst && first)
            *first = r;
        isFirst = false;
    }
    return g;
}

// An empty or blank box gives a null QDate, which stands for no date entered.
QDate searchBoxDate(const QLineEdit *box) {
    const QString t = box->text().trimmed();
    return t.isEmpty() ? QDate() : core::parseDateText(t);
}

// Blank text gives no amount, and so does text that parseNumber refuses with a UserError; other
// exceptions pass through to the caller. An absent amount therefore differs from an entered zero.
std::optional<platform::Money> searchBoxAmount(const QLineEdit *box) {
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    try {
        return platform::Money::parseNumber(t);
    } catch (const platform::UserError &) {
        return std::nullopt;
    }
}

} // namespace

FTravelSearch::FTravelSearch(QWidget *parent) : QDialog(parent) {
    setObjectName(core::formNames::TravelSearch);
    setWindowTitle(QStringLiteral("Search..."));
    setModal(false);
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Search Parameters"));
    outer->addWidget(tabs);
    auto *g = new QGridLayout(page);
    const auto label = [page](const char *text) {
        return new QLabel(QString::fromLatin1(text), page);
    };
    txtInvDateF = searchBox(page, "txtInvDateF");
    txtInvDateT = searchBox(page, "txtInvDateT");
    txtCustUCode = searchBox(page, "txtCustUCode", "Cutomer Code");
    txtCustomerName = searchBox(page, "txtCustomerName", "Cutomer Name");
    txtLName = searchBox(page, "txtLName", "Last Name");
    txtFName = searchBox(page, "txtFName", "First Name");
    txtFolder = searchBox(page, "txtFolder");
    cmbStatus = new QComboBox(page);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    // The position in this list is what criteria() passes on as the status: "All" is 0, "Saved" 1,
    // "Refund" 3. Reordering or inserting entries changes the meaning of the number for whoever
    // reads the FolderSearch.
    cmbStatus->addItems({QStringLiteral("All"), QStringLiteral("Saved"), QStringLiteral("Invoiced"),
                         QStringLiteral("Refund"), QStringLiteral("Cancelled")});
    txtDepDate = searchBox(page, "txtDepDate");
    txtDepTo = searchBox(page, "txtDepTo");
    txtPNRLocation = searchBox(page, "txtPNRLocation");
    txtOwner = searchBox(page, "txtOwner");
    txtVoucherNo = searchBox(page, "txtVoucherNo");
    txtVenConfirm = searchBox(page, "txtVenConfirm", "Vendor Confirmation Number");
    txtTicketno = searchBox(page, "txtTicketno");
    txtDestination = searchBox(page, "txtDestination");
    txtInvAmtF = searchBox(page, "txtInvAmtF");
    txtInvAmtT = searchBox(page, "txtInvAmtT");
    int row = 0;
    // Lays out one grid row and moves the shared row counter on. Labels go in columns 0 and 2,
    // inputs in 1 and 3; with no second label, column 2 stays empty and the second input still
    // lines up in column 3. The ten calls below use rows 0 to 9, so the option groups land in row
    // 10 and the Pax List box in row 11.
    const auto pair = [&](const char *l1, QWidget *a, const char *l2, QWidget *b) {
        g->addWidget(label(l1), row, 0);
        g->addWidget(a, row, 1);
        if (b) {
            if (l2)
                g->addWidget(label(l2), row, 2);
            g->addWidget(b, row, 3);
        }
        ++row;
    };
    pair("Inv. Date From", txtInvDateF, "To", txtInvDateT);
    pair("Customer Name", txtCustUCode, nullptr, txtCustomerName);
    pair("Passenger Name", txtLName, nullptr, txtFName);
    pair("Folder No", txtFolder, " Status", cmbStatus);
    pair("Dep.Date From", txtDepDate, " To", txtDepTo);
    pair("PNR Location", txtPNRLocation, " BKD By", txtOwner);
    pair("Invoice No.", txtVoucherNo, " V.C.No.", txtVenConfirm);
    pair("Ticket No.", txtTicketno, nullptr, nullptr);
    pair("Destination", txtDestination, nullptr, nullptr);
    pair("Inv. Amount From", txtInvAmtF, "To", txtInvAmtT);
    auto *options = new QHBoxLayout;
    auto *type = searchOptionGroup(
        page, "Type",
        {"All", "Not Paid", "Invoiced", "Refund", "Cancelled", "Quotes", "Ticket not issued"},
        &optAll);
    optAll->setObjectName(QStringLiteral("optAll"));
    chkCostQuotes = new QCheckBox(QStringLiteral("Show Cost Quotes Only"), type);
    // The group's layout is the vertical one made in searchOptionGroup, so the check box lands
    // below the last radio button.
    type->layout()->addWidget(chkCostQuotes);
    options->addWidget(type);
    options->addWidget(searchOptionGroup(
        page, "Order", {"Creation Date", "Name", "Folder Number", "Departure Date"}));
    options->addWidget(searchOptionGroup(
        page, "Documents", {"Credit Note Number", "Invoice Number", "Folder Number"}));
    g->addLayout(options, row++, 0, 1, 4);
    chkPaxList = new QCheckBox(QStringLiteral("Pax List"), page);
    g->addWidget(chkPaxList, row++, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    BtnSearch = searchButton(this, "BtnSearch", "&Search");
    BtnClear = searchButton(this, "BtnClear", "Clea&r");
    BtnCancel = searchButton(this, "BtnCancel", "&Cancel");
    buttons->addWidget(BtnSearch);
    buttons->addWidget(BtnClear);
    buttons->addStretch(1);
    buttons->addWidget(BtnCancel);
    outer->addLayout(buttons);
    optAll->setChecked(true);

    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearch_Click(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClear_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    // textEdited fires for typing only, not for text set by the program. Code that changes or
    // clears this box itself must therefore keep the "Tag" property in step.
    connect(txtCustUCode, &QLineEdit::textEdited, this,
            [this](const QString &t) { customerCodeChanged(t); });
    for (QLineEdit *box : {txtInvDateF, txtInvDateT, txtDepDate, txtDepTo, txtInvAmtF, txtInvAmtT})
        box->installEventFilter(this);
    // The filter goes on every child so that Enter moves on from any of them. Qt keeps a filter
    // object once per watched object, so the boxes from the loop above are not checked twice. Only
    // widgets that exist by now are covered; one added later needs its own call.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Runs on every edit of the customer code and hands the customer name box to the lookup as its
// target. Because party starts empty and the property is written either way, a lookup that ends
// without a result under runGuarded does not leave the party of the previous text behind.
void FTravelSearch::customerCodeChanged(const QString &text) {
    QString party;
    core::runGuarded(this, [&] {
        party =
            core::LookupParty(rt().voConData, rt().vbExtCustomer, QStringLiteral("PRTYUSRCODE"),
                              text, {}, core::controlTarget(txtCustomerName), QStringLiteral("C"));
    });
    txtCustUCode->setProperty("Tag", party);
}

// Replaces the text with the form checkedDateText returns, or empties the box and tells the user.
// The box is cleared before the message: if the message takes the focus, the focus-out check can
// run again, and it then meets an empty box instead of the refused text.
void FTravelSearch::checkDate(QLineEdit *box) {
    const auto checked = checkedDateText(box->text());
    if (checked) {
        box->setText(*checked);
        return;
    }
    box->clear();
    platform::Messages::inform(QStringLiteral("Invalid Date"), core::programTitle(), this);
}

void FTravelSearch::checkAmount(QLineEdit *box) {
    const auto checked = checkedAmountText(box->text());
    if (checked) {
        box->setText(*checked);
        return;
    }
    box->clear();
    platform::Messages::inform(QStringLiteral("Invalid Number"), core::programTitle(), this);
}

// Reads the boxes as they stand and reports nothing to the user, so checkDate and checkAmount
// should have run first.
FolderSearch FTravelSearch::criteria() const {
    FolderSearch s;
    s.folderNo = txtFolder->text();
    s.invDateFrom = searchBoxDate(txtInvDateF);
    s.invDateTo = searchBoxDate(txtInvDateT);
    // A combo box without a selection has index -1, which is raised to 0 and so counts as "All".
    s.status = qMax(0, cmbStatus->currentIndex());
    // Kept apart from partyCode so the reader can tell "no code typed" from "a code typed that
    // matched no party": in the second case this is true while partyCode may be empty.
    s.customerCodeFilled = !txtCustUCode->text().trimmed().isEmpty();
    s.partyCode = txtCustUCode->property("Tag").toString();
    s.customerName = txtCustomerName->text();
    s.firstName = txtFName->text();
    s.lastName = txtLName->text();
    s.depDateFrom = searchBoxDate(txtDepDate);
    s.depDateTo = searchBoxDate(txtDepTo);
    s.pnrLocation = txtPNRLocation->text();
    s.invoiceNo = txtVoucherNo->text();
    s.destination = txtDestination->text();
    s.bookedBy = txtOwner->text();
    s.amountFrom = searchBoxAmount(txtInvAmtF);
    s.amountTo = searchBoxAmount(txtInvAmtT);
    s.ticketNo = txtTicketno->text();
    return s;
}

// A refused box is emptied and reported, but the search still goes on, without that limit. An
// explorer already loaded is reused; otherwise it is shown through the registry. If neither gives
// an FInvTravel, the criteria stay in the run-time state and the window is just hidden.
void FTravelSearch::BtnSearch_Click() {
    // A box still holding what its check refuses is checked first, as leaving it would.
    for (QLineEdit *box : {txtInvDateF, txtInvDateT, txtDepDate, txtDepTo})
        checkDate(box);
    for (QLineEdit *box : {txtInvAmtF, txtInvAmtT})
        checkAmount(box);
    rt().vbTravelSearch = true;
    // Despite the name, this holds a FolderSearch wrapped in a QVariant, not SQL text, and must be
    // read back as that type.
    rt().vsTravelSearchSQL = QVariant::fromValue(criteria());
    // Showing or refreshing the explorer runs other code that could delete this window, so it is
    // hidden at the end only if it still exists.
    QPointer<FTravelSearch> self(this);
    auto &forms = core::FormRegistry::instance();
    auto *explorer = qobject_cast<FInvTravel *>(forms.loadedForm(core::formNames::TravelExplorer));
    if (!explorer)
        explorer =
            qobject_cast<FInvTravel *>(showRegisteredForm(core::formNames::TravelExplorer, false));
    if (explorer) {
        explorer->setHeading(QStringLiteral("Folder"));
        // True only for the easy menu without the full one; with both flags set, the explorer
        // keeps its toolbar and head. Both are set on each search because a reused explorer may
        // still have the earlier setting.
        const bool easyOnly = rt().vbEasyMenu && !rt().vbFullMenu;
        explorer->Toolbar1->setVisible(!easyOnly);
        explorer->fmeHead->setVisible(!easyOnly);
        explorer->setMFlag(true);
        explorer->ShowListView(-1);
    }
    if (self)
        hide();
}

void FTravelSearch::BtnClear_Click() {
    core::ClearAllTextBoxes(this);
    // The party code is a property, not text, so it is reset separately. Otherwise the next search
    // would carry the old party with an empty code box.
    txtCustUCode->setProperty("Tag", QString());
}

void FTravelSearch::BtnCancel_Click() {
    // With only the easy menu in use, its toolbar window is brought back to normal size, provided
    // it is loaded.
    if (rt().vbEasyMenu && !rt().vbFullMenu)
        if (QWidget *easy = core::FormRegistry::instance().loadedForm(QStringLiteral("FToolbar")))
            easy->showNormal();
    hide();
}

// Focus loss is observed but not consumed, so the box still handles it. The isVisible() test keeps
// a hidden window from checking its boxes and raising messages. Enter is consumed by returning
// true, so neither the widget nor the dialog acts on it as well; push buttons are excepted and get
// the key as usual.
bool FTravelSearch::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        for (QLineEdit *box : {txtInvDateF, txtInvDateT, txtDepDate, txtDepTo})
            if (watched == box && isVisible())
                checkDate(box);
        for (QLineEdit *box : {txtInvAmtF, txtInvAmtT})
            if (watched == box && isVisible())
                checkAmount(box);
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            qobject_cast<QPushButton *>(watched) == nullptr) {
            focusNextChild(); // Enter moves on, as Tab does
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FTravelSearch::keyPressEvent(QKeyEvent *event) {
    const bool alt = event->modifiers() & Qt::AltModifier;
    // QDialog would answer Escape with its own reject(). Taking the key here sends it through
    // BtnCancel_Click, which also restores the easy menu's toolbar.
    if (event->key() == Qt::Key_Escape || (alt && event->key() == Qt::Key_C)) {
        BtnCancel_Click();
        return;
    }
    if (alt && event->key() == Qt::Key_S) {
        BtnSearch_Click();
        return;
    }
    if (alt && event->key() == Qt::Key_R) {
        BtnClear_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FTravelSearch::closeEvent(QCloseEvent *event) {
    // Closing only hides the window, so its boxes keep the last search; the program unloads it
    // through the form registry (or with its owner), which deletes it.
    event->ignore();
    hide();
}

void FTravelSearch::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The window is hidden and reused, so the starting box is set on each showing and not once in
    // the constructor.
    txtPNRLocation->setFocus();
}

} // namespace tarvik::travel::reference::forms
