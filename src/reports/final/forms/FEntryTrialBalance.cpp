/*
 * Takes a trial balance typed by hand, saves it as a set, and shows a profit and loss account or
 * balance sheet drawn from the instant trial. The grid is not edited in place: txtGrd floats over
 * the current cell and passes its text to entry_, which holds the rows and totals the labels are
 * filled from. PctRpt covers the entry page while a report is up, and reportShown() keeps the
 * editor and the lookup from opening under it. mFromReport, mGridReset and the shared
 * vbRefreshOnActivate decide what Cancel does. The profit and loss build stores its result, and
 * the balance sheet build reads it.
 */
#include "reports/final/forms/FEntryTrialBalance.h"

#include "core/grid/KeyFilters.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "lookup/FSubList.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "reports/final/BalanceSheet.h"
#include "reports/final/ProfitLossAccount.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace tarvik::reports::final::forms {

using core::rt;
using core::twipsToPixels;

namespace {

const QString DateBoxFormat = QStringLiteral("dd/MM/yyyy");
// The right that opening the window asks for: a save replaces the company's saved set.
const QString InstantTrialRight = QStringLiteral("11.03");

// Text longer than the width comes back whole, because the count of blanks is held at 0 or above.
// "<Code" has 5 characters, so a width of 31 adds 26 blanks.
QString padded(const QString &text, int width) {
    return text + QString(std::max(0, width - int(text.size())), QLatin1Char(' '));
}

// The account lookup's heading: "A/c Title" and "Code", left-aligned.
QString lookupHeading() {
    return padded(QStringLiteral("<A/c Title"), 72) + QLatin1Char('|') +
           padded(QStringLiteral("<Code"), 31) + QLatin1Char('|');
}

// Tries the box's own format first, then the program's display format. The result can still be
// invalid, so the caller has to test it.
QDate dateBoxDate(const QString &text) {
    const QDate d = QDate::fromString(text.trimmed(), DateBoxFormat);
    return d.isValid() ? d : platform::dates::parseDisplay(text.trimmed());
}

} // namespace

