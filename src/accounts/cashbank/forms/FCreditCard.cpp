/*
 * Edits one card processor and, in a grid, the card types that belong to it. Enter on the PD ID
 * loads a stored processor and sets the shared state: its card number, the edit flag and the copy
 * taken at load. The save gathers boxes and grid rows into one CardProcessor, has it checked and
 * then written; save and delete both end in ClearText, which returns the form to the state of a
 * new processor. An event filter on the child widgets steers the Enter, Escape, Alt and space
 * keys.
 */
#include "accounts/cashbank/forms/FCreditCard.h"

#include "accounts/cashbank/CardMasters.h"
#include "accounts/cashbank/forms/CardPick.h"
#include "accounts/cashbank/forms/FormWidgets.h"
#include "core/forms/GridBinding.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::accounts::cashbank::forms {

using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// The closing bar leaves an empty seventh caption, for the hidden column that carries the card id.
const QString Heading = QStringLiteral(
    "Credit Card                        |Date From                 |Date To                   "
    "|Rate%       |Amount                  |^Posting|");

// Both account pickers use this one list, so a change to its filter or column order reaches the
// clearing account and the commission account alike.
const QString AccountListSql =
    QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCODE, QEL0011.ACGRPCODE, QEL0011.NACCODE, "
                   "QEL0011.NACCODE FROM QEL0011 WHERE NACCODE <> 1 AND CTRLACC = 'F'");
const QString AccountHeading =
    QStringLiteral("<Nominal A/c                                                            "
                   "|<Code                          |");

} // namespace

FCreditCard::FCreditCard(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FCreditCard"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Credit Card Details"));

    txtPdId = named<QLineEdit>(this, "txtPdId");
    txtPdId->setMaxLength(50);
    txtAddress1 = named<QLineEdit>(this, "txtAddress1");
    txtAddress2 = named<QLineEdit>(this, "txtAddress2");
    txtAddress3 = named<QLineEdit>(this, "txtAddress3");
    txtAddress4 = named<QLineEdit>(this, "txtAddress4");
    txtCCAccount = named<QLineEdit>(this, "txtCCAccount");
    txtNaccodeAc = named<QLineEdit>(this, "txtNaccodeAc");
    txtCommission = named<QLineEdit>(this, "txtCommission");
    txtNacCodeCom = named<QLineEdit>(this, "txtNacCodeCom");
    // These two boxes hold the account codes behind the names shown in txtCCAccount and
    // txtCommission. The save reads them, so a name and its code have to be set together.
    for (QLineEdit *hidden : {txtNaccodeAc, txtNacCodeCom})
        hidden->setVisible(false);
    BtnH2PdId = button(this, "BtnH2PdId", QStringLiteral("..."));
    BtnH2Ac = button(this, "BtnH2Ac", QStringLiteral("..."));
    BtnH2Com = button(this, "BtnH2Com", QStringLiteral("..."));
    GrdCard = named<QTableView>(this, "GrdCard");
    // The cell editors are children of the viewport, not of the form, so their positions are in
    // the same coordinates as the grid's cell rectangles.
    txtGrdCard = named<QLineEdit>(GrdCard->viewport(), "txtGrdCard");
    BtnHGrd = button(GrdCard->viewport(), "BtnHGrd", QStringLiteral("..."));
    chkGrid = named<QCheckBox>(GrdCard->viewport(), "chkGrid");
    BtnSave = button(this, "BtnSave", QStringLiteral("&Save"));
    BtnDelete = button(this, "BtnDelete", QStringLiteral("&Delete"));
    BtnCancel = button(this, "BtnCancel", QStringLiteral("&Cancel"));

    auto *boxes = new QGridLayout;
    auto put = [&](int row, const char *name, const char *caption, QWidget *w,
                   QWidget *pick = nullptr) {
        boxes->addWidget(label(this, name, QString::fromLatin1(caption)), row, 0);
        boxes->addWidget(w, row, 1);
        if (pick)
            boxes->addWidget(pick, row, 2);
    };
    put(0, "lblPdId", " PD ID  ", txtPdId, BtnH2PdId);
    put(1, "lblAddress1", " Address1", txtAddress1);
    put(2, "lblAddress2", " Address2", txtAddress2);
    put(3, "lblAddress3", " Address3", txtAddress3);
    put(4, "lblAddress4", " Address4", txtAddress4);
    put(5, "lblCCAccount", " CC Account", txtCCAccount, BtnH2Ac);
    put(6, "lblCommission", " Commission", txtCommission, BtnH2Com);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnSave, BtnDelete, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(GrdCard, 1);
    layout->addLayout(buttons);

    // Needs GrdCard, its editors and BtnHGrd to exist already, since it hands them to the binding.
    setupGrid();
    connect(BtnSave, &QPushButton::clicked, this, &FCreditCard::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FCreditCard::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FCreditCard::BtnCancel_Click);
    connect(BtnH2PdId, &QPushButton::clicked, this, &FCreditCard::BtnH2PdId_Click);
    connect(BtnH2Ac, &QPushButton::clicked, this, &FCreditCard::BtnH2Ac_Click);
    connect(BtnH2Com, &QPushButton::clicked, this, &FCreditCard::BtnH2Com_Click);
    // findChildren walks the whole tree, so the editors inside the grid's viewport get the filter
    // too. A widget created after this loop would miss the key handling.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    ClearText();
}

