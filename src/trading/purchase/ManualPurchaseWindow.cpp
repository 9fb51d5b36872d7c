/*
 * Drives the entry, saving, loading and deletion of manual purchases and purchase returns, whose
 * lines name accounts instead of products. The window wraps a PurchaseWindow, which holds the
 * boxes and grids, and gives it hooks that clear and total the lines. Those boxes and grids are
 * the working state: calculations write back into them, and gatherRecord turns them into the
 * record that is checked and saved. TranFind is "T" for a loaded document and "F" for a new one,
 * which decides the right asked for and whether a save or delete may run. A successful save or
 * delete ends in Cancel.
 */
#include "trading/purchase/ManualPurchaseWindow.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentSave.h"
#include "trading/common/EarlierPrices.h"
#include "trading/common/LineGridRules.h"
#include "trading/purchase/ManualPurchaseTotals.h"

namespace tarvik::trading::purchase {

using core::leadingAmount;
using platform::Messages;
using platform::Money;
namespace msg = platform;

namespace {

// A blank box gives no date at all, which keeps a date that was not entered apart from one that
// parseDisplay has read.
std::optional<QDate> manualBoxDate(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return platform::dates::parseDisplay(text.trimmed());
}

// An invalid date becomes empty text, which manualBoxDate reads back as no date, so a missing date
// stays missing when it passes through a box.
QString manualShownDate(const QDate &date) {
    return date.isValid() ? platform::dates::toDisplay(date) : QString();
}

// The columns follow the order of mcol, so the two change together. Nothing stands after the last
// bar: the tenth column, the account number, has no heading.
const QString kManualLineHeading = QStringLiteral(
    "<Code        |<Account Name                                                  |<Reference  "
    "                         |>Amount            |>VAT Code |>Total Amount    |>V.A.T      "
    "|<Narration                                      |<Profit Centre            |");
const QString kManualAccountHeading = QStringLiteral(
    "<Code           |<Account Name                                                             "
    "  |<Narration                           |<Debit                         |<Credit          "
    "           ");

// The line rows as the totals read them; a row's rate is its VAT code's (0 for a code QEL0012
// does not hold), and a named row shows it.
std::vector<ManualLineCells> manualCells(PurchaseWindow &w,
                                         const common::DocumentReferences &refs) {
    // One entry goes in for each grid row below the heading, unnamed rows included, so entry i is
    // grid row i + 1. calculateManualLines counts on that when it writes the totals back.
    std::vector<ManualLineCells> cells;
    core::STDGRID &g = w.GrdTrans;
    for (int r = 1; r < g.Rows(); ++r) {
        ManualLineCells c;
        // A row counts as named only with both its code and its account name filled. With one of
        // them missing it gets no rate from its VAT code, and its V.A.T cell is not touched.
        c.named = !g.Grd(r, mcol::Code).isEmpty() && !g.Grd(r, mcol::AccountName).isEmpty();
        c.amount = leadingAmount(g.Grd(r, mcol::Amount));
        c.vatCode = core::leadingWhole(g.Grd(r, mcol::VatCode));
        if (c.named) {
            const common::TaxCode *code = refs.taxCode(c.vatCode);
            c.vatRate = code ? code->rate : Money();
            g.setGrd(r, mcol::Vat, c.vatRate.toPlainText());
        }
        cells.push_back(c);
    }
    return cells;
}

// The base window calls this as its clearLines hook, and TranID_Change calls it before it writes
// the stored lines.
void clearManualLines(PurchaseWindow &w) {
    core::STDGRID &g = w.GrdTrans;
    g.HideAll();
    g.cells().clearTexts();
    g.cells().setCols(mcol::Count);
    g.cells().setFormatString(kManualLineHeading);
    // The row count is read before the grid is reset and set again afterwards, but not below 10: a
    // grid of 14 rows keeps 14, one of 3 goes to 10.
    const int rows = std::max(w.GrdAdd.Rows(), 10);
    w.GrdAdd.clearTexts();
    w.GrdAdd.setCols(7);
    w.GrdAdd.setFormatString(kManualAccountHeading);
    w.GrdAdd.setRows(rows);
    w.setText(QStringLiteral("TxtProject"), QString());
    w.txtPBillNoReturnTag = QStringLiteral("0");
}

// Serves as the base window's calculateLines hook and does the work of fnCalculate. The cells give
// the line totals, cells and tax codes give the VAT and account rows, and both together give the
// labels.
void calculateManualLines(PurchaseWindow &w) {
    const common::DocumentReferences refs(w.context().db);
    const std::vector<ManualLineCells> cells = manualCells(w, refs);
    const ManualTotals totals = purchase::fnCalculate(cells);
    // Entry 0 belongs to grid row 1, below the heading. A line without a total is passed over, so
    // its Total Amount cell keeps what it held.
    for (size_t i = 0; i < totals.totals.size(); ++i)
        if (totals.totals[i])
            w.GrdTrans.setGrd(int(i) + 1, mcol::Total, totals.totals[i]->toString(2));
    const ManualVatRows vat =
        purchase::CalculatePurchaseVAT(cells, refs.taxCodes(), w.vrType() == ManualReturnType);
    // Without any VAT code the account grid stays as it is.
    if (vat.netVat) {
        const int rows = std::max(w.GrdAdd.Rows(), 10);
        w.GrdAdd.clearTexts();
        w.GrdAdd.setCols(7);
        w.GrdAdd.setFormatString(kManualAccountHeading);
        w.GrdAdd.setRows(rows);
        // Row 0 is the heading. The grid grows only when k reaches the row count: with 10 rows,
        // the tenth account line finds k at 10 and gets a row of its own.
        int k = 1;
        for (const common::AccountLine &a : vat.rows) {
            if (k == w.GrdAdd.Rows())
                w.GrdAdd.appendRow();
            w.GrdAdd.setText(k, 0, QString::number(a.code));
            w.GrdAdd.setText(k, 1, a.name);
            // A side without a value is left empty, not shown as 0.00.
            w.GrdAdd.setText(k, 3, a.debit ? a.debit->toString(2) : QString());
            w.GrdAdd.setText(k, 4, a.credit ? a.credit->toString(2) : QString());
            ++k;
        }
        w.setText(QStringLiteral("lblNetVat"), vat.netVat->toString(2));
    }
    // Without any VAT code the sum counts as zero, so lblGVAT and lblGtVAT are written in either
    // case, while lblNetVat above is written only when there is a VAT sum.
    const Money netVat = vat.netVat.value_or(Money());
    const Money amount = manualPurchaseAmount(totals, vat);
    for (const char *label : {"lblGVAT", "lblGtVAT"})
        w.setText(QString::fromLatin1(label), netVat.toString(2));
    for (const char *label : {"lblTotal", "lblGtTotal"})
        w.setText(QString::fromLatin1(label), totals.net.toString(2));
    // The invoice amount box is filled from the lines here; gatherRecord later tests whether it is
    // blank.
    for (const char *label : {"lblGGrandTotal", "txtInvAmt"})
        w.setText(QString::fromLatin1(label), amount.toString(2));
}

// A change of a loaded document needs another right than a new one. Other types get an empty
// right: CmdSave_Click then asks for none, but returns before it writes anything.
QString manualSaveRight(int vrType, bool loaded) {
    if (vrType == ManualInvoiceType)
        return loaded ? QStringLiteral("08.05.03") : QStringLiteral("08.05.02");
    if (vrType == ManualReturnType)
        return loaded ? QStringLiteral("08.06.04.03") : QStringLiteral("08.06.04.02");
    return {};
}

// An empty right means the type cannot be deleted from this window, and CmdDelete_Click returns
// before it asks the user.
QString manualDeleteRight(int vrType) {
    if (vrType == ManualInvoiceType)
        return QStringLiteral("08.05.01");
    if (vrType == ManualReturnType)
        return QStringLiteral("08.06.04.01");
    return {};
}

} // namespace

PurchaseWindowOptions manualPurchaseOptions() {
    PurchaseWindowOptions o;
    o.formName = QStringLiteral("FPurch2");
    // The rights in these modes are the ones manualSaveRight gives for a new document, so the two
    // places change together.
    o.modes = {{ManualInvoiceType, QStringLiteral("Manual Purchase Details"),
                QStringLiteral("  Inv No"), QStringLiteral("MANPURCHVRNO"),
                QStringLiteral("txtSlNo"), QStringLiteral("08.05.02"), false, true, false},
               {ManualReturnType, QStringLiteral("Manual Purchase Return Details"),
                QStringLiteral("  Inv No"), QStringLiteral("MANPURCHRENO"),
                QStringLiteral("txtSlNo"), QStringLiteral("08.06.04.02"), false, true, true}};
    o.defaultMode = ManualInvoiceType;
    o.projectAlwaysIn = {ManualInvoiceType};
    // Both hooks are free functions on PurchaseWindow, so the options can be built while the
    // ManualPurchaseWindow around it is still being constructed.
    o.clearLines = clearManualLines;
    o.calculateLines = calculateManualLines;
    return o;
}

// ports_ is declared before base_, so it is copied before ports is moved into the base. With the
// members the other way round it would copy an object already moved from.
ManualPurchaseWindow::ManualPurchaseWindow(PurchaseContext context, PurchaseWindowPorts ports)
    : ports_(ports), base_(std::move(context), std::move(ports), manualPurchaseOptions()) {
    configureLineGrid();
}

// The window's own request wins over the base's and is emptied as it is read. The base is asked in
// either case, so its request is not put off to a later call.
QString ManualPurchaseWindow::takeFocus() {
    QString own = std::exchange(focus_, QString());
    const QString fromBase = base_.takeFocus();
    return own.isEmpty() ? fromBase : own;
}

// The old text is compared before the write, because only a real change of TranID loads a
// document. TranID_Change writes its boxes straight to base_, past this method, so a load does not
// start itself again.
void ManualPurchaseWindow::setText(const QString &control, const QString &value) {
    const bool changed = base_.text(control) != value;
    base_.setText(control, value);
    if (control == u"TranID" && changed)
        TranID_Change();
}

// ---- The line grid ----

void ManualPurchaseWindow::configureLineGrid() {
    // The callbacks set below keep this, so the window has to stay at its address for as long as
    // the grid can call them.
    core::STDGRID &g = base_.GrdTrans;
    // The base set its product columns up; every column starts again from the manual rules.
    for (int c = 0; c < col::Count; ++c)
        g.column(c) = core::GridColumn{};
    // The ten entries go by mcol. The blank ones are Code, Total, Vat and Account; the six with
    // "T" are the columns Enter stops at.
    g.SetObjToArray({QString(), "T", "T", "T", "T", QString(), QString(), "T", "T", QString()});
    // Enter: Account Name, Reference, Amount, VAT Code, Narration, Profit Centre, the next row.
    g.SetMoveCols({mcol::AccountName, mcol::Reference, mcol::Amount, mcol::VatCode, mcol::Narration,
                   mcol::ProfitCentre, -1});
    g.ArrowRule = core::STDGRID::Arrows::Adjacent;
    common::setLineGridRules(g, mcol::Code, mcol::AccountName, mcol::ProfitCentre,
                             {mcol::AccountName, mcol::VatCode, mcol::ProfitCentre});
    for (int c : {mcol::AccountName, mcol::VatCode, mcol::ProfitCentre}) {
        // Only a pick fills these cells; what is typed there is dropped on leaving.
        g.column(c).commitEachKeystroke = false;
    }
    // The same limit of 12 is applied again in WhenEditing, where the editor's text is cut before
    // it is read.
    g.column(mcol::Amount).maxLength = 12;
    g.column(mcol::Amount).formatOnLeave = core::formatNumber(2);
    // Money shows with two decimals; the texts the window computes stay as they are.
    g.cells().setAmountColumns({mcol::Amount, mcol::Total});
    // The list of earlier purchases was filled for the row that was current at F12, so it is
    // hidden once an edit starts.
    g.BeforeStart = [this](core::GridEditor, int, int, bool &) {
        base_.EnterActsAsTab = 0;
        base_.lastPurchaseVisible = false;
    };
    g.WhenEditing = [this](core::GridEditor, int row, int c) {
        core::STDGRID &grid = base_.GrdTrans;
        if (c == mcol::Amount) {
            // The cell is written while the editor is still open, because fnCalculate reads the
            // cells and not the editor. With 125.5 typed, the cell holds 125.50 and the totals
            // follow at once.
            grid.setGrd(row, c, leadingAmount(grid.editor().text.left(12)).toString(2));
            fnCalculate();
        } else if (c == mcol::VatCode || c == mcol::ProfitCentre) {
            base_.NextLineRow = row + 1;
        }
    };
    // The value about to be stored is replaced by the one the cell already holds, so a picked text
    // survives the end of the edit.
    g.BeforeFinish = [this](core::GridEditor, int row, int c, QVariant &value, bool &) {
        if (c == mcol::AccountName || c == mcol::VatCode || c == mcol::ProfitCentre)
            value = base_.GrdTrans.Grd(row, c);
    };
    // The pick is marked as handled even when there is no lookup port. Whatever is neither the
    // account name nor the VAT code opens the profit centre lookup.
    g.WhenPick = [this](core::GridPicker, int, int c, bool &handled) {
        handled = true;
        if (!ports_.openLookup)
            return;
        if (c == mcol::AccountName) {
            base_.lastPurchaseVisible = false;
            ports_.openLookup(QStringLiteral("AccountItem"));
        } else if (c == mcol::VatCode) {
            ports_.openLookup(QStringLiteral("SelectTax"));
        } else {
            ports_.openLookup(QStringLiteral("SelectProCentre"));
        }
    };
}

void ManualPurchaseWindow::lineRowClicked(int row) {
    base_.lineRowClicked(row);
}

// This and CalculatePurchaseVAT run the same full calculation: line totals and VAT rows come from
// one reading of the grid, so they cannot drift apart.
void ManualPurchaseWindow::fnCalculate() {
    calculateManualLines(base_);
}

void ManualPurchaseWindow::CalculatePurchaseVAT() {
    calculateManualLines(base_);
}

// ---- Activation, tabs, keys, Cancel ----

void ManualPurchaseWindow::Form_Activate() {
    base_.Form_Activate();
    otherDetailsVisible = false;
}

void ManualPurchaseWindow::CmdBack_Click() {
    base_.tabChosen(0);
}

void ManualPurchaseWindow::CmdNext_Click() {
    base_.tabChosen(2);
}

void ManualPurchaseWindow::CmdCancel_Click() {
    // IsNewEntry is read first, as the base's Cancel may change it. If a document was shown and
    // the base is now back at a new entry, its focus request is discarded and the date box gets
    // the focus instead.
    const bool wasShown = !base_.IsNewEntry;
    base_.CmdCancel_Click();
    if (wasShown && base_.text(QStringLiteral("TranFind")) == u"F") {
        (void)base_.takeFocus();
        focus(QStringLiteral("DtpDate"));
    }
}

bool ManualPurchaseWindow::exitConfirmed() const {
    return base_.exitConfirmed();
}

// The result tells whether the key was used up. With Alt held only C, B and N count, and the
// return in the default case keeps Alt with F12 or Escape from reaching the tests below.
bool ManualPurchaseWindow::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::AltModifier) {
        switch (key) {
        case Qt::Key_C:
            CmdCancel_Click();
            return true;
        case Qt::Key_B:
            CmdBack_Click();
            return true;
        case Qt::Key_N:
            CmdNext_Click();
            return true;
        default:
            return false;
        }
    }
    // F12 is used up even when nothing can be shown. The account of the current row and the
    // supplier are tested here because ShowLastPurchases does not test them itself.
    if (key == Qt::Key_F12) {
        const core::STDGRID &g = base_.GrdTrans;
        if (core::leadingWhole(g.Grd(g.Row(), mcol::Account)) > 0 &&
            core::leadingWhole(text(QStringLiteral("txtSuppId"))) > 0)
            ShowLastPurchases();
        return true;
    }
    // Each press closes one thing, the invoice list of a return before the earlier purchases.
    // Cancel runs only when neither is open.
    if (key == Qt::Key_Escape) {
        if (base_.returnBillListVisible)
            base_.returnBillListVisible = false;
        else if (base_.lastPurchaseVisible)
            base_.lastPurchaseVisible = false;
        else
            CmdCancel_Click();
        return true;
    }
    return false;
}

