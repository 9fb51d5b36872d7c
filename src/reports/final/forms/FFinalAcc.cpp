/*
 * Runs the financial reports window: a tree of reports on the left, a shadowed heading on the
 * right and a small frame that asks for a date range. A click on a tree node is turned into an
 * action by its key, which checks the user's right and then opens a form, prints at once or shows
 * the date frame. The frame remembers the kind of report it was opened for, and its OK button uses
 * that kind to pick what to run. Dates and modes pass to other forms through the shared run-time
 * state, so they are written before the form that uses them is loaded or shown.
 */
#include "reports/final/forms/FFinalAcc.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/DataChecks.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "reports/books/Registers.h"
#include "reports/final/FinalAccountPrints.h"
#include "reports/final/ReportTree.h"
#include "reports/final/TrialBalanceWork.h"
#include "reports/final/forms/FTrialBalance.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace tarvik::reports::final::forms {

using core::rt;
using core::twipsToPixels;
using platform::dates::toDisplay;

namespace {

// The query returns four columns, the name and then the id three times, while the heading below
// gives titles to the first two. Results come in id order, not by name.
const QString ProfitCentreSql =
    QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCID;");
const QString ProfitCentreHeading =
    QStringLiteral("<Profit Centre Name                                                        "
                   "|<ID                        |");

QFrame *line(QWidget *form, const char *name) {
    auto *l = core::namedChild<QFrame>(form, name);
    l->setFrameShape(QFrame::VLine);
    l->setFrameShadow(name == QLatin1String("lineWhite") ? QFrame::Plain : QFrame::Sunken);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    return core::namedChild<QPushButton>(parent, name, text);
}

// A control of a control array: the shared name, its index in "Index".
QLabel *arrayLabel(QWidget *parent, const char *name, int index) {
    auto *l = core::namedChild<QLabel>(parent, name);
    l->setProperty("Index", index);
    return l;
}

} // namespace