FEntryTrialBalance::FEntryTrialBalance(QWidget *parent)
    : StatementWindow(QStringLiteral("FEntryTrialBalance"), QStringLiteral("Instant Trial Balance"),
                      ProfitLossPercents, parent) {
    // The object names matter beyond this constructor: the command handlers reach PctRpt, Grd and
    // GridTrial by name, and layoutControls finds the plain labels the same way.
    SSTab1 = core::namedChild<QTabWidget>(this, "SSTab1");
    auto *page = new QWidget(SSTab1);
    SSTab1->addTab(page, QStringLiteral(" "));
    lblTitle = core::namedChild<QLabel>(page, "lblTitle", "   Instant Trial Balance  ");
    QFont title = lblTitle->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 4);
    lblTitle->setFont(title);
    core::namedChild<QLabel>(page, "lblDate", "Date As on");
    DtpBDate = core::namedChild<QLineEdit>(page, "DtpBDate");
    DtpBDate->setInputMask(QStringLiteral("99/99/9999"));
    core::namedChild<QLabel>(page, "lblDesc", "Description");
    txtDesc = core::namedChild<QLineEdit>(page, "txtDesc");
    txtDesc->setMaxLength(100);
    Grd = core::namedChild<QTableView>(page, "Grd");
    Grd->setModel(&entry_);
    Grd->horizontalHeader()->hide();
    Grd->verticalHeader()->hide();
    Grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grd->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths in twips for the five visible columns. The columns from 5 on are hidden just below,
    // so their 520 does not show.
    const int widths[] = {400, 1700, 5000, 1700, 1700};
    for (int c = 0; c < InstantTrialEntry::Columns; ++c)
        Grd->setColumnWidth(c, twipsToPixels(c < 5 ? widths[c] : 520));
    for (int c = 5; c < InstantTrialEntry::Columns; ++c)
        Grd->setColumnHidden(c, true);
    txtGrd = core::namedChild<QLineEdit>(page, "txtGrd");
    txtGrd->hide();
    BtnHGrd = core::namedChild<QPushButton>(page, "BtnHGrd", "...");
    BtnHGrd->hide();
    Command3 = core::namedChild<QPushButton>(page, "Command3", "Load");
    core::namedChild<QLabel>(page, "lblTotal", "Total");
    lblDr = core::namedChild<QLabel>(page, "lblDr", "0.00 ");
    lblCr = core::namedChild<QLabel>(page, "lblCr", "0.00 ");
    lblDr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDiff = core::namedChild<QLabel>(this, "lblDiff");
    BtnSave = core::namedChild<QPushButton>(this, "BtnSave", "&Save");
    BtnCancel = core::namedChild<QPushButton>(this, "BtnCancel", "&Cancel");
    Command1 = core::namedChild<QPushButton>(this, "Command1", "P && L A/c Summary");
    Command2 = core::namedChild<QPushButton>(this, "Command2", "P && L A/c Detail");
    Image1 = core::namedChild<QLabel>(this, "Image1");

    // The report area covers the window while it is shown; the statement controls live in it.
    PctRpt = core::namedChild<QFrame>(this, "PctRpt");
    // Without a filled background the entry page beneath would show through the frame.
    PctRpt->setAutoFillBackground(true);
    // Moved into the frame so that showing or hiding PctRpt takes the whole report with it.
    for (QWidget *w : std::initializer_list<QWidget *>{lblRptMainHead, lblAsOn, GridTrial, GrdTotal,
                                                       lblHelp, LblDrtot, LblCrtot, cmdPrint})
        w->setParent(PctRpt);
    // No separate total labels and no print button here.
    LblDrtot->hide();
    LblCrtot->hide();
    cmdPrint->hide();

    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would not fire.
    connect(Grd->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { enterCurrentCell(); });
    // textChanged also fires when the code fills or empties the editor. The flag lets only the
    // user's changes through, otherwise emptying the editor would blank the cell too.
    connect(txtGrd, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (fillingEditor_)
            return;
        entry_.editorChanged(text);
        showTotals();
    });
    connect(BtnHGrd, &QPushButton::clicked, this, [this] { BtnHGrd_Click(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSave_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(GridTrial, &QTableView::doubleClicked, this, [this] { GridTrial_DoubleClick(); });

    resize(twipsToPixels(11000), twipsToPixels(8200));
    // What loading the window does; the toolbar entries may build a report before it shows.
    ClearTrialGrid();
    mFromReport = false;
    mSummaryView = true;
    previewKeys();
}

void FEntryTrialBalance::load() {
    // Everything was set up when the window was made; the first showing only asks the right.
}

void FEntryTrialBalance::showEvent(QShowEvent *event) {
    const bool first = !rightChecked_;
    // Set before the base class runs, so the right is asked once in the window's life and not at
    // each showing.
    rightChecked_ = true;
    StatementWindow::showEvent(event);
    // Closing waits for the event loop, so the window is not closed and deleted in the middle of
    // its own show event.
    if (first && !core::CheckUserRights(InstantTrialRight, 0))
        QTimer::singleShot(0, this, [this] {
            close();
            deleteLater();
        });
}

bool FEntryTrialBalance::event(QEvent *event) {
    const bool result = StatementWindow::event(event);
    // Coming back to the window puts the editor on the current cell again, unless a report covers
    // the grid.
    if (event->type() == QEvent::WindowActivate && !reportShown())
        enterCurrentCell();
    return result;
}

bool FEntryTrialBalance::reportShown() const {
    // isHidden reads the frame's own state, while isVisible would also need the window to be on
    // screen. A report prepared before the window is first shown therefore already counts as
    // shown.
    return !PctRpt->isHidden();
}

// Hiding the report does not bring the editor back; that is left to enterCurrentCell.
void FEntryTrialBalance::showReport(bool shown) {
    PctRpt->setVisible(shown);
    if (shown) {
        PctRpt->raise();
        txtGrd->hide();
        BtnHGrd->hide();
    }
}

void FEntryTrialBalance::ClearTrialGrid() {
    {
        // Signals are held back so that moving the current cell does not open the editor halfway
        // through the reset. Callers that want the editor afterwards call enterCurrentCell
        // themselves.
        const QSignalBlocker block(Grd->selectionModel());
        entry_.clear();
        Grd->setCurrentIndex(entry_.index(1, InstantTrialEntry::Name));
    }
    txtGrd->hide();
    BtnHGrd->hide();
    lblDr->clear();
    lblCr->clear();
    lblDiff->clear();
    showReport(false);
    DtpBDate->setText(rt().vdProgramDate.toString(DateBoxFormat));
}

void FEntryTrialBalance::TotalTrialGrid() {
    entry_.recomputeTotals();
    showTotals();
}

// Copies the figures entry_ already holds; TotalTrialGrid has them added up again first.
void FEntryTrialBalance::showTotals() {
    lblDr->setText(entry_.debitTotal());
    lblCr->setText(entry_.creditTotal());
    lblDiff->setText(entry_.differenceText());
}

void FEntryTrialBalance::enterCurrentCell() {
    const QModelIndex cur = Grd->currentIndex();
    if (!cur.isValid())
        return;
    // This comes before the editor is filled because editorChanged and enterKey are given no cell:
    // they work on the one entered here. The placement returned says whether the cell gets no
    // editor, an editor, or an editor with the pick button.
    const auto placement = entry_.enterCell(cur.row(), cur.column());
    fillingEditor_ = true;
    txtGrd->setText(entry_.text(cur.row(), cur.column()));
    fillingEditor_ = false;
    placeEditor(placement);
}

void FEntryTrialBalance::placeEditor(InstantTrialEntry::Placement placement) {
    // Cleared on every path, so the pick button is the default only while it sits on a cell that
    // offers the lookup.
    BtnHGrd->setDefault(false);
    if (placement == InstantTrialEntry::Placement::None || reportShown()) {
        txtGrd->hide();
        BtnHGrd->hide();
        return;
    }
    // The editor is placed first because it raises itself; the pick button, raised later, then
    // lies on top of it.
    txtPositionOthers(txtGrd, Grd);
    const QRect cell = Grd->visualRect(Grd->currentIndex());
    const QPoint at = Grd->viewport()->mapTo(Grd->parentWidget(), cell.topLeft());
    if (placement == InstantTrialEntry::Placement::EditorWithPick) {
        // A square at the right end of the cell, at least 12 pixels wide. A cell 250 wide and 20
        // high starting at x 100 puts it at 100 + 250 - 20 = 330.
        const int side = std::max(cell.height(), 12);
        BtnHGrd->setGeometry(at.x() + cell.width() - side, at.y(), side, side);
        BtnHGrd->show();
        BtnHGrd->raise();
        BtnHGrd->setDefault(true);
    } else {
        BtnHGrd->hide();
    }
}

void FEntryTrialBalance::txtPositionOthers(QLineEdit *editor, QTableView *grid) {
    const QRect cell = grid->visualRect(grid->currentIndex());
    // visualRect counts from the viewport, but the editor is a child of the page, so the corner is
    // mapped to the grid's parent. The editor and the grid must keep the same parent for this to
    // hold.
    const QPoint at = grid->viewport()->mapTo(grid->parentWidget(), cell.topLeft());
    editor->setGeometry(at.x() + 2, at.y() + 1, std::max(cell.width() - 2, 10),
                        std::max(cell.height() - 2, 10));
    editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    editor->show();
    editor->raise();
    editor->setFocus();
}

bool FEntryTrialBalance::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtGrd && event->type() == QEvent::KeyPress) {
        bool used = false;
        // editorKey sees the key before the line edit does. Returning true swallows it; otherwise
        // the key goes on to the base filter.
        editorKey(static_cast<QKeyEvent *>(event), used);
        if (used)
            return true;
    }
    // The grid taking the focus (the lookup hands it back) enters its current cell.
    if (watched == Grd && event->type() == QEvent::FocusIn && !reportShown())
        QTimer::singleShot(0, this, [this] {
            // Checked again when the timer fires, since the focus may have moved on by then.
            // Entering the cell passes the focus to txtGrd.
            if (Grd->hasFocus())
                enterCurrentCell();
        });
    if (watched == txtGrd && event->type() == QEvent::FocusOut) {
        // The editor is emptied under the flag, so the cell keeps its value when the focus leaves.
        fillingEditor_ = true;
        txtGrd->clear();
        fillingEditor_ = false;
    }
    return StatementWindow::eventFilter(watched, event);
}