// Earlier lines of the account to this supplier, in documents of the same kind; a manual line
// keeps no unit, quantity or rate, so the date and the number are what they tell.
void ManualPurchaseWindow::ShowLastPurchases() {
    // Invoices and returns lie in separate header and line tables, so the document type picks the
    // pair that is searched.
    core::STDGRID &g = base_.GrdTrans;
    const int row = g.Row();
    const bool isReturn = vrType() == ManualReturnType;
    const auto earlier = common::earlierPrices(
        base_.context().db, base_.context().year,
        {isReturn ? QStringLiteral("QMANPRH_") : QStringLiteral("QMANPUH_"),
         isReturn ? QStringLiteral("QMANPRD_") : QStringLiteral("QMANPUD_"), vrType()},
        core::leadingWhole(g.Grd(row, mcol::Account)),
        core::leadingWhole(text(QStringLiteral("txtSuppId"))),
        core::leadingWhole(text(QStringLiteral("TranID"))));
    // An older list is hidden as well, so it does not stay up beside an account it was not read
    // for.
    if (earlier.empty()) {
        base_.lastPurchaseVisible = false;
        g.enterCell();
        return;
    }
    core::GridCells &pur = base_.GrdPur;
    pur.clearTexts();
    // The format string writes the headings, so it has to come before the first cell of row 0 is
    // given the description.
    pur.setFormatString(QStringLiteral("<Description|^Unit|>Qty|>Rate"));
    pur.setRows(6);
    pur.setText(0, 0,
                QStringLiteral("Description:_   [%1]").arg(g.Grd(base_.NextLineRow, mcol::Code)));
    int r = 1;
    for (const common::EarlierPrice &p : earlier) {
        pur.setText(r, 0,
                    QStringLiteral("Inv : %1  Dt. %2")
                        .arg(p.number, p.date.toString(QStringLiteral("dd/MM/yyyy"))));
        pur.setText(r, 1, p.unit);
        pur.setText(r, 2, p.qty.toString(2));
        pur.setText(r, 3, p.rate.toString(2) + QStringLiteral("  "));
        ++r;
    }
    base_.lastPurchaseVisible = true;
}

