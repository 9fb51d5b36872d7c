/*
 * Runs the receipts, payments and journal window: it handles cash vouchers itself and passes
 * journals and bank vouchers to JournalTab and BankTab. The account kind and the voucher type in
 * mVrType together decide the caption, the number series and the tab page, and SetFormDetailTran
 * applies them while resetting the form. Typing reaches the grid's callbacks, saving collects the
 * form into a CashVoucherEntry, checks it and posts it, and entering a number recalls a voucher.
 * txtFind, recalledNo, readOnly and FreshVoucher hold whether a stored voucher is on screen. Most
 * handlers return where the focus should go next.
 */
#include "accounts/cashbank/forms/TranWindow.h"

#include "accounts/cashbank/AgeingVoucher.h"
#include "accounts/cashbank/BankTransaction.h"
#include "accounts/cashbank/ReceiptPrint.h"
#include "accounts/cashbank/forms/BankTab.h"
#include "accounts/cashbank/forms/JournalTab.h"
#include "accounts/cashbank/forms/TakeCandidate.h"

#include "core/forms/FloatingEditorGrid.h"
#include "core/posting/NumberSeries.h"
#include "core/session/DataChecks.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/UserRights.h"
#include "platform/Dates.h"
#include "platform/Messages.h"

namespace tarvik::accounts::cashbank::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// The grid's hidden key columns follow its seven headed ones.
const QString hiddenColumns = QStringLiteral("|||||");

} // namespace

QString TranWindow::receiptHeading() {
    return QStringLiteral("<Account Code |<Account Name                                          "
                          "                   |<Narration                                      "
                          "                     |TaxCode       |^Amount            |CostCentre1    "
                          "|CostCentre2     ");
}

// Has the same seven headings as the receipt; only the padding of the last one differs, by a
// single blank.
QString TranWindow::paymentHeading() {
    return QStringLiteral("<Account Code |<Account Name                                          "
                          "                   |<Narration                                      "
                          "                     |TaxCode       |^Amount            |CostCentre1    "
                          "|CostCentre2    ");
}

// Eight headings instead of seven: Debit and Credit replace the single Amount, so the cost centres
// and the columns behind them lie one place further right than in the cash grid.
QString TranWindow::journalHeading() {
    return QStringLiteral("<Account Code  |<AccountName                                           "
                          "             |<Narration                                      |Tax Code "
                          "    |<Debit                 |<Credit              |CostCentre1   "
                          "|CostCentre2    ");
}

TranWindow::TranWindow() {
    setupCashGrid();
    journal_ = std::make_unique<JournalTab>(*this);
    bank_ = std::make_unique<BankTab>(*this);
    GrdJrnl.Clear();
}

// Defined here and not in the class, because unique_ptr needs the full JournalTab and BankTab
// types to delete them, and this file includes both headers.
TranWindow::~TranWindow() = default;