// `used` tells eventFilter to stop the key. Left false, the line edit handles it, which is how an
// accepted character gets typed.
void FEntryTrialBalance::editorKey(QKeyEvent *event, bool &used) {
    const int col = entry_.currentColumn();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        used = true;
        // The pick button is the default button in the Name column: Enter opens the account
        // lookup, and moves on to Debit only when the lookup has nothing to show.
        if (col == InstantTrialEntry::Name && openLookup())
            return;
        if (entry_.enterKey()) {
            showTotals();
            const QModelIndex to = entry_.index(entry_.current(), entry_.currentColumn());
            // Setting the index that is already current sends no change signal, so the cell has to
            // be entered by hand. In the other case the signal does it.
            if (to == Grd->currentIndex())
                enterCurrentCell();
            else
                Grd->setCurrentIndex(to);
        }
        return;
    }
    if (key == Qt::Key_Delete) {
        // When no deletion is offered the key stays unused and edits the text as usual.
        if (!entry_.deleteAsks())
            return;
        used = true;
        if (!platform::Messages::yes(QStringLiteral("Do you want to Delete the Current Row"),
                                     core::familyTitle(), this))
            return;
        entry_.deleteCurrentRow();
        showTotals();
        Grd->setCurrentIndex(entry_.index(entry_.current(), InstantTrialEntry::Code));
        // Called outright because the current index may be the same as before the deletion while
        // the row under it has changed.
        enterCurrentCell();
        return;
    }
    const QString typed = event->text();
    // Arrows, Backspace and other keys without one printable character pass through unfiltered.
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return;
    const int c = typed.at(0).unicode();
    const bool amount = col == InstantTrialEntry::Debit || col == InstantTrialEntry::Credit;
    // The filters answer 0 for a character they refuse. Debit and Credit take the numeric filter,
    // the other columns the special-character one.
    const bool kept = amount ? core::NumericKeyFilter(c, txtGrd->text()) != 0
                             : core::SpecialCharKeyFilter(c, txtGrd->text()) != 0;
    used = !kept;
}

