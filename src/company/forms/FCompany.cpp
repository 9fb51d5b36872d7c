/*
 * Builds the company window, which has one face for typing in a company and another for picking
 * one from a list. The hidden List2 holds company codes in the same row order as the names in
 * List1 and ListSelect, so a row number is what leads from a name to its code. Two hidden boxes
 * hold the state that decides what Finish does: txtFind is "F" for a new company and "T" once
 * List1_DblClick has loaded an existing one, and TxtCode holds the code. Picking a company in
 * ListSelect writes its code to the shared run-time state, opens it, updates the main window and
 * closes this one.
 */
#include "company/forms/FCompany.h"

#include "company/CompanyStore.h"
#include "core/session/CompanyContext.h"
#include "core/session/DueAlerts.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/AlertWindow.h"
#include "core/ui/CompanyFormUnload.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::company::forms {

using core::rt;
using platform::Messages;

namespace {
using core::named;
// Must stay in calendar order, because cmdFinish_Click takes the position plus one as the month
// number: March is at index 2 and is sent as 3.
const QStringList kMonths{"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
} // namespace

// Widgets are created first, then connected, then filled. The row handlers use all three lists,
// and List_Fill sets rows and so runs those handlers, which is why filling comes last.
FCompany::FCompany(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FCompany"));
    setWindowTitle(QStringLiteral("Company"));

    // Entry face.
    Fme1 = named(new QFrame, "Fme1");
    TabComp = named(new QTabWidget, "TabComp");
    auto *general = new QWidget;
    auto *g = new QFormLayout(general);
    txtComName = named(new QLineEdit, "txtComName");
    // textEdited reports typing but not setText, so the setText inside does not call the handler
    // again, and a name loaded by List1_DblClick keeps the case it was stored in.
    connect(txtComName, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Every typed character is upper case.
        const int at = txtComName->cursorPosition();
        // setText moves the cursor to the end. Without the saved position, typing in the middle of
        // a name would jump to its end after each letter.
        txtComName->setText(text.toUpper());
        txtComName->setCursorPosition(at);
    });
    txtStreet1 = named(new QLineEdit, "txtStreet1");
    txtStreet2 = named(new QLineEdit, "txtStreet2");
    txtTown = named(new QLineEdit, "txtTown");
    txtCountry = named(new QLineEdit, "txtCountry");
    txtPin = named(new QLineEdit, "txtPin");
    txtPhone = named(new QLineEdit, "txtPhone");
    txtFax = named(new QLineEdit, "txtFax");
    txtEmail = named(new QLineEdit, "txtEmail");
    txtWeb = named(new QLineEdit, "txtWeb");
    txtVatNo = named(new QLineEdit, "txtVatNo");
    lblDlNo = named(new QLabel(QStringLiteral("Dl. Nos")), "lblDlNo");
    txtDlNo1 = named(new QLineEdit, "txtDlNo1");
    txtDlNo2 = named(new QLineEdit, "txtDlNo2");
    cmbYear = named(new QComboBox, "cmbYear");
    cmbMonth = named(new QComboBox, "cmbMonth");
    cmbMonth->addItems(kMonths);
    chkDefault = named(new QCheckBox(QStringLiteral("Default Selection")), "chkDefault");
    g->addRow(QStringLiteral("Company Name"), txtComName);
    g->addRow(QStringLiteral("Street 1"), txtStreet1);
    g->addRow(QStringLiteral("Street 2"), txtStreet2);
    g->addRow(QStringLiteral("Town"), txtTown);
    g->addRow(QStringLiteral("Country"), txtCountry);
    g->addRow(QStringLiteral("PIN"), txtPin);
    g->addRow(QStringLiteral("Phone"), txtPhone);
    g->addRow(QStringLiteral("Fax"), txtFax);
    g->addRow(QStringLiteral("E-mail"), txtEmail);
    g->addRow(QStringLiteral("Web Site"), txtWeb);
    g->addRow(QStringLiteral("VAT No"), txtVatNo);
    auto *dl = new QHBoxLayout;
    dl->addWidget(txtDlNo1);
    dl->addWidget(txtDlNo2);
    g->addRow(lblDlNo, dl);
    auto *fy = new QHBoxLayout;
    fy->addWidget(cmbYear);
    fy->addWidget(cmbMonth);
    g->addRow(QStringLiteral("Financial Year Start"), fy);
    g->addRow(chkDefault);
    TabComp->addTab(general, QStringLiteral("General"));