FCreditCard::~FCreditCard() = default;

// Sets the rules of the grid, then ties it to the widgets. The callbacks capture this and run
// later, during editing, so they see the form's state at that moment.
void FCreditCard::setupGrid() {
    core::STDGRID &g = grid_;
    g.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"),
                     QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("H")});
    g.SetMoveCols({0, 1, 2, 3, 4, -1});
    g.TheFormatString = Heading;
    g.InitialRows = 11;
    g.ForceNewRow = true;
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    g.FirstColumn = 0;
    g.setLastColumn(4); // Posting is reached by a click only
    g.AllowDeleteRow = false;
    g.TheIDRow = CardIdCol;
    g.TheSLNORow = -1;
    g.setCheckValueTrue(QStringLiteral("Y"));
    g.setCheckValueFalse(QString());
    g.column(0).picker = core::GridPicker::Lookup;
    for (int c : {3, 4})
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
    for (int c = 0; c <= 4; ++c)
        g.column(c).commitEachKeystroke = true;
    g.WhenStart = [this](core::GridEditor, int, int) { inGrid_ = true; };
    // Posting ticks only for a row that has a card type.
    g.BeforeStart = [this](core::GridEditor, int row, int col, bool &freeze) {
        // Set before the test below, so even a refused Posting cell counts as having entered the
        // grid and Enter stops acting as Tab.
        inGrid_ = true;
        if (col == PostingCol && cellNumber(grid_.Grd(row, CardIdCol)) == 0)
            freeze = true;
    };
    g.BeforeFinish = [](core::GridEditor, int, int col, QVariant &value, bool &) {
        // Only the two date columns are checked. Text that gridDateText accepts is replaced by the
        // form it returns; for other text the user is told and the cell takes the program date, so
        // the edit ends with a date either way.
        if (col != 1 && col != 2)
            return;
        if (const auto date = gridDateText(value.toString())) {
            value = *date;
            return;
        }
        Messages::show(QStringLiteral("Invalid Date"), core::programTitle(), Buttons::Ok,
                       Icon::None);
        value = platform::dates::toDisplay(rt().vdProgramDate);
    };
    g.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        // The pick is answered here by opening the card list, so it is reported as handled.
        handled = true;
        BtnHGrd_Click();
    };
    binding_ = new core::forms::GridBinding(grid_, this);
    binding_->SetAllObjects(GrdCard, txtGrdCard, nullptr, nullptr, chkGrid);
    binding_->SetPickerButton(BtnHGrd);
    // Hidden but in use: the Posting rule and the save both read the card id from this column.
    GrdCard->setColumnHidden(CardIdCol, true);
}

void FCreditCard::GrdCard_LeaveCell() {
    binding_->LeaveCell();
}

void FCreditCard::GrdCard_EnterCell() {
    binding_->EnterCell();
}

// Empties every line edit below the form, including the hidden account codes and the grid's cell
// editor, and drops the loaded processor. With edit_ false and cardNo_ 0, the next save is for a
// new processor. Values needed afterwards have to be taken out first, as txtPdId_Enter does.
void FCreditCard::ClearText() {
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    cardNo_ = 0;
    edit_ = loaded_ = inGrid_ = false;
    copy_ = {};
    grid_.Clear();
    grid_.HideAll();
    GrdCard->setColumnHidden(CardIdCol, true);
}

