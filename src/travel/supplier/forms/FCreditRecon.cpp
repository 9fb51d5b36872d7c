/*
 * Lists the card payments of a terminal and period in a grid, lets the user tick them under
 * Confirm, and passes them with bank, date and amount to settleCardPayments.
 * SelectCardReconciliation fills the grid and shown_ together, so payment i of shown_ sits on grid
 * row i + 1; the tick box and confirmedLines rely on that pairing. The ticks live in the grid as
 * text and are read back when BtnSave_Click builds its SettlementInput. A completed save lists the
 * period again, while a refused or failed one leaves the grid and boxes as they were.
 */
#include "travel/supplier/forms/FCreditRecon.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/GridBinding.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/YearContext.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/supplier/forms/WriteRights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::supplier::forms {

using core::rt;
using platform::Messages;
using platform::Money;

namespace {

const QString CreditFormName = QStringLiteral("FCreditRecon");
// The bars after Confirm add untitled columns. Columns 6, 7 and 8 carry the party, creditNo and
// vrType of a payment, and the constructor hides everything to the right of Confirm.
const QString CardFormat = QStringLiteral(
    "Date                     |<Customer                                                           "
    " |Authorisation                                 |Amount                         |Confirm   "
    "|||||");
constexpr int ConfirmColumn = 4;
constexpr int InitialRows = 14;
// The spaces just pad the mark in its cell: confirmClicked and confirmedLines trim it and compare
// with Y, so a different letter here must be changed there too.
const QString Confirmed = QStringLiteral("     Y");

} // namespace

FCreditRecon::FCreditRecon(QWidget *parent) : QWidget(parent) {
    setObjectName(CreditFormName);
    setWindowTitle(QStringLiteral("Credit Card Reconciliation"));
    auto *tabs = core::namedChild<QTabWidget>(this, QStringLiteral("SSTab1"));
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Credit Card Reconciliation").leftJustified(60, u' '));
    const auto box = [&](const char *name) {
        return core::namedChild<QLineEdit>(page, QString::fromLatin1(name));
    };
    const auto button = [&](const char *name, const char *text = "...") {
        return core::namedChild<QPushButton>(page, QString::fromLatin1(name),
                                             QString::fromLatin1(text));
    };
    txtPDQ = box("txtPDQ");
    BtnH2CardId = button("BtnH2CardId");
    txtCardNo = box("txtCardNo");
    txtDateFrom = box("txtDateFrom");
    BtnHDateF = button("BtnHDateF");
    txtDateTo = box("txtDateTo");
    BtnHDateT = button("BtnHDateT");
    txtBankName = box("txtBankName");
    BtnH2Bank = button("BtnH2Bank");
    txtBankCode = box("txtBankCode");
    txtDate = box("txtDate");
    BtnHDate = button("BtnHDate");
    txtAmount = box("txtAmount");
    BtnSave = button("BtnSave", "&Save");
    BtnCancel = button("BtnCancel", "&Cancel");
    // PDQ and bank are chosen through their pick buttons. The hidden txtCardNo and txtBankCode
    // hold the numbers that the list and the settlement read, so typing over a visible name would
    // put name and number at odds.
    for (QLineEdit *b : {txtPDQ, txtCardNo, txtBankName, txtBankCode})
        b->setReadOnly(true);
    txtCardNo->hide();
    txtBankCode->hide();
    auto *head = new QGridLayout;
    int row = 0;
    for (auto [label, edit, pick] :
         {std::tuple<const char *, QLineEdit *, QPushButton *>{" PDQ", txtPDQ, BtnH2CardId},
          {" Date From", txtDateFrom, BtnHDateF},
          {" Date To", txtDateTo, BtnHDateT},
          {" Bank", txtBankName, BtnH2Bank},
          {" Posting Date", txtDate, BtnHDate},
          {" Amount", txtAmount, nullptr}}) {
        head->addWidget(new QLabel(QString::fromLatin1(label), page), row, 0);
        head->addWidget(edit, row, 1);
        if (pick)
            head->addWidget(pick, row, 2);
        ++row;
    }
    GrdCard = core::namedChild<QTableView>(page, QStringLiteral("GrdCard"));
    // Its parent is the viewport, so the cell rectangle from visualRect serves as its geometry
    // without conversion.
    chkGrid = core::namedChild<QCheckBox>(GrdCard->viewport(), QStringLiteral("chkGrid"));
    chkGrid->hide();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(head);
    pageLayout->addWidget(GrdCard, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    pageLayout->addLayout(buttons);
    (new QVBoxLayout(this))->addWidget(tabs);
    resize(core::twipsToPixels(10000), core::twipsToPixels(7000));

    Grid.TheFormatString = CardFormat;
    Grid.InitialRows = 0;
    Grid.SetObjToArray({QString(), QString(), QString(), QString(), QString()});
    Grid.cells().setRows(InitialRows);
    Grid.AllowDeleteRow = false;
    binding_ = new core::forms::GridBinding(Grid, this);
    binding_->SetAllObjects(GrdCard, nullptr, nullptr, nullptr, nullptr);
    // Done after SetAllObjects, because a table view ignores hiding for a column its model does
    // not have yet.
    for (int c = ConfirmColumn + 1; c < Grid.Cols(); ++c)
        GrdCard->setColumnHidden(c, true);
    ClearGrid();

    connect(GrdCard, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == ConfirmColumn)
            confirmClicked(i.row() + 1);
    });
    // Listens to clicked, not toggled: confirmClicked sets the box from the cell with setChecked,
    // which sends no clicked and so writes nothing back. A row without a payment, or with a zero
    // amount, refuses the tick and the box goes back to unticked.
    connect(chkGrid, &QCheckBox::clicked, this, [this](bool on) {
        const int r = Grid.Row();
        if (r < 1 || size_t(r) > shown_.size() || shown_[size_t(r - 1)].amount.isZero()) {
            chkGrid->setChecked(false);
            return;
        }
        Grid.setGrd(r, ConfirmColumn, on ? Confirmed : QString());
    });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSave_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnH2CardId, &QPushButton::clicked, this, [this] { BtnH2CardId_Click(); });
    connect(BtnH2Bank, &QPushButton::clicked, this, [this] { BtnH2Bank_Click(); });
    connect(BtnHDateF, &QPushButton::clicked, this, [this] {
        pickDate(txtDateFrom);
        txtDateTo->setFocus();
    });
    connect(BtnHDateT, &QPushButton::clicked, this, [this] {
        pickDate(txtDateTo);
        SelectCardReconciliation();
        txtAmount->setFocus();
    });
    connect(BtnHDate, &QPushButton::clicked, this, [this] { pickDate(txtDate); });
    for (QLineEdit *b : findChildren<QLineEdit *>())
        b->installEventFilter(this);

    const QString today = platform::dates::toDisplay(rt().workingDate());
    for (QLineEdit *b : {txtDateFrom, txtDateTo, txtDate})
        b->setText(today);
}