// ---- Saving ----

ManualPurchaseRecord ManualPurchaseWindow::gatherRecord() const {
    // Only reads the window, so it can be called at any point; CmdSave_Click calls it once before
    // the calculation and once after.
    ManualPurchaseRecord r;
    r.vrType = vrType();
    r.loaded = text(QStringLiteral("TranFind")) == u"T";
    r.tranId = core::leadingWhole(text(QStringLiteral("TranID")));
    r.number = text(QStringLiteral("TxtINVNO"));
    r.date = manualBoxDate(text(QStringLiteral("DtpDate")));
    r.billDate = manualBoxDate(text(QStringLiteral("DtpBDate")));
    r.amountShown = !text(QStringLiteral("txtInvAmt")).trimmed().isEmpty();
    r.mode = base_.cmMode;
    r.supplierName = text(QStringLiteral("txtSupp"));
    r.supplier = core::leadingWhole(text(QStringLiteral("txtSuppId")));
    r.address1 = text(QStringLiteral("txtSuppAd1"));
    r.address2 = text(QStringLiteral("txtSuppAd2"));
    r.address3 = text(QStringLiteral("txtSuppAd3"));
    r.reference = text(QStringLiteral("txtRef"));
    r.desc1 = text(QStringLiteral("txtDesc1"));
    r.desc2 = text(QStringLiteral("txtDesc2"));
    r.desc3 = text(QStringLiteral("txtDesc3"));
    r.project = text(QStringLiteral("TxtProject"));
    r.returnedTranId = core::leadingWhole(text(QStringLiteral("txtPBillNo_Return")));
    const core::STDGRID &g = base_.GrdTrans;
    // Every row goes into the record, blank ones too, with its grid row number. Sorting out the
    // blank ones is left to the code that takes the record.
    for (int row = 1; row < g.Rows(); ++row)
        r.lines.push_back({row, g.Grd(row, mcol::Code), g.Grd(row, mcol::AccountName),
                           g.Grd(row, mcol::Reference),
                           r.cells.amount(row, "Amount", g.Grd(row, mcol::Amount), 2),
                           core::leadingWhole(g.Grd(row, mcol::VatCode)),
                           g.Grd(row, mcol::Narration), g.Grd(row, mcol::ProfitCentre),
                           core::leadingWhole(g.Grd(row, mcol::Account))});
    return r;
}