void FEntryTrialBalance::BtnHGrd_Click() {
    openLookup();
}

// Returns true only when the lookup was actually run; on false, Enter in the Name column moves on
// instead. A covered grid, a missing lookup window and an empty list all give false.
bool FEntryTrialBalance::openLookup() {
    if (reportShown())
        return false;
    auto *sub = qobject_cast<lookup::FSubList *>(core::GetFormByName(QStringLiteral("FSubList")));
    if (!sub)
        return false;
    // Both queries must deliver the same five columns in the same order. Accounts have no party
    // code, so the second query repeats NACCODE in that place.
    const lookup::LookupQuery parties(
        QStringLiteral("SELECT QEL0002.PRTYNAME, QEL0002.PRTYUSRCODE, QEL0011.ACGRPCODE, "
                       "QEL0002.NACCODE, QEL0002.PRTYCODE FROM QEL0002 INNER JOIN QEL0011 ON "
                       "QEL0002.NACCODE = QEL0011.NACCODE INNER JOIN QEL0010 ON "
                       "QEL0010.ACGRPCODE = QEL0011.ACGRPCODE"));
    const lookup::LookupQuery accounts(
        QStringLiteral("SELECT QEL0011.NANAME, QEL0011.NACCUSRCODE, QEL0011.ACGRPCODE, "
                       "QEL0011.NACCODE, QEL0011.NACCODE FROM QEL0011"));
    // Turns pixels back into twips, 15 to a pixel at 96 dpi. A button whose lower edge lies at 200
    // pixels gives 200 * 15 + 1400 = 4400.
    const qint64 top = qint64(SSTab1->y() + BtnHGrd->y() + BtnHGrd->height()) * 15 + 1400;
    const qint64 left = qint64(SSTab1->x()) * 15 + 500;
    sub->Fill_SubList(parties, accounts, lookupHeading(), 3255, 5625, top, left,
                      QStringLiteral("FEntryTrialBalance"), QStringLiteral("txtTrial"));
    // A count of one is still treated as nothing to show.
    if (sub->gridRows() <= 1)
        return false;
    sub->exec();
    return true;
}

