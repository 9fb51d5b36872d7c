/*
 * Collects the details of one customer or supplier card entry in a modal dialog and hands it to
 * the shared ClassCredit object. The constructor binds the dialog there, and OK checks the boxes,
 * binds again and replaces the last entry held. The entry goes on reading the dialog's fields, so
 * a finished or cancelled dialog is hidden and not emptied, and the destructor releases the
 * binding. Amount, commission and total are kept in step by change signals, while the Tag property
 * and txtVrType decide between customer and supplier wording.
 */
#include "accounts/cashbank/forms/FCustCard.h"

#include "accounts/cashbank/forms/CardPick.h"
#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/ClassFormSeting.h"
#include "core/grid/KeyFilters.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// Reads a box on another form by object name. A missing form and a missing box both give a null
// string, so the caller needs no check of its own.
QString amountBox(const QWidget *form, const char *name) {
    const auto *box = form ? form->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
    return box ? box->text() : QString();
}

} // namespace

FCustCard::FCustCard(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCustCard"));
    setModal(true);
    setWindowTitle(QStringLiteral("Customer Card Details"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    SSTab1 = named<QTabWidget>(this, "SSTab1");
    auto *page = new QWidget(SSTab1);
    SSTab1->addTab(page, QStringLiteral("           Customer Card Details"));
    auto text = [&](const char *name) { return named<QLineEdit>(page, name); };
    txtCardName = text("txtCardName");
    txtCardNo = text("txtCardNo");
    txtDate = text("txtDate");
    txtCustomer = text("txtCustomer");
    txtPRTYCODE = text("txtPRTYCODE");
    txtCardType = text("txtCardType");
    txtCardId = text("txtCardId");
    txtPosting = text("txtPosting");
    txtCardNumber = text("txtCardNumber");
    txtCardNumber->setMaxLength(30);
    txtValidFrom = text("txtValidFrom");
    txtValidTo = text("txtValidTo");
    txtSecurityCode = text("txtSecurityCode");
    txtSecurityCode->setMaxLength(10);
    // Password mode masks the display only; text() still returns what was typed.
    txtSecurityCode->setEchoMode(QLineEdit::Password);
    txtIssueNo = text("txtIssueNo");
    txtAmount = text("txtAmount");
    txtCommission = text("txtCommission");
    txtTotal = text("txtTotal");
    txtAuthCode = text("txtAuthCode");
    txtInvoiceNo = text("txtInvoiceNo");
    txtInvoiceType = text("txtInvoiceType");
    txtVrType = text("txtVrType");
    // Hidden, but working parts of the dialog: a change in txtVrType rewords the captions, and
    // txtCardNo and txtCardId feed the commission lookup.
    for (QLineEdit *hidden :
         {txtCardNo, txtPRTYCODE, txtCardId, txtPosting, txtInvoiceNo, txtInvoiceType, txtVrType})
        hidden->setVisible(false);
    // Read-only stops typing, not setText, so the month and year combos can still fill the two
    // validity boxes.
    for (QLineEdit *picked : {txtCardName, txtCustomer, txtCardType, txtValidFrom, txtValidTo})
        picked->setReadOnly(true);
    for (QLineEdit *amount : {txtAmount, txtCommission, txtTotal})
        amount->setAlignment(Qt::AlignRight);
    auto combo = [&](const char *name) {
        auto *c = named<QComboBox>(page, name);
        // The month combos get no items here, so they have to be editable to show a month at all.
        c->setEditable(true);
        return c;
    };
    cmbMonth = combo("cmbMonth");
    cmbYear = combo("cmbYear");
    cmbMonth1 = combo("cmbMonth1");
    cmbYear1 = combo("cmbYear1");
    const QStringList years = cardYears(QDate::currentDate().year());
    cmbYear->addItems(years);
    cmbYear1->addItems(years);
    BtnH2CreditNo = button(page, "BtnH2CreditNo", QStringLiteral("..."));
    BtnH2PrtyCode = button(page, "BtnH2PrtyCode", QStringLiteral("..."));
    BtnH2CardId = button(page, "BtnH2CardId", QStringLiteral("..."));
    BtnHDate = button(page, "BtnHDate", QStringLiteral("..."));
    BtnSave = button(this, "BtnSave", QStringLiteral("&OK"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));
    lab39 = label(page, "lab39", QStringLiteral(" Customer"));

    auto *grid = new QGridLayout(page);
    int row = 0;
    // The row counter is captured by reference and moves on with each call, so the order of the
    // calls below is the order on screen.
    auto put = [&](QWidget *caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(a, row, 1);
        if (b)
            grid->addWidget(b, row, 2);
        if (c)
            grid->addWidget(c, row, 3);
        ++row;
    };
    auto cap = [&](const char *name, const char *t) {
        return label(page, name, QString::fromLatin1(t));
    };
    put(cap("lblPDQ", " PDQ"), txtCardName, BtnH2CreditNo);
    put(cap("lblDate", " Date"), txtDate, BtnHDate);
    put(lab39, txtCustomer, BtnH2PrtyCode);
    put(cap("lblCardType", " Card Type"), txtCardType, BtnH2CardId);
    put(cap("lblCardNumber", " Card Number"), txtCardNumber);
    put(cap("lblValidFrom", " Valid From"), cmbMonth, cmbYear, txtValidFrom);
    put(cap("lblValidTo", " Valid To"), cmbMonth1, cmbYear1, txtValidTo);
    put(cap("lblSecurityCode", " Security Code"), txtSecurityCode);
    put(cap("lblIssueNo", " Issue No"), txtIssueNo);
    put(cap("lblAmount", " Amount"), txtAmount);
    put(cap("lblCommission", " Commission"), txtCommission);
    put(cap("lblTotal", " Total"), txtTotal);
    put(cap("lblAuthCode", " Authorisation Code"), txtAuthCode);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(BtnSave, &QPushButton::clicked, this, &FCustCard::BtnSave_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FCustCard::BtnCancel_Click);
    connect(BtnH2CreditNo, &QPushButton::clicked, this, &FCustCard::BtnH2CreditNo_Click);
    connect(BtnH2PrtyCode, &QPushButton::clicked, this, &FCustCard::BtnH2PrtyCode_Click);
    connect(BtnH2CardId, &QPushButton::clicked, this, &FCustCard::BtnH2CardId_Click);
    connect(BtnHDate, &QPushButton::clicked, this, &FCustCard::BtnHDate_Click);
    connect(txtAmount, &QLineEdit::textChanged, this, &FCustCard::amountChanged);
    connect(txtCommission, &QLineEdit::textChanged, this, &FCustCard::commissionChanged);
    connect(txtVrType, &QLineEdit::textChanged, this, &FCustCard::vrTypeChanged);
    // Resets unusable input that starts with a digit to "0". The setText fires this handler once
    // more, and the comparison with "0" ends it there; without that test it could call itself
    // again.
    connect(txtIssueNo, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!t.isEmpty() && issueNumberOf(t) == 0 && t.trimmed() != QStringLiteral("0") &&
            t.at(0).isDigit())
            txtIssueNo->setText(QStringLiteral("0"));
    });
    // Builds the handler for one month and year pair. The pointers are captured by value because
    // the handler outlives this call and its parameters.
    auto compose = [](QComboBox *month, QComboBox *year, QLineEdit *box) {
        return [month, year, box] {
            box->setText(composeValidDate(month->currentText(), year->currentText()));
        };
    };
    for (QComboBox *c : {cmbMonth, cmbYear})
        connect(c, &QComboBox::currentTextChanged, this, compose(cmbMonth, cmbYear, txtValidFrom));
    for (QComboBox *c : {cmbMonth1, cmbYear1})
        connect(c, &QComboBox::currentTextChanged, this, compose(cmbMonth1, cmbYear1, txtValidTo));
    // Comes after the last widget is created, since the filter reaches only the children that
    // exist now.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Load.
    FrmI = 1;
    txtDate->setText(platform::dates::toDisplay(rt().vdProgramDate));
    const QDate today = QDate::currentDate();
    // Has to follow the connects above: setting the month fires the compose handler, which is how
    // txtValidFrom and txtValidTo get their first values.
    for (QComboBox *m : {cmbMonth, cmbMonth1})
        m->setEditText(QString::number(today.month()));
    for (QComboBox *y : {cmbYear, cmbYear1})
        y->setCurrentText(QString::number(today.year()));
    // Bound last, once all boxes exist and hold their starting values.
    ClassCredit::instance().bindDialog(this);
}