// Shows the refusal, moves the focus if the refusal names a box, and returns false so that a
// caller can end with it in one statement.
bool ManualPurchaseWindow::refuse(const PurchaseRefusal &refusal) {
    Messages::show(refusal.message, core::programTitle(), msg::Buttons::Ok,
                   refusal.information ? msg::Icon::Information : msg::Icon::None);
    if (!refusal.focus.isEmpty())
        focus(refusal.focus);
    return false;
}

// The order is right, header, date, lines, calculation, save. Each test returns at once, so the
// user sees one refusal at a time and nothing is written before the last test has passed.
bool ManualPurchaseWindow::CmdSave_Click() {
    const int type = vrType();
    const QString find = text(QStringLiteral("TranFind"));
    const QString right = manualSaveRight(type, find == u"T");
    if (!right.isEmpty() && ports_.checkRight && !ports_.checkRight(right))
        return false;
    ManualPurchaseRecord record = gatherRecord();
    if (auto refusal = checkManualPurchaseHeader(record))
        return refuse(*refusal);
    if (!common::documentDateAccepted(text(QStringLiteral("DtpDate")))) {
        focus(QStringLiteral("DtpDate"));
        return false;
    }
    if (auto refusal = checkManualPurchaseEntry(record))
        return refuse(*refusal);
    core::rt().vbRefreshOnActivate = true;
    fnCalculate();
    // This stops the types manualSaveRight knows no right for, and a TranFind that is neither "F"
    // nor "T". The totals have been refreshed by then.
    if (right.isEmpty() || (find != u"F" && find != u"T"))
        return false;
    // Gathered again because fnCalculate has written to the window since the first record, the
    // invoice amount box among others.
    record = gatherRecord();
    const PurchaseSaver saver{core::rt().viUID, base_.context().workingDate,
                              QDateTime::currentDateTime(), true};
    // A PurchaseRefused thrown during the save arrives in the second function and is shown like
    // the refusals above. The window then keeps its contents, as Cancel is not reached.
    const bool saved = common::runDocumentSave<PurchaseRefused>(
        [&] { saveManualPurchase(base_.context().db, base_.context().year, record, saver); },
        [this](const PurchaseRefusal &refusal) { refuse(refusal); });
    if (!saved)
        return false;
    // With IsNewEntry false, CmdCancel_Click takes the window as one that showed a document, so
    // the next new entry starts at the date box.
    base_.IsNewEntry = false;
    CmdCancel_Click();
    return true;
}