// Writes the stored card types from row 1 down, row 0 being the heading, and adds a row only when
// the grid runs out. With Rows() at 12, the first eleven types fill rows 1 to 11 and the twelfth
// asks for row 12. It does not clear rows below the last one written.
void FCreditCard::fillGrid(qint64 cardNo) {
    int row = 1;
    for (const ProcessorCardType &c : processorCardTypes(rt().voConData, cardNo)) {
        if (row >= grid_.Rows())
            grid_.AddOptional(row);
        // The order here is the column order, and the loop below reads up to index CardIdCol,
        // which is 6. A new column needs its entry here and a matching change to the constants.
        const QString cells[] = {c.description,
                                 c.dateFrom,
                                 c.dateTo,
                                 c.rate,
                                 c.amount,
                                 c.posting,
                                 QString::number(c.cardId)};
        for (int col = 0; col <= CardIdCol; ++col)
            grid_.setGrd(row, col, cells[col]);
        ++row;
    }
}

// Loads the processor named in the PD ID box; a blank box does nothing. An unknown id leaves edit_
// and cardNo_ as they were, so a new id typed over a loaded processor is saved under that
// processor's card number.
void FCreditCard::txtPdId_Enter() {
    if (txtPdId->text().trimmed().isEmpty())
        return;
    // Taken before the processor is read, so the copy is never newer than the values shown. It
    // stays in a local until ClearText has run, because ClearText resets copy_.
    platform::StoredCopy copy = cardProcessorCopy(rt().voConData, txtPdId->text());
    if (const auto p = findCardProcessor(rt().voConData, txtPdId->text())) {
        ClearText();
        copy_ = std::move(copy);
        edit_ = loaded_ = true;
        cardNo_ = p->cardNo;
        // ClearText has just emptied this box, so the id comes back from the record, in its stored
        // spelling.
        txtPdId->setText(p->pdId);
        QLineEdit *addresses[] = {txtAddress1, txtAddress2, txtAddress3, txtAddress4};
        for (int i = 0; i < 4; ++i)
            addresses[i]->setText(p->address[i]);
        txtNaccodeAc->setText(p->naccodeAc);
        txtCCAccount->setText(p->naccodeAcName);
        txtCommission->setText(p->naccodeComName);
        txtNacCodeCom->setText(p->naccodeCom);
    }
    fillGrid(cardNo_);
}

// Collects, checks, then writes. A refusal or a UserError returns before ClearText, so the user's
// input stays on the form to be corrected and saved again.
void FCreditCard::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("05.07.01.02")))
        return;
    grid_.leaveCell(); // what is being typed belongs to the processor
    CardProcessor p;
    // Card number 0 stands for a processor not stored yet.
    p.cardNo = edit_ ? cardNo_ : 0;
    p.pdId = txtPdId->text();
    QLineEdit *addresses[] = {txtAddress1, txtAddress2, txtAddress3, txtAddress4};
    for (int i = 0; i < 4; ++i)
        p.address[i] = addresses[i]->text();
    p.naccodeAc = txtNaccodeAc->text();
    p.naccodeAcName = txtCCAccount->text();
    p.naccodeCom = txtNacCodeCom->text();
    p.naccodeComName = txtCommission->text();
    // Every row goes in, blank ones included; nothing is filtered here. The id comes first in the
    // braces although it is the last column, then columns 0 to 5 in order.
    for (int r = 1; r < grid_.Rows(); ++r)
        p.cards.push_back({cellNumber(grid_.Grd(r, CardIdCol)), grid_.Grd(r, 0), grid_.Grd(r, 1),
                           grid_.Grd(r, 2), grid_.Grd(r, 3), grid_.Grd(r, 4),
                           grid_.Grd(r, PostingCol)});
    if (const auto refusal = checkCardProcessor(rt().voConData, p)) {
        Messages::inform(refusal->message, refusal->title, this);
        txtPdId->setFocus();
        return;
    }
    try {
        // Only an edit writes over the processor loaded.
        platform::StoredCopy none;
        // With both operands named objects of one type, the conditional yields a reference to one
        // of them and makes no copy of its own.
        platform::saveUnchanged(rt().voConData, edit_ ? copy_ : none,
                                [&] { saveCardProcessor(rt().voConData, p); });
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical, this);
        return;
    }
    ClearText();
    txtPdId->setFocus();
}

