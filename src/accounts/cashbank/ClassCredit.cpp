/*
 * Saves card receipts and card payments taken from a card entry dialog: a TCUSTCARD row for each,
 * and, where the processor is known, a ledger voucher with its open items and folder balances.
 * ClassCredit is a single shared store whose entries hold little themselves and read their fields
 * from the bound dialog, so bindDialog comes before addEntry, and addEntry before a save. Both
 * public saves lead to one save(), which draws numbers first and then writes the whole batch in a
 * step that can be repeated. postAgeingCard feeds it from the ageing window, and the free
 * functions at the end check and format what the dialog's boxes hold.
 */
#include "accounts/cashbank/ClassCredit.h"

#include "accounts/cashbank/CardTables.h"
#include "accounts/cashbank/FolderPayments.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SaveLocks.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/MessageCatalogue.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"

#include <QDateTime>

namespace tarvik::accounts::cashbank {

using platform::Money;
using platform::Row;
using namespace Qt::Literals::StringLiterals;

namespace {

// The dialog's fields in the store's order (SelectDetails writes them in this order).
const QStringList &boundFields() {
    // SelectDetails pairs these names with its values by position, so a field added or moved here
    // must be added or moved at the same place there.
    static const QStringList f{
        u"txtCardName"_s,  u"txtCardNo"_s,      u"txtDate"_s,         u"txtPRTYCODE"_s,
        u"txtCustomer"_s,  u"txtCardType"_s,    u"txtCardId"_s,       u"txtCardNumber"_s,
        u"txtValidFrom"_s, u"txtValidTo"_s,     u"txtSecurityCode"_s, u"txtIssueNo"_s,
        u"txtAmount"_s,    u"txtCommission"_s,  u"txtTotal"_s,        u"txtAuthCode"_s,
        u"txtInvoiceNo"_s, u"txtInvoiceType"_s, u"txtPosting"_s};
    return f;
}

// Stored as the type of the settled document when a folder receipt posts one item for the invoice
// as a whole.
constexpr int TravelInvoice = 10;

// The calendar year of a grid's invoice date, as the open item's AYEARID.
QString yearOfDate(const QString &displayDate) {
    const QDate d = platform::dates::parseDisplay(displayDate);
    // A date that can't be parsed gives an empty year, not an error; one in March 2024 gives
    // "2024".
    return d.isValid() ? QString::number(d.year()) : QString();
}

// Both parts are needed: a row with an invoice number but "0.00" allocated writes no open item,
// nor does an amount without an invoice number. A negative allocation counts.
bool allocated(const AgeingGridRow &r) {
    return !r.invNo.isEmpty() && !cellAmount(r.alloc).isZero();
}

// One own open item of a card voucher, in TACR or TACP. AMOUNT is signed already.
struct CardItem {
    // Chooses the table: true writes a receivable item, false a payable one.
    bool receivable = true;
    Money amount;
    qint64 against = 0;
    QString vrref;
    // Reaches receivable items only; item() doesn't pass it on for a payable.
    QString assign;
    qint64 avrtype = 0;
    QString ayearid;
};

// Gathers the ledger lines and open items of one card voucher in a PostingSession, giving them the
// same date, number and type. It keeps references to the year and the entry, so both must outlive
// it. The caller adds everything first and then calls session().post().
class CardVoucherWriter {
public:
    CardVoucherWriter(const platform::Db &db, const core::YearContext &year, const CardEntry &e,
                      qint64 vrno, int vrtype, qint64 party, const QString &vrref)
        : year_(year), e_(e), vrno_(vrno), vrtype_(vrtype), party_(party),
          session_(db, year,
                   {.vrdate = platform::dates::parseDisplay(e.CardDate),
                    .vrno = vrno,
                    .vrtype = vrtype,
                    .vrref = vrref,
                    .tranid = 0}) {}

    core::PostingSession &session() { return session_; }

