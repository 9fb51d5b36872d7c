/*
 * Collects a range, two dates and an opening choice, and starts the ledger or the schedule
 * register from them. The pick lists and calendars return through the tables filled in
 * ReturnRows.cpp, which find this dialog and its boxes by object name, so those names are part of
 * the contract. The texts live in the widgets, while the chosen codes go to the run-time state. OK
 * passes the dates and the opening choice to ledgerOk, which either refuses with a text or calls
 * one of the actions given to it.
 */
#include "reports/books/forms/FSubLedger.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"
#include "reports/books/LedgerSelection.h"
#include "reports/books/Registers.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tarvik::reports::books::forms {

using core::rt;

namespace {

QPushButton *pictureButton(QWidget *parent, const QString &name, qint64 left, qint64 top) {
    auto *b = core::namedChildAt<QPushButton>(parent, name, left, top, 330, 285);
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus of its own, a clicked button leaves the keyboard focus in the box the user was
    // in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

FSubLedger::FSubLedger(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FSubLedger"));
    setWindowTitle(QStringLiteral("Ledger"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    frmLedger = core::namedChildAt<QFrame>(this, QStringLiteral("frmLedger"), 60, 60, 5700, 3300);
    frmLedger->setFrameShape(QFrame::Box);
    QWidget *f = frmLedger;
    lblCaption = core::namedChildAt<QLabel>(f, QStringLiteral("lblCaption"), 120, 90, 5400, 330);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    lblLHead = core::namedChildAt<QLabel>(f, QStringLiteral("lblLHead"), 120, 480, 3000, 285,
                                          QStringLiteral("Account Name"));
    core::namedChildAt<QLabel>(f, QStringLiteral("lblFrom"), 120, 840, 1100, 285,
                               QStringLiteral("From....."));
    txtFrom = core::namedChildAt<QLineEdit>(f, QStringLiteral("txtFrom"), 1260, 840, 3800, 285);
    cmdH2Ledger[0] = pictureButton(f, QStringLiteral("cmdH2Ledger"), 5100, 840);
    core::namedChildAt<QLabel>(f, QStringLiteral("lblTo"), 120, 1200, 1100, 285,
                               QStringLiteral("To........"));
    txtToLedger =
        core::namedChildAt<QLineEdit>(f, QStringLiteral("txtToLedger"), 1260, 1200, 3800, 285);
    cmdH2Ledger[1] = pictureButton(f, QStringLiteral("cmdH2Ledger"), 5100, 1200);
    // Both buttons carry the same object name, so a search by name alone cannot tell them apart;
    // the Index property can: 0 is the From end, 1 the To end.
    for (int i = 0; i < 2; ++i)
        cmdH2Ledger[i]->setProperty("Index", i);
    core::namedChildAt<QLabel>(f, QStringLiteral("lblStart"), 120, 1560, 1100, 285,
                               QStringLiteral("Start Date"));
    txtDateFrom =
        core::namedChildAt<QLineEdit>(f, QStringLiteral("txtDateFrom"), 1260, 1560, 1500, 285);
    BtnHDatefrom = pictureButton(f, QStringLiteral("BtnHDatefrom"), 2800, 1560);
    core::namedChildAt<QLabel>(f, QStringLiteral("lblEnd"), 120, 1920, 1100, 285,
                               QStringLiteral("End Date"));
    txtDateTo =
        core::namedChildAt<QLineEdit>(f, QStringLiteral("txtDateTo"), 1260, 1920, 1500, 285);
    BtnHDateto = pictureButton(f, QStringLiteral("BtnHDateto"), 2800, 1920);
    core::namedChildAt<QLabel>(f, QStringLiteral("lblBalance"), 120, 2280, 1100, 285,
                               QStringLiteral("Op.  Balance"));
    cmbBalance =
        core::namedChildAt<QComboBox>(f, QStringLiteral("cmbBalance"), 1260, 2280, 1200, 285);
    // The order matters: cmdLedger_Click takes index 0 as yes, and ClearSubLedger selects index 0
    // as the default.
    cmbBalance->addItems({QStringLiteral("YES"), QStringLiteral("NO")});
    cmdLedger = core::namedChildAt<QPushButton>(f, QStringLiteral("cmdLedger"), 2600, 2760, 1200,
                                                400, QStringLiteral("&OK"));
    CancelLedger = core::namedChildAt<QPushButton>(f, QStringLiteral("CancelLedger"), 3900, 2760,
                                                   1200, 400, QStringLiteral("&Cancel"));

    connect(cmdH2Ledger[0], &QPushButton::clicked, this, [this] { cmdH2Ledger_Click(0); });
    connect(cmdH2Ledger[1], &QPushButton::clicked, this, [this] { cmdH2Ledger_Click(1); });
    connect(BtnHDatefrom, &QPushButton::clicked, this, [this] { BtnHDatefrom_Click(); });
    connect(BtnHDateto, &QPushButton::clicked, this, [this] { BtnHDateto_Click(); });
    connect(cmdLedger, &QPushButton::clicked, this, [this] { cmdLedger_Click(); });
    connect(CancelLedger, &QPushButton::clicked, this, [this] { CancelLedger_Click(); });
    // Only the two name boxes are watched; Enter in the date boxes is not intercepted by
    // eventFilter.
    txtFrom->installEventFilter(this);
    txtToLedger->installEventFilter(this);
    setFixedSize(core::twipsToPixels(5900), core::twipsToPixels(3500));
    // Needs the labels, boxes and combo created above, so it closes the constructor.
    ClearSubLedger();
}

void FSubLedger::ClearSubLedger() {
    txtFrom->clear();
    txtToLedger->clear();
    // A mode without captions leaves both labels as they are. The two date boxes are not touched
    // by this method either.
    if (const auto c = modeCaptions(rt().registers<Registers>().vsLedgerMode)) {
        lblCaption->setText(c->caption);
        lblLHead->setText(c->prompt);
    }
    cmbBalance->setCurrentIndex(0);
}

void FSubLedger::cmdH2Ledger_Click(int index) {
    // The lookup depends on the mode, on which end of the range is asked for and on the customer
    // setting; without one the click does nothing.
    const auto lookup =
        rangeLookup(rt().registers<Registers>().vsLedgerMode, index, rt().vbExtCustomer);
    if (!lookup)
        return;
    const QPushButton *b = cmdH2Ledger[index];
    // Pixel positions are turned back into twips at 15 to the pixel. For the From button, at 840
    // twips and 285 high, that is 56 + 19 = 75 pixels, so 75 * 15 + 3000 = 4125; for the To button
    // it is 99 * 15 + 3000 = 4485.
    const qint64 top = qint64(b->y() + b->height()) * 15 + 3000;
    const qint64 left = qint64(x()) * 15 + qint64(txtFrom->x()) * 15 + 1800;
    lookup::showSubList(this, lookup->sql, {}, lookup->heading, lookup->returnKey, top, left);
}

void FSubLedger::BtnHDatefrom_Click() {
    // The last argument is the key under which the picked date comes back; registerReturnRows
    // pairs it with txtDateFrom. At 15 twips to the pixel the position works out as 1560 + 3100 =
    // 4660 down and 1260 + 2000 = 3260 across.
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(BtnHDatefrom->y()) * 15 + 3100,
                                                        qint64(txtDateFrom->x()) * 15 + 2000, this,
                                                        QStringLiteral("FolderDateFrom"));
}

void FSubLedger::BtnHDateto_Click() {
    // Same arithmetic one row lower, 1920 + 3100 = 5020 down, with the key that leads to
    // txtDateTo.
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(BtnHDateto->y()) * 15 + 3100,
                                                        qint64(txtDateTo->x()) * 15 + 2000, this,
                                                        QStringLiteral("FolderDateTo"));
}

void FSubLedger::cmdLedger_Click() {
    const QString mode = rt().registers<Registers>().vsLedgerMode;
    // The action only raises this flag, so the dialog is unloaded after ledgerOk has returned.
    // Capturing it by reference is sound because the actions do not outlive this call.
    bool unloadAfter = false;
    LedgerOkActions actions;
    actions.showLedger = [&unloadAfter] {
        if (QWidget *ledger = core::showRegisteredForm(QStringLiteral("FRptLedger")))
            core::focusControl(ledger, QStringLiteral("GridTrial"));
        unloadAfter = true;
    };
    // Raises no flag, so the dialog stays open behind the schedule register.
    actions.showRegister = [] { core::showRegisteredForm(QStringLiteral("FScheduleRegister")); };
    const QString refusal = ledgerOk(mode, cmbBalance->currentIndex() == 0, txtDateFrom->text(),
                                     txtDateTo->text(), actions);
    // An empty text means accepted. A refusal keeps the dialog open with everything the user
    // typed, ready to be corrected.
    if (!refusal.isEmpty()) {
        platform::Messages::show(refusal, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Exclamation, this);
        return;
    }
    if (unloadAfter)
        unload();
}

void FSubLedger::CancelLedger_Click() {
    unload();
}

void FSubLedger::unload() {
    // Deleted once the click that asked for it has returned; the next opening starts afresh.
    close();
    // Buttons and the Esc key call this from inside the dialog's own event handling, where
    // deleting it outright would destroy the object still running. The deletion waits for the
    // event loop.
    deleteLater();
}

void FSubLedger::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // The base handler is skipped because it would ignore the key and let it travel on to a
        // parent.
        unload();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FSubLedger::eventFilter(QObject *watched, QEvent *event) {
    // Enter in a name box opens the pick list of that end of the range.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter key and the keypad one as different codes, so both are tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtFrom) {
                cmdH2Ledger_Click(0);
                // Returning true keeps the key from the line edit, which therefore does not act on
                // Enter itself. Other keys and events go on to the base class.
                return true;
            }
            if (watched == txtToLedger) {
                cmdH2Ledger_Click(1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::reports::books::forms