// ---- Loading ----

void ManualPurchaseWindow::TranID_Change() {
    // Other types and a TranID of 0 leave the window as it is. A zero comes up when the box holds
    // no number.
    const int type = vrType();
    const qint64 tranId = core::leadingWhole(text(QStringLiteral("TranID")));
    if ((type != ManualInvoiceType && type != ManualReturnType) || tranId == 0)
        return;
    const auto doc = loadManualPurchase(base_.context().db, base_.context().year, type, tranId);
    // An unknown number changes no box of the document; only the last modified labels are renewed.
    if (!doc) {
        ShowLastModified(tranId);
        return;
    }
    PurchaseWindow &w = base_;
    // From here on the document counts as loaded: a save asks for the right to change, and a
    // delete becomes possible.
    w.setText(QStringLiteral("TranFind"), QStringLiteral("T"));
    w.IsNewEntry = false;
    w.setText(QStringLiteral("TranID"), QString::number(doc->tranId));
    w.setText(QStringLiteral("TxtINVNO"), doc->number);
    if (type == ManualReturnType) {
        w.setText(QStringLiteral("txtPBillNo_Return"), QString::number(doc->returnedTranId));
        // A stored credit return finds its invoice again, so a change takes its raise back.
        w.txtPBillNoReturnTag = QString::number(doc->returnedVoucherNo);
        w.setText(QStringLiteral("txtRetBillNo"), doc->returnedBillNo);
        // A return shows its own number in txtSlNo, an invoice its voucher number.
        w.setText(QStringLiteral("txtSlNo"), doc->number);
    } else {
        w.setText(QStringLiteral("txtSlNo"), QString::number(doc->voucherNo));
        w.setText(QStringLiteral("TxtProject"), doc->project);
    }
    w.setText(QStringLiteral("DtpDate"), manualShownDate(doc->date));
    w.setText(QStringLiteral("DtpBDate"), manualShownDate(doc->billDate));
    w.setText(QStringLiteral("txtRef"), doc->reference);
    // The stored mode, so a change of a cash return does not turn it into a credit one.
    w.cmMode = doc->mode;
    w.setText(QStringLiteral("txtSuppId"), QString::number(doc->supplier));
    w.setText(QStringLiteral("txtSupp"), doc->supplierName);
    w.SupplierCode = doc->supplier;
    // The supplier's user code and name as the master holds them now.
    const QString supplier = core::LookupParty(w.context().db, false, QStringLiteral("PRTYCODE"),
                                               QString::number(doc->supplier),
                                               core::LookupTarget::custom([&w](const QString &t) {
                                                   w.setText(QStringLiteral("txtSuppUCode"), t);
                                               }),
                                               core::LookupTarget::custom([&w](const QString &t) {
                                                   w.setText(QStringLiteral("txtSupp"), t);
                                               }),
                                               QStringLiteral("S"));
    // The lookup's result replaces the supplier number written to this box above, while
    // SupplierCode keeps the stored one.
    w.setText(QStringLiteral("txtSuppId"), supplier);
    w.setText(QStringLiteral("txtSuppAd1"), doc->address1);
    w.setText(QStringLiteral("txtSuppAd2"), doc->address2);
    w.setText(QStringLiteral("txtSuppAd3"), doc->address3);
    // One stored text is spread over three boxes of 30, 30 and 40 characters: a text of 75 gives
    // 30, 30 and 15. mid returns empty text past the end, so a short description leaves the later
    // boxes empty.
    w.setText(QStringLiteral("txtDesc1"), doc->description.mid(0, 30));
    w.setText(QStringLiteral("txtDesc2"), doc->description.mid(30, 30));
    w.setText(QStringLiteral("txtDesc3"), doc->description.mid(60, 40));

    clearManualLines(w);
    core::GridCells &cells = w.GrdTrans.cells();
    if (cells.Rows() < 12)
        cells.setRows(12);
    int row = 1;
    for (const StoredManualLine &l : doc->lines) {
        // The values stand in the order of mcol, since the loop below uses the column number as
        // the index.
        const QString values[mcol::Count] = {l.userCode,
                                             l.name,
                                             l.reference,
                                             l.amount.toString(2),
                                             QString::number(l.vatCode),
                                             common::withVat(l.amount, l.vatRate).toString(2),
                                             l.vatRate.toPlainText(),
                                             l.narration,
                                             l.profitCentre,
                                             QString::number(l.account)};
        for (int c = 0; c < mcol::Count; ++c)
            w.GrdTrans.setGrd(row, c, values[c]);
        ++row;
        // Keeps a free row at row and one more below it. With 12 rows, the tenth line brings row
        // to 11, which is Rows() - 1, and the grid goes to 13.
        if (row >= cells.Rows() - 1)
            cells.setRows(cells.Rows() + 1);
    }
    w.NextLineRow = row;
    w.GrdTrans.GoRow(row);
    // The calculation takes the rates from the VAT codes again, so on named rows the stored rate
    // written above gives way to the one the code has now.
    fnCalculate();
    ShowLastModified(doc->tranId);
}