// Releases the binding only if it is still this dialog's. A dialog created later has bound itself
// in its constructor and must not lose that.
FCustCard::~FCustCard() {
    // The pending entry reads these fields: it goes with them.
    if (ClassCredit::instance().dialog() == this)
        ClassCredit::instance().bindDialog(nullptr);
}

// Finds a field by its object name, line edits first, then combos. An unknown name gives a null
// string, so renaming a control shows up as an empty value and not as an error.
QString FCustCard::fieldText(const QString &control) const {
    if (const auto *box = findChild<QLineEdit *>(control))
        return box->text();
    if (const auto *c = findChild<QComboBox *>(control))
        return c->currentText();
    return {};
}

// Writes a field by object name and ignores an unknown one. Setting the text fires the change
// handlers, so writing txtAmount also works out the commission and total. For a combo the text
// need not be among its items.
void FCustCard::setFieldText(const QString &control, const QString &text) {
    if (auto *box = findChild<QLineEdit *>(control))
        box->setText(text);
    else if (auto *c = findChild<QComboBox *>(control))
        c->setEditText(text);
}

void FCustCard::showModal() {
    open(); // modal to the program without a loop of its own: the caller has nothing after it
}

// While FrmI is 1, as the constructor leaves it, closing becomes hiding and the fields keep their
// contents. Any other value lets the dialog go for good.
void FCustCard::Form_Unload(int &Cancel) {
    if (FrmI == 1) {
        Cancel = 1;
        hide();
    }
}

