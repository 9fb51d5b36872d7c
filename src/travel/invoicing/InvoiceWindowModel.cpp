/*
 * Holds the data and behaviour behind two kinds of invoice window, travel and package, with
 * isPackage() choosing the branch inside shared methods. Box texts are kept by control name;
 * setText stores one, derives the boxes that depend on it and signals the change, so amounts
 * travel from box to box as text. Form_Load prepares lists and defaults, SelectFolderDetails then
 * reads a folder's header, lines, totals and payments, and ticking lines leads through
 * lstFolder_Click to CalculateInvoiceAmount. Prints are built here as TemplatePrint values and
 * handed to caller-supplied ports, which also close the window and may take over the save. The
 * optional folder window is read for refund state and dates, and written back with the success
 * flag and a cleared against reference.
 */
#include "travel/invoicing/InvoiceWindowModel.h"

#include "core/lookups/CodeLookups.h"
#include "core/lookups/TravelLookups.h"
#include "core/posting/FolderTotals.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Rounding.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"
#include "travel/folder/FolderWindow.h"

#include <QUrlQuery>

namespace tarvik::travel::invoicing {

using platform::Money;
using reports::engine::ReportStatement;
using reports::engine::TemplatePrint;

namespace {

const QString Credit = QStringLiteral("Credit");

// A parameter field as the invoice templates take it: "name;value;true".
QString field(const QString &name, const QString &value) {
    // Both values go in with one arg call, which replaces the markers in a single pass, so a per
    // cent sign inside the value is not taken for a further marker.
    return QStringLiteral("%1;%2;true").arg(name, value);
}

// Codes and invoice numbers sit in the boxes as text and are read through here; the callers treat
// 0 as "no party" or "no invoice".
qint64 integerOf(const QString &text) {
    return qint64(core::leadingNumber(text));
}

// Lets a lookup write its result into a box through setText, so dependent boxes follow as if the
// user had typed it. The lambda keeps a reference to the model, so the target must not outlive it.
core::LookupTarget boxTarget(InvoiceWindowModel &model, const QString &control) {
    return core::LookupTarget::custom(
        [&model, control](const QString &text) { model.setText(control, text); });
}

// Invoice lines whose description begins so are supplier price differences, never printed.
const QString NotPriceDifference =
    QStringLiteral("UPPER(COALESCE(%1.DESCRIPTION, '')) NOT LIKE 'PRICE DIFFERENCE:%'");

} // namespace

// Takes the run-time globals once into a context that the model then keeps, so the rest of the
// class reads context_ instead of the globals. An empty language falls back to "EN", and the air
// tax flag counts as set for any nonzero value.
InvoiceWindowContext InvoiceWindowContext::fromRunTime() {
    const auto &state = core::rt();
    InvoiceWindowContext c;
    c.company = state.voConData;
    c.system = state.voConSystem;
    c.languageId = state.vsLID.isEmpty() ? QStringLiteral("EN") : state.vsLID;
    c.userName = state.vsUNAME;
    c.workingDate = state.vdProgramDate;
    c.invoiceWithAirTax = state.vbINVwAIRTAX != 0;
    c.extCustomer = state.vbExtCustomer;
    c.settingsFile = platform::settingsFile();
    return c;
}

InvoiceWindowModel::InvoiceWindowModel(InvoiceWindowKind kind, InvoiceWindowContext context,
                                       InvoiceWindowPorts ports, folder::FolderWindow *folder,
                                       QObject *parent)
    : QObject(parent), kind_(kind), context_(std::move(context)), ports_(std::move(ports)),
      folder_(folder) {
    // The order of these items carries meaning. In the travel window the stored TYPEOFINV is used
    // directly as the position in the list, so inserting or moving an entry would show old
    // invoices under another type. The package list has its own two positions, which
    // cmbInvoiceNo_Change maps from the stored type.
    cmbTypeItems = isPackage() ? QStringList{QStringLiteral("Provider"),
                                             QStringLiteral("Fully Bonded (Cat 1)")}
                               : QStringList{QStringLiteral("Provider"),
                                             QStringLiteral("Scheduled Bonded (Cat 2)"),
                                             QStringLiteral("Supplier ATOL"),
                                             QStringLiteral("Fully Bonded (Cat 1)"),
                                             QStringLiteral("Agency( Cat 3)"),
                                             QStringLiteral("Other Faciliteis (Cat 3)"),
                                             QStringLiteral("ATOL to ATOL (Cat 4)"),
                                             QStringLiteral("Non Air")};
}

// ---- Folder window state ----

bool InvoiceWindowModel::refundR() const {
    // True for a full refund only; a partial one ("PR") is covered by refundOrPartial. Without a
    // folder window both answer false, so the window behaves as for an ordinary sale.
    return folder_ && folder_->txtReCan == QLatin1String("R");
}

// The wider test, used by fillLines to blank the line states for both sorts of refund, while
// payment modes, invoice numbers and preset ticks depend on the full refund alone.
bool InvoiceWindowModel::refundOrPartial() const {
    return folder_ &&
           (folder_->txtReCan == QLatin1String("R") || folder_->txtReCan == QLatin1String("PR"));
}

// The folder window's own box wins over vsFolderNo when there is such a window, so the two can
// differ while a folder is being selected. The heading mark, the booking confirmation and the
// communication address use this number; the invoice print uses vsFolderNo.
QString InvoiceWindowModel::folderNumberShown() const {
    return folder_ ? folder_->box(QStringLiteral("txtFolder")) : vsFolderNo;
}

void InvoiceWindowModel::setAutoSuccess(bool value) {
    if (folder_)
        folder_->vbAutoSuccess = value;
}

// Shows a catalogue message in the user's language and returns the button chosen. If the catalogue
// raises a UserError, the message number itself is shown, so the user still gets a box to answer
// and the caller still gets its answer.
platform::Answer InvoiceWindowModel::say(qint64 id, platform::Buttons buttons) const {
    QString text;
    try {
        text = core::messageText(context_.system, id, context_.languageId);
    } catch (const platform::UserError &) {
        text = QStringLiteral("%1\n\n").arg(id);
    }
    return platform::Messages::show(text, core::programTitle(), buttons,
                                    platform::Icon::Information);
}

// ---- Boxes and the change cascade ----

void InvoiceWindowModel::setText(const QString &control, const QString &value) {
    // An equal text ends the call here. That stops the cascade once the values settle, and it also
    // means that clearing a box that is already empty triggers nothing.
    if (boxes_.value(control) == value)
        return;
    // The text is stored before the cascade runs, because the handlers read their inputs back from
    // the boxes through amount().
    boxes_.insert(control, value);
    boxChanged(control);
    emit changed();
}

Money InvoiceWindowModel::amount(const QString &control) const {
    return core::leadingAmount(text(control));
}

// Each branch writes on through setText, so one entry can run several steps deep. In the package
// window a new txtCommPer sets txtComm, which sets txtSellAmt, which sets VAT and total: with
// txtBuy at 200.00, 10 per cent gives a commission of 20.00 and a sell of 220.00. A control
// without a branch is stored and nothing is derived from it.
void InvoiceWindowModel::boxChanged(const QString &control) {
    if (control == QLatin1String("txtSellAmt"))
        sellChanged();
    else if (control == QLatin1String("txtCreditCardPer"))
        setText(QStringLiteral("txtCreditAmount"),
                amountText(platform::percentOf(amount(QStringLiteral("txtTotal")),
                                               amount(QStringLiteral("txtCreditCardPer")),
                                               platform::Round::Cent)));
    else if (control == QLatin1String("txtCreditAmount"))
        creditAmountChanged();
    else if (isPackage() && control == QLatin1String("txtComm"))
        commissionChanged();
    else if (isPackage() && control == QLatin1String("txtCommPer"))
        setText(QStringLiteral("txtComm"),
                amountText(platform::percentOf(amount(QStringLiteral("txtBuy")),
                                               amount(QStringLiteral("txtCommPer")),
                                               platform::Round::Cent)));
}

// Works out what depends on the sell amount. The travel window adds the tax box as it stands,
// since its VAT is summed from the lines. The package window computes VAT from its one rate and
// then the commission: sell 120.00, buy 100.00 and rate 20 give VAT 24.00, total 144.00 and
// commission 20.00.
void InvoiceWindowModel::sellChanged() {
    const Money sell = amount(QStringLiteral("txtSellAmt"));
    if (!isPackage()) {
        setText(QStringLiteral("txtTotal"),
                amountText(sell + amount(QStringLiteral("txtTaxAmount"))));
        setText(QStringLiteral("txtTotalSellAmt"), amountText(sell));
        return;
    }
    // Sell and commission derive from each other in the package window. This flag tells
    // commissionChanged that the new commission came from the sell, so it doesn't write the sell
    // box again in the middle of this calculation.
    sellChanging_ = true;
    const Money vat =
        platform::percentOf(sell, amount(QStringLiteral("txtTaxRate")), platform::Round::Cent);
    setText(QStringLiteral("txtTaxAmount"), amountText(vat));
    setText(QStringLiteral("txtTotal"), amountText(amount(QStringLiteral("txtTaxAmount")) + sell));
    // Skipped when the sell was itself set from the commission box, so the commission the user
    // entered stays as typed.
    if (!commissionChanging_)
        setText(QStringLiteral("txtComm"), amountText(sell - amount(QStringLiteral("txtBuy"))));
    sellChanging_ = false;
}

// The other half of the pair with sellChanged: an entered commission gives sell = buy +
// commission, and the setText call runs sellChanged for VAT and total. With buy 100.00, a
// commission of 30.00 makes the sell 130.00. Both flags must be reset on the way out, or later
// entries would stop updating the opposite box.
void InvoiceWindowModel::commissionChanged() {
    commissionChanging_ = true;
    if (!sellChanging_)
        setText(QStringLiteral("txtSellAmt"),
                amountText(amount(QStringLiteral("txtBuy")) + amount(QStringLiteral("txtComm"))));
    commissionChanging_ = false;
}

void InvoiceWindowModel::creditAmountChanged() {
    setText(QStringLiteral("txtTotPay"), amountText(amount(QStringLiteral("txtTotal")) +
                                                    amount(QStringLiteral("txtCreditAmount")) -
                                                    amount(QStringLiteral("txtAgentTotal"))));
    if (!isPackage())
        setText(QStringLiteral("txtbal"), amountText(amount(QStringLiteral("txtTotPay")) -
                                                     amount(QStringLiteral("txtAlrPaid"))));
}

// ---- Load ----

void InvoiceWindowModel::Form_Load() {
    // "Credit" stands first in both lists, so position 0 means the same mode on a refund and on a
    // sale. A full refund offers nothing else.
    cmModeItems = refundR() ? QStringList{Credit}
                            : QStringList{Credit, QStringLiteral("Card Payment"),
                                          QStringLiteral("Cash"), QStringLiteral("Bank")};
    cmMode = 0;
    cmbType = isPackage() ? 1 : 0;
    const QString refundDate = folder_ ? folder_->vsRefundINVDate : QString();
    // A refund date handed over by the folder window takes precedence over the working date. It is
    // rewritten in display form when it parses and kept as the raw text when it doesn't.
    if (!refundDate.isEmpty()) {
        const QDate d = platform::dates::parseDisplay(refundDate);
        setText(QStringLiteral("DtpInvDate"),
                d.isValid() ? platform::dates::toDisplay(d) : refundDate);
    } else {
        setText(QStringLiteral("DtpInvDate"), platform::dates::toDisplay(context_.workingDate));
    }
    if (isPackage()) {
        // The package window taxes its whole sell at one rate, taken from this product row.
        // sellChanged reads txtTaxRate for each calculation, so the rate has to be in its box
        // before amounts are worked out. Without the row both boxes keep what they held.
        if (const auto product = context_.company.row(
                QStringLiteral("SELECT TAXNO, TAXRATE FROM QEL0004 WHERE PMCODE = 5"))) {
            setText(QStringLiteral("txtTaxNo"),
                    QString::number(product->integer(QStringLiteral("TAXNO"))));
            setText(QStringLiteral("txtTaxRate"),
                    product->money(QStringLiteral("TAXRATE")).toPlainText());
        }
    }
    chkINVwAirTax = context_.invoiceWithAirTax;
    selectedTab = 0;
    if (!isPackage())
        cmbPAYMTH = 0;
    // Agent commission is switched off for packages and for a folder marked isPackagedPrevious;
    // otherwise the ShowAGTCOMONINV setting decides. fillLines tests this flag while it fills the
    // list, so loading the window has to come before a folder is selected.
    if (isPackage() || (folder_ && folder_->isPackagedPrevious))
        vbAgentCommission = false;
    else
        vbAgentCommission = core::leadingNumber(core::GetFileSetting(
                                context_.company, QStringLiteral("ShowAGTCOMONINV"))) != 0;
    agentCommissionVisible = vbAgentCommission;
    chkShowAGTCOMONINV = vbAgentCommission;
    emit changed();
}

// Fills the list of invoice numbers for a folder and selects the lowest one. On a full travel
// refund the list stays empty and only the ATOL category is taken over, from the folder passed in,
// which SelectFolderDetails then sets to the refunded one.
void InvoiceWindowModel::SelectInvoiceNumbers(const QString &FolNo) {
    cmbInvoiceNoItems.clear();
    cmbInvoiceNo.clear();
    if (!isPackage() && refundR()) {
        // The refunded folder's ATOL category; its numbers are not this folder's to show.
        const QVariant type = context_.company.scalar(
            QStringLiteral("SELECT DISTINCT TYPEOFINV FROM InvoiceDetails WHERE FOLDERNO = ? "
                           "ORDER BY TYPEOFINV"),
            {FolNo});
        if (type.isValid()) {
            const qint64 position = platform::toInteger(type);
            // A stored category outside the list leaves the present choice alone, which keeps
            // cmbType a valid position.
            if (position >= 0 && position < cmbTypeItems.size())
                cmbType = int(position);
        }
        return;
    }
    for (const platform::Row &r :
         context_.company.rows(QStringLiteral("SELECT DISTINCT INVOICENO FROM InvoiceDetails "
                                              "WHERE FOLDERNO = ? ORDER BY INVOICENO"),
                               {FolNo}))
        cmbInvoiceNoItems << QString::number(r.integer(QStringLiteral("INVOICENO")));
    // A folder without invoices ends here with an empty number. invoicePrint refuses to print in
    // that state, and the package booking confirmation requires it.
    if (cmbInvoiceNoItems.isEmpty())
        return;
    cmbInvoiceNo = cmbInvoiceNoItems.first();
    // The travel window lists its numbers before it records the folder: the display would read
    // the folder shown before, so it runs only when that is this folder.
    if (isPackage() || vsFolderNo == FolNo)
        cmbInvoiceNo_Change();
}

// Loads a folder step by step, and the order matters. The header comes before the lines because
// fillLines reads the party code and vbFolderSaved; the totals follow the lines; the payments come
// last because the balance is taken from txtTotPay.
void InvoiceWindowModel::SelectFolderDetails(const QString &FolderNo) {
    if (isPackage()) {
        // The package window records the folder first, because listing the numbers below goes
        // straight on to show the first invoice, and that reads vsFolderNo.
        vsFolderNo = FolderNo;
    } else {
        SelectInvoiceNumbers(refundR() && folder_ ? folder_->temp : FolderNo);
        vsFolderNo = FolderNo;
    }
    // The against reference is taken once.
    if (folder_) {
        // Copied into the boxes before the source is reset. A second call finds 0 and an empty
        // year, so a caller that reloads a folder does not get the earlier reference again.
        setText(QStringLiteral("txtAgainst"), QString::number(folder_->again));
        setText(QStringLiteral("txtAgainstYearID"), folder_->againYearID);
        folder_->again = 0;
        folder_->againYearID.clear();
    }
    if (isPackage())
        SelectInvoiceNumbers(FolderNo);
    else
        vsAgainstFolder = GetFolderAGAINST(FolderNo);
    loadHeader(FolderNo);
    fillLines(FolderNo);
    CalculateInvoiceAmount();

    const auto invoices = context_.company.row(
        QStringLiteral("SELECT COUNT(*) AS N, SUM(NETAMOUNT) AS NET, SUM(RETURNAMT) AS RET "
                       "FROM Invoice WHERE FOLDERNO = ?"),
        {FolderNo});
    // For a folder already invoiced, the stored invoices replace the amount just calculated from
    // the lines: NETAMOUNT of 500.00 less RETURNAMT of 50.00 shows 450.00. The count is tested
    // because the sums return a row even when there are no invoices.
    if (invoices && invoices->integer(QStringLiteral("N")) > 0)
        setText(QStringLiteral("txtTotPay"), amountText(invoices->money(QStringLiteral("NET")) -
                                                        invoices->money(QStringLiteral("RET"))));
    loadPayments(FolderNo);
    emit changed();
}

// Fills the folder's header boxes and checks the profit centre, branch and party against their
// tables. A folder number that isn't found leaves the boxes as they were.
void InvoiceWindowModel::loadHeader(const QString &FolderNo) {
    const auto folder = context_.company.row(
        QStringLiteral("SELECT CUSTOMERNAME, OWNER, PRTYCODE, PONO, CCNO, BRID, BOOKEDBY, STATUS "
                       "FROM FolderMaster WHERE FOLDERNO = ?"),
        {FolderNo});
    if (!folder)
        return;
    // A missing code becomes an empty box instead of some text for null, so the lookups below see
    // it as not given.
    const auto number = [&](const char *column) {
        const QString name = QString::fromLatin1(column);
        return folder->isNull(name) ? QString() : folder->text(name);
    };
    setText(QStringLiteral("txtCustomerName"), folder->text(QStringLiteral("CUSTOMERNAME")));
    setText(QStringLiteral("txtOwner"), folder->text(QStringLiteral("OWNER")));
    setText(QStringLiteral("txtPartyCode"), number("PRTYCODE"));
    setText(QStringLiteral("txtPurchaseOrder"), folder->text(QStringLiteral("PONO")));
    setText(QStringLiteral("txtCostCenter"), number("CCNO"));
    setText(QStringLiteral("txtBookedBy"), folder->text(QStringLiteral("BOOKEDBY")));
    const QString name = QStringLiteral("txtProfitCentreName");
    const QString id = QStringLiteral("txtCostCenter");
    // The lookup fills name and code through the two targets. An empty result means no match, and
    // both boxes are cleared so that a stale name cannot stand beside a code that was not found.
    // The branch below follows the same rule.
    if (core::LookupProfitCentre(context_.system, QStringLiteral("PCID"), text(id),
                                 boxTarget(*this, name), boxTarget(*this, id))
            .isEmpty()) {
        setText(name, QString());
        setText(id, QString());
    }
    setText(QStringLiteral("txtBrID"), folder->text(QStringLiteral("BRID")));
    if (core::LookupBranch(context_.system, QStringLiteral("BRID"), text(QStringLiteral("txtBrID")),
                           boxTarget(*this, QStringLiteral("txtBranchName")),
                           boxTarget(*this, QStringLiteral("txtBrID")))
            .isEmpty()) {
        setText(QStringLiteral("txtBranchName"), QString());
        setText(QStringLiteral("txtBrID"), QString());
    }
    const QString party = core::LookupParty(
        context_.company, context_.extCustomer, QStringLiteral("PRTYCODE"),
        text(QStringLiteral("txtPartyCode")), boxTarget(*this, QStringLiteral("txtCustUcode")),
        boxTarget(*this, QStringLiteral("txtCustomerName")), QStringLiteral("C"));
    // The code is replaced by what the lookup returned, and an unknown party becomes empty. That
    // has an effect later: invoicePrint returns nothing while the party code reads as 0.
    setText(QStringLiteral("txtPartyCode"), party);
    if (party.isEmpty())
        setText(QStringLiteral("txtCustomerName"), QString());
    if (!isPackage())
        vbFolderSaved =
            folder->integer(QStringLiteral("STATUS")) == int(folder::FolderStatus::Saved);
}

// Rebuilds the line list and decides which lines start ticked. Packages tick the lines booked
// ("B") or invoiced ("Y"). The travel window ticks settled lines without further work, and in a
// saved folder treats the others as open, ticking them and running the click logic for each.
void InvoiceWindowModel::fillLines(const QString &FolderNo) {
    lstFolder.clear();
    // With no current line, the lstFolder_Click calls below skip their test for an invoiced line,
    // so filling the list does not raise message 71.
    currentLine = 0;
    std::vector<InvoiceLine> loaded = loadInvoiceLines(context_.company, FolderNo);
    // Only an empty description is filled from the first line. One already taken from a stored
    // invoice by cmbInvoiceNo_Change, which runs earlier for packages, is kept.
    if (isPackage() && text(QStringLiteral("txtDescription")).isEmpty() && !loaded.empty())
        setText(QStringLiteral("txtDescription"), loaded.front().packageDescription);
    vbOpenLines = 0;
    const qint64 party = integerOf(text(QStringLiteral("txtPartyCode")));
    for (InvoiceLine &line : loaded) {
        // The stored state is kept aside because a refund blanks the working state just below. The
        // ticking rules still need the original, while lstFolder_Click must not refuse a line for
        // having been invoiced on the sale.
        const QString state = line.storedState;
        if (!isPackage() && refundOrPartial())
            line.state = QStringLiteral(" ");
        lstFolder.push_back(line);
        InvoiceLine &added = lstFolder.back();
        bool click = false;
        if (isPackage()) {
            added.ticked = state == QLatin1String("B") || state == QLatin1String("Y");
            if (state != QLatin1String("Y"))
                vbOpenLines = 1;
        } else if (state == QLatin1String("C") || state == QLatin1String("R") ||
                   state == QLatin1String("PR") || state == QLatin1String("Y")) {
            added.ticked = true;
        } else if (vbFolderSaved) {
            vbOpenLines = 1;
            // On a full refund only the lines invoiced in the folder being refunded start ticked;
            // on a sale or a partial refund each open line does.
            added.ticked = !refundR() || GetInvStatusfromFolderPricedetails(
                                             vsAgainstFolder, integerOf(added.itemNo));
            click = true;
        }
        // Runs over the lines added so far and sets their payable amounts. The agent commission of
        // the newest line is filled in only afterwards, so the totals are complete only after
        // SelectFolderDetails calls CalculateInvoiceAmount at the end.
        if (click)
            lstFolder_Click();
        InvoiceLine &filled = lstFolder.back();
        // Agent commission is worked out for adult lines of product 1 only, from the party,
        // airline code, arrival point and sell amount. Other lines get "0", so the sum over the
        // lines needs no special case.
        if (vbAgentCommission && filled.productCode() == 1 &&
            filled.ptype.compare(QLatin1String("Adult"), Qt::CaseInsensitive) == 0)
            filled.agentCommission =
                core::GetAgentCommission(context_.company, party, 1, filled.ptype, filled.airid,
                                         filled.arrivalPoint, filled.sellAmount())
                    .toPlainText();
        else
            filled.agentCommission = QStringLiteral("0");
    }
}

// Shows what has been paid and what is still due. Both windows subtract ALREADYPAID from
// txtTotPay, so that box must be final before this runs. With 450.00 to pay and 100.00 paid, the
// balance is 350.00.
void InvoiceWindowModel::loadPayments(const QString &FolderNo) {
    const auto folder = context_.company.row(
        QStringLiteral("SELECT ALREADYPAID, DEPDUEDATE, DEPAMT, BALDUEDATE FROM FolderMaster "
                       "WHERE FOLDERNO = ?"),
        {FolderNo});
    const QDate today = QDate::currentDate();
    if (isPackage()) {
        if (!folder)
            return;
        // The package window writes both with at least two digits before the point.
        const auto twoDigits = [](const Money &m) {
            // The sign is taken off first so that the padding counts digits only: 5.00 becomes
            // 05.00, -5.00 becomes -05.00, and 12.50 stays as it is.
            const QString t = amountText(m.abs());
            return (m < Money() ? QStringLiteral("-") : QString()) +
                   (t.indexOf(QLatin1Char('.')) < 2 ? QStringLiteral("0") + t : t);
        };
        const Money paid = folder->money(QStringLiteral("ALREADYPAID"));
        setText(QStringLiteral("txtAlrPaid"), twoDigits(paid));
        setText(QStringLiteral("txtBalDue"), twoDigits(amount(QStringLiteral("txtTotPay")) - paid));
        return;
    }
    if (!folder) {
        // Without a folder row the travel window still gets two usable dates. They come from the
        // computer's clock, not from the working date used for the invoice date.
        setText(QStringLiteral("dtpDepDue"), platform::dates::toDisplay(today));
        setText(QStringLiteral("dtpBalDue"), platform::dates::toDisplay(today));
        return;
    }
    setText(QStringLiteral("txtAlrPaid"), amountText(folder->money(QStringLiteral("ALREADYPAID"))));
    const QString balance =
        amountText(amount(QStringLiteral("txtTotPay")) - amount(QStringLiteral("txtAlrPaid")));
    setText(QStringLiteral("txtbal"), balance);
    setText(QStringLiteral("txtBalDue"), balance);
    // An unset due date is shown as today, so both date boxes hold a date whatever the folder has
    // stored.
    const auto dateOr = [&](const char *column) {
        const QDate d = folder->date(QString::fromLatin1(column));
        return platform::dates::toDisplay(d.isValid() ? d : today);
    };
    setText(QStringLiteral("dtpDepDue"), dateOr("DEPDUEDATE"));
    setText(QStringLiteral("dtpBalDue"), dateOr("BALDUEDATE"));
    setText(QStringLiteral("txtDepDue"), amountText(folder->money(QStringLiteral("DEPAMT"))));
}

// ---- Lines and amounts ----

void InvoiceWindowModel::setTicked(int line, bool ticked) {
    if (line >= 1 && line <= int(lstFolder.size()))
        lstFolder[std::size_t(line - 1)].ticked = ticked;
}

void InvoiceWindowModel::tickEveryLine() {
    for (InvoiceLine &line : lstFolder)
        line.ticked = true;
    lstFolder_Click();
    emit changed();
}

// Brings selection, payable amounts and totals into line with the ticks. The folder window's
// success flag is dropped at the start and raised again only at the end, so an empty list or a
// refused line leaves it false.
void InvoiceWindowModel::lstFolder_Click() {
    setAutoSuccess(false);
    if (lstFolder.empty())
        return;
    // An invoiced current line stops the whole click before amounts are touched. On a refund the
    // travel lines had their state blanked in fillLines, so they get past this test.
    if (currentLine >= 1 && currentLine <= int(lstFolder.size()) &&
        lstFolder[std::size_t(currentLine - 1)].state == QLatin1String("Y")) {
        say(71);
        return;
    }
    for (InvoiceLine &line : lstFolder) {
        // The earlier payable amount shows which lines have just changed: ticked with nothing
        // payable means newly chosen, unticked with an amount means newly dropped. A line whose
        // amount already agrees with its tick keeps its selected mark.
        if (line.ticked && line.payableAmount().isZero())
            line.selected = true;
        else if (!line.ticked && !line.payableAmount().isZero()) {
            line.selected = false;
            line.payable.clear();
        }
    }
    bool anyChargeable = false;
    for (InvoiceLine &line : lstFolder) {
        // The amount is written afresh for the whole list: sell plus VAT where the line counts for
        // this kind of window, a single space where it doesn't. A line of 100.00 with 20.00 VAT
        // shows 120 here.
        line.payable = line.counts(kind_) ? (line.sellAmount() + line.vatAmount()).toPlainText()
                                          : QStringLiteral(" ");
        anyChargeable = anyChargeable || line.isChargeable(kind_);
    }
    // When no line is chargeable the totals are not recalculated, and the amount boxes keep their
    // earlier values.
    if (anyChargeable)
        CalculateInvoiceAmount();
    setAutoSuccess(true);
    emit changed();
}

// Shows the agent's commission, its VAT and their sum. A commission of 40.00 at 20 per cent gives
// VAT of 8.00 and a total of 48.00. When the setting for VAT on agent commission is off, the VAT
// box keeps its present amount, which still counts in the total.
void InvoiceWindowModel::showAgentFrameAmounts(const Money &commission) {
    setText(QStringLiteral("txtAgentComSum"), amountText(commission));
    if (core::GetAgentCommissionVat(context_.company)) {
        // The agent's VAT posts to the input VAT account of tax code 2, so it takes that rate.
        const QVariant rate =
            context_.company.scalar(QStringLiteral("SELECT TAXRATE FROM QEL0012 WHERE TAXNO = 2"));
        // 17.5 is used only when tax code 2 has no row or no rate; a stored rate of 0 is respected
        // and gives no VAT.
        const Money percent = rate.isValid() && !rate.isNull()
                                  ? Money::fromVariant(rate)
                                  : Money::parse(QStringLiteral("17.5"));
        setText(QStringLiteral("txtAgentVAT"),
                amountText(platform::percentOf(commission, percent, platform::Round::Cent)));
    }
    // Reads the box and writes it back, so that an empty VAT box becomes a formatted amount before
    // the total is built.
    setText(QStringLiteral("txtAgentVAT"), amountText(amount(QStringLiteral("txtAgentVAT"))));
    const QString total = amountText(amount(QStringLiteral("txtAgentComSum")) +
                                     amount(QStringLiteral("txtAgentVAT")));
    setText(QStringLiteral("txtAgentTotal"), total);
    setText(QStringLiteral("txtAgentCom"), total);
}

// Adds up the lines that count and writes the totals. Clearing the boxes first sets off the
// cascade with zero amounts, so the results of an earlier selection do not remain when no line
// counts. The package tax box is not cleared here because sellChanged derives it from the rate.
void InvoiceWindowModel::CalculateInvoiceAmount() {
    setText(QStringLiteral("txtBuy"), QString());
    setText(QStringLiteral("txtComm"), QString());
    setText(QStringLiteral("txtSellAmt"), QString());
    setText(QStringLiteral("txtTotPay"), QString());
    if (!isPackage())
        setText(QStringLiteral("txtTaxAmount"), QString());
    setText(QStringLiteral("txtAgentComSum"), QStringLiteral("0"));
    Money agent, buy, commission, sell, vat;
    bool any = false;
    for (const InvoiceLine &line : lstFolder) {
        // Uses the same test as lstFolder_Click does for payable amounts, so the totals cover
        // exactly the lines that show one.
        if (!line.counts(kind_))
            continue;
        any = true;
        agent += core::leadingAmount(line.agentCommission);
        buy += line.buyAmount();
        commission += line.commissionAmount();
        sell += line.sellAmount();
        vat += line.vatAmount();
    }
    // The package totals come from the summed buy and commission, not from the lines' sell or VAT.
    // Buys of 100.00 and 50.00 with commissions of 20.00 and 10.00 give a sell of 180.00; at rate
    // 20 the cascade adds VAT of 36.00, and the total is 216.00.
    if (isPackage()) {
        if (any) {
            setText(QStringLiteral("txtBuy"), amountText(buy));
            setText(QStringLiteral("txtComm"), amountText(commission));
        }
        setText(QStringLiteral("txtSellAmt"),
                amountText(amount(QStringLiteral("txtBuy")) + amount(QStringLiteral("txtComm"))));
        setText(QStringLiteral("txtTotal"), amountText(amount(QStringLiteral("txtSellAmt")) +
                                                       amount(QStringLiteral("txtTaxAmount"))));
    } else {
        if (any) {
            setText(QStringLiteral("txtBuy"), amountText(buy));
            setText(QStringLiteral("txtComm"), amountText(commission));
            // The tax goes in ahead of the sell, because writing txtSellAmt makes sellChanged form
            // the total from whatever the tax box holds at that moment.
            setText(QStringLiteral("txtTaxAmount"), amountText(vat));
            setText(QStringLiteral("txtSellAmt"), amountText(sell));
        }
        setText(QStringLiteral("txtTotalSellAmt"), amountText(sell));
        setText(QStringLiteral("txtTotal"), amountText(sell + vat));
    }
    // Must come after the sums and before txtTotPay, which subtracts the agent total written here.
    showAgentFrameAmounts(agent);
    setText(QStringLiteral("txtTotPay"), amountText(amount(QStringLiteral("txtTotal")) +
                                                    amount(QStringLiteral("txtCreditAmount")) -
                                                    amount(QStringLiteral("txtAgentTotal"))));
    if (!isPackage())
        setText(QStringLiteral("txtbal"), amountText(amount(QStringLiteral("txtTotPay")) -
                                                     amount(QStringLiteral("txtAlrPaid"))));
    emit changed();
}

// Spreads a sell amount entered for the whole package over its lines by changing their commission;
// the buy amounts stay fixed. Loaded sells of 100.00 and 300.00 with 440.00 entered leave a
// difference of 40.00, so the lines gain 10.00 and 30.00. Lines without a product code take no
// share.
void InvoiceWindowModel::SelectCommission() {
    const InvoiceColumns &c = columns();
    Q_UNUSED(c);
    Money lineTotal;
    for (const InvoiceLine &line : lstFolder)
        if (line.productCode() != 0)
            lineTotal += core::leadingAmount(line.sellAsLoaded);
    const Money difference = amount(QStringLiteral("txtSellAmt")) - lineTotal;
    // With no difference there is nothing to spread, and with a loaded total of zero there is no
    // base for the shares.
    if (difference.isZero() || lineTotal.isZero())
        return;
    // Each line takes its share of the difference by its loaded sell; every run starts again
    // from the amounts as loaded.
    for (InvoiceLine &line : lstFolder) {
        if (line.productCode() == 0)
            continue;
        const Money share = platform::shareOf(difference, core::leadingAmount(line.sellAsLoaded),
                                              lineTotal, platform::Round::Cent);
        const Money commission = core::leadingAmount(line.commissionAsLoaded) + share;
        line.commission = amountText(commission);
        // The sell is rebuilt from buy plus the new commission, which keeps sell = buy +
        // commission true on each line. The commission must therefore be stored first.
        line.sell = amountText(line.buyAmount() + line.commissionAmount());
        if (line.ticked)
            line.payable = amountText(line.sellAmount() + line.vatAmount());
    }
    emit changed();
}

// The order is essential: SelectCommission reads the entered amount from txtSellAmt, and
// CalculateInvoiceAmount clears that box and rebuilds it from the lines.
void InvoiceWindowModel::packageAmountEntered() {
    SelectCommission();
    CalculateInvoiceAmount();
}

// ---- Existing invoice ----

void InvoiceWindowModel::setInvoiceNumber(const QString &text) {
    cmbInvoiceNo = text;
    cmbInvoiceNo_Change();
}

// Shows a stored invoice of the folder in vsFolderNo. Invoice-wide values such as date, mode and
// terms come from the line with the lowest ITEMNO, while agent commission and card charge come
// from the invoice header. An empty or non-numeric number changes nothing.
void InvoiceWindowModel::cmbInvoiceNo_Change() {
    const qint64 number = integerOf(cmbInvoiceNo);
    if (number == 0)
        return;
    const auto line = context_.company.row(
        QStringLiteral("SELECT INVDATE, MODE, PAYM, TYPEOFINV, CREDITPER, CREDITAMT, PONO, PACKDES "
                       "FROM InvoiceDetails WHERE FOLDERNO = ? AND INVOICENO = ? ORDER BY ITEMNO "
                       "LIMIT 1"),
        {vsFolderNo, number});
    if (line) {
        const QString refundDate = folder_ ? folder_->vsRefundINVDate : QString();
        if (isPackage() && !refundDate.isEmpty())
            setText(QStringLiteral("DtpInvDate"), refundDate);
        else
            setText(QStringLiteral("DtpInvDate"),
                    platform::dates::toDisplay(line->date(QStringLiteral("INVDATE"))));
        const qint64 mode = line->integer(QStringLiteral("MODE"));
        // A mode outside the list is ignored. On a full refund the list holds a single entry, so
        // only mode 0 is taken over.
        if (mode >= 0 && mode < cmModeItems.size())
            cmMode = int(mode);
        setText(QStringLiteral("txtPayTerms"), line->text(QStringLiteral("PAYM")));
        const qint64 type = integerOf(line->text(QStringLiteral("TYPEOFINV")).trimmed());
        if (isPackage()) {
            // Packages store type 3 for "Fully Bonded (Cat 1)", the position that entry has in the
            // travel list. It is the second item of the package list, hence 1; other stored types
            // show as "Provider".
            cmbType = type == 3 ? 1 : 0;
            setText(QStringLiteral("txtDescription"), line->text(QStringLiteral("PACKDES")));
            setText(QStringLiteral("txtCreditAmount"),
                    line->isNull(QStringLiteral("CREDITAMT"))
                        ? QString()
                        : line->money(QStringLiteral("CREDITAMT")).toPlainText());
        } else {
            if (type >= 0 && type < cmbTypeItems.size())
                cmbType = int(type);
            // Writing the percentage makes the cascade work out a card charge from the present
            // total. The charge stored with the invoice header replaces it further down.
            setText(QStringLiteral("txtCreditCardPer"),
                    line->money(QStringLiteral("CREDITPER")).toPlainText());
            setText(QStringLiteral("txtPurchaseOrder"), line->text(QStringLiteral("PONO")));
        }
    }
    const auto invoice = context_.company.row(
        QStringLiteral("SELECT CREDITAMT, AGTCOMSUM, AGTCOMVAT FROM Invoice WHERE FOLDERNO = ? AND "
                       "INVOICENO = ?"),
        {vsFolderNo, number});
    if (!invoice) {
        emit changed();
        return;
    }
    // Signs are dropped because txtAgentTotal is subtracted when the amount to pay is formed; a
    // stored negative would otherwise be added.
    const Money commission = invoice->money(QStringLiteral("AGTCOMSUM")).abs();
    const Money vat = invoice->money(QStringLiteral("AGTCOMVAT")).abs();
    setText(QStringLiteral("txtAgentComSum"), amountText(commission));
    setText(QStringLiteral("txtAgentVAT"), amountText(vat));
    setText(QStringLiteral("txtAgentTotal"), amountText(commission + vat));
    setText(QStringLiteral("txtAgentCom"), amountText(commission + vat));
    // Cleared first so that the next write counts as a change even when the stored charge equals
    // the one shown. Without that, setText would return early and txtTotPay would not pick up the
    // agent total set just above.
    setText(QStringLiteral("txtCreditAmount"), QString());
    if (isPackage() && invoice->isNull(QStringLiteral("CREDITAMT")))
        setText(QStringLiteral("txtCreditAmount"), QString());
    else
        setText(QStringLiteral("txtCreditAmount"),
                invoice->money(QStringLiteral("CREDITAMT")).toPlainText());
    emit changed();
}

// ---- Prints ----

QString InvoiceWindowModel::GetFolderStatus(const QString &FolderNo) const {
    const int status = folder::GetFolderStatus(context_.company, FolderNo);
    return folder::folderStatusWord(status < 0 ? 0 : status);
}

QString InvoiceWindowModel::GetFolderAGAINST(const QString &FolderNo) const {
    return platform::toText(context_.company.scalar(
        QStringLiteral("SELECT AGAINST FROM FolderMaster WHERE FOLDERNO = ?"), {FolderNo}));
}

// Tells whether an item of the given folder has been invoiced; only "Y" counts, and a booked line
// ("B") does not. fillLines uses it to preset the ticks of a full refund.
bool InvoiceWindowModel::GetInvStatusfromFolderPricedetails(const QString &FolderNo,
                                                            qint64 ItemNo) const {
    return platform::toText(context_.company.scalar(
                                QStringLiteral("SELECT INVOICED FROM FolderPriceDetails WHERE "
                                               "FOLDERNO = ? AND ITEMNO = ?"),
                                {FolderNo, ItemNo}))
               .trimmed() == QLatin1String("Y");
}

Money InvoiceWindowModel::FindTaxRateFromTaxNo(qint64 TaxNo) const {
    return Money::fromVariant(context_.company.scalar(
        QStringLiteral("SELECT TAXRATE FROM QEL0012 WHERE TAXNO = ?"), {TaxNo}));
}

// Gives the letter printed in the invoice heading. A refund or partial refund gets "R" only when
// it refers to another folder: status "Refund" with AGAINST 1042 gives "R", with 0 a blank.
// "Cancelled" gives "C" without looking at AGAINST.
QString InvoiceWindowModel::headingMark() const {
    const QString shown = folderNumberShown();
    const QString status = GetFolderStatus(shown);
    const bool against = core::leadingNumber(GetFolderAGAINST(shown)) > 0;
    if (status == QLatin1String("Refund") && against)
        return QStringLiteral("R");
    if (status == QLatin1String("Cancelled"))
        return QStringLiteral("C");
    if (status == QLatin1String("Partial Refund") && against)
        return QStringLiteral("R");
    return QStringLiteral(" ");
}

// Picks the template folder from branch, business area and party. The business area can come only
// from the folder window, so it is empty without one.
QString InvoiceWindowModel::templateFolder() const {
    const QString businessArea =
        folder_ ? folder_->box(folder::FolderWindow::arrayName(QStringLiteral("txtBookedBy"), 2))
                      .trimmed()
                : QString();
    QString folderName =
        core::GetInvoiceTemplate(context_.company, text(QStringLiteral("txtBrID")), businessArea,
                                 integerOf(text(QStringLiteral("txtPartyCode"))), QString());
    // The setting names a folder under Reports/SQL, written with its leading separator; the
    // engine refuses anything that is not one plain folder there.
    while (folderName.startsWith(QLatin1Char('\\')) || folderName.startsWith(QLatin1Char('/')))
        folderName.remove(0, 1);
    // Trailing separators go as well as leading ones, so that "\Standard\" is passed on as
    // "Standard".
    while (folderName.endsWith(QLatin1Char('\\')) || folderName.endsWith(QLatin1Char('/')))
        folderName.chop(1);
    return folderName;
}

// Builds the invoice print, or returns nothing when it cannot be made. A missing party code ends
// it silently; a missing type or invoice number is reported to the user first. Callers must test
// the result before using it.
std::optional<TemplatePrint> InvoiceWindowModel::invoicePrint() {
    const QString mark = headingMark();
    if (integerOf(text(QStringLiteral("txtPartyCode"))) == 0)
        return std::nullopt;
    if (cmbType < 0) {
        say(67);
        return std::nullopt;
    }
    if (cmbInvoiceNo.isEmpty()) {
        say(isPackage() ? 83 : 68);
        return std::nullopt;
    }
    // Settings are reduced to their leading number, so the template gets digits whatever else the
    // stored text contains.
    const auto setting = [&](const char *column) {
        return QString::number(
            integerOf(core::GetFileSetting(context_.company, QString::fromLatin1(column))));
    };
    TemplatePrint p;
    p.templateFolder = templateFolder();
    p.fileName = isPackage() ? QStringLiteral("Invoice5.rpt") : QStringLiteral("Invoice1.rpt");
    // The fields are placed by slot number, and the slots differ between the two prints:
    // ShowPASSONINV is in slot 6 here and in slot 4 of the booking confirmation. Slot 1 is not
    // filled in either.
    p.parameterFields[0] = field(QStringLiteral("Head"), mark);
    p.parameterFields[2] = field(QStringLiteral("INVwAirTax"),
                                 chkINVwAirTax ? QStringLiteral("1") : QStringLiteral("0"));
    p.parameterFields[3] = field(QStringLiteral("Itinerary"),
                                 ChkItinerary ? QStringLiteral("1") : QStringLiteral("0"));
    p.parameterFields[4] = field(QStringLiteral("OurBankNACCODE"), setting("OurBankNACCODE"));
    p.parameterFields[5] =
        field(QStringLiteral("BankPrintonInvoice"), setting("BankPrintonInvoice"));
    p.parameterFields[6] = field(QStringLiteral("ShowPASSONINV"), setting("ShowPASSONINV"));
    p.parameterFields[7] = field(QStringLiteral("ShowAGTCOMONINV"),
                                 chkShowAGTCOMONINV ? QStringLiteral("1") : QStringLiteral("0"));
    // One invoice's lines with its folder, priced lines and header; the header is joined on
    // the invoice as well, so a folder with several invoices does not repeat its lines.
    p.statement = ReportStatement{
        QStringLiteral(
            "SELECT d.INVOICENO, d.FOLDERNO, d.INVDATE, d.ITEMNO, d.PMCODE, d.DESCRIPTION, "
            "d.BUYAMT, d.COMMAMT, d.SELLAMT, d.VATAMT, d.PAYABLE, d.PAIDAMT, d.TYPEOFINV, d.MODE, "
            "d.PAYM, d.PACKDES, d.CREDITPER, d.CREDITAMT, d.VATCODE, d.PONO, d.BOOKEDBY, "
            "f.CUSTOMERNAME, f.OWNER, f.PRTYCODE, f.DESTINAION, f.BRID, f.ALREADYPAID, "
            "p.TYPE, p.PName, p.PTYPE, p.AIRID, p.ARRIVALPT, p.TICKETAMT, p.OTHERTAX, "
            "i.NETAMOUNT, i.BALANCE, i.CREDITAMT AS INVCREDITAMT, i.AGTCOMSUM, i.AGTCOMVAT "
            "FROM InvoiceDetails d "
            "INNER JOIN FolderMaster f ON d.FOLDERNO = f.FOLDERNO "
            "INNER JOIN FolderPriceDetails p ON d.FOLDERNO = p.FOLDERNO AND d.ITEMNO = p.ITEMNO "
            "AND d.PMCODE = p.PMCODE "
            "INNER JOIN Invoice i ON i.FOLDERNO = d.FOLDERNO AND i.INVOICENO = d.INVOICENO "
            "WHERE d.FOLDERNO = ? AND d.INVOICENO = ? AND ") +
            NotPriceDifference.arg(QStringLiteral("d")) + QStringLiteral(" ORDER BY d.ITEMNO"),
        {vsFolderNo, integerOf(cmbInvoiceNo)}};
    // The second switch is on for the travel invoice and off for the package one; the booking
    // confirmation has only the first switch on.
    p.displaySwitches = {true, !isPackage(), false, false};
    return p;
}

// Unlike invoicePrint this needs no invoice number and has no refusals of its own; the checks for
// packages are made in printBookingConfirmation before it is called.
TemplatePrint InvoiceWindowModel::bookingConfirmationPrint() {
    TemplatePrint p;
    p.templateFolder = templateFolder();
    p.fileName = isPackage() ? QStringLiteral("Packagebookingconfirmation.rpt")
                             : QStringLiteral("flightbookingconfirmation.rpt");
    p.parameterFields[2] = field(QStringLiteral("INVwAirTax"),
                                 chkINVwAirTax ? QStringLiteral("1") : QStringLiteral("0"));
    p.parameterFields[3] = field(QStringLiteral("Itinerary"),
                                 ChkItinerary ? QStringLiteral("1") : QStringLiteral("0"));
    p.parameterFields[4] = field(QStringLiteral("ShowPASSONINV"),
                                 QString::number(integerOf(core::GetFileSetting(
                                     context_.company, QStringLiteral("ShowPASSONINV")))));
    // Reads the folder's priced lines rather than InvoiceDetails, so the confirmation can be
    // printed before an invoice exists.
    p.statement = ReportStatement{
        QStringLiteral("SELECT f.FOLDERNO, f.CUSTOMERNAME, f.OWNER, f.PRTYCODE, f.DESTINAION, "
                       "f.FOLDERDATE, f.BRID, p.ITEMNO, p.TYPE, p.PMCODE, p.DESCRIPTION, "
                       "p.SUPPNAME, p.BUYAMT, p.COMMAMT, p.SELLAMT, p.VAT, p.PAYABLEAMT, "
                       "p.INVOICED, p.PName, p.PTYPE, p.AIRID, p.ARRIVALPT, p.PACKDES "
                       "FROM FolderMaster f INNER JOIN FolderPriceDetails p "
                       "ON f.FOLDERNO = p.FOLDERNO WHERE p.FOLDERNO = ? AND ") +
            NotPriceDifference.arg(QStringLiteral("p")) + QStringLiteral(" ORDER BY p.ITEMNO"),
        {folderNumberShown()}};
    p.displaySwitches = {true, false, false, false};
    return p;
}

void InvoiceWindowModel::printInvoice() {
    if (auto p = invoicePrint(); p && ports_.print)
        ports_.print(*p);
}

// The travel window prints straight away. The package window first books the folder, and refuses
// to when an invoice number is shown or when the ticked lines not yet invoiced add up to a sell of
// zero.
void InvoiceWindowModel::printBookingConfirmation() {
    if (isPackage()) {
        if (!cmbInvoiceNo.isEmpty()) {
            say(71);
            return;
        }
        Money sell;
        for (const InvoiceLine &line : lstFolder)
            if (line.ticked && line.state != QLatin1String("Y"))
                sell += line.sellAmount();
        if (sell.isZero()) {
            say(25);
            return;
        }
        // Every line, ticked or not, is booked with the amounts the window worked out.
        platform::Transaction tx(context_.company);
        for (InvoiceLine &line : lstFolder) {
            // The "B" written here is what fillLines looks for when the folder is next loaded, and
            // it ticks those lines again.
            context_.company.exec(
                QStringLiteral("UPDATE FolderPriceDetails SET PACKDES = ?, INVOICED = 'B', "
                               "SELLAMT = ?, COMMAMT = ?, VAT = ?, PAYABLEAMT = ? "
                               "WHERE FOLDERNO = ? AND ITEMNO = ?"),
                {text(QStringLiteral("txtDescription")), line.sellAmount().toVariant(),
                 line.commissionAmount().toVariant(), line.vatAmount().toVariant(),
                 line.payableAmount().toVariant(), vsFolderNo, integerOf(line.itemNo)});
        }
        // Done inside the same transaction as the line updates, so the folder totals are committed
        // together with the lines they are built from.
        core::refreshFolderTotals(context_.company, vsFolderNo);
        tx.commit();
        // Asked after the commit, so the transaction is not held open while the user decides.
        // Answering no skips the print; the booking stays stored.
        if (say(82, platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
    }
    if (ports_.print)
        ports_.print(bookingConfirmationPrint());
}

// ---- Keys, closing, saving ----

bool InvoiceWindowModel::Form_KeyDown(int keyCode, int shift) {
    if (shift & 4) {
        switch (keyCode) {
        case 67:
            BtnCancel_Click();
            return true;
        case 80:
            printInvoice();
            return true;
        case 83:
            BtnSave_Click();
            return true;
        default:
            return false;
        }
    }
    if (keyCode != 27)
        return false;
    // Key 27 closes the innermost thing that is open: the agent commission frame in the travel
    // window, then the payment mode frame, and the window itself only when neither is showing.
    if (!isPackage() && FrameAgentCommVisible)
        cmdAgentOk_Click();
    else if (ports_.frameModeVisible && ports_.frameModeVisible()) {
        if (ports_.frameModeCancel)
            ports_.frameModeCancel();
    } else
        BtnCancel_Click();
    return true;
}

void InvoiceWindowModel::BtnCancel_Click() {
    // The card dialog is unloaded only while it is not visible; a missing cardDialogVisible port
    // counts as not visible. This comes before the window is unloaded.
    if (!(ports_.cardDialogVisible && ports_.cardDialogVisible()) && ports_.unloadCardDialog)
        ports_.unloadCardDialog();
    if (ports_.unloadWindow)
        ports_.unloadWindow();
}

void InvoiceWindowModel::Form_Unload() {
    // The card payment prepared here and not saved goes with the window.
    if (!isPackage() && ports_.removePendingCard)
        ports_.removePendingCard();
}

void InvoiceWindowModel::BtnSave_Click() {
    // A saveInvoice port replaces the built-in save completely. Without one, the kind of window
    // decides which save runs.
    if (ports_.saveInvoice) {
        ports_.saveInvoice();
        return;
    }
    if (isPackage())
        savePackageInvoice();
    else
        saveTravelInvoice();
}

// ---- Pick lists, alert, communication ----

InvoicePickList InvoiceWindowModel::profitCentrePickList() const {
    InvoicePickList l;
    l.sql = QStringLiteral("SELECT PCNAME,PCID,PCID,PCID FROM PROFITCENTRE ORDER BY PCNAME;");
    l.heading = QStringLiteral("<Profit Centre Name                                               "
                               "         |<ID                        |");
    l.returnKey = QStringLiteral("SelectProCentre");
    return l;
}

InvoicePickList InvoiceWindowModel::paymentTermsPickList() const {
    InvoicePickList l;
    l.sql = QStringLiteral("SELECT DESCRIPTION,PAYM,PAYMENTID,PAYMENTID FROM PaymentTerms");
    l.heading = QStringLiteral("<Description                                   |<Type            "
                               "                    |");
    l.returnKey = QStringLiteral("SelectPayTer");
    // Set only for this list; the profit centre list keeps the default of InvoicePickList.
    l.modal = false;
    return l;
}

void InvoiceWindowModel::SelectProCentre(const QString &name, const QString &id) {
    setText(QStringLiteral("txtProfitCentreName"), name);
    setText(QStringLiteral("txtCostCenter"), id);
}

void InvoiceWindowModel::SelectPayTer(const QString &terms) {
    setText(QStringLiteral("txtPayTerms"), terms);
}

void InvoiceWindowModel::cmdAlert_Click() {
    if (!isPackage() && ports_.showAlert)
        ports_.showAlert();
}

// Builds the address of the communication page from the QelCommURL setting, adding the user name
// and folder number. An empty setting, another scheme or an address without a host gives an empty
// QUrl, which cmdCommunication_Click takes as "do not open".
QUrl InvoiceWindowModel::communicationUrl() const {
    QString address = platform::ReadIni(context_.settingsFile, QStringLiteral("General"),
                                        QStringLiteral("QelCommURL"), QString())
                          .trimmed();
    if (address.isEmpty())
        return {};
    // An address without a scheme is a web address; one with another scheme is never opened.
    if (!address.contains(QLatin1String("://")))
        address.prepend(QStringLiteral("http://"));
    else if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
             !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {};
    // Strict parsing rejects a malformed address instead of repairing it, and the host test
    // catches an address that has a scheme but names no server.
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // Both values encoded whole, so neither can add keys of its own or end the query.
    const auto encoded = [](const QString &value) {
        // A user name such as "A&B" becomes "A%26B" and so stays one value.
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    // Parameters already in the setting are kept and the two new ones are appended, with a
    // separator only when there is something to separate.
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        query += QLatin1Char('&');
    query += QStringLiteral("username=") + encoded(context_.userName) +
             QStringLiteral("&folderno=") + encoded(folderNumberShown());
    QUrlQuery items;
    items.setQuery(query);
    url.setQuery(items);
    return url;
}

void InvoiceWindowModel::cmdCommunication_Click() {
    const QUrl url = communicationUrl();
    if (url.isValid() && ports_.openUrl)
        ports_.openUrl(url);
}

} // namespace tarvik::travel::invoicing