void ManualPurchaseWindow::ShowLastModified(qint64 tranId) {
    PurchaseWindow &w = base_;
    // Both labels are emptied first, so a document without a stamp does not show that of the
    // document before it.
    w.setText(QStringLiteral("labLastM"), QString());
    w.setText(QStringLiteral("labLUName"), QString());
    const auto stamp = manualPurchaseStamp(w.context().db, w.context().year, vrType(), tranId);
    if (!stamp)
        return;
    w.setText(QStringLiteral("labLastM"),
              QStringLiteral("Last Modified : ") + manualShownDate(stamp->date));
    // The user name needs a positive user id, an open system database and a matching row; if one
    // is lacking, the date stands alone.
    if (stamp->uid > 0 && w.context().system.isOpen())
        if (const auto user = w.context().system.row(
                QStringLiteral("SELECT UName FROM USERS WHERE UID = ?"), {stamp->uid}))
            w.setText(QStringLiteral("labLUName"),
                      QStringLiteral("User Name     : ") + user->text(QStringLiteral("UName")));
}

// ---- Numbers and the return's invoice ----

void ManualPurchaseWindow::TxtINVNO_LostFocus() {
    // A loaded document would find its own number, so only new entries are tested.
    if (text(QStringLiteral("TranFind")) == u"T")
        return;
    // A type above the two manual ones falls back to the invoice. The type is read after this, so
    // the test below uses the new one.
    if (vrType() > ManualReturnType)
        setText(QStringLiteral("txtmVrType"), QString::number(ManualInvoiceType));
    const int type = vrType();
    const QString number = text(QStringLiteral("TxtINVNO"));
    if (number.trimmed().isEmpty())
        return;
    // The supplier goes into the test along with the number. A match brings only a message: the
    // number stays in its box and the focus is not moved.
    if (!manualNumberTaken(base_.context().db, base_.context().year, type, number,
                           core::leadingWhole(text(QStringLiteral("txtSuppId")))))
        return;
    Messages::show(type == ManualInvoiceType
                       ? QStringLiteral("Supplier invoice already exist!")
                       : QStringLiteral("Purchase return bill already exists!"),
                   core::programTitle());
}

