/*
 * Decides which form a grid row leads to and returns that decision as a plan: the form, the steps
 * to carry out in it, the panels to choose and when to show it. Nothing is opened here.
 * planDrillDown picks a reader for the grid's column layout; the reader takes type and number from
 * the cells and hands them to builders shared between the grids. Questions the cells can't answer
 * go through DrillDownLookups, whose callbacks may be unset. A row that leads nowhere gives a plan
 * without a form.
 */
#include "reports/books/VoucherDrillDown.h"

namespace tarvik::reports::books {

using StepKind = DrillDownStep::Kind;
using Show = DrillDownPlan::Show;

namespace {

const QString FTran = QStringLiteral("FTran");
const QString FAgeIng = QStringLiteral("FAgeIng");
const QString FSales = QStringLiteral("FSales");
const QString FPurch = QStringLiteral("FPurch");
const QString FService = QStringLiteral("FService");

// This and the next three helpers fill a step in field order: kind, target name, text, arguments,
// wait flag. Only enter lets its caller choose the flag; the others set it to true.
DrillDownStep write(const QString &control, const QString &text) {
    return {StepKind::Write, control, text, {}, true};
}
DrillDownStep focus(const QString &control) {
    return {StepKind::Focus, control, {}, {}, true};
}
DrillDownStep enter(const QString &control, bool wait) {
    return {StepKind::Enter, control, {}, {}, wait};
}
DrillDownStep call(const QString &member, QVariantList arguments) {
    return {StepKind::Call, member, {}, std::move(arguments), true};
}

QString number(qint64 n) {
    return QString::number(n);
}

// What one row of a grid hands the decision.
struct RowFacts {
    // Voucher type: 10 and 11 lead to a sales or travel window, 12 and 13 to the purchase form, 16
    // to the service form; the cash, bank and journal types lead to the transaction or allocation
    // form.
    int type = 0;
    qint64 number = 0; // passed to the display member
    qint64 id = 0;     // TRANID, or the voucher number when the line has none
    QString billNo;    // day book: the document's number as the grid shows it
};

// A cash receipt or payment entered through the allocation form opens there: its number into the
// receipt or payment box, then Enter in that box.
void allocationForm(DrillDownPlan &plan, int type, qint64 no, bool wait) {
    // Any type but 1 lands in the payment box, so callers must pass 1 or 2 only.
    const QString box = type == 1 ? QStringLiteral("txtVouNo") : QStringLiteral("txtVNoPay");
    plan.form = FAgeIng;
    plan.steps = {write(QStringLiteral("txtVrType"), number(type)), write(box, number(no)),
                  focus(box), enter(box, wait)};
    plan.show = Show::Always;
}

// The transaction form with its type and number boxes, then its display member.
void transactionForm(DrillDownPlan &plan, int type, qint64 no, bool clearFind,
                     DrillDownStep display, bool enterAfter) {
    plan.form = FTran;
    // The find box is emptied before the type and number are written. The ledger and cash book ask
    // for this on receipts and payments; the other callers leave the box alone.
    if (clearFind)
        plan.steps.push_back(write(QStringLiteral("txtFind"), QString()));
    plan.steps.push_back(write(QStringLiteral("mVrType"), number(type)));
    plan.steps.push_back(write(QStringLiteral("txtRecVouNo"), number(no)));
    // The display member runs after both boxes hold their values; the optional Enter comes last
    // and is not waited for.
    plan.steps.push_back(std::move(display));
    if (enterAfter)
        plan.steps.push_back(enter(QStringLiteral("txtRecVouNo"), false));
    plan.show = Show::WhenFound;
}

// A sales bill that travel invoicing wrote opens in the invoice window that raised it under that
// window's right (a travel credit note under the credit note's): the sales window would read its
// payment mode as a stock document's and could change it.
bool travelDocument(DrillDownPlan &plan, const RowFacts &row, const QString &billNo,
                    const DrillDownLookups &lookups) {
    // With no lookup set, or no travel document found, the plan is left untouched and false tells
    // the caller to go on with the ordinary sales form.
    if (!lookups.travelDocument)
        return false;
    const auto travel = lookups.travelDocument(row.type, billNo);
    if (!travel)
        return false;
    plan.form = core::travelSalesDocumentWindow(*travel);
    plan.right = core::travelSalesDocumentRight(*travel, row.type);
    // This plan gets no steps; the document found travels in the plan itself.
    plan.travelInvoice = travel;
    plan.show = Show::Always;
    return true;
}

// The day book passes the document number as text, so a number such as "A-15" survives, where
// cellValue would make it 0. The other grids pass the number already parsed. The travel check
// comes first because it decides whether the sales form is used at all.
void salesDocument(DrillDownPlan &plan, DrillDownVariant variant, const RowFacts &row,
                   const DrillDownLookups &lookups) {
    const QString billNo = variant == DrillDownVariant::DayBook ? row.billNo : number(row.number);
    if (travelDocument(plan, row, billNo, lookups))
        return;
    const QString member = row.type == 10 ? QStringLiteral("DisplaySalesDetails")
                                          : QStringLiteral("DisplaySalesReturnDetails");
    plan.form = FSales;
    if (variant == DrillDownVariant::DayBook) {
        // The day book switches the form only for a return; a sale is its default.
        if (row.type == 11)
            plan.steps.push_back(write(QStringLiteral("txtVrType"), QStringLiteral("11")));
        plan.steps.push_back(call(member, {row.billNo, row.type}));
    } else {
        plan.steps.push_back(write(QStringLiteral("txtVrType"), number(row.type)));
        plan.steps.push_back(call(member, {number(row.number), row.type}));
        if (variant == DrillDownVariant::CashBook)
            plan.focusAfterShow = QStringLiteral("txtInvNo");
    }
    plan.show = Show::Always;
}

// The ledger and cash book rows carry the TRANID in their last cell. A day book row has only the
// bill number, so the TRANID is looked up, and is 0 when no lookup is set.
void purchaseDocument(DrillDownPlan &plan, DrillDownVariant variant, const RowFacts &row,
                      const DrillDownLookups &lookups) {
    qint64 tranId = row.id;
    if (variant == DrillDownVariant::DayBook)
        tranId = lookups.purchaseTranId ? lookups.purchaseTranId(row.type, row.billNo) : 0;
    plan.form = FPurch;
    plan.steps = {write(QStringLiteral("txtmVrType"), number(row.type)),
                  write(QStringLiteral("TranID"), number(tranId))};
    if (variant == DrillDownVariant::DayBook) {
        plan.show = Show::Always; // whatever was found
    } else {
        plan.show = Show::WhenTranId;
        plan.focusAfterShow = QStringLiteral("TxtINVNO");
    }
}

// Without the lookup the answer is false, and the voucher opens in the transaction form.
bool enteredByAllocation(const DrillDownLookups &lookups, int type, qint64 no) {
    return lookups.allocationVoucher && lookups.allocationVoucher(type, no);
}

// Type and id are counted from the right end of the row, as the last two cells, so the columns
// before them may differ between the two grids. Only the sales number sits at a fixed place from
// the left.
DrillDownPlan ledgerOrCashBook(DrillDownVariant variant, const QStringList &cells,
                               const DrillDownLookups &lookups) {
    DrillDownPlan plan;
    plan.refreshOff = true;
    const int last = int(cells.size()) - 1;
    // Fewer than two cells can't hold both type and id; going on would index before the start of
    // the list.
    if (last < 1)
        return plan;
    RowFacts row;
    row.type = int(cellValue(cells.at(last - 1)));
    row.id = cellValue(cells.at(last));
    // A type or id that is empty, not a number, zero or negative gives a plan with nothing but
    // refreshOff set.
    if (row.type <= 0 || row.id <= 0)
        return plan;
    const int salesColumn = variant == DrillDownVariant::Ledger ? 0 : 1;
    switch (row.type) {
    case 10:
    case 11:
        // value() yields an empty string for a missing column, which cellValue reads as 0, so a
        // short row does not fail here.
        row.number = cellValue(cells.value(salesColumn));
        salesDocument(plan, variant, row, lookups);
        break;
    case 12:
    case 13:
        purchaseDocument(plan, variant, row, lookups);
        break;
    case 16:
        plan.form = FService;
        plan.steps = {call(QStringLiteral("fnSelectServiceDetails"), {number(row.id), row.type})};
        plan.show = Show::Always;
        break;
    case 1:
    case 2:
        if (enteredByAllocation(lookups, row.type, row.id)) {
            allocationForm(plan, row.type, row.id, true);
        } else {
            plan.accountKindPanel =
                row.type == 1 ? QStringLiteral("Customer") : QStringLiteral("Supplier");
            transactionForm(plan, row.type, row.id, true,
                            call(QStringLiteral("DisplayDetails"), {row.id, row.type}), false);
        }
        break;
    case 5:
        // A journal opens from the ledger only; from the cash book the plan stays without a form.
        if (variant == DrillDownVariant::Ledger) {
            plan.accountKindPanel = QStringLiteral("Nominal");
            transactionForm(plan, 5, row.id, false,
                            call(QStringLiteral("DisplayJournalDetails"), {row.id}), false);
        }
        break;
    default:
        break;
    }
    return plan;
}

// Reads fixed columns: 2 the document number, 8 the type, and 7 a number that must not be 0 for
// the row to open anything. Sales, purchase and service documents use the number as text; the
// cash, bank and journal types use its parsed value.
DrillDownPlan dayBook(const QStringList &cells, const DrillDownLookups &lookups) {
    DrillDownPlan plan;
    if (cellValue(cells.value(7)) == 0)
        return plan;
    RowFacts row;
    row.type = int(cellValue(cells.value(8)));
    row.billNo = cells.value(2).trimmed();
    row.number = cellValue(cells.value(2));
    const QString transaction = QStringLiteral("Transaction");
    switch (row.type) {
    case 10:
    case 11:
        salesDocument(plan, DrillDownVariant::DayBook, row, lookups);
        break;
    case 12:
    case 13:
        purchaseDocument(plan, DrillDownVariant::DayBook, row, lookups);
        break;
    case 16:
        plan.form = FService;
        plan.steps = {call(QStringLiteral("fnSelectServiceDetails"), {row.billNo, 16})};
        plan.show = Show::Always;
        break;
    case 1:
    case 2:
        plan.accountKindPanel = QStringLiteral("Customer");
        plan.transactionPanel = transaction;
        transactionForm(plan, row.type, row.number, false,
                        call(QStringLiteral("DisplayDetails"), {row.number, row.type}), true);
        break;
    case 3:
    case 4:
        plan.accountKindPanel = QStringLiteral("Bank");
        plan.transactionPanel = transaction;
        transactionForm(plan, row.type, row.number, false,
                        call(QStringLiteral("DisplayBankTransaction"), {row.number, row.type}),
                        true);
        break;
    case 5:
        plan.accountKindPanel = QStringLiteral("Customer");
        plan.transactionPanel = transaction;
        transactionForm(plan, 5, row.number, false,
                        call(QStringLiteral("DisplayJournalDetails"), {row.number}), true);
        break;
    default:
        break;
    }
    return plan;
}

// The type comes from the short form in column 1, matched exactly in capitals. An empty separator
// row or another short form gives an empty plan.
DrillDownPlan recPay(const QStringList &cells, const DrillDownLookups &lookups) {
    DrillDownPlan plan;
    const QString marker = cells.value(1).trimmed();
    int type = 0;
    if (marker == QLatin1String("REC"))
        type = 1;
    else if (marker == QLatin1String("PAY"))
        type = 2;
    else if (marker == QLatin1String("JOUR"))
        type = 5;
    else
        return plan;
    const qint64 no = cellValue(cells.value(2));
    // Journals skip the allocation question, since the allocation form has boxes for receipts and
    // payments only.
    if (type != 5 && enteredByAllocation(lookups, type, no)) {
        // A receipt's Enter is not waited for; a payment's is.
        allocationForm(plan, type, no, type == 2);
        return plan;
    }
    plan.accountKindPanel = QStringLiteral("Customer");
    plan.transactionPanel = QStringLiteral("Transaction");
    if (type == 5)
        transactionForm(plan, 5, no, false, call(QStringLiteral("DisplayJournalDetails"), {no}),
                        true);
    else
        transactionForm(plan, type, no, false, call(QStringLiteral("DisplayDetails"), {no, type}),
                        true);
    return plan;
}

} // namespace

// The callbacks hold their own copies of what they capture, so they can be kept after this call
// returns. They stay bound to the year given here; another year needs a new set.
DrillDownLookups databaseLookups(const platform::Db &db, const core::YearContext &year) {
    DrillDownLookups l;
    const QString lines = year.table(QStringLiteral("QEL0013_"));
    // One line of the voucher marked 'T' is enough, so the query stops at the first match and only
    // the presence of a result counts.
    l.allocationVoucher = [db, lines](int type, qint64 no) {
        return db
            .scalar(
                QStringLiteral("SELECT 1 FROM ") + lines +
                    QStringLiteral(" WHERE VRTYPE = ? AND VRNO = ? AND AGEINGTRAN = 'T' LIMIT 1"),
                {type, no})
            .isValid();
    };
    const QString purchases = year.table(QStringLiteral("QEL0008PU_"));
    const QString returns = year.table(QStringLiteral("QEL0008PR_"));
    // Type 13 reads the returns table and any other type the purchases. Where several rows share a
    // bill number, the lowest TRANID is taken, so the answer does not depend on row order.
    l.purchaseTranId = [db, purchases, returns](int type, const QString &billNo) -> qint64 {
        const QString &table = type == 13 ? returns : purchases;
        return platform::toInteger(
            db.scalar(QStringLiteral("SELECT TRANID FROM ") + table +
                          QStringLiteral(" WHERE BNO = ? ORDER BY TRANID LIMIT 1"),
                      {billNo}));
    };
    l.travelDocument = [db, year](int type, const QString &billNo) {
        return core::travelSalesDocumentByBill(db, year, type, billNo);
    };
    return l;
}

// Reads the whole number at the start of the text and ignores what follows: "12.50" gives 12, "-5
// x" gives -5, "1,250" gives 1. Text that starts with anything else, such as "INV7", gives 0, so
// callers can't tell it from a real zero.
qint64 cellValue(const QString &text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    const int digits = i;
    while (i < t.size() && t.at(i).isDigit())
        ++i;
    // Catches empty text and a lone sign.
    if (i == digits)
        return 0;
    bool ok = false;
    const qint64 v = t.left(i).toLongLong(&ok);
    // Digits beyond the range of qint64 fail to convert and also give 0.
    return ok ? v : 0;
}

// For callers that already know type and bill number and have no grid row. A travel bill returns
// early, without unloadFirst; otherwise the sales form is marked for unloading before the steps
// fill it.
DrillDownPlan salesDocumentOpener(int type, qint64 billNo, const DrillDownLookups &lookups) {
    DrillDownPlan plan;
    if (travelDocument(plan, RowFacts{type, billNo, 0, {}}, number(billNo), lookups))
        return plan;
    plan.form = FSales;
    plan.unloadFirst = true;
    const QString member = type == 11 ? QStringLiteral("DisplaySalesReturnDetails")
                                      : QStringLiteral("DisplaySalesDetails");
    plan.steps = {write(QStringLiteral("txtVrType"), number(type)),
                  call(member, {number(billNo), type})};
    plan.show = Show::Always;
    return plan;
}

// The caller supplies the TRANID, so no lookup is needed, and the form is shown whatever the steps
// find.
DrillDownPlan purchaseDocumentOpener(int type, qint64 tranId) {
    DrillDownPlan plan;
    plan.form = FPurch;
    plan.unloadFirst = true;
    plan.steps = {write(QStringLiteral("txtmVrType"), number(type)),
                  write(QStringLiteral("TranID"), number(tranId))};
    plan.show = Show::Always;
    return plan;
}

DrillDownPlan planDrillDown(DrillDownVariant variant, const QStringList &cells,
                            const DrillDownLookups &lookups) {
    switch (variant) {
    case DrillDownVariant::Ledger:
    case DrillDownVariant::CashBook:
        return ledgerOrCashBook(variant, cells, lookups);
    case DrillDownVariant::DayBook:
        return dayBook(cells, lookups);
    case DrillDownVariant::RecPay:
        return recPay(cells, lookups);
    }
    // Reached only by a value outside the listed variants; it gives a default plan.
    return {};
}

} // namespace tarvik::reports::books
