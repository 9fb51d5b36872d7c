/*
 * Turns the ticked lines of a folder into one package sale and writes its invoice or credit
 * document. A save runs the same checks a caller can run beforehand, totals the lines, tests the
 * row texts and only then draws numbers, so a refusal up to that point uses none up. The writing
 * itself is a callback handed to saveDocument, which builds its rows again from the shared result
 * once the numbers are in it. That result and the run object carry the totals, numbers and folder
 * from step to step, so the order of the calls matters.
 */
#include "travel/invoicing/PackageInvoiceSave.h"

#include "accounts/cashbank/ClassCredit.h"
#include "core/posting/DocumentLifecycle.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Errors.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"
#include "travel/invoicing/InvoiceDocumentRows.h"
#include "travel/invoicing/InvoiceLedger.h"
#include "travel/invoicing/InvoiceSaveChecks.h"
#include "travel/invoicing/InvoiceSaveSteps.h"
#include "travel/invoicing/InvoiceSupplierRows.h"

#include <QDateTime>
#include <algorithm>

namespace tarvik::travel::invoicing {

using platform::Db;
using platform::Money;
using platform::UserError;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 PackageProductCode = 5;

} // namespace

std::optional<PackageProduct> readPackageProduct(const Db &db) {
    const auto p = db.row(u"SELECT PGRCODE, PMNACCODE, TAXNO FROM QEL0004 WHERE PMCODE = ?"_s,
                          {PackageProductCode});
    if (!p)
        return std::nullopt;
    return PackageProduct{p->integer(u"PGRCODE"_s), p->integer(u"PMNACCODE"_s),
                          p->integer(u"TAXNO"_s)};
}

bool PackageInvoiceSave::isSelected(const InvoiceLine &line) {
    // The trim lets a padded "Y " still count as invoiced. The comparison is case-sensitive, so
    // only a capital Y excludes a ticked line.
    return line.ticked && line.state.trimmed() != u"Y";
}

bool PackageInvoiceSave::isCounted(const InvoiceLine &line) {
    // A commission-only or customer-paid line still gets its detail and supplier rows through
    // isSelected; it only stays out of the sell and VAT totals summed in save.
    return isSelected(line) && line.comonly != u"C" && !isCustomerPaid(line.paymode);
}

Money PackageInvoiceSave::invoiceTotal(const PackageInvoiceInput &in) {
    // Each box is read at two decimals before adding, so the total is built from rounded parts:
    // sell 1000.00, VAT 200.00, surcharge 15.00 and agent total 50.00 give 1165.00.
    return core::readTypedAmount(in.txtSellAmt, 2).amount +
           core::readTypedAmount(in.txtTaxAmount, 2).amount +
           core::readTypedAmount(in.txtCreditAmount, 2).amount -
           core::readTypedAmount(in.txtAgentTotal, 2).amount;
}

std::optional<SaveRefusal> PackageInvoiceSave::check(const PackageInvoiceInput &in) const {
    const Db &db = ctx_.company;

    // The right the package window opens with, asked again at the save.
    if (auto r = invoiceRightRefusal(ctx_.system, ctx_.userId, u"01.12.01.03"_s))
        return r;

    if (auto r = folderInvoiceRefusal(
            db, ctx_.year,
            folderInvoiceValues(in, 84, u"The folder must be saved before it can be invoiced."_s)))
        return r;

    // Every ticked line already invoiced leaves nothing to write either.
    if (std::none_of(in.lines.begin(), in.lines.end(), isSelected)) {
        SaveRefusal r = invoiceRefusal(25, u"Please select the items to invoice."_s);
        r.morvaneTitle = true;
        return r;
    }

    // Without a card list the count of pending entries is taken as zero.
    if (auto r = paymentEntryRefusal(PaymentMode(in.cmMode), ctx_.cards ? ctx_.cards->count() : 0,
                                     in.txtModeAmount))
        return r;

    if (auto r = profitCentreRefusal(db, in.txtCostCenter))
        return r;

    // accounts_ is passed in here and save later hands the same member to the ledger, so this
    // check has to run before any posting. That is why the member is mutable in a const method.
    if (auto r = invoiceAccountsRefusal(db, in.folder.hasBspTicket(), accounts_))
        return r;

    if (auto r = bankFrameRefusal(db, PaymentMode(in.cmMode), in.bank))
        return r;

    // Without the package product the package sale has no account to post to.
    if (!readPackageProduct(db)) {
        SaveRefusal r;
        r.text = u"The package product (code 5) is missing from the products."_s;
        r.icon = platform::Icon::None;
        return r;
    }
    return std::nullopt;
}