// Builds the controls once; the parts that depend on the window size are placed later in
// layoutControls. The tree is filled after its click handler is connected, and both hidden frames
// stay out of sight until something shows them.
FFinalAcc::FFinalAcc(QWidget *parent) : engine::ReportGridWindow(parent) {
    setObjectName(QStringLiteral("FFinalAcc"));
    setWindowTitle(QStringLiteral("Financial Reports"));
    TreeM = core::namedChild<QTreeWidget>(this, "TreeM");
    TreeM->setHeaderHidden(true);
    lblHeading = core::namedChild<QLabel>(this, "lblHeading", "Select Details");
    lblHeading->move(twipsToPixels(180), twipsToPixels(360));
    Pct = core::namedChild<QFrame>(this, "Pct");
    lblSub0 = arrayLabel(Pct, "lblSub", 0);
    lblSub1 = arrayLabel(Pct, "lblSub", 1);
    lblSub0->raise(); // the shadow stays behind
    QFont title = lblSub0->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 6);
    lblSub0->setFont(title);
    lblSub1->setFont(title);
    lblSub1->setStyleSheet(QStringLiteral("color: #808080"));
    // The two labels carry the same text two pixels apart, which makes the grey one look like a
    // shadow. layoutControls resizes them but does not move them, so this offset holds at any
    // window size.
    lblSub0->move(8, 8);
    lblSub1->move(10, 10);
    // What is written into lblSub(0) shows in its shadow too.
    lblSub0->installEventFilter(this);
    lineBlack = line(this, "lineBlack");
    lineWhite = line(this, "lineWhite");

    FrmDayBook = core::namedChild<QFrame>(this, "FrmDayBook");
    FrmDayBook->setFrameShape(QFrame::StyledPanel);
    FrmDayBook->setGeometry(0, 0, twipsToPixels(4800), twipsToPixels(2600));
    lblDayBook = core::namedChild<QLabel>(FrmDayBook, "lblDayBook");
    lblDayBook->setGeometry(10, 6, twipsToPixels(4500), 20);
    lblStart = core::namedChild<QLabel>(FrmDayBook, "lblStart", "Start Date");
    lblEnd = core::namedChild<QLabel>(FrmDayBook, "lblEnd", "End Date");
    DayStartDate = core::namedChild<QLineEdit>(FrmDayBook, "DayStartDate");
    DayEndDate = core::namedChild<QLineEdit>(FrmDayBook, "DayEndDate");
    Label7 = core::namedChild<QLabel>(FrmDayBook, "Label7", "Profit Centre");
    txtPCID = core::namedChild<QLineEdit>(FrmDayBook, "txtPCID");
    cmdPCID = button(FrmDayBook, "cmdPCID", QString());
    cmdPCID->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdH2Date = button(FrmDayBook, "cmdH2Date", QString());
    cmdH2Date->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdH2Date->hide();
    cmdDayBook = button(FrmDayBook, "cmdDayBook", QStringLiteral("&OK"));
    cmdDayCancel = button(FrmDayBook, "cmdDayCancel", QStringLiteral("&Cancel"));
    const auto px = [](int twips) { return twipsToPixels(twips); };
    lblStart->setGeometry(px(200), px(500), px(1200), px(300));
    DayStartDate->setGeometry(px(1500), px(500), px(1800), px(300));
    lblEnd->setGeometry(px(200), px(900), px(1200), px(300));
    DayEndDate->setGeometry(px(1500), px(900), px(1800), px(300));
    Label7->setGeometry(px(200), px(1300), px(1200), px(300));
    txtPCID->setGeometry(px(1500), px(1300), px(1800), px(300));
    cmdPCID->setGeometry(px(3350), px(1300), px(350), px(300));
    cmdDayBook->setGeometry(px(1500), px(1900), px(1100), px(380));
    cmdDayCancel->setGeometry(px(2700), px(1900), px(1100), px(380));
    FrmDayBook->hide();
    FrmOther = core::namedChild<QFrame>(this, "FrmOther");
    // Pairs the address of a member with its object name, so one pass both creates the box and
    // stores the pointer.
    for (auto [box, name] : {std::pair{&CashStartDate, "CashStartDate"},
                             {&CashEndDate, "CashEndDate"},
                             {&txtStartSummary, "txtStartSummary"},
                             {&txtEndSummary, "txtEndSummary"},
                             {&txtMemberName, "txtMemberName"},
                             {&txtRefNo, "txtRefNo"},
                             {&txtMemPartyCode, "txtMemPartyCode"}})
        *box = core::namedChild<QLineEdit>(FrmOther, name);
    FrmOther->hide();
    // The filter on the two date boxes moves the calendar button to the box in use and checks the
    // date when the box is left.
    DayStartDate->installEventFilter(this);
    DayEndDate->installEventFilter(this);

    // The item carries its node key in Qt::UserRole, put there by buildTree. The visible text
    // plays no part in choosing the report.
    connect(TreeM, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        TreeM_NodeClick(item->data(0, Qt::UserRole).toString());
    });
    connect(cmdDayBook, &QPushButton::clicked, this, [this] { cmdDayBook_Click(); });
    // Cancel hides the frame and nothing more. Escape and Alt+C go through CloseFrames instead,
    // which closes the window when the frame is already hidden.
    connect(cmdDayCancel, &QPushButton::clicked, FrmDayBook, &QWidget::hide);
    connect(cmdPCID, &QPushButton::clicked, this, [this] { cmdPCID_Click(); });
    connect(cmdH2Date, &QPushButton::clicked, this, [this] { cmdH2Date_Click(); });

    buildTree();
    setMinimumTwips(10200, 6700);
    resize(twipsToPixels(10200), twipsToPixels(6700));
    previewKeys();
}