void FEntryTrialBalance::BtnSave_Click() {
    const QString boxText = DtpBDate->text();
    const QDate asOn = dateBoxDate(boxText);
    // A date that cannot be read is passed on as typed, so the year check judges the text itself.
    // On failure the focus returns to the box and nothing is saved.
    if (!core::IsDateInFinancialYear(asOn.isValid() ? platform::dates::toDisplay(asOn) : boxText)) {
        DtpBDate->setFocus();
        return;
    }
    const InstantTrialSet set{asOn, rt().vdEDATE, txtDesc->text(), entry_.lines(), {}};
    // Judged from the labels, so they must be up to date; the editing paths call showTotals for
    // that. An entry with only one side filled is not caught here but goes on to
    // checkInstantTrial.
    const bool bothZero = InstantTrialEntry::leadingValue(lblDr->text()).isZero() &&
                          InstantTrialEntry::leadingValue(lblCr->text()).isZero();
    const auto refusal = bothZero ? std::optional<InstantTrialRefusal>(InstantTrialRefusal{
                                        QStringLiteral("!Invalid Entry, Please varify")})
                                  : checkInstantTrial(set);
    if (refusal) {
        enterCurrentCell();
        platform::Messages::show(refusal->message, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::None, this);
        return;
    }
    try {
        SaveInstantTrial(rt().voConData, set);
    } catch (const platform::UserError &e) {
        platform::Messages::show(
            QStringLiteral("The instant trial balance was not saved: ") + e.message(),
            core::programTitle(), platform::Buttons::Ok, platform::Icon::Critical, this);
        // Leaves before anything is cleared, so the typed rows survive a failed save and can be
        // saved again.
        return;
    }
    // Marks a covered report as out of date; BtnCancel_Click rebuilds it when it goes back to it.
    rt().vbRefreshOnActivate = true;
    ClearTrialGrid();
    enterCurrentCell();
}

void FEntryTrialBalance::Command3_Click() {
    entry_.enterCell(1, entry_.currentColumn());
    // The input mask keeps its slashes in an empty box, so they are removed before the test.
    // Without a date nothing is loaded.
    if (DtpBDate->text().remove(QLatin1Char('/')).trimmed().isEmpty())
        return;
    // Read before the grid is cleared, so a missing set or a failed read leaves the typed rows in
    // place.
    const std::optional<InstantTrialSet> set = savedSet();
    if (!set)
        return;
    ClearTrialGrid();
    // The grid holds rows again, so the next Cancel clears it or returns to the report rather than
    // asking to exit.
    mGridReset = false;
    entry_.load(set->lines);
    showTotals();
    // The box shows the set's own date rather than the program date.
    if (set->savedAsOn.isValid())
        DtpBDate->setText(set->savedAsOn.toString(DateBoxFormat));
}

// No value stands both for a set without lines and for a failed read; only the failed read has
// shown a message.
std::optional<InstantTrialSet> FEntryTrialBalance::savedSet() {
    try {
        InstantTrialSet set = LoadInstantTrial(rt().voConData);
        if (!set.lines.empty())
            return set;
    } catch (const platform::UserError &e) {
        showFault(e.message());
    }
    return std::nullopt;
}

// Tries three things in order: go back to the report a double-click came from, clear the grid, ask
// to exit. Clearing sets mGridReset, so a second Cancel in a row asks. With a report showing that
// was not left by a double-click, the question comes at once.
void FEntryTrialBalance::BtnCancel_Click() {
    if (!mGridReset) {
        if (mFromReport) {
            showReport(true);
            if (rt().vbRefreshOnActivate)
                rebuildShown(mSummaryView);
            mFromReport = false;
            return;
        }
        if (!reportShown()) {
            ClearTrialGrid();
            enterCurrentCell();
            mGridReset = true;
            return;
        }
    }
    if (platform::Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                                core::familyTitle(), this)) {
        close();
        deleteLater();
    }
}