// Asks Form_Unload first: a cancelled close ignores the event, so the dialog, already hidden,
// stays alive. Otherwise deleteLater destroys it only after this handler has returned to the event
// loop.
void FCustCard::closeEvent(QCloseEvent *event) {
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    deleteLater(); // a real unload: the next show loads the dialog again
}

// QDialog's own ways out, such as its Escape handling, end here and take the Cancel path.
// BtnCancel_Click must therefore call done() and not reject(), which would lead straight back.
void FCustCard::reject() {
    BtnCancel_Click();
}

// An unset property reads as an empty string, and that is the case in which txtVrType decides
// between customer and supplier.
QString FCustCard::tag() const {
    return property("Tag").toString();
}

// Looks up the commission for the chosen processor and card type, then sets the total. If the
// lookup returns nothing, the commission already in the box is used. With 200.00 and a commission
// of 3.00 the total becomes 203.00. A zero amount changes nothing.
void FCustCard::amountChanged() {
    const platform::Money amount = cellAmount(txtAmount->text());
    if (amount.isZero())
        return;
    if (const auto c = cardCommission(rt().voConData, cellNumber(txtCardNo->text()),
                                      cellNumber(txtCardId->text()), amount))
        txtCommission->setText(c->toString(2));
    // Written here too, because commissionChanged does not run when the commission text stays the
    // same and returns early when it is zero.
    txtTotal->setText((amount + cellAmount(txtCommission->text())).toString(2));
}

void FCustCard::commissionChanged() {
    const platform::Money commission = cellAmount(txtCommission->text());
    if (commission.isZero())
        return;
    // No handler is connected to txtTotal, so the update ends here and does not run back into the
    // amount.
    txtTotal->setText((cellAmount(txtAmount->text()) + commission).toString(2));
}

// Tag outranks the type: with Tag "Supplier" the wording is for a supplier whatever txtVrType
// holds, and only an empty Tag lets CardPayment decide. A different Tag leaves the captions alone.
// The signal comes from txtVrType, so Tag must be set first to count.
void FCustCard::vrTypeChanged() {
    const QString t = tag();
    const bool payment = cellNumber(txtVrType->text()) == CardPayment;
    bool supplier = false;
    if (t == u"Customer" || (t.isEmpty() && !payment))
        supplier = false;
    else if (t == u"Supplier" || (t.isEmpty() && payment))
        supplier = true;
    else
        return;
    const QString who = supplier ? QStringLiteral("Supplier") : QStringLiteral("Customer");
    setWindowTitle(who + QStringLiteral(" Card Details"));
    lab39->setText(u' ' + who);
    SSTab1->setTabText(0, QStringLiteral("           ") + who + QStringLiteral(" Card Details"));
}

// Rewrites a date that parses in the program's display form. One that does not parse brings up
// message 7 and is replaced by the program date, so the box is not left holding unreadable text.
void FCustCard::dateLeft() {
    const QDate d = platform::dates::parseDisplay(txtDate->text().trimmed());
    if (d.isValid()) {
        txtDate->setText(platform::dates::toDisplay(d));
        return;
    }
    Messages::show(core::GetMessageText(7), core::programTitle(), Buttons::Ok, Icon::None, this);
    txtDate->setText(platform::dates::toDisplay(rt().vdProgramDate));
}

void FCustCard::BtnSave_Click() {
    // The form may not be open; amountBox then passes an empty string on to the check.
    QWidget *ageing = core::GetFormByName(QStringLiteral("FAgeIng"));
    const QString panel = rt().mainWindow ? rt().mainWindow->panelText(4) : QString();
    const CardDialogBoxes boxes{txtCardName->text(),
                                txtCustomer->text(),
                                txtCardType->text(),
                                txtAmount->text(),
                                txtInvoiceType->text(),
                                panel,
                                amountBox(ageing, "txtAmount"),
                                amountBox(ageing, "txtAmountPay")};
    // A value here is the id of the message to show. The dialog stays open with its fields
    // untouched, and no entry has been removed yet.
    if (const auto id = checkCardEntry(boxes)) {
        Messages::inform(core::GetMessageText(*id), core::programTitle(), this);
        return;
    }
    ClassCredit &cards = ClassCredit::instance();
    // Bound again because another dialog may have taken the binding since this one was built.
    cards.bindDialog(this);
    // Drops the last entry before the new one is added, so a second OK replaces the entry of the
    // first. With one entry held, RemoveItem(1) runs and then addEntry.
    if (cards.count() > 0)
        cards.RemoveItem(cards.count());
    cards.addEntry(issueNumberOf(txtIssueNo->text()));
    done(Accepted);
}