void TranWindow::setupCashGrid() {
    core::STDGRID &g = GrdTrans;
    // The seven headings plus the five bars of hiddenColumns give twelve columns. DisplayDetails
    // writes twelve cells in the same order, so a new column has to be added in both places.
    g.TheFormatString = receiptHeading() + hiddenColumns;
    g.InitialRows = GridRows;
    // enterOrder has one entry for each editable column, giving the column that follows it: the
    // code leads to the name, the name to the narration, and so on to the second cost centre,
    // which has -1. The step from the code applies only when the code is blank, as BeforeEnter
    // handles the other case.
    core::forms::useFloatingEditor(
        g, {.firstColumn = CodeCol,
            .lastColumn = Cost2Col,
            .textBoxes = true,
            .enterOrder = {NameCol, NarrCol, TaxCol, AmountCol, Cost1Col, Cost2Col, -1},
            .arrowsStopAtLast = true,
            .deleteTestColumn = NameCol,
            .deleteEntersRowAbove = true,
            .idColumn = KindCol,
            .unnumbered = true});
    for (int c = CodeCol; c <= Cost2Col; ++c)
        g.column(c).maxLength = 50;
    // Must come after the loop above, which gives every editable column a length of 50; in the
    // other order the limit of 12 would be overwritten.
    for (int c : {CodeCol, TaxCol, AmountCol}) {
        g.column(c).keyFilter = core::GridKeyFilter::Numeric;
        g.column(c).maxLength = 12;
    }
    for (int c : {NameCol, TaxCol, Cost1Col, Cost2Col})
        g.column(c).picker = core::GridPicker::Lookup;
    g.column(NameCol).focusPickerWhenEmpty = true;
    // The narration and the amount follow each keystroke; the amount shows "0.00" at once.
    g.column(NarrCol).commitEachKeystroke = true;
    g.column(AmountCol).commitEachKeystroke = true;
    g.column(AmountCol).formatOnLeave = core::formatTypedAmount(2);
    g.cells().setAmountColumns({AmountCol});

    // An amount is formatted into its cell at each keystroke, so refreshTotal, which reads the
    // cells and not the editor, already counts it. An emptied amount is not written here; the
    // total catches up in WhenFinish. In the code column each keystroke searches the candidates
    // again.
    g.WhenEditing = [this](GridEditor, int row, int col) {
        const QString text = GrdTrans.editor().text;
        if (col == AmountCol && !text.isEmpty()) {
            GrdTrans.setGrd(row, col, core::formatTypedAmount(2)(text));
            refreshTotal();
        } else if (col == CodeCol) {
            fillCandidates(text);
        }
    };
    g.WhenFinish = [this](GridEditor, int, int, bool &) {
        candidatesShown = false;
        refreshTotal();
    };
    // With a blank code, handled stays as it was and Enter takes the grid's normal way to the name
    // column. With a code, the row is filled from the candidates, and handled keeps the grid from
    // moving the cursor a second time.
    g.BeforeEnter = [this](int row, int col, bool &handled) {
        Q_UNUSED(row);
        if (col != CodeCol || GrdTrans.editor().text.trimmed().isEmpty())
            return;
        handled = true;
        takeCandidate();
    };
}

// Row 0 is the heading, so the sum starts at row 1, as in rows().
void TranWindow::refreshTotal() {
    platform::Money total;
    for (int r = 1; r < GrdTrans.Rows(); ++r)
        total += lineAmount(GrdTrans.Grd(r, AmountCol));
    lblTotal = total.toString(2);
}

// The old list is emptied first, so a code that is zero or negative leaves no candidates behind.
// Enter after typing "0" therefore opens the name column and does not take the account found for
// an earlier code.
void TranWindow::fillCandidates(const QString &typed) {
    candidates.clear();
    candidatesShown = false;
    if (cellAmount(typed) <= platform::Money())
        return;
    candidates = AccountCandidates::find(rt().voConData, accountKind, typed, rt().vbExtCustomer,
                                         rt().vbCMULTY_LIST);
}

void TranWindow::takeCandidate() {
    candidatesShown = false;
    // The forms:: prefix is needed: inside the class the plain name means this member function,
    // which hides the free one.
    forms::takeCandidate(GrdTrans, candidates, {GroupCol, NacCol, OwnCol, KindCol});
}

std::vector<CashRow> TranWindow::rows() const {
    std::vector<CashRow> out;
    const core::STDGRID &g = GrdTrans;
    // Blank rows are passed on too, so the index in the result plus one is the grid row. The
    // fields are filled by position and all come from text cells, so swapping two of them would
    // still compile.
    for (int r = 1; r < g.Rows(); ++r)
        out.push_back({g.Grd(r, CodeCol), g.Grd(r, NameCol), g.Grd(r, NarrCol), g.Grd(r, TaxCol),
                       g.Grd(r, AmountCol), g.Grd(r, Cost1Col), g.Grd(r, Cost2Col),
                       g.Grd(r, GroupCol), g.Grd(r, NacCol), g.Grd(r, OwnCol), g.Grd(r, KindCol)});
    return out;
}