PackageInvoiceResult PackageInvoiceSave::save(const PackageInvoiceInput &in) const {
    // Only the text survives in the exception; the refusal's title and icon are lost. A caller
    // that wants to show those runs check first.
    if (const auto refused = check(in))
        throw UserError(refused->text);
    const Db &db = ctx_.company;
    const core::YearContext &year = ctx_.year;
    // The dereference relies on check having just refused a missing product.
    const PackageProduct product = *readPackageProduct(db);

    checkInvoiceAmounts(
        in, [&](const InvoiceLine &l) { return isSelected(l); },
        {{QStringLiteral("Sell"), in.txtSellAmt},
         {QStringLiteral("VAT"), in.txtTaxAmount},
         {QStringLiteral("Commission"), in.txtAgentCom}},
        invoiceTotal(in));
    PackageInvoiceResult res;
    int selected = 0;
    for (const InvoiceLine &l : in.lines) {
        // This count must follow the same test as the writing loop below, which takes one order id
        // and number per selected line, including lines left out of the totals.
        selected += isSelected(l) ? 1 : 0;
        if (isCounted(l)) {
            res.sellTotal += l.sellAmount();
            res.vatTotal += l.vatAmount();
        }
    }
    res.invoiceTotal = invoiceTotal(in);

    // Credit documents share the invoices' series.
    InvoiceSaveRun run(ctx_, in, u"SALESVRNO"_s, selected);
    const bool refund = run.refund;
    const Money sell = core::readTypedAmount(in.txtSellAmt, 2).amount;
    const Money vat = core::readTypedAmount(in.txtTaxAmount, 2).amount;
    // A refund takes the summed commission box and turns its sign, so 40.00 becomes -40.00; a sale
    // takes the agent commission box as typed.
    const Money agentCommission = refund ? -core::readTypedAmount(in.txtAgentComSum, 2).amount
                                         : core::readTypedAmount(in.txtAgentCom, 2).amount;

    // The rows as written below once the numbers are drawn.
    const auto salesLine = [&] {
        // res is captured by reference: the first call, for the text check, sees it before the
        // numbers are drawn, the later call inside the write sees them filled in.
        SalesDocumentLineRow line = run.salesLine(res);
        line.pmcode = PackageProductCode;
        line.rate = sell;
        line.taxPer = core::leadingAmount(in.txtTaxRate);
        line.taxNo = codeOf(in.txtTaxNo);
        line.description = in.txtDescription.trimmed();
        line.pgrcode = product.group;
        return line;
    };
    // Matched against the combo's exact wording. Rewording that entry would make such invoices
    // fall back to type 0 without any error.
    const bool fullyBonded = in.cmbType == u"Fully Bonded (Cat 1)";
    const auto detailOf = [&](const InvoiceLine &l) {
        InvoiceDetailRow detail = run.detailRow(l);
        detail.typeOfInvoice = fullyBonded ? 3 : 0;
        detail.packageDescription = refund ? QString() : in.txtDescription.trimmed();
        // Every selected line takes its share from its own sell, counted or not.
        detail.creditAmount =
            TravelInvoiceSave::cardShare(run.creditAmount, l.sellAmount(), res.sellTotal);
        if (refund)
            detail.pono = run.pono;
        else
            detail.vatCode = codeOf(in.txtTaxNo);
        return detail;
    };
    InvoiceTexts texts{
        run.invoiceRow(res, agentCommission), run.salesHeader(res), {salesLine()}, {}};
    // Details are keyed by the line's place in the whole list, counted from 1, so unselected lines
    // leave gaps in the numbering.
    for (size_t i = 0; i < in.lines.size(); ++i)
        if (isSelected(in.lines[i]))
            texts.details.emplace_back(int(i) + 1, detailOf(in.lines[i]));
    checkInvoiceTexts(db, year, refund, texts);

    std::vector<qint64> selectedItems;
    for (const InvoiceLine &l : in.lines)
        if (isSelected(l))
            selectedItems.push_back(codeOf(l.itemNo));
    FolderInvoiceValues folder =
        folderInvoiceValues(in, 84, u"The folder must be saved before it can be invoiced."_s);
    // The run's folder number replaces the one from the window values, so the check inside the
    // save looks at the folder the run works on.
    folder.folderNo = run.folderNo;

    // Drawn last before the save, which gives them back when it is refused.
    run.drawNumbers(res);
    core::DocumentSave save = run.newInvoice(res, folder, selectedItems);
    // The callback captures locals by reference, so it may run only while saveDocument is being
    // called. An exception thrown here leaves through saveDocument and skips finish.
    save.write = [&](core::DocumentWork &w) {
        run.takePayment(res);

        insertInvoiceRow(db, run.invoiceRow(res, agentCommission));
        insertBillDetails(db, run.billRow(res));
        insertSalesDocumentHeader(db, year, refund, run.salesHeader(res));
        insertSalesDocumentLine(db, year, refund, salesLine());

        markFolderInvoiced(db, run.folderNo, run.pono, run.pcid);

        SupplierRowValues supplierValues = run.supplierValues(res);
        supplierValues.package = true;
        supplierValues.packageGroup = product.group;
        const InvoiceSupplierRows supplierRows(db, year, supplierValues, in.lines);
        size_t selectedIndex = 0;
        std::vector<qint64> itemNos;
        for (size_t i = 0; i < in.lines.size(); ++i) {
            const InvoiceLine &l = in.lines[i];
            if (!isSelected(l))
                continue;
            // Position counts all lines, selectedIndex only the selected ones. With three lines
            // and the second already invoiced, the positions are 1 and 3 while the order numbers
            // are read at 0 and 1.
            const int position = int(i) + 1;
            insertInvoiceDetail(db, detailOf(l));

            // Runs before raisePackageLine because its result tells that call whether the line
            // went to the BSP register.
            const bool bsp = run.raiseBspRow(l, position, false);
            supplierRows.raisePackageLine(l, position, bsp, res.orderTranIds[selectedIndex],
                                          res.orderNumbers[selectedIndex]);
            itemNos.push_back(codeOf(l.itemNo));
            ++selectedIndex;
        }

        InvoiceLedgerInput ledger = run.ledgerFrame(res, accounts_, std::move(itemNos));
        // The whole package is one sale on the package product's accounts.
        ledger.voucher.lines = {{.handled = true,
                                 .payable = true,
                                 .taxNo = product.taxNo,
                                 .salesAccount = product.salesAccount,
                                 .sell = sell,
                                 .vat = vat}};
        ledger.voucher.lastRunSlno = 1;
        // The cost side receives all the folder's lines, each flagged as selected or not, unlike
        // the voucher, which has a single line for the package.
        for (const InvoiceLine &l : in.lines)
            ledger.cost.lines.push_back(costLineOf(l, isSelected(l), QString()));
        ledger.branchOnInvoiceItem = false;
        ledger.status.package = true;
        run.postLedger(w, ledger, res);
    };
    core::saveDocument(db, year, save);
    run.finish(res, true);
    return res;
}

} // namespace tarvik::travel::invoicing