bool ManualPurchaseWindow::txtRetBillNo_Validate() {
    // On success this does not choose an invoice yet: it fills GrdRet and opens it, and
    // GrdRet_Take copies the chosen row.
    const std::vector<PurchaseBill> found = returnableManualInvoices(
        base_.context().db, base_.context().year, text(QStringLiteral("txtRetBillNo")));
    if (found.empty()) {
        Messages::show(QStringLiteral("Purchase bill not found!"), core::programTitle());
        focus(QStringLiteral("txtRetBillNo"));
        return false;
    }
    core::GridCells &list = base_.GrdRet;
    list.clearTexts();
    list.setFormatString(
        QStringLiteral("<Inv.No         |<Inv.Date              |>Inv.Amount           |"));
    // Columns 3 and 4 have no heading; they carry the TRANID and the voucher number that
    // GrdRet_Take reads.
    list.setCols(5);
    list.setRows(2);
    int row = 1;
    for (const PurchaseBill &b : found) {
        // A blank row stays below the last invoice: the first one finds row 1 in a grid of 2 rows
        // and makes it 3.
        if (row >= list.Rows() - 1)
            list.appendRow();
        list.setText(row, 0, b.number);
        list.setText(row, 1, manualShownDate(b.date));
        list.setText(row, 2, b.amount.toString(2));
        list.setText(row, 3, QString::number(b.tranId));
        list.setText(row, 4, QString::number(b.voucherNo));
        ++row;
    }
    base_.GrdRetRow = 1;
    base_.returnBillListVisible = true;
    focus(QStringLiteral("GrdRet"));
    return true;
}