CashVoucherEntry TranWindow::entry() const {
    CashVoucherEntry e;
    e.vrtype = vrType();
    e.number = txtRecVouNo;
    // The recalled number takes precedence over the number box. If voucher 120 is on screen and
    // the box is changed to 125, the entry still says 120.
    if (txtFind != u"False" && recalledNo > 0)
        e.number = QString::number(recalledNo);
    e.date = platform::dates::parseDisplay(dtpTransDate);
    e.ref = txtRefNo;
    e.currency = txtCurrency;
    e.caption = lblName;
    e.accountKind = accountKind;
    e.recalled = txtFind != u"False";
    e.rows = rows();
    return e;
}

std::optional<CashPickList> TranWindow::pickList() const {
    return cashPickList(GrdTrans.Col(), accountKind, rt().vbExtCustomer);
}

// ---- Opening and reset ----

void TranWindow::Form_Load(const QString &accountKindPanel, const QString &transactionPanelText) {
    accountKind = accountKindPanel;
    transactionPanel = transactionPanelText;
    txtRecVouNo.clear();
    txtRefNo.clear();
    txtCurrency.clear();
    dtpTransDate.clear();
    // Sets the starting type of each kind: 1 for customers, 2 for suppliers, 5 for nominal and 3
    // for bank. It has to be known before SetFormDetailTran, which takes the caption, the number
    // and the page from it.
    if (accountKind == u"Customer")
        mVrType = QStringLiteral("1");
    else if (accountKind == u"Supplier")
        mVrType = QStringLiteral("2");
    else if (accountKind == u"Nominal")
        mVrType = QStringLiteral("5");
    else if (accountKind == u"Bank")
        mVrType = QStringLiteral("3");
    else
        mVrType.clear();
    txtFind = QStringLiteral("False");
    SetFormDetailTran();
}

// For receipts and payments the kind chooses between the cash and the bank series, not the type
// alone: type 1 gives NRECTNO for a customer but NBNKRECTNO for a bank. Journals share one series
// whatever the kind. An empty result means there is no series, and no number is shown.
QString TranWindow::counter() const {
    const bool cashModes =
        accountKind == u"Customer" || accountKind == u"Supplier" || accountKind == u"Nominal";
    switch (vrType()) {
    case 1:
    case 3:
        return cashModes                ? QStringLiteral("NRECTNO")
               : accountKind == u"Bank" ? QStringLiteral("NBNKRECTNO")
                                        : QString();
    case 2:
    case 4:
        return cashModes                ? QStringLiteral("NPYMTNO")
               : accountKind == u"Bank" ? QStringLiteral("NBNKPYMTNO")
                                        : QString();
    case 5:
        return QStringLiteral("NJRNLNO");
    default:
        return {};
    }
}

void TranWindow::showNextNumber() {
    const QString c = counter();
    if (c.isEmpty())
        return;
    // This number is for display. Printing uses savedNo, which the posting functions return, and
    // not the box. When no positive number comes back, the box keeps its content.
    const qint64 next = core::PeekNextNumber(rt().voConData, core::YearContext::fromRunTime(), c);
    if (next > 0)
        txtRecVouNo = QString::number(next);
}