// Makes one pass over the nodes and finds parents through a map from key to item. A parent must
// therefore come before its children in reportNodes(), because at() throws for a key not yet
// stored. A node with an empty parent becomes a top-level item.
void FFinalAcc::buildTree() {
    std::map<QString, QTreeWidgetItem *> byKey;
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (const ReportNode &n : reportNodes()) {
        auto *item = n.parent.isEmpty() ? new QTreeWidgetItem(TreeM)
                                        : new QTreeWidgetItem(byKey.at(n.parent));
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.key);
        if (n.picture) {
            // One icon holds both pictures, so the view itself switches from the closed to the
            // open folder when the item is selected.
            QIcon icon;
            icon.addPixmap(folder.pixmap(16), QIcon::Normal);
            icon.addPixmap(open.pixmap(16), QIcon::Selected);
            item->setIcon(0, icon);
        }
        byKey[n.key] = item;
    }
    // Expansion waits until the whole tree is built. A key listed here that has no node would make
    // at() throw.
    for (const QString &key : expandedNodes())
        byKey.at(key)->setExpanded(true);
}

// The tree takes a quarter of the window's width, for example 170 pixels of 680, and the rest is
// placed from its right edge. The std::max calls keep the tree height and the heading width from
// going to zero or below in a small window.
void FFinalAcc::layoutControls() {
    const auto px = [](int twips) { return twipsToPixels(twips); };
    const int w = width(), h = height();
    TreeM->setGeometry(px(180), px(700), w / 4, std::max(h - px(2000), px(1000)));
    const int x = TreeM->geometry().right() + px(200);
    lineBlack->setGeometry(x, 0, 2, h);
    lineWhite->setGeometry(x + 1, 0, 2, h);
    Pct->setGeometry(x + 1, 0, std::max(w - px(3300), px(1000)), px(900));
    lblSub0->resize(Pct->width() - 20, px(600));
    lblSub1->resize(Pct->width() - 20, px(600));
    FrmDayBook->move(x + px(2000), px(2900));
}

// Works in two stages: the first call hides an open date frame, the next one closes the window.
void FFinalAcc::CloseFrames() {
    if (FrmDayBook->isVisible())
        FrmDayBook->hide();
    else
        close();
}

// Carries out the action nodeAction gives for the key. The right is checked before anything is
// opened, and a refused click leaves the date frame as it was; an action with an empty rights code
// skips the check.
void FFinalAcc::TreeM_NodeClick(const QString &key) {
    rt().vbRefreshOnActivate = false;
    const NodeAction a = nodeAction(key);
    if (!a.rightsCode.isEmpty() && !core::CheckUserRights(a.rightsCode, 0))
        return;
    auto &forms = core::FormRegistry::instance();
    switch (a.kind) {
    case NodeKind::None:
        FrmDayBook->hide();
        return;
    case NodeKind::TrialBalance: {
        const QString name = QStringLiteral("FTrialBalance");
        // An instance left from an earlier click is unloaded first, then the report type is set on
        // the newly loaded form before it is shown.
        forms.unloadForm(name);
        if (auto *trial = qobject_cast<FTrialBalance *>(forms.form(name)))
            trial->cmRptType = a.trialType;
        core::showRegisteredForm(name);
        return;
    }
    // The day book kind goes into the shared registers only when the action has one; otherwise the
    // earlier value stays.
    case NodeKind::DateFrame:
        if (a.dayBookKind)
            rt().registers<books::Registers>().viDayBookKind = a.dayBookKind;
        showDateFrame(a.caption, a.reportKind, a.profitCentre);
        return;
    case NodeKind::ShowForm:
        core::showRegisteredForm(a.form);
        return;
    case NodeKind::LedgerDialog:
        openLedgerDialog(a.ledgerMode);
        return;
    case NodeKind::InstantClosing:
        printInstantClosingTrial();
        return;
    }
}

// Opens the frame for one kind of report. Both dates go back to vdSDATE and vdEDATE on each call,
// so dates typed for a previous report are not kept. The kind stored at the end is what
// cmdDayBook_Click branches on.
void FFinalAcc::showDateFrame(const QString &caption, const QString &kind, bool profitCentre) {
    FrmDayBook->show();
    FrmDayBook->raise();
    for (QWidget *w : {static_cast<QWidget *>(Label7), static_cast<QWidget *>(txtPCID),
                       static_cast<QWidget *>(cmdPCID)})
        w->setVisible(profitCentre);
    lblDayBook->setText(caption);
    DayStartDate->setText(toDisplay(rt().vdSDATE));
    DayEndDate->setText(toDisplay(rt().vdEDATE));
    mReportKind = kind;
}