void ManualPurchaseWindow::GrdRet_Take() {
    PurchaseWindow &w = base_;
    // The tag goes back to "0" before the row is read, so a blank row leaves no earlier invoice in
    // it. The boxes keep their text in that case, and the list closes either way.
    w.txtPBillNoReturnTag = QStringLiteral("0");
    const QString tranId = w.GrdRet.text(w.GrdRetRow, 3);
    if (!tranId.isEmpty()) {
        w.setText(QStringLiteral("txtPBillNo_Return"), tranId);
        w.txtPBillNoReturnTag = w.GrdRet.text(w.GrdRetRow, 4);
        w.setText(QStringLiteral("txtRetBillNo"), w.GrdRet.text(w.GrdRetRow, 0));
        focus(QStringLiteral("DtpBDate"));
    }
    w.returnBillListVisible = false;
}

// ---- Deleting ----

bool ManualPurchaseWindow::CmdDelete_Click() {
    const int type = vrType();
    const QString right = manualDeleteRight(type);
    // Unlike a save, a delete ends here when the type has no right of its own.
    if (right.isEmpty() || (ports_.checkRight && !ports_.checkRight(right)))
        return false;
    const qint64 tranId = core::leadingWhole(text(QStringLiteral("TranID")));
    if (text(QStringLiteral("TranFind")) != u"T" || tranId <= 0)
        return false;
    if (Messages::show(QStringLiteral("Are you sure to Delete ?"), QStringLiteral("Morvane"),
                       msg::Buttons::YesNo) != msg::Answer::Yes)
        return false;
    const auto refused = [](const PurchaseRefusal &refusal) {
        Messages::show(refusal.message, core::programTitle());
    };
    const platform::Db &db = base_.context().db;
    // This test comes after the user's Yes and before the delete, so a refusal here has changed
    // nothing.
    if (auto refusal = checkManualPurchaseDelete(db, base_.context().year, type, tranId)) {
        refused(*refusal);
        return false;
    }
    // A refusal thrown by the delete itself goes through the same function as the one from the
    // test above.
    if (!common::runDocumentSave<PurchaseRefused>(
            [&] { deleteManualPurchase(db, base_.context().year, type, tranId); }, refused))
        return false;
    // As after a save, this makes Cancel send the focus to the date box of the next new entry.
    base_.IsNewEntry = false;
    CmdCancel_Click();
    return true;
}

} // namespace tarvik::trading::purchase