// Returns the form to a new voucher but keeps accountKind and mVrType, so callers set these first.
// It also forgets any recalled voucher; whoever still needs that state must copy it before the
// call.
void TranWindow::SetFormDetailTran() {
    lblHelp = QStringLiteral("F5-> Payment     F6-> Receipt     F7-> Journal");
    GrdTrans.Clear();
    GrdJrnl.Clear();
    lblTotal = lblDrTotal = lblCrTotal = QStringLiteral("0");
    txtRefNo.clear();
    txtCurrency.clear();
    candidates.clear();
    candidatesShown = false;
    dtpTransDate = platform::dates::toDisplay(rt().workingDate());
    FreshVoucher = true;
    EnterMovesOn = true;
    txtFind = QStringLiteral("False");
    readOnly = false;
    recalledNo = 0;

    const int type = vrType();
    const bool bank = accountKind == u"Bank";
    if (type == 1 || type == 3) {
        lblName = bank ? QStringLiteral("Bank Receipt") : QStringLiteral("Cash Receipt");
        GrdTrans.TheFormatString = receiptHeading() + hiddenColumns;
        GrdTrans.DoFString();
    } else if (type == 2 || type == 4) {
        lblName = bank ? QStringLiteral("Bank Payment") : QStringLiteral("Cash Payment");
        GrdTrans.TheFormatString = paymentHeading() + hiddenColumns;
        GrdTrans.DoFString();
    } else if (type == 5) {
        lblName = QStringLiteral("Journal");
    }
    // Without a type, a kind, a panel text or a number series, the number box and the tab page
    // stay as they were; the reset above has already been done.
    if (type <= 0 || accountKind.isEmpty() || transactionPanel.isEmpty() || counter().isEmpty())
        return;
    showNextNumber();
    // The page numbers are the ones tested by the tabPage guards of the return rows: 0 cash, 1
    // journal, 2 bank. Changing them here alone would send picks to the wrong boxes.
    tabPage = type == 5 ? 1 : (type == 3 || type == 4) ? 2 : 0;
}

void TranWindow::ClearGrid() {
    if (accountKind == u"Bank")
        return; // the bank tab's own boxes
    txtRefNo.clear();
    txtCurrency.clear();
    lblTotal = QStringLiteral("0");
    GrdTrans.Clear();
    SetFormDetailTran();
    GrdTrans.HideAll();
}

TranWindow::Focus TranWindow::functionKey(int key) {
    if (key == Qt::Key_F5)
        mVrType = QStringLiteral("2");
    else if (key == Qt::Key_F6)
        mVrType = QStringLiteral("1");
    else if (key == Qt::Key_F7)
        mVrType = QStringLiteral("5");
    else
        return Focus::Unchanged;
    SetFormDetailTran();
    return Focus::Number;
}

// ---- Save, cancel, recall ----

TranWindow::Focus TranWindow::BtnSave_Click() {
    // The right is checked before the split by voucher type, so it covers journals and bank
    // vouchers as well. An empty right means that nothing is checked for this kind.
    const QString right = cashSaveRight(accountKind);
    if (!right.isEmpty() && !core::CheckUserRights(right))
        return Focus::Unchanged;
    if (vrType() == Journal)
        return journal().save();
    if (vrType() == BankReceipt || vrType() == BankPayment)
        return bank().save();
    if (!isCash())
        return Focus::Unchanged;
    GrdTrans.leaveCell(); // what is being typed belongs to the voucher
    refreshTotal();
    // Taken after leaveCell, so that it includes the cell just typed. The copy is also needed at
    // the end, because ClearGrid resets txtFind and the choice of focus still depends on whether
    // the voucher was recalled.
    const CashVoucherEntry e = entry();
    const bool recalled = e.recalled;
    if (recalled && readOnly) {
        Messages::inform(allocationWindowMessage(), core::familyTitle());
        return Focus::Unchanged;
    }
    if (auto refusal = ReceiptValidation(e)) {
        Messages::inform(refusal->message, refusal->title);
        // A row above 0 points to a grid cell, which is opened for correction. Row 0 means the
        // heading: with a control named the focus goes to the number, otherwise it stays.
        if (refusal->row > 0) {
            GrdTrans.StartEdit(refusal->row, refusal->col);
            return Focus::Grid;
        }
        return refusal->control.isEmpty() ? Focus::Unchanged : Focus::Number;
    }
    const bool saved = postCash();
    if (recalled) {
        txtFind = QStringLiteral("False");
        FreshVoucher = false;
    }
    if (!saved)
        return Focus::Unchanged;
    // The accounts list, when open, shows the new balances.
    core::refreshOpenList(QStringLiteral("FList"), QStringLiteral("FListRefresh"));
    Messages::inform(QStringLiteral("Saved Successfully"), core::familyTitle());
    printSaved();
    ClearGrid();
    // ClearGrid has just set FreshVoucher to true. Setting it back after a recalled voucher makes
    // the next Cancel reset the form instead of asking whether to exit.
    if (recalled)
        FreshVoucher = false;
    EnterMovesOn = true;
    return recalled && e.vrtype == CashPayment ? Focus::Reference : Focus::Number;
}