// The boxes are children, deleted by the base destructor after this class's own part is gone.
// Taking the filter off here keeps their last events from being sent through the form.
FCreditRecon::~FCreditRecon() {
    for (QLineEdit *b : findChildren<QLineEdit *>())
        b->removeEventFilter(this);
}

void FCreditRecon::ClearGrid() {
    Grid.Clear();
    chkGrid->hide();
}

// Reads the payments before it touches the grid, so a failed query leaves the old list with its
// ticks. A good read clears the grid, ticks included, and replaces shown_.
void FCreditRecon::SelectCardReconciliation() {
    // Text that is no date lists nothing: the period is tested first.
    for (QLineEdit *b : {txtDateFrom, txtDateTo})
        if (!core::IsValidDate(b->text())) {
            b->setFocus();
            return;
        }
    std::vector<CardPayment> lines;
    if (!core::runGuarded(this, [&] {
            lines = listCardPayments(rt().voConData, txtCardNo->text().trimmed().toLongLong(),
                                     platform::dates::parseDisplay(txtDateFrom->text()),
                                     platform::dates::parseDisplay(txtDateTo->text()));
        }))
        return;
    ClearGrid();
    // Rows added for a long list stay, empty, below a shorter one.
    const int needed = int(lines.size()) + 2;
    // With 20 payments needed is 22: rows 1 to 20 hold them, row 0 holds none, and row 21 stays
    // free.
    if (needed > Grid.Rows())
        Grid.cells().setRows(needed);
    for (int i = 0; i < int(lines.size()); ++i) {
        const CardPayment &p = lines[size_t(i)];
        const int r = i + 1;
        Grid.setGrd(r, 0, platform::dates::toDisplay(p.date));
        Grid.setGrd(r, 1, p.customer);
        Grid.setGrd(r, 2, p.authorisation);
        Grid.setGrd(r, 3, p.amount.toPlainText());
        Grid.setGrd(r, 6, QString::number(p.party));
        Grid.setGrd(r, 7, QString::number(p.creditNo));
        Grid.setGrd(r, 8, QString::number(p.vrType));
    }
    shown_ = std::move(lines);
}