// Deletes by the card number kept at load, not by what the PD ID box says now. With no processor
// loaded it stops before the rights check and the question.
void FCreditCard::BtnDelete_Click() {
    if (!edit_ || !core::CheckUserRights(QStringLiteral("05.07.01.01")))
        return;
    if (!Messages::yes(QStringLiteral("Do you want to Delete this?"), core::programTitle(), this))
        return;
    try {
        deleteCardProcessor(rt().voConData, cardNo_);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical, this);
        return;
    }
    ClearText();
}

// Works in two steps: with a processor loaded the first press only clears the form, and the next
// one asks whether to leave. Because of WA_DeleteOnClose, an accepted close also destroys the
// form.
void FCreditCard::BtnCancel_Click() {
    if (loaded_) {
        ClearText();
        txtPdId->setFocus();
        return;
    }
    if (Messages::yes(QStringLiteral("Do you want to Exit this Form?"), core::familyTitle(), this))
        close();
}

// The list's place is given in twips, 15 to the pixel. With the form at y 100, the button at 20
// and 24 high, the top is 144 * 15 + 1000 = 3160.
void FCreditCard::BtnH2PdId_Click() {
    cardPick(this, QStringLiteral("SELECT PDID,CARDNO,CARDNO,CARDNO FROM TCPDQ"),
             QStringLiteral("<PD ID                                                           "
                            "|<Card No                          |"),
             QStringLiteral("PdId"), twips(y() + BtnH2PdId->y() + BtnH2PdId->height()) + 1000,
             twips(x() + txtPdId->x()) - 3100);
}

void FCreditCard::BtnH2Ac_Click() {
    cardPick(this, AccountListSql, AccountHeading, QStringLiteral("AccountName1"),
             twips(y() + BtnH2Ac->y() + BtnH2Ac->height()) + 1000,
             twips(x() + txtNaccodeAc->x()) - 3100);
}

// Same list and same place as for the clearing account; the key AccountName2 is the one thing that
// tells the two picks apart.
void FCreditCard::BtnH2Com_Click() {
    cardPick(this, AccountListSql, AccountHeading, QStringLiteral("AccountName2"),
             twips(y() + BtnH2Ac->y() + BtnH2Ac->height()) + 1000,
             twips(x() + txtNaccodeAc->x()) - 3100);
}

void FCreditCard::BtnHGrd_Click() {
    // BtnHGrd is placed relative to the grid's viewport, so the grid's own y is added to bring it
    // to form coordinates.
    cardPick(this, QStringLiteral("SELECT CRDDESP,CARDID,CARDID,CardID FROM TCRED "),
             QStringLiteral("<Credit Card                                                         "
                            "|<CardId                               |"),
             QStringLiteral("CardID"), twips(y() + BtnHGrd->y() + GrdCard->y()) - 1900,
             twips(x() + txtGrdCard->x()) + 2180, false);
}

// Runs for each child the filter was installed on; returning true keeps the key from the widget.
// The order matters: the special cases for the PD ID and commission boxes must come before the
// general rule that turns Enter into Tab, or that rule would swallow them.
bool FCreditCard::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (alt && key->key() == Qt::Key_S) {
            BtnSave_Click();
            return true;
        }
        if (key->key() == Qt::Key_Escape || (alt && key->key() == Qt::Key_C)) {
            BtnCancel_Click();
            return true;
        }
        if (enter && watched == txtPdId) {
            txtPdId_Enter();
            focusNextChild();
            return true;
        }
        // Commission is the last box before the grid, so Enter goes straight to the first cell.
        // Starting that edit sets inGrid_, which ends Enter as Tab until ClearText.
        if (enter && watched == txtCommission) {
            GrdCard->setFocus();
            grid_.StartEdit(1, 0);
            return true;
        }
        // The space bar on the Posting cell ticks it as a click does.
        if (watched == GrdCard && key->key() == Qt::Key_Space && grid_.Col() == PostingCol) {
            grid_.StartEdit(grid_.Row(), PostingCol);
            // BeforeStart freezes this cell on a row without a card id, so the tick is changed
            // only if the editor really opened.
            if (grid_.editor().visible)
                grid_.checkClicked(!grid_.editor().checked);
            return true;
        }
        // Enter in the grid's own widgets is left to the grid, and on the three buttons to the
        // button.
        const bool gridControl =
            watched == GrdCard || watched == txtGrdCard || watched == chkGrid || watched == BtnHGrd;
        if (enter && !inGrid_ && !gridControl && watched != BtnSave && watched != BtnDelete &&
            watched != BtnCancel) {
            focusNextChild(); // Enter acts as Tab until a grid cell has been entered
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::accounts::cashbank::forms