    auto *operations = new QWidget;
    auto *o = new QVBoxLayout(operations);
    lstMaintain = named(new QListWidget, "lstMaintain");
    lstMaintain->addItems(
        {QStringLiteral("Accounts with Inventory"), QStringLiteral("Accounts Only")});
    auto *security = new QGroupBox(QStringLiteral("Security"));
    auto *sf = new QFormLayout(security);
    txtSecurity = named(new QLineEdit, "txtSecurity");
    txtSecurity->setEchoMode(QLineEdit::Password);
    chkSecurity = named(new QCheckBox(QStringLiteral("Security Control  [Yes/No]")), "chkSecurity");
    sf->addRow(QStringLiteral("Password"), txtSecurity);
    sf->addRow(chkSecurity);
    auto *currency = new QGroupBox(QStringLiteral("Currency"));
    auto *cf = new QFormLayout(currency);
    chkMultiCurrency =
        named(new QCheckBox(QStringLiteral("Allow Multi Currency")), "chkMultiCurrency");
    txtCurrency = named(new QLineEdit, "txtCurrency");
    // Hidden and not part of the layout. cmdFinish_Click reads it as a number and an empty box
    // would give 0, so the 1 is put back wherever the boxes are emptied.
    txtCurrencyCode = named(new QLineEdit(QStringLiteral("1")), "txtCurrencyCode");
    txtCurrencyCode->setVisible(false);
    cf->addRow(chkMultiCurrency);
    cf->addRow(QStringLiteral("Currency"), txtCurrency);
    chkAutoCoding = named(new QCheckBox(QStringLiteral("Auto Coding")), "chkAutoCoding");
    o->addWidget(new QLabel(QStringLiteral("Maintain")));
    o->addWidget(lstMaintain);
    o->addWidget(security);
    o->addWidget(currency);
    o->addWidget(chkAutoCoding);
    TabComp->addTab(operations, QStringLiteral("Operations"));