// The order matters: the old form is unloaded, the mode is stored, and only then is the form
// loaded again, so the new mode is in place while it loads and clears itself. An unregistered form
// ends the call before the shared mode is touched.
void FFinalAcc::openLedgerDialog(const QString &mode) {
    FrmDayBook->hide();
    const QString name = QStringLiteral("FSubLedger");
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(name))
        return;
    forms.unloadForm(name);
    rt().registers<books::Registers>().vsLedgerMode = mode;
    // The method is called by its name, so this code needs no knowledge of the form's type.
    core::callMember(forms.form(name), QStringLiteral("ClearSubLedger"));
    core::showRegisteredForm(name);
}

// Checks the start box, then the end box, and puts the focus on the first that fails. On false,
// from and to are left unset, so callers must return without using them.
bool FFinalAcc::periodDates(QDate &from, QDate &to) {
    if (!core::IsDateInFinancialYear(DayStartDate->text())) {
        DayStartDate->setFocus();
        return false;
    }
    if (!core::IsDateInFinancialYear(DayEndDate->text())) {
        DayEndDate->setFocus();
        return false;
    }
    from = platform::dates::parseDisplay(DayStartDate->text());
    to = platform::dates::parseDisplay(DayEndDate->text());
    return true;
}

// Stores the typed dates for the reports, then runs the kind set by showDateFrame. A blank or
// unreadable date leaves the previous vdReportFrom or vdReportTo in force. The profit and loss and
// closing trial branches read the boxes again through periodDates, which also requires both dates
// to lie in the financial year.
void FFinalAcc::cmdDayBook_Click() {
    auto &s = rt();
    if (!DayStartDate->text().trimmed().isEmpty()) {
        const QDate d = platform::dates::parseDisplay(DayStartDate->text());
        if (d.isValid())
            s.vdReportFrom = d;
    }
    if (!DayEndDate->text().trimmed().isEmpty()) {
        const QDate d = platform::dates::parseDisplay(DayEndDate->text());
        if (d.isValid())
            s.vdReportTo = d;
    }
    // Override cursors stack, so this one needs exactly one restore. The branches below return to
    // this method even when they give up early, which lets the restore at the end run.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (mReportKind == QLatin1String("Day"))
        core::showRegisteredForm(QStringLiteral("FDayBook"));
    else if (mReportKind == QLatin1String("Receipt") || mReportKind == QLatin1String("Journal") ||
             mReportKind == QLatin1String("JournalReport"))
        core::showRegisteredForm(QStringLiteral("FRecPay"));
    else if (mReportKind == QLatin1String("PandL"))
        profitAndLoss();
    else if (mReportKind == QLatin1String("ClTrialBalP"))
        printClosingTrial();
    QApplication::restoreOverrideCursor();
}

// The trial balance is built first, and the profit and loss form is shown only if that build
// reports success. Bad dates or a failed build end the call with no form shown.
void FFinalAcc::profitAndLoss() {
    QDate from, to;
    if (!periodDates(from, to))
        return;
    auto &forms = core::FormRegistry::instance();
    const QString name = QStringLiteral("FTrialBalance");
    // The trial balance form does the build; loading it for this does not show it.
    auto *trial = qobject_cast<FTrialBalance *>(forms.form(name));
    if (!trial ||
        !trial->UpdateTrialBalance(ProfitAndLossMode, txtPCID->text().trimmed(), from, to))
        return;
    core::showRegisteredForm(QStringLiteral("FProfitLoss"));
}

void FFinalAcc::printClosingTrial() {
    QDate from, to;
    if (!periodDates(from, to))
        return;
    engine::printTemplate(closingTrialPrint(rt().vsYEARID, from, to));
}