void FEntryTrialBalance::GridTrial_DoubleClick() {
    // Lowered here so that only a save made after leaving the report makes Cancel rebuild it.
    rt().vbRefreshOnActivate = false;
    const std::optional<InstantTrialSet> set = savedSet();
    if (!set)
        return;
    mFromReport = true;
    // Filled in first because Command3_Click does nothing when the box is empty. That call then
    // hides the report and loads the rows, and mFromReport stays set for Cancel.
    DtpBDate->setText(set->savedAsOn.toString(DateBoxFormat));
    Command3_Click();
}

void FEntryTrialBalance::MenuPLSumm() {
    Command1_Click();
}

void FEntryTrialBalance::Command1_Click() {
    showReport(true);
    InstantProfitLossSummary();
}

void FEntryTrialBalance::Command2_Click() {
    showReport(true);
    InstantProfitLossDetails();
}

void FEntryTrialBalance::InstantProfitLossSummary() {
    profitLoss(true);
}

void FEntryTrialBalance::InstantProfitLossDetails() {
    profitLoss(false);
}

// Does not show the report area itself, unlike Command1_Click. The command handler shows PctRpt
// beforehand, and rebuildShown is called only with the report up.
void FEntryTrialBalance::InstantBalanceSheetSummary() {
    balanceSheet(true);
}

void FEntryTrialBalance::InstantBalanceSheetDetails() {
    balanceSheet(false);
}

void FEntryTrialBalance::profitLoss(bool condensed) {
    const auto &s = rt();
    const ProfitLossRequest request{StatementSource::instantTrial(),
                                    condensed,
                                    s.vdReportFrom,
                                    s.vdReportTo,
                                    StatementSwitches::instant(),
                                    [] { progressStep(); }};
    showStatement(QStringLiteral("Trading And Profit & Loss A/c "), condensed,
                  [&](engine::ReportGrid &grid, engine::ReportGrid &totals) {
                      const ProfitLossOutcome out =
                          BuildProfitLoss(s.voConData, request, grid, totals);
                      // Stored under the session so that balanceSheet can read it back later.
                      WriteStoredResult(s.voConData, s.reportSession, out.result);
                      return out.caption;
                  });
}

void FEntryTrialBalance::balanceSheet(bool condensed) {
    const auto &s = rt();
    const BalanceSheetRequest request{StatementSource::instantTrial(), condensed,
                                      StatementSwitches::instant()};
    showStatement(QStringLiteral("B a l a n c e   S h e e t "), condensed,
                  [&](engine::ReportGrid &grid, engine::ReportGrid &totals) {
                      // The profit or loss is taken as stored and not worked out here, so the
                      // figure is that of the last result written for the session.
                      return BuildBalanceSheet(s.voConData, request,
                                               ReadStoredResult(s.voConData, s.reportSession), grid,
                                               totals)
                          .caption;
                  });
}

void FEntryTrialBalance::showStatement(const QString &heading, bool condensed,
                                       const StatementStep &step) {
    // Enter in the report must not open the account lookup.
    BtnHGrd->setDefault(false);
    lblRptMainHead->setText(heading);
    setCondensed(condensed);
    std::optional<QString> caption;
    // The build callback returns nothing, so the caption is carried out through the captured
    // variable.
    const bool built = build([&](engine::ReportGrid &grid, engine::ReportGrid &totals) {
        caption = step(grid, totals);
    });
    lblHelp->setText(mSummaryView ? QStringLiteral("Detailed -> &F1")
                                  : QStringLiteral("Condensed -> &F1"));
    // An empty set leaves the caption as it was.
    if (built && caption)
        lblAsOn->setText(*caption);
}