void TranWindow::Command1_Click() {
    rt().vnGrandTotal = platform::Money::parse(QStringLiteral("1210.25"));
    platform::Money amount;
    Messages::show(core::AmountInWords(amount), core::programTitle(), Buttons::Ok);
}

void TranWindow::printSaved() {
    if (!chkSavePrint || savedNo <= 0)
        return;
    // By now the voucher is posted, so a printing error is only reported here; it does not undo
    // the save or stop the form from being cleared.
    try {
        PrintReceipt(rt().voConData, core::YearContext::fromRunTime(), vrType(),
                     QString::number(savedNo));
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
    }
}

bool TranWindow::postCash() {
    const CashVoucherEntry e = entry();
    const core::YearContext year = core::YearContext::fromRunTime();
    try {
        // Recalled vouchers are tested first, since both receipts and payments are updated through
        // the same function; only new ones are split by type. On an error savedNo keeps its
        // earlier value, so the caller must look at the result before it prints.
        if (e.recalled)
            savedNo = UpdateTransaction(rt().voConData, year, e);
        else if (e.vrtype == CashReceipt)
            savedNo = SaveReceiptTransaction(rt().voConData, year, e);
        else if (e.vrtype == CashPayment)
            savedNo = SavePaymentTransaction(rt().voConData, year, e);
        else
            return false;
        return true;
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        return false;
    }
}

TranWindow::Focus TranWindow::BtnCancel_Click() {
    // Cancel works in two stages. With a recalled voucher on screen it returns to an empty new one
    // of the same type; pressed again, it finds FreshVoucher true and asks whether to close.
    if (!FreshVoucher) {
        const QString type = mVrType;
        txtRecVouNo.clear();
        txtRefNo.clear();
        txtCurrency.clear();
        mVrType = type;
        FreshVoucher = true;
        SetFormDetailTran();
        txtFind = QStringLiteral("False");
        return Focus::Number;
    }
    if (Messages::confirmDiscard(QStringLiteral("Are you sure you want to Exit this Form"),
                                 core::familyTitle(), Icon::Question))
        return Focus::Close;
    return Focus::Unchanged;
}

TranWindow::Focus TranWindow::numberEnter() {
    // The number is read before the voucher is looked up because DisplayDetails clears the form,
    // which puts the next free number into this same box.
    const qint64 number = cellAmount(txtRecVouNo).toString(0).toLongLong();
    if (isCash())
        return DisplayDetails(number, vrType());
    if (vrType() == Journal)
        return journal().DisplayJournalDetails(number);
    if (vrType() == BankReceipt || vrType() == BankPayment)
        return bank().DisplayBankTransaction(number, vrType());
    return Focus::Unchanged;
}