// Runs straight from the tree click without the date frame, so it uses the session's end date
// rather than a typed one.
void FFinalAcc::printInstantClosingTrial() {
    engine::printTemplate(instantClosingTrialPrint(rt().vdEDATE));
}

// The lookup's position is worked out in twips at 15 to the pixel: a box at y 86 gives 86 * 15 +
// 4500 = 5790. The box's x and y are relative to the date frame, not to the screen.
void FFinalAcc::cmdPCID_Click() {
    const qint64 top = qint64(txtPCID->y()) * 15 + 4500;
    const qint64 left = qint64(txtPCID->x()) * 15 + 3350;
    lookup::showInvList(this, ProfitCentreSql, ProfitCentreHeading,
                        QStringLiteral("SelectProCentre"), top, left);
}

// One calendar button serves both boxes and moves to the one that has the focus. Target 1 is the
// start date and any other value the end date; it is kept in mDateTarget because the focus may
// have moved on by the time the button is clicked.
void FFinalAcc::dateBoxFocused(int target) {
    QLineEdit *box = target == 1 ? DayStartDate : DayEndDate;
    mDateTarget = target;
    cmdH2Date->setGeometry(box->geometry().right() - cmdH2Date->width() + 1, box->y(),
                           twipsToPixels(350), box->height());
    cmdH2Date->show();
    cmdH2Date->raise();
}

// The calendar is told which box to serve by object name, so these strings must match the names
// given in the constructor. The left edge is taken from DayStartDate for either box, as both sit
// at the same x.
void FFinalAcc::cmdH2Date_Click() {
    const qint64 top = qint64(cmdH2Date->y() + cmdH2Date->height()) * 15 + 3250;
    const qint64 left = qint64(x() + DayStartDate->x()) * 15 + 1800;
    core::forms::ClassFormSeting::shared().SetMonthView(
        top, left, this,
        mDateTarget == 1 ? QStringLiteral("DayStartDate") : QStringLiteral("DayEndDate"));
}

bool FFinalAcc::previewKey(QObject *, QKeyEvent *event) {
    // Masking keeps the four real modifiers and drops others such as the keypad flag, so the
    // comparisons below can be exact: Shift+Escape does not count as Escape.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    if ((event->key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
        (event->key() == Qt::Key_C && mods == Qt::AltModifier)) {
        CloseFrames();
        return true;
    }
    // Alt+O is reported as handled even while the frame is hidden, but it runs the report only
    // when the frame is visible.
    if (event->key() == Qt::Key_O && mods == Qt::AltModifier) {
        if (FrmDayBook->isVisible())
            cmdDayBook_Click();
        return true;
    }
    return false;
}

// Watches the heading and the two date boxes, then passes the event on to the base class, so
// nothing is swallowed here.
bool FFinalAcc::eventFilter(QObject *watched, QEvent *event) {
    // The shadow takes the heading's text before the heading is drawn.
    if (watched == lblSub0 && event->type() == QEvent::Paint && lblSub1->text() != lblSub0->text())
        lblSub1->setText(lblSub0->text());
    if ((watched == DayStartDate || watched == DayEndDate) && event->type() == QEvent::FocusIn)
        dateBoxFocused(watched == DayStartDate ? 1 : 2);
    // The flag stops the check from setting itself off again. If a bad start date is left for the
    // end box, setFocus takes the focus back and the end box gets its own FocusOut, which must not
    // start a second check.
    if ((watched == DayStartDate || watched == DayEndDate) && event->type() == QEvent::FocusOut &&
        !checkingDate_) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Qt has already switched the focus widget when FocusOut arrives, so focusWidget() names
        // the control being entered. A blank box may be left without a check.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving for the calendar button or another window is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !box->text().trimmed().isEmpty() && QApplication::focusWidget() != cmdH2Date) {
            checkingDate_ = true;
            if (!core::IsDateInFinancialYear(box->text()))
                box->setFocus();
            checkingDate_ = false;
        }
    }
    return engine::ReportGridWindow::eventFilter(watched, event);
}

} // namespace tarvik::reports::final::forms