void FCustCard::BtnCancel_Click() {
    QDialog::done(Rejected); // nothing is undone: a pending entry reads these fields
}

// Opens the three lists at one common place, given in twips at 15 to the pixel. With the dialog at
// y 100 and the button at 40, the top is 140 * 15 + 1200 = 3300.
void FCustCard::pick(const lookup::LookupQuery &query, const char *heading, const char *key) {
    cardPick(this, query, QString::fromLatin1(heading), QString::fromLatin1(key),
             qint64(y() + BtnH2CreditNo->y()) * 15 + 1200,
             qint64(x() + txtCardName->x()) * 15 - 1180);
}

void FCustCard::BtnH2CreditNo_Click() {
    pick(QStringLiteral("SELECT PDID,CARDNO,NACCODEAC,NACCODECOM FROM TCPDQ"),
         "<Credit Card                                                         "
         "|<CardNo                               |",
         "CreditNo");
}

void FCustCard::BtnH2PrtyCode_Click() {
    const QString t = tag();
    // For the tags Customer and Supplier and for no tag, this gives the same answer as
    // vrTypeChanged; change both together, or the caption and the list will disagree.
    const bool suppliers =
        t == u"Supplier" || (t != u"Customer" && cellNumber(txtVrType->text()) == CardPayment);
    // The table name comes from two constants and is put in as text, since a placeholder cannot
    // stand for a table; the party kind is bound as a value. Suppliers stay on QEL0002 whatever
    // vbExtCustomer says.
    const QString table =
        !suppliers && rt().vbExtCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
    pick({QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM %1 WHERE "
                         "PRTYCUSTORSUPP=? ORDER BY PRTYNAME")
              .arg(table),
          {suppliers ? 1 : 0}},
         "<Party Name                                                         "
         "|<Party Code                               |",
         "CustNo");
}

void FCustCard::BtnH2CardId_Click() {
    const qint64 cardNo = cellNumber(txtCardNo->text());
    // Card types belong to a processor, so until one is chosen the button does nothing.
    if (cardNo == 0)
        return;
    pick({QStringLiteral("SELECT CARDDESP,CARDID,Posting,CARDID,CARDID FROM TCPDQCARD WHERE "
                         "CARDNO=?"),
          {cardNo}},
         "<Card Name                                                         "
         "|<CardId                               |",
         "CardType");
}

void FCustCard::BtnHDate_Click() {
    core::forms::ClassFormSeting::shared().SetMonthView(
        qint64(y()) * 15 + 2000, qint64(x()) * 15 + 2000, this, QStringLiteral("BtnHDate"));
}

bool FCustCard::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            BtnCancel_Click();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Swallowing Enter also keeps QDialog from pressing its default button, so the entry is
        // not saved from the middle of the form. On the two buttons Enter passes through.
        if (enter && watched != BtnSave && watched != BtnCancel) {
            focusNextChild(); // Enter acts as Tab
            return true;
        }
        auto *box = qobject_cast<QLineEdit *>(watched);
        // For a widget that is not a line edit, box is null and matches none of these.
        const bool numeric =
            box == txtAmount || box == txtCommission || box == txtTotal || box == txtIssueNo;
        // Only single printable characters go to the filter, and a result of 0 drops the key.
        // Backspace and the arrow keys produce no printable text and pass untouched.
        if (numeric && key->text().size() == 1 && key->text().at(0).isPrint() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), box->text()) == 0)
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A zero amount box clicked into is taken whole: the digit typed next replaces its
        // "0.00" instead of going in front of it.
        auto *box = qobject_cast<QLineEdit *>(watched);
        // Done on release because the press places the cursor and would undo an earlier selection.
        // Text the user has just selected by dragging is left as it is.
        if ((box == txtAmount || box == txtCommission || box == txtTotal) &&
            !box->text().isEmpty() && !box->hasSelectedText() && cellAmount(box->text()).isZero())
            box->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving a box tidies it: the date is checked, and a non-empty amount is reformatted. If
        // that alters the amount's text, amountChanged runs again and the commission follows.
        if (watched == txtDate)
            dateLeft();
        else if (watched == txtAmount && !txtAmount->text().isEmpty())
            txtAmount->setText(amountBoxText(txtAmount->text()));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