    cmdBack = named(new QPushButton(QStringLiteral("Back")), "cmdBack");
    cmdNext = named(new QPushButton(QStringLiteral("Next")), "cmdNext");
    cmdFinish = named(new QPushButton(QStringLiteral("&Finish")), "cmdFinish");
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel")), "cmdCancel");
    List1 = named(new QListWidget, "List1");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdBack, cmdNext, cmdFinish, cmdCancel})
        buttons->addWidget(b);
    auto *entry = new QHBoxLayout(Fme1);
    auto *left = new QVBoxLayout;
    left->addWidget(TabComp);
    left->addLayout(buttons);
    entry->addLayout(left, 3);
    entry->addWidget(List1, 1);

    // Selection face.
    Fme2 = named(new QFrame, "Fme2");
    Frame1 = named(new QFrame(Fme2), "Frame1");
    lblHeading = named(new QLabel(QStringLiteral("Company Information"), Fme2), "lblHeading");
    ListSelect = named(new QListWidget(Frame1), "ListSelect");
    auto *fl = new QVBoxLayout(Frame1);
    fl->addWidget(ListSelect);
    for (const char *hint : {"F2 - ADD NEW COMPANY", "F3 - EDIT COMPANY", "F4 - DELETE COMPANY"})
        fl->addWidget(new QLabel(QString::fromLatin1(hint)));
    // Fme2 has no layout, so it gets no size from its children and needs this minimum. The
    // children are placed by hand, and resizeEvent moves them later.
    Fme2->setMinimumSize(420, 320);
    lblHeading->setGeometry(0, 0, 320, 24);
    Frame1->setGeometry(0, 30, 340, 280);

    // These three hold state rather than input: the new or existing marker, the company code, and
    // the codes behind the visible names.
    txtFind = named(new QLineEdit(this), "txtFind");
    TxtCode = named(new QLineEdit(this), "TxtCode");
    List2 = named(new QListWidget(this), "List2");
    // The casts give the braced list a single element type, which the loop needs in order to
    // deduce it.
    for (QWidget *hidden : {static_cast<QWidget *>(txtFind), static_cast<QWidget *>(TxtCode),
                            static_cast<QWidget *>(List2)})
        hidden->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Fme1);
    layout->addWidget(Fme2);

    // Back and Next are clamped, so with two tabs the index stays at 0 or 1 however often they are
    // pressed.
    connect(cmdBack, &QPushButton::clicked, this,
            [this] { TabComp->setCurrentIndex(qMax(0, TabComp->currentIndex() - 1)); });
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        TabComp->setCurrentIndex(qMin(TabComp->count() - 1, TabComp->currentIndex() + 1));
    });
    connect(cmdFinish, &QPushButton::clicked, this, &FCompany::cmdFinish_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FCompany::cmdCancel_Click);
    // The two visible lists follow each other, and both move List2. If List1 goes to row 2, it
    // sets ListSelect to 2; that handler finds List1 already on 2 and stops, so the signals do not
    // go round in a circle.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        List2->setCurrentRow(row);
        if (ListSelect->currentRow() != row)
            ListSelect->setCurrentRow(row);
    });
    connect(ListSelect, &QListWidget::currentRowChanged, this, [this](int row) {
        List2->setCurrentRow(row);
        if (List1->currentRow() != row)
            List1->setCurrentRow(row);
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    // Forms of the company that was open are unloaded before another is opened, as eventFilter
    // does for the Enter key.
    connect(ListSelect, &QListWidget::itemDoubleClicked, this, [this] {
        core::UnloadCompanyForms();
        selectCompany();
    });
    // The list handles keys such as the arrows itself, so they would not reach this window's
    // keyPressEvent. The filter sees them first.
    ListSelect->installEventFilter(this);

    // Opening: boxes emptied, lists filled, first tab, a new company.
    lblDlNo->setVisible(false);
    txtDlNo1->setVisible(false);
    txtDlNo2->setVisible(false);
    core::ClearAllTextBoxes(this);
    // The currency code here and the "F" below are set after the boxes are emptied, or they would
    // be wiped with the rest.
    txtCurrencyCode->setText(QStringLiteral("1"));
    List_Fill();
    cancelCloses_ = true;
    TabComp->setCurrentIndex(0);
    txtFind->setText(QStringLiteral("F"));
    lstMaintain->setCurrentRow(0);
    const QDate working = rt().workingDate();
    // Offers ten years back from today up to 2100: in 2025 that is 2015 to 2100, 86 entries.
    for (int y = QDate::currentDate().year() - 10; y <= 2100; ++y)
        cmbYear->addItem(QString::number(y));
    // findText gives -1 for a year outside the list, which leaves nothing selected, and
    // cmdFinish_Click then sends 0 as the start year.
    cmbYear->setCurrentIndex(cmbYear->findText(QString::number(working.year())));
    // Index 3 is April, so a form left as it opens sends month 4.
    cmbMonth->setCurrentIndex(3);
}

// The three lists are emptied together even when the system database is not open, so names and
// codes cannot be left over from different fills.
void FCompany::List_Fill() {
    List1->clear();
    ListSelect->clear();
    List2->clear();
    if (!rt().voConSystem.isOpen())
        return;
    core::runGuarded(this, [&] {
        // One pass adds one item to each list, which is what keeps a row number pointing at the
        // same company in all three.
        for (const CompanyListEntry &c : listCompanies(rt().voConSystem)) {
            ListSelect->addItem(c.name);
            List1->addItem(c.name);
            List2->addItem(c.code);
        }
    });
    // With no companies the current row stays -1, which selectCompany and List1_DblClick both
    // reject.
    if (List2->count() > 0) {
        ListSelect->setCurrentRow(0);
        List1->setCurrentRow(0);
        List2->setCurrentRow(0);
    }
}

// The constructor hides neither face, so the choice is made by calling this or showSelectionFace.
// Hiding one gives its room in the shared layout to the other.
void FCompany::showEntryFace() {
    Fme2->hide();
    Fme1->show();
    txtComName->setFocus();
}

void FCompany::showSelectionFace() {
    Fme1->hide();
    Fme2->show();
    if (ListSelect->isEnabled())
        ListSelect->setFocus();
}

// Puts the form back to entering a new company. The marker and the currency code are text boxes as
// well, so they are set again after the clearing.
void FCompany::clearBoxes() {
    core::ClearAllTextBoxes(this);
    txtCurrencyCode->setText(QStringLiteral("1"));
    txtFind->setText(QStringLiteral("F"));
}

// Looks the widget up by its object name, so the names given in the constructor must match the
// field names that checkNewCompany returns. An unknown name leaves tab and focus as they are.
void FCompany::focusField(const QString &name) {
    if (auto *w = findChild<QWidget *>(name)) {
        TabComp->setCurrentIndex(0);
        w->setFocus();
    }
}

// Cancel closes the window until a company has been created in it; after that it empties the boxes
// and leaves the window open.
void FCompany::cmdCancel_Click() {
    if (cancelCloses_) {
        close();
        return;
    }
    clearBoxes();
}

// Collects the boxes, checks them, then either creates a company or marks a loaded one as the
// default. The check comes before that choice, so a loaded company has to pass it too.
void FCompany::cmdFinish_Click() {
    NewCompany c;
    c.name = txtComName->text();
    c.street1 = txtStreet1->text();
    c.street2 = txtStreet2->text();
    c.town = txtTown->text();
    c.country = txtCountry->text();
    c.pin = txtPin->text();
    c.phone = txtPhone->text();
    c.fax = txtFax->text();
    c.email = txtEmail->text();
    c.web = txtWeb->text();
    c.vatNo = txtVatNo->text();
    c.dlNo1 = txtDlNo1->text();
    c.dlNo2 = txtDlNo2->text();
    c.security = txtSecurity->text();
    c.currencyCode = txtCurrencyCode->text().toLongLong();
    // With no row selected currentRow is -1, which is raised to 0, the entry "Accounts with
    // Inventory".
    c.maintainIndex = qMax(0, lstMaintain->currentRow());
    c.startYear = cmbYear->currentIndex() >= 0 ? cmbYear->currentText().toInt() : 0;
    // Indexes start at 0 and months at 1; no selection is -1 and becomes 0.
    c.startMonth = cmbMonth->currentIndex() + 1;
    c.makeDefault = chkDefault->isChecked();

    if (auto failed = checkNewCompany(c)) {
        // The failed check carries its own message, title and field name; an empty title falls
        // back to the program's.
        Messages::inform(failed->message,
                         failed->title.isEmpty() ? core::programTitle() : failed->title, this);
        focusField(failed->field);
        return;
    }
    const platform::Db &system = rt().voConSystem;
    try {
        // Creating needs both the "F" marker and an empty code. A loaded company has "T" and goes
        // to the second branch, which sets the default mark and needs the box ticked.
        if (txtFind->text() == QLatin1String("F") && TxtCode->text().isEmpty()) {
            if (isDuplicateCompanyName(system, c.name)) {
                Messages::inform(QStringLiteral("Duplicate Name"), core::programTitle(), this);
                TxtCode->clear();
                focusField(QStringLiteral("txtComName"));
                return;
            }
            TxtCode->setText(nextCompanyCode(system));
            // The open company stays open: the new one is opened by selecting it.
            createCompany(system, c);
            // From here on Cancel clears instead of closing. The boxes are emptied and the lists
            // read again before the selection face appears, so the new company is already in it.
            cancelCloses_ = false;
            clearBoxes();
            List_Fill();
            showSelectionFace();
            ListSelect->setFocus();
        } else if (txtFind->text() == QLatin1String("T") && chkDefault->isChecked()) {
            makeDefaultCompany(system, TxtCode->text().trimmed());
            close();
        }
    } catch (const platform::UserError &e) {
        // The code may have been filled in just before createCompany failed. Left there, it would
        // fail the empty test above, and pressing Finish again would create nothing.
        TxtCode->clear();
        Messages::inform(e.message(), core::programTitle(), this);
    }
}

// Loads the picked company into the boxes. The row is checked against List2, because the code is
// read from there.
void FCompany::List1_DblClick() {
    const int row = List1->currentRow();
    if (row < 0 || row >= List2->count())
        return;
    core::runGuarded(this, [&] {
        const auto r = rt().voConSystem.row(
            QStringLiteral("SELECT * FROM QEL0000 WHERE COCODE = ?"), {List2->item(row)->text()});
        // A code that no longer has a row leaves the boxes and the marker unchanged.
        if (!r)
            return;
        // The marker and the code are set together, and they send the next Finish to the
        // default-mark branch instead of creating a second company.
        txtFind->setText(QStringLiteral("T"));
        TxtCode->setText(r->text(QStringLiteral("COCODE")));
        txtComName->setText(r->text(QStringLiteral("CHEAD")));
        txtStreet1->setText(r->text(QStringLiteral("CSTREET1")));
        txtStreet2->setText(r->text(QStringLiteral("CSTREET2")));
        txtTown->setText(r->text(QStringLiteral("CTOWN")));
        txtCountry->setText(r->text(QStringLiteral("CCOUNTRY")));
        txtPin->setText(r->text(QStringLiteral("CPIN")));
        txtPhone->setText(r->text(QStringLiteral("CPHONE")));
        txtFax->setText(r->text(QStringLiteral("CFAX")));
        txtEmail->setText(r->text(QStringLiteral("CEMAIL")));
        txtWeb->setText(r->text(QStringLiteral("CWEB")));
        txtVatNo->setText(r->text(QStringLiteral("CVATNO")));
    });
}

// The order matters: the code goes into the shared state, the company is opened, and then its
// dates are used for the year and the caption.
void FCompany::selectCompany() {
    const int row = ListSelect->currentRow();
    if (row < 0 || row >= List2->count())
        return;
    auto &s = rt();
    s.vsCOCODE = List2->item(row)->text().trimmed();
    core::OpenCompany(s.vsCOCODE);
    // Read after OpenCompany, so it comes from the start date as that call leaves it: a start of 1
    // April 2024 gives "2024".
    s.vsYEARID = QString::number(s.vdSDATE.year());
    try {
        // There may be no main window; the caption and toolbar are then skipped, while closing and
        // the alerts still go ahead.
        if (s.mainWindow) {
            s.mainWindow->setMainCaption(s.vsCHEAD.trimmed() + QStringLiteral("  From  ") +
                                         platform::dates::toDisplay(s.vdSDATE) +
                                         QStringLiteral("  To  ") +
                                         platform::dates::toDisplay(s.vdEDATE));
            s.mainWindow->setToolbarEnabled(true);
            if (QWidget *main = s.mainWindow->widget())
                main->show();
        }
        // Closing comes before the alerts, so they are shown once this window is out of the way.
        close();
        core::ShowTodaysAlerts();
    } catch (const std::exception &e) {
        Messages::inform(QString::fromUtf8(e.what()), core::programTitle(), this);
    }
}

bool FCompany::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ListSelect && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape in the list ends the program's event loop. Returning true keeps the key from
        // keyPressEvent, where Escape would do no more than close this window.
        if (key->key() == Qt::Key_Escape) {
            QCoreApplication::exit(0);
            return true;
        }
        // Any key in the list closes the open company's forms first.
        core::UnloadCompanyForms();
        // Enter is used up here. Other keys go on to the list, so the arrows still move the
        // selection.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            selectCompany();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that the focused child did not use. The Alt test looks at one bit, so
// Alt+Shift+C counts as Alt+C too.
void FCompany::keyPressEvent(QKeyEvent *event) {
    if (event->modifiers() & Qt::AltModifier) {
        if (event->key() == Qt::Key_C)
            return cmdCancel_Click();
        if (event->key() == Qt::Key_F)
            return cmdFinish_Click();
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        // Frame1 is visible while the selection face is showing, and Escape then closes at once.
        // On the entry face it follows the Cancel rule.
        if (Frame1->isVisible())
            close();
        else
            cmdCancel_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next field, as Tab does.
        focusNextChild();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Moves the two hand-placed children sideways and keeps their height. With Fme2 420 wide, the
// frame goes to 210 - 166 = 44 and the heading to 210 - 106 = 104, as the divisions drop the
// fraction; qMax stops a narrow window from giving a negative position.
void FCompany::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // 2500 and 1600 twips at 15 twips a pixel, about the window's centre.
    Frame1->move(qMax(0, Fme2->width() / 2 - 2500 / 15), Frame1->y());
    lblHeading->move(qMax(0, Fme2->width() / 2 - 1600 / 15), lblHeading->y());
}

} // namespace tarvik::company::forms