// Makes the clicked row current first, because the box's click handler asks Grid.Row() which
// payment it ticks. The box is then laid over the cell, a third of the way in: a cell starting at
// 600 and 90 wide puts it at 630.
void FCreditRecon::confirmClicked(int row) {
    if (row < 1 || row >= Grid.Rows())
        return;
    Grid.GoRow(row);
    const QRect cell = GrdCard->visualRect(GrdCard->model()->index(row - 1, ConfirmColumn));
    chkGrid->setGeometry(cell.left() + cell.width() / 3, cell.top(), 16, cell.height());
    chkGrid->setChecked(Grid.Grd(row, ConfirmColumn).trimmed() == QLatin1String("Y"));
    chkGrid->show();
}

// Works on a copy of shown_ and sets confirmed on each line from its grid row, whatever the
// listing had put there. Unticked payments are returned as well, with the flag false.
std::vector<CardPayment> FCreditRecon::confirmedLines() const {
    std::vector<CardPayment> out = shown_;
    for (size_t i = 0; i < out.size(); ++i)
        out[i].confirmed = Grid.Grd(int(i) + 1, ConfirmColumn).trimmed() == QLatin1String("Y");
    return out;
}

// The user's right is tested before anything is gathered. toLongLong gives 0 for an empty hidden
// box, so a terminal or bank not yet picked goes to settleCardPayments as 0; date and amount go as
// typed text.
void FCreditRecon::BtnSave_Click() {
    if (!mayWrite(QStringLiteral("05.07.03.01"), this))
        return;
    SettlementInput in{txtCardNo->text().trimmed().toLongLong(),
                       txtBankName->text(),
                       txtBankCode->text().trimmed().toLongLong(),
                       txtDate->text(),
                       txtAmount->text(),
                       confirmedLines()};
    SettlementOutcome outcome;
    if (!core::runGuarded(this, [&] {
            outcome = settleCardPayments(rt().voConData, core::YearContext::fromRunTime(), in);
        }))
        return;
    if (!outcome.done) {
        Messages::inform(outcome.message, core::programTitle(), this);
        // The empty-name test matters because findChild with a null name returns the first widget
        // it finds.
        if (auto *w = findChild<QWidget *>(outcome.focus); w && !outcome.focus.isEmpty())
            w->setFocus();
        return;
    }
    SelectCardReconciliation();
}

void FCreditRecon::BtnH2CardId_Click() {
    core::runGuarded(this, [&] {
        // The position is given in twips, 15 to a pixel at 96 dpi: a form top of 200 and a button
        // top of 40 give 240 * 15 + 1200 = 4800.
        lookup::showInvList(
            this,
            lookup::LookupQuery(QStringLiteral("SELECT PDID,CARDNO,CARDNO,CARDNO FROM TCPDQ")),
            QStringLiteral("<Credit Card                                                    "
                           "     |<CardNo                               |"),
            QStringLiteral("CreditNo"), qint64(y() + BtnH2CardId->y()) * 15 + 1200,
            qint64(x() + txtPDQ->x()) * 15 - 1180);
    });
}

void FCreditRecon::BtnH2Bank_Click() {
    core::runGuarded(this, [&] {
        lookup::showInvList(
            this,
            lookup::LookupQuery(QStringLiteral(
                "SELECT QEL0011.NANAME,QEL0011.NACCODE,QEL0020.BNKRECONSILACCODE,"
                "QEL0011.NACCODE FROM QEL0011 INNER JOIN QEL0020 ON QEL0011.NACCODE = "
                "QEL0020.NACCODE")),
            QStringLiteral("<Bank Name") + QString(70, u' ') +
                QStringLiteral("   |<Bank Code                   |"),
            QStringLiteral("Bank"), qint64(BtnH2Bank->y() + BtnH2Bank->height()) * 15 + 3000, 800);
    });
}

void FCreditRecon::pickDate(QLineEdit *target) {
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + target->y()) * 15 + 3000,
                                                        qint64(x() + target->x()) * 15 - 500, this,
                                                        target->objectName());
}

// Sees the keys before the boxes do. Enter moves to the next field and is swallowed; in txtDateTo
// it lists the period first.
bool FCreditRecon::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtDateTo)
                SelectCardReconciliation();
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Catches Escape when the focus is on a widget without the filter, such as a button.
void FCreditRecon::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void registerCreditReconForm() {
    core::FormRegistry::instance().registerForm(CreditFormName, [] { return new FCreditRecon(); });
}

} // namespace tarvik::travel::supplier::forms