void FEntryTrialBalance::rebuildShown(bool summary) {
    const QString heading = lblRptMainHead->text();
    // The heading is the record of which report is up: T for "Trading And Profit", B for "B a l a
    // n c e". With another first letter nothing would be rebuilt, so a reworded heading has to
    // keep its own.
    if (heading.startsWith(QLatin1Char('T')))
        summary ? InstantProfitLossSummary() : InstantProfitLossDetails();
    else if (heading.startsWith(QLatin1Char('B')))
        summary ? InstantBalanceSheetSummary() : InstantBalanceSheetDetails();
}

bool FEntryTrialBalance::previewKey(QObject *watched, QKeyEvent *event) {
    // Masking leaves out flags such as the keypad's, which would otherwise spoil the exact
    // comparison with Alt.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_F1 && mods == Qt::AltModifier) {
        if (reportShown()) {
            mSummaryView = !mSummaryView;
            rebuildShown(mSummaryView);
            layoutControls();
        }
        // Alt+F1 is taken even when no report is up, so it does not reach the base class.
        return true;
    }
    return StatementWindow::previewKey(watched, event);
}

void FEntryTrialBalance::layoutControls() {
    const int w = width(), h = height();
    const auto px = [](int twips) { return twipsToPixels(twips); };
    PctRpt->setGeometry(0, 0, w, h);
    // Runs after the frame has its size and before the two report grids are fitted again:
    // GridTrial keeps the top edge set here, and GrdTotal then hangs below it.
    StatementWindow::layoutControls();
    GridTrial->setGeometry(px(15), GridTrial->y(), w - px(140), std::max(h - px(1650), px(600)));
    GrdTotal->setGeometry(GridTrial->x(), GridTrial->geometry().bottom() + 1, GridTrial->width(),
                          px(350));
    lblHelp->move(lblHelp->x(), h - px(650));

    SSTab1->setGeometry(px(60), px(60), w - px(120), h - px(900));
    const int pw = SSTab1->width() - px(120);
    lblTitle->setGeometry(px(120), px(60), px(4500), px(420));
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblDate")))
        l->setGeometry(px(5000), px(120), px(1000), px(300));
    DtpBDate->setGeometry(px(6050), px(100), px(1500), px(330));
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblDesc")))
        l->setGeometry(px(120), px(560), px(1000), px(300));
    txtDesc->setGeometry(px(1150), px(540), std::max(pw - px(2500), px(2000)), px(330));
    Command3->setGeometry(std::max(pw - px(1200), px(1500)), px(540), px(1100), px(330));
    const int gridTop = px(960);
    // The lower bound keeps the grid usable in a very small window, where the subtraction could go
    // below zero.
    const int gridHeight = std::max(SSTab1->height() - gridTop - px(900), px(900));
    Grd->setGeometry(px(120), gridTop, pw, gridHeight);
    const int totalsTop = gridTop + gridHeight + px(60);
    if (auto *l = findChild<QLabel *>(QStringLiteral("lblTotal")))
        l->setGeometry(px(2000), totalsTop, px(1000), px(300));
    // 400 + 1700 + 5000 = 7100 twips are the first three column widths, which puts this total
    // under the fourth column and the next under the fifth. The numbers must follow the widths set
    // in the constructor.
    lblDr->setGeometry(px(120) + twipsToPixels(400 + 1700 + 5000), totalsTop, px(1700), px(300));
    lblCr->setGeometry(lblDr->geometry().right() + 1, totalsTop, px(1700), px(300));
    const int bottom = h - px(780);
    lblDiff->setGeometry(px(120), bottom, px(5000), px(300));
    BtnSave->setGeometry(w - px(5600), bottom, px(1000), px(380));
    BtnCancel->setGeometry(w - px(4500), bottom, px(1000), px(380));
    Command1->setGeometry(w - px(3400), bottom, px(1600), px(380));
    Command2->setGeometry(w - px(1700), bottom, px(1600), px(380));
    Image1->setGeometry(px(120), h - px(420), px(400), px(400));
    // The editor is positioned by hand over its cell, so it has to be placed again once the grid
    // has moved or changed size.
    if (txtGrd->isVisible())
        enterCurrentCell();
}

} // namespace tarvik::reports::final::forms