    // The caller fills one side and passes zero for the other. Processor lines leave the group and
    // party at their defaults; the control account line gives both.
    void line(qint64 naccode, Money debit, Money credit, std::optional<qint64> group = {},
              qint64 prtycode = 0) {
        session_.addLine({.naccode = naccode,
                          .prtycode = prtycode,
                          .debit = debit,
                          .credit = credit,
                          .acgrpcode = group,
                          .crncycode = 1,
                          .crncyamt = Money(),
                          .slno = 0});
    }

    void item(const CardItem &i) {
        // Generic because the receivable and payable items are separate types that share these
        // fields.
        auto fill = [&](auto &o) {
            o.vrdate = platform::dates::parseDisplay(e_.CardDate);
            o.slno = 0;
            o.vrno = vrno_;
            o.vrtype = vrtype_;
            o.prtycode = party_;
            // Taken as it comes: the receipt branches negate the allocation before calling, so
            // 40.00 arrives as -40.00, while payments pass it unchanged.
            o.amount = i.amount;
            o.against = i.against;
            o.balance = Money();
            o.crncycode = u"0"_s;
            o.vrref = i.vrref;
            o.yearid = year_.yearId;
            o.avrtype = i.avrtype;
            o.ayearid = i.ayearid;
        };
        if (i.receivable) {
            core::ReceivableItem o;
            fill(o);
            o.assign = i.assign;
            session_.addReceivableItem(o);
        } else {
            core::PayableItem o;
            fill(o);
            session_.addPayableItem(o);
        }
    }

private:
    const core::YearContext &year_;
    const CardEntry &e_;
    qint64 vrno_;
    int vrtype_;
    qint64 party_;
    core::PostingSession session_;
};

} // namespace

ClassCredit &ClassCredit::instance() {
    static ClassCredit store;
    return store;
}

// Binding the same dialog again keeps the entries, while another dialog, or null, drops them.
void ClassCredit::bindDialog(CardEntryDialog *dialog) {
    if (dialog_ != dialog)
        entries_.clear(); // entries read the dialog they were made from
    dialog_ = dialog;
}

// Stores only a position and the issue number; the remaining fields stay in the dialog. Without a
// bound dialog nothing is added, so count() stays as it was.
void ClassCredit::addEntry(qint64 issueNo) {
    if (!dialog_)
        return;
    entries_.push_back({count() + 1, issueNo});
}

// Reads the dialog at the time of the call, so text changed after addEntry is what comes back, and
// entries share the fields on screen. Only the issue number and the position belong to the entry
// itself. Positions start at 1; one out of range, or no dialog, gives nothing.
std::optional<CardEntry> ClassCredit::entry(int colNo) const {
    if (!dialog_ || colNo < 1 || colNo > count())
        return std::nullopt;
    const Pending &p = entries_[size_t(colNo - 1)];
    auto f = [this](const char *control) {
        return dialog_->fieldText(QString::fromLatin1(control));
    };
    CardEntry e;
    e.ColNo = p.colNo;
    e.CardNo = f("txtCardNo");
    e.CardName = f("txtCardName");
    e.CardDate = f("txtDate");
    e.PrtyCode = f("txtPRTYCODE");
    e.PrtyName = f("txtCustomer");
    e.CardType = f("txtCardType");
    e.CardId = f("txtCardId");
    e.CardNumber = f("txtCardNumber");
    e.ValidFrom = f("txtValidFrom");
    e.ValidTo = f("txtValidTo");
    e.SecurityCode = f("txtSecurityCode");
    e.IssueNo = p.issueNo;
    e.amount = f("txtAmount");
    e.Commission = f("txtCommission");
    e.Total = f("txtTotal");
    e.Authorisation = f("txtAuthCode");
    e.InvoiceNo = f("txtInvoiceNo");
    e.VrType = f("txtInvoiceType");
    e.Posting = f("txtPosting");
    return e;
}

// As the other values were just read from these same controls, the visible effect is that the
// stored issue number replaces the text in its box.
void ClassCredit::SelectDetails(int ColNo) {
    const auto e = entry(ColNo);
    if (!e)
        return;
    const QStringList values{
        e->CardName,  e->CardNo,     e->CardDate,     e->PrtyCode,
        e->PrtyName,  e->CardType,   e->CardId,       e->CardNumber,
        e->ValidFrom, e->ValidTo,    e->SecurityCode, QString::number(e->IssueNo),
        e->amount,    e->Commission, e->Total,        e->Authorisation,
        e->InvoiceNo, e->VrType,     e->Posting};
    for (int i = 0; i < boundFields().size(); ++i)
        dialog_->setFieldText(boundFields()[i], values[i]);
}

// Takes a position starting at 1; one out of range is ignored.
void ClassCredit::RemoveItem(int CollNo) {
    if (CollNo >= 1 && CollNo <= count())
        entries_.erase(entries_.begin() + (CollNo - 1));
}

// Runs the shared save as a receipt. flag and the account kind in ctx together decide how its open
// items are built.
std::vector<qint64> ClassCredit::fnSaveCustomerCardDetails(
    const platform::Db &db, const core::YearContext &year, const QString &InvNo, const QString &FNo,
    Money amt, const QString &flag, const QString &FageingPartyType, const CardSaveContext &ctx) {
    return save(db, year, true, InvNo, FNo, amt, flag, FageingPartyType, ctx);
}

// Runs the shared save as a payment, which takes its invoice number from the dialog and its open
// items from ctx.paymentRows, so the receipt's arguments are passed empty.
std::vector<qint64> ClassCredit::fnSaveSupplierCardDetails(const platform::Db &db,
                                                           const core::YearContext &year,
                                                           const QString &FageingPartyType,
                                                           const CardSaveContext &ctx) {
    return save(db, year, false, {}, {}, Money(), {}, FageingPartyType, ctx);
}

// Works in two phases. First the amounts are checked and the numbers drawn, outside the batch;
// then the batch takes its locks and, for each entry, writes the card row, the ledger voucher, the
// open items and the folder balances. The batch may run more than once, so whatever it builds up
// must be reset or created inside it. Returns the numbers written, in entry order, and nothing
// when the first entry has no processor number.
std::vector<qint64> ClassCredit::save(const platform::Db &db, const core::YearContext &year,
                                      bool receipt, const QString &InvNo, const QString &FNo,
                                      Money amt, const QString &flag, const QString &partyType,
                                      const CardSaveContext &ctx) {
    const int vrtype = receipt ? CardReceipt : CardPayment;
    // The entries to save: up to the first without a processor, each with its number, drawn
    // before the transaction opens.
    std::vector<std::pair<CardEntry, qint64>> work;
    core::DrawnNumbers drawn;
    // Every amount before the first number is drawn.
    for (int i = 1; i <= count() && cellWhole(entry(i)->CardNo) != 0; ++i)
        core::checkVoucherAmount(cellAmount(entry(i)->amount), i);
    // Stops at the same entry as the amount check above, so no number is drawn for an amount that
    // wasn't checked.
    for (int i = 1; i <= count(); ++i) {
        const CardEntry e = *entry(i);
        if (cellWhole(e.CardNo) == 0)
            break;
        // A number given by the caller goes to the first entry and is not recorded in drawn, so a
        // refusal doesn't give it back to the counter. Further entries draw their own.
        const qint64 n =
            work.empty() && ctx.number ? *ctx.number : drawn.draw(db, year, counterOfType(vrtype));
        work.emplace_back(e, n);
    }
    // Leaves before any lock is taken and before the dialog's fields are masked.
    if (work.empty())
        return {};

    const QString kind = ctx.accountKindPanel;
    // The default differs by direction: a receipt is on the customer side unless the party type
    // says "Supplier", a payment on the supplier side unless it says "Customer". An empty type
    // therefore means customer for a receipt and supplier for a payment.
    const bool supplierSide = receipt ? partyType == u"Supplier" : partyType != u"Customer";
    // The lifecycle's order: the folders the receipts pay and the parties first; each voucher's
    // running rows at its post(); a deadlock between two batches runs the batch again.
    core::SaveLocks locks;
    // Collected for the whole batch, so that one lockForSave call covers every party and folder
    // before the first row is written.
    for (const auto &[e, n] : work)
        locks.parties.insert(cellWhole(e.PrtyCode));
    for (const QString &folder : {FNo, ctx.folderNo})
        locks.addFolder(folder);
    for (const AgeingGridRow &r : ctx.receiptRows)
        locks.addFolder(r.ref);
    std::vector<qint64> written;
    // Numbers are drawn once: a retried batch keeps them, a batch finally refused gives them back.
    core::giveBackIfRefused(db, year, drawn, [&] {
        core::retryConcurrentSave(db, [&] {
            // A repeated run starts from the first entry again; without this the numbers of the
            // failed run would be returned twice.
            written.clear();
            core::lockForSave(db, locks);
            for (const auto &[e, n] : work) {
                const qint64 cardNo = cellWhole(e.CardNo);
                const qint64 party = cellWhole(e.PrtyCode);
                const Money amount = cellAmount(e.amount);
                const Money commission = cellAmount(e.Commission);
                // Shared by the parts of the delete below; the status is appended as its fourth
                // value, so the order must follow the placeholders.
                const QVariantList key{n, vrtype, year.yearId};
                // A voucher saved again under its number replaces the row its reversal marked
                // deleted.
                db.exec(
                    u"DELETE FROM TCUSTCARD WHERE CREDITNO = ? AND CREDITVRTYPE = ? AND YEARID = ? "
                    "AND RECONCILED = ?"_s,
                    key + QVariantList{QString::fromLatin1(CardReconState::Deleted)});
                // Written whether or not a processor is found below. The card number is stored
                // masked and the security code blank. A receipt takes its invoice number from the
                // InvNo argument, a payment from the dialog.
                platform::insertRow(
                    db, u"TCUSTCARD"_s,
                    {{u"CARDNO"_s, cardNo},
                     {u"CARDNAME"_s, e.CardName},
                     {u"CARDDATE"_s,
                      platform::dates::toVariant(platform::dates::parseDisplay(e.CardDate))},
                     {u"PRTYCODE"_s, party},
                     {u"PRTYNAME"_s, e.PrtyName},
                     {u"CARDTYPE"_s, e.CardType},
                     {u"CARDID"_s, cellWhole(e.CardId)},
                     {u"CARDNUMBER"_s, maskCardNumber(e.CardNumber)},
                     {u"VALIDFROM"_s,
                      platform::dates::toVariant(platform::dates::parseDisplay(e.ValidFrom))},
                     {u"VALIDTO"_s,
                      platform::dates::toVariant(platform::dates::parseDisplay(e.ValidTo))},
                     {u"SECUCODE"_s, QString(u""_s)},
                     {u"ISSUENO"_s, e.IssueNo},
                     {u"AMOUNT"_s, amount.toVariant()},
                     {u"COMMISSION"_s, commission.toVariant()},
                     {u"TOTAL"_s, cellAmount(e.Total).toVariant()},
                     {u"AUTHORISATION"_s, e.Authorisation},
                     {u"INVOICENO"_s, receipt ? cellWhole(InvNo) : cellWhole(e.InvoiceNo)},
                     {u"VRTYPE"_s, cellWhole(e.VrType)},
                     {u"CREDITNO"_s, n},
                     {u"CREDITVRTYPE"_s, vrtype},
                     {u"RECONCILED"_s, QString::fromLatin1(CardReconState::Pending)},
                     {u"USERID"_s, ctx.userId},
                     {u"YEARID"_s, year.yearId},
                     {u"Posting"_s, e.Posting}});
                written.push_back(n);

                // Party 0 skips the lookup. In that case, or when TCPDQ has no row for the card
                // number, the entry keeps its TCUSTCARD row and its number but gets no ledger
                // lines, open items or folder moves.
                const auto processor =
                    party != 0
                        ? db.row(u"SELECT NACCODEAC, NACCODECOM FROM TCPDQ WHERE CARDNO = ?"_s,
                                 {cardNo})
                        : std::nullopt;
                if (processor) {
                    // A receipt's lines carry the folder, a payment's a blank.
                    CardVoucherWriter w(db, year, e, n, vrtype, party, receipt ? FNo : u" "_s);
                    const qint64 ac = processor->integer(u"NACCODEAC"_s);
                    const qint64 com = processor->integer(u"NACCODECOM"_s);
                    // With "Y" the commission is split off: an amount of 100.00 with 2.50
                    // commission puts 97.50 on the processor's account and 2.50 on its commission
                    // account. Otherwise the full 100.00 goes to the first. The control account
                    // line carries 100.00 in both cases, so the voucher balances.
                    const bool ownCommission = e.Posting.trimmed() == u"Y";
                    // Puts the processor on the debit side of a receipt and the credit side of a
                    // payment, opposite the control account line below.
                    auto processorLine = [&](qint64 account, Money m) {
                        receipt ? w.line(account, m, Money()) : w.line(account, Money(), m);
                    };
                    if (ownCommission) {
                        processorLine(ac, amount - commission);
                        processorLine(com, commission);
                    } else {
                        processorLine(ac, amount);
                    }
                    const bool control3 = supplierSide;
                    const qint64 control = control3 ? SupplierControl : CustomerControl;
                    const qint64 group = control3 ? SupplierControlGroup : CustomerControlGroup;
                    if (receipt)
                        w.line(control, Money(), amount, group, party);
                    else
                        w.line(control, amount, Money(), group, party);

                    // Collected while the items are built and applied after post(). Only receipts
                    // add to it; a payment leaves folder balances alone.
                    std::vector<std::pair<QString, Money>> folderMoves;
                    if (receipt) {
                        // A flag of any kind turns this off, so the same customer receipt is
                        // posted row by row without a flag and for its folder with "Folder".
                        const bool perRow =
                            flag.isEmpty() && (kind == u"Customer" || kind == u"Supplier");
                        // The branch below that reads this is reached only when the flag isn't
                        // "Folder", so there the account kind "Folder" decides.
                        const bool forFolder = !perRow && (kind == u"Folder" || flag == u"Folder");
                        // Used for folder receipts; a receipt posted row by row goes by the
                        // account kind instead.
                        const bool receivable = partyType != u"Supplier";
                        // The folder in ctx goes before the FNo argument, but only as the item's
                        // assignment; the reference and the folder balance use FNo.
                        const QString folder = ctx.folderNo.isEmpty() ? FNo : ctx.folderNo;
                        if (perRow || flag == u"Folder") {
                            // Remembers whether a row was really allocated, since a folder receipt
                            // without one must not change the folder's balance.
                            bool any = false;
                            for (const AgeingGridRow &r : ctx.receiptRows) {
                                if (!allocated(r))
                                    continue;
                                any = true;
                                const Money x = cellAmount(r.alloc);
                                const bool rowReceivable =
                                    perRow ? kind == u"Customer" : receivable;
                                // Settles one invoice: 40.00 allocated gives an item of -40.00
                                // against that invoice number. Row by row, the item carries the
                                // receipt's reference and the row's own folder; otherwise it
                                // carries FNo and the folder chosen above.
                                w.item({rowReceivable, -x, cellWhole(r.invNo),
                                        perRow ? ctx.receiptRef : FNo, perRow ? r.ref : folder,
                                        cellWhole(r.vrType), yearOfDate(r.invDate)});
                                // Each customer row moves its own folder by its own allocation;
                                // supplier rows move none.
                                if (perRow && rowReceivable)
                                    folderMoves.emplace_back(r.ref, x);
                            }
                            // Added once after the loop with the card's full amount. Inside the
                            // loop, two allocated rows would move the folder twice.
                            if (!perRow && any)
                                folderMoves.emplace_back(FNo, amount);
                        } else if (forFolder) {
                            // A travel invoice paid by card: one item for the invoice's amount.
                            w.item({receivable, -amt, cellWhole(InvNo), FNo, folder, TravelInvoice,
                                    year.yearId});
                            folderMoves.emplace_back(FNo, amount);
                        }
                    } else {
                        // Only "Customer" writes receivable items here; any other type, the empty
                        // one included, writes payables. Payment items keep the allocation's sign
                        // and point at the row's transaction id, where receipts use the invoice
                        // number.
                        const bool receivable = partyType == u"Customer";
                        for (const AgeingGridRow &r : ctx.paymentRows)
                            if (allocated(r))
                                w.item({receivable, cellAmount(r.alloc), cellWhole(r.tranId),
                                        ctx.paymentRef, r.ref, cellWhole(r.vrType),
                                        yearOfDate(r.invDate)});
                    }
                    // Writes what the writer has gathered, so lines and items must be added before
                    // this point.
                    w.session().post();
                    for (const auto &[folder, delta] : folderMoves)
                        FolderPayments::move(db, folder, party, delta);
                }

                // Depends on the account kind alone, so the folder gets its message even when no
                // processor was found and nothing was posted.
                if (receipt && kind == u"Folder") {
                    // Read once, so the message's date and time can't fall on different sides of
                    // midnight.
                    const QDateTime now = QDateTime::currentDateTime();
                    core::FolderMessage m;
                    m.folderNo = FNo;
                    m.userId = ctx.userId;
                    m.actionDate = now.date();
                    m.actionTime = now.time().toString(u"hh:mm:ss"_s);
                    m.actionId = 5;
                    m.details = u"Rec. No.:"_s + QString::number(n) + u"   Net Amt:"_s +
                                work.front().first.amount + u"   Mode : Credit Card Receipts"_s;
                    m.status = u"System"_s;
                    core::addFolderMessage(db, m);
                }
            }
            return true;
        });
    });
    // The security code served its check; the dialog keeps neither it nor the whole number.
    dialog_->setFieldText(u"txtSecurityCode"_s, QString());
    // Masking a masked number changes nothing, as the last four characters stay, so a second save
    // from the same dialog leaves the box alone.
    dialog_->setFieldText(u"txtCardNumber"_s,
                          maskCardNumber(dialog_->fieldText(u"txtCardNumber"_s)));
    return written;
}

// Loads a stored card row into the bound dialog and shows it. If several rows share the invoice
// and type, the first by year and then by credit number is used. Returns false, with the dialog
// untouched and not shown, when no dialog is bound or no row matches.
bool ClassCredit::fnFillCollection(const platform::Db &db, qint64 InvoiceNo, int VoucherType) {
    if (!dialog_)
        return false;
    const auto r = db.row(u"SELECT * FROM TCUSTCARD WHERE INVOICENO = ? AND VRTYPE = ? "
                          "ORDER BY YEARID, CREDITNO"_s,
                          {InvoiceNo, VoucherType});
    if (!r)
        return false;
    // A null column gives an empty box.
    auto date = [&](const char *column) {
        const QString c = QString::fromLatin1(column);
        return r->isNull(c) ? QString() : platform::dates::toDisplay(r->date(c));
    };
    auto put = [&](const char *control, const QString &text) {
        dialog_->setFieldText(QString::fromLatin1(control), text);
    };
    put("txtCardName", r->text(u"CARDNAME"_s));
    put("txtCardNo", r->text(u"CARDNO"_s));
    put("txtDate", date("CARDDATE"));
    put("txtPRTYCODE", r->text(u"PRTYCODE"_s));
    put("txtCustomer", r->text(u"PRTYNAME"_s));
    put("txtCardType", r->text(u"CARDTYPE"_s));
    put("txtCardId", r->text(u"CARDID"_s));
    put("txtCardNumber", r->text(u"CARDNUMBER"_s));
    // Each validity date fills its own box and a pair of month and year boxes. Without a valid
    // date the text box is emptied, but the month and year boxes keep what they held.
    for (const auto &[column, box, month, yearBox] :
         {std::tuple{"VALIDFROM", "txtValidFrom", "cmbMonth", "cmbYear"},
          std::tuple{"VALIDTO", "txtValidTo", "cmbMonth1", "cmbYear1"}}) {
        const QString c = QString::fromLatin1(column);
        const QDate d = r->isNull(c) ? QDate() : r->date(c);
        put(box, d.isValid() ? platform::dates::toDisplay(d) : QString());
        if (d.isValid()) {
            put(month, QString::number(d.month()));
            put(yearBox, QString::number(d.year()));
        }
    }
    put("txtSecurityCode", r->text(u"SECUCODE"_s));
    // A null issue number shows as an empty box, which keeps it apart from a stored 0.
    put("txtIssueNo", r->isNull(u"ISSUENO"_s) ? QString() : r->text(u"ISSUENO"_s));
    put("txtAmount", r->money(u"AMOUNT"_s).toString(2));
    put("txtCommission", r->money(u"COMMISSION"_s).toString(2));
    put("txtTotal", r->money(u"TOTAL"_s).toString(2));
    put("txtAuthCode", r->text(u"AUTHORISATION"_s));
    put("txtInvoiceNo", r->text(u"INVOICENO"_s));
    put("txtInvoiceType", r->text(u"VRTYPE"_s));
    put("txtPosting", r->text(u"Posting"_s));
    // Comes last, so the dialog opens with its fields already filled.
    dialog_->showModal();
    return true;
}

// Nothing means that this processor has no terms for the card, which a caller can tell from a
// commission of zero.
std::optional<Money> cardCommission(const platform::Db &db, qint64 cardNo, qint64 cardId,
                                    Money amount) {
    const auto r = db.row(u"SELECT RATE, AMOUNT FROM TCPDQCARD WHERE CARDNO = ? AND CARDID = ?"_s,
                          {cardNo, cardId});
    if (!r)
        return std::nullopt;
    const Money rate = r->money(u"RATE"_s);
    // A rate takes precedence; the fixed amount counts only when the rate is zero. At a rate of
    // 1.5, an amount of 200.00 gives 3.00; at rate 0 with a fixed 0.75, the result is 0.75
    // whatever the amount.
    if (rate.isZero())
        return r->money(u"AMOUNT"_s).rounded(2);
    return platform::percentOf(amount, rate, platform::Round::Cent);
}

// Takes its card date from the last entry in the store, then has the store save its entries with
// the window's rows. Returns false when there is no entry, or when the save wrote nothing.
bool postAgeingCard(const platform::Db &db, const core::YearContext &year, AgeingVoucher &v,
                    qint64 userId) {
    ClassCredit &cards = ClassCredit::instance();
    const auto e = cards.entry(cards.count());
    if (!e)
        return false;
    v.cardDate = e->CardDate;
    const bool receipt = v.side() == AgeingSide::Receipt;
    CardSaveContext ctx;
    // Any other party kind leaves the panel text empty, and save() then falls back to its default
    // side for the direction.
    ctx.accountKindPanel = v.kind == PartyKind::Customer   ? u"Customer"_s
                           : v.kind == PartyKind::Supplier ? u"Supplier"_s
                                                           : QString();
    (receipt ? ctx.receiptRows : ctx.paymentRows) = v.rows;
    (receipt ? ctx.receiptRef : ctx.paymentRef) = v.ref;
    ctx.folderNo = v.folderNo;
    ctx.userId = userId;
    // The window's number goes to the first entry saved, so that entry draws none from the
    // counter.
    ctx.number = cellWhole(v.number);
    std::vector<qint64> written;
    if (!receipt) {
        written = cards.fnSaveSupplierCardDetails(db, year, ctx.accountKindPanel, ctx);
    } else if (!v.folderNo.isEmpty()) {
        // The first grid row's invoice stands for the whole receipt in the card row, while the
        // open items still come from each allocated row.
        const QString firstInvoice = v.rows.empty() ? QString() : v.rows.front().invNo;
        written = cards.fnSaveCustomerCardDetails(db, year, firstInvoice, v.folderNo,
                                                  allocatedTotal(v.rows), u"Folder"_s,
                                                  ctx.accountKindPanel, ctx);
    } else {
        // The empty flag is what makes save() settle the invoices row by row for a customer or
        // supplier.
        written = cards.fnSaveCustomerCardDetails(db, year, {}, {}, Money(), {},
                                                  ctx.accountKindPanel, ctx);
    }
    return !written.empty();
}

// Returns the message number of the first check that fails, in the order of the tests, and nothing
// when the entry may go on. The text boxes are tested for being empty only, so a blank space
// passes.
std::optional<int> checkCardEntry(const CardDialogBoxes &b) {
    if (b.cardName.isEmpty())
        return 86;
    if (b.customer.isEmpty())
        return 87;
    if (b.cardType.isEmpty())
        return 88;
    if (b.amount.isEmpty())
        return 89;
    const bool party = b.accountKindPanel == u"Customer" || b.accountKindPanel == u"Supplier";
    const qint64 type = cellWhole(b.invoiceType);
    // Applies only to a customer or supplier whose invoice type is a card receipt or payment; the
    // type picks the window's amount to compare with. The comparison is by value, so "100" agrees
    // with "100.00".
    if (party && (type == CardReceipt || type == CardPayment)) {
        const QString &window = type == CardReceipt ? b.ageingReceiptAmount : b.ageingPaymentAmount;
        if (cellAmount(b.amount) != cellAmount(window))
            return 90;
    }
    return std::nullopt;
}

// Gives two decimals and at least two digits before the point: "5" becomes "05.00", "-5" becomes
// "-05.00", and "125.5" becomes "125.50". Empty text becomes "00.00".
QString amountBoxText(const QString &text) {
    QString t = cellAmount(text).toString(2);
    // The sign is taken off first, or it would count as a digit in the width test and the zeros
    // would land in front of it.
    const bool negative = t.startsWith(u'-');
    if (negative)
        t.remove(0, 1);
    if (t.indexOf(u'.') < 2)
        t.prepend(QString(2 - t.indexOf(u'.'), u'0'));
    return negative ? u"-"_s + t : t;
}

// Gives the first day of the month as display text: month "3" and year "2027" give 1 March 2027.
// Text that isn't a number, or a month such as "13", gives an empty string.
QString composeValidDate(const QString &month, const QString &year) {
    bool okMonth = false, okYear = false;
    const int m = month.trimmed().toInt(&okMonth);
    const int y = year.trimmed().toInt(&okYear);
    const QDate d(y, m, 1);
    if (!okMonth || !okYear || !d.isValid())
        return {};
    return platform::dates::toDisplay(d);
}

// Runs ten years either way with both ends included, 21 in all: for 2024, from "2014" to "2034".
QStringList cardYears(int currentYear) {
    QStringList years;
    for (int y = currentYear - 10; y <= currentYear + 10; ++y)
        years << QString::number(y);
    return years;
}

// Reads the digits the text starts with and ignores the rest: "12a" gives 12, while "a12" and
// empty text give 0.
qint64 issueNumberOf(const QString &text) {
    const QString t = text.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && t.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const qint64 n = t.left(digits).toLongLong(&ok);
    // The limit is the largest signed 32-bit integer. A greater number becomes 0 and isn't cut
    // down, as does one too long for toLongLong.
    return ok && n <= 2147483647 ? n : 0;
}

// Keeps the length and the last four characters: "12345678" becomes "****5678". Surrounding spaces
// are removed first, so they don't count among the four.
QString maskCardNumber(const QString &cardNumber) {
    const QString t = cardNumber.trimmed();
    // Text this short is returned unmasked; the subtraction below also needs at least four
    // characters to stay at zero or above.
    if (t.size() <= 4)
        return t;
    return QString(t.size() - 4, u'*') + t.right(4);
}

} // namespace tarvik::accounts::cashbank