TranWindow::Focus TranWindow::DisplayDetails(qint64 voucherNo, int vrType) {
    if (txtRecVouNo.trimmed().isEmpty())
        return Focus::Number;
    // Must come before the fields are filled, since it empties the grid and resets the recall
    // state. If the voucher is not found, what remains is an empty new voucher with the next
    // number.
    ClearGrid();
    const auto v = cashbank::DisplayDetails(rt().voConData, core::YearContext::fromRunTime(),
                                            voucherNo, vrType, rt().vbExtCustomer);
    if (!v) {
        txtFind = QStringLiteral("False");
        EnterMovesOn = true;
        return Focus::Number;
    }
    core::STDGRID &g = GrdTrans;
    int i = 1;
    for (const CashRow &r : v->rows) {
        g.AddOptional(i);
        // The order is that of the grid columns. The eleventh cell is left blank, and the kind
        // comes last, where the account pick also puts it.
        const QString cells[ColumnCount] = {r.code,    r.name,  r.narr,    r.taxCode,
                                            r.amount,  r.cost1, r.cost2,   r.group,
                                            r.naccode, r.own,   QString(), r.kind};
        for (int c = 0; c < ColumnCount; ++c)
            g.setGrd(i, c, cells[c]);
        ++i;
    }
    txtRefNo = v->ref;
    dtpTransDate = platform::dates::toDisplay(v->date);
    txtRecVouNo = QString::number(v->vrno);
    // From here on the form counts as a recalled voucher: saving updates it, deleting is allowed
    // and Cancel resets first. recalledNo ties these actions to the number found, whatever is
    // typed in the box later.
    txtFind = QStringLiteral("True");
    EnterMovesOn = true;
    FreshVoucher = false;
    readOnly = v->readOnly;
    recalledNo = v->vrno;
    lblTotal = v->total.toString(2);
    return Focus::Number;
}

bool TranWindow::dateLeft() {
    const QDate d = platform::dates::parseDisplay(dtpTransDate);
    // A valid date is brought into display form first; text that cannot be parsed is passed on as
    // typed, so the year check decides about it.
    return core::IsDateInFinancialYear(d.isValid() ? platform::dates::toDisplay(d) : dtpTransDate);
}

TranWindow::Focus TranWindow::currencyEnter() {
    if (isCash() &&
        (accountKind == u"Customer" || accountKind == u"Supplier" || accountKind == u"Nominal")) {
        // Entry begins at the name in the first row below the heading, not at the code.
        GrdTrans.StartEdit(1, NameCol);
        return Focus::Grid;
    }
    if (vrType() == Journal)
        return journal().currencyEnter();
    return Focus::Unchanged;
}

// ---- Delete ----

TranWindow::Focus TranWindow::BtnDelete_Click() {
    // Only a recalled voucher can be deleted; for a new one the button does nothing.
    if (txtFind != u"True")
        return Focus::Unchanged;
    static const std::pair<const char16_t *, const char16_t *> rights[] = {
        {u"Nominal", u"04.05.01"}, {u"Customer", u"02.07.01"}, {u"Supplier", u"03.06.01"}};
    for (const auto &[mode, right] : rights)
        if (accountKind == QStringView(mode) &&
            !core::CheckUserRights(QString::fromUtf16(right), 0))
            return Focus::Unchanged;
    if (!Messages::yes(QStringLiteral("Are you sure to Delete"), core::programTitle(), nullptr,
                       Icon::Exclamation))
        return Focus::Unchanged;
    // As in entry(), the recalled number comes before the box. The division turns the scaled
    // amount into whole units, so "12.00" gives 12.
    const qint64 number =
        recalledNo > 0 ? recalledNo : cellAmount(txtRecVouNo).units() / platform::Money::Scale;
    try {
        DeleteTranVoucher(rt().voConData, core::YearContext::fromRunTime(), vrType(), number);
    } catch (const platform::UserError &error) {
        Messages::show(error.message(), core::programTitle(), Buttons::Ok, Icon::Critical);
        // After an error the window stays open with the voucher still shown; only a successful
        // deletion closes it.
        return Focus::Unchanged;
    }
    return Focus::Close;
}

} // namespace tarvik::accounts::cashbank::forms
