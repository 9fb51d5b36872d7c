/*
 * Decides whether an invoice save may go ahead, from the window's values and the current settings
 * and folder state. Most checks return an empty optional to let the save pass, or a SaveRefusal
 * with the text to show and, where it helps, the box, tab or entry window to lead the user to.
 * Within a check the first failing rule wins, so the order of the tests decides which message
 * appears. The accounts check also hands back the accounts it has verified, and the amounts check
 * works through the core amount functions instead of returning a refusal.
 */
#include "travel/invoicing/InvoiceSaveChecks.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/AmountField.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/Rights.h"
#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "travel/folder/FolderQueries.h"
#include "travel/folder/FolderTables.h"
#include "travel/invoicing/InvoiceLine.h"
#include "travel/invoicing/PaymentDetails.h"

namespace tarvik::travel::invoicing {

using namespace Qt::Literals::StringLiterals;

namespace {

// A Null, blank or zero setting counts as missing.
bool missing(const platform::Row &r, const QString &column) {
    // The comparison is on trimmed text, so " 0 " is missing as well. A LEFT JOIN that finds no
    // account leaves its name Null, which is how callers notice a code that points at no account.
    const QVariant v = r.value(column);
    if (v.isNull())
        return true;
    const QString t = v.toString().trimmed();
    return t.isEmpty() || t == u"0";
}

// A refusal with fixed text and no icon, bypassing the message catalogue; messageId keeps its
// default.
SaveRefusal plainBox(const QString &text) {
    SaveRefusal r;
    r.text = text;
    r.icon = platform::Icon::None;
    return r;
}

} // namespace

// Builds a refusal from the message catalogue, with the fallback text passed along. Only the first
// two values go into the text; QStringList::value gives an empty string for an absent one, so
// callers may pass none.
SaveRefusal invoiceRefusal(qint64 id, const QString &fallback, const QStringList &values) {
    SaveRefusal r;
    r.messageId = id;
    r.values = values;
    r.text = core::catalogueText(id, fallback, values.value(0), values.value(1));
    return r;
}

// Passes only when the user is allowed the module and is not barred from editing; either failure
// gives the same message.
std::optional<SaveRefusal> invoiceRightRefusal(const platform::Db &system, qint64 userId,
                                               const QString &moduleId) {
    const auto rights = core::evaluateUserRights(system, userId, moduleId);
    if (rights.allowed && !rights.noEdit)
        return std::nullopt;
    SaveRefusal r;
    r.text = u"Permission Denied!"_s;
    return r;
}

FolderInvoiceValues folderInvoiceValues(const InvoiceWindowValues &in, qint64 folderMessage,
                                        const QString &folderText) {
    return {.folderNo = in.folder.txtFolder,
            .folderMessage = folderMessage,
            .folderText = folderText,
            .partyCode = in.txtPartyCode,
            .date = in.DtpInvDate,
            .refund = in.folder.refund(),
            .openLines = in.openLines};
}

// Tests folder status, customer, date and open lines in that order. A refund skips the last test,
// so a folder already Invoiced can still be credited.
std::optional<SaveRefusal> folderInvoiceRefusal(const platform::Db &db,
                                                const core::YearContext &year,
                                                const FolderInvoiceValues &v) {
    const QString status = folder::folderStatusWord(folder::GetFolderStatus(db, v.folderNo));
    if (status != u"Saved" && status != u"Invoiced")
        return invoiceRefusal(v.folderMessage, v.folderText);
    if (codeOf(v.partyCode) == 0)
        return invoiceRefusal(70, u"Please select the customer of the folder."_s);
    if (auto r = invoiceDateRefusal(v.date, year))
        return r;
    // An invoice needs exactly one open line: with 0 or 2 a Saved folder is refused, and an
    // Invoiced folder is refused even with 1.
    if (!v.refund && (v.openLines != 1 || status == u"Invoiced"))
        return invoiceRefusal(71, u"This item of the folder is already invoiced"_s);
    return std::nullopt;
}

// Reads the folder's state from the database again and does not rely on v.openLines, which was
// gathered from the window. Customer and date are not tested here, as they come from the window
// and not from the folder's rows.
std::optional<SaveRefusal> folderChangedRefusal(const platform::Db &db,
                                                const FolderInvoiceValues &v,
                                                const std::vector<qint64> &itemNos) {
    const QString status = folder::folderStatusWord(folder::GetFolderStatus(db, v.folderNo));
    if (status != u"Saved" && status != u"Invoiced")
        return invoiceRefusal(v.folderMessage, v.folderText);
    if (v.refund)
        return std::nullopt;
    const auto invoiced = [&] {
        for (const qint64 item : itemNos)
            if (platform::toText(db.scalar(u"SELECT INVOICED FROM FolderPriceDetails WHERE "
                                           u"FOLDERNO = ? AND ITEMNO = ?"_s,
                                           {v.folderNo, item}))
                    .trimmed() == folder::priceLineState::Invoiced)
                return true;
        return false;
    };
    // The item rows are read only when the folder itself is not Invoiced, and the lambda stops at
    // the first invoiced item. One such item refuses the whole save.
    if (status == u"Invoiced" || invoiced())
        return invoiceRefusal(71, u"This item of the folder is already invoiced"_s);
    return std::nullopt;
}

// The first and last day of the financial year both pass. Unreadable text and a date outside the
// year get different messages but lead back to the same box.
std::optional<SaveRefusal> invoiceDateRefusal(const QString &text, const core::YearContext &year) {
    const QDate date = core::parseDateText(text);
    if (date.isValid() && date >= year.start && date <= year.end)
        return std::nullopt;
    SaveRefusal r;
    r.text = date.isValid() ? u"Date should be within the Financial Year."_s
                            : u"Invalid Date.           "_s;
    r.focus = u"DtpInvDate"_s;
    r.action = SaveRefusal::Action::DateBox;
    return r;
}

// A card payment needs at least one pending card entry; cash and bank need an amount other than
// zero. Credit takes no payment and passes. The test for an amount above zero in whole pence
// belongs to drawReceiptNumbers.
std::optional<SaveRefusal> paymentEntryRefusal(PaymentMode mode, int pendingCards,
                                               const QString &modeAmount) {
    std::optional<SaveRefusal> r;
    if (mode == PaymentMode::Card && pendingCards == 0)
        r = invoiceRefusal(74, u"Please enter the card details."_s);
    else if ((mode == PaymentMode::Cash || mode == PaymentMode::Bank) &&
             core::leadingAmount(modeAmount).isZero())
        r = invoiceRefusal(91, u"Please enter the amount paid."_s);
    // Both refusals are cured in the same place, so the action is set once for either.
    if (r)
        r->action = SaveRefusal::Action::OpenPaymentEntry;
    return r;
}

std::optional<SaveRefusal> bankFrameRefusal(const platform::Db &db, PaymentMode mode,
                                            const BankFrameValues &bank) {
    if (mode != PaymentMode::Bank)
        return std::nullopt;
    // The cheques-received account is looked up in bank mode only and is 0 when the bank has none.
    // SaveBankDetails refuses a cheque on such a bank, and that happens inside the save's
    // transaction.
    const auto f = checkFrameMode(mode, bank, chequesReceivedAccount(db, bank.bank));
    if (!f)
        return std::nullopt;
    SaveRefusal r;
    r.text = f->message;
    r.focus = f->focus;
    r.action = SaveRefusal::Action::BankFrame;
    return r;
}

// The profit centre is required only when the File setting is exactly 1. No File row, another
// value or a filled box lets the save pass.
std::optional<SaveRefusal> profitCentreRefusal(const platform::Db &db, const QString &costCenter) {
    const auto pc = db.row(u"SELECT ProfitCentre FROM File"_s);
    if (!pc || pc->text(u"ProfitCentre"_s).trimmed() != u"1" || !costCenter.trimmed().isEmpty())
        return std::nullopt;
    SaveRefusal r = invoiceRefusal(73, u"Please select the profit centre."_s);
    r.tab = 1;
    return r;
}

// Fills `accounts` as it goes, so after a refusal some members may already be set; use them only
// when nothing is returned. The BSP members are left untouched unless bspTicket is true.
std::optional<SaveRefusal> invoiceAccountsRefusal(const platform::Db &db, bool bspTicket,
                                                  InvoiceAccounts &accounts) {
    // The agent commission account is an INNER JOIN: if its code has no QEL0011 row, no settings
    // row comes back and message 79 is given, even when commission is not shown on invoices. The
    // other accounts are LEFT JOINs, so each can be refused with its own message.
    const auto settings =
        db.row(u"SELECT f.GrniNACCODE, g.NANAME AS GrniNANAME, g.ACGRPCODE AS GrniACGRPCODE, "
               u"f.NACCODE, e.NANAME AS NANAME, e.ACGRPCODE AS BSPEACGRPCODE, f.BSPINACCODE, "
               u"i.NANAME AS BSPINANAME, i.ACGRPCODE AS BSPIACGRPCODE, a.NANAME AS AGTCOMNANAME, "
               u"f.AGTCOMNACODE, a.ACGRPCODE AS AGTCOMACGRPCODE FROM File f "
               u"INNER JOIN QEL0011 a ON a.NACCODE = f.AGTCOMNACODE "
               u"LEFT JOIN QEL0011 g ON g.NACCODE = f.GrniNACCODE "
               u"LEFT JOIN QEL0011 e ON e.NACCODE = f.NACCODE "
               u"LEFT JOIN QEL0011 i ON i.NACCODE = f.BSPINACCODE"_s);
    const auto plain = [](qint64 id, const QString &fallback) {
        SaveRefusal r = invoiceRefusal(id, fallback);
        r.icon = platform::Icon::None;
        return r;
    };
    if (!settings)
        return plain(79, u"The invoicing accounts of the settings cannot be read."_s);
    const platform::Row &s = *settings;
    if (bspTicket) {
        if (missing(s, u"NACCODE"_s) || missing(s, u"NANAME"_s))
            return plain(76, u"Please set the BSP expense account."_s);
        if (missing(s, u"BSPINACCODE"_s) || missing(s, u"BSPINANAME"_s))
            return plain(77, u"Please set the BSP income account."_s);
        accounts.bspExpense = s.integer(u"NACCODE"_s);
        accounts.bspExpenseGroup = s.integer(u"BSPEACGRPCODE"_s);
        accounts.bspIncome = s.integer(u"BSPINACCODE"_s);
        accounts.bspIncomeGroup = s.integer(u"BSPIACGRPCODE"_s);
    }
    if (missing(s, u"GrniNACCODE"_s) || missing(s, u"GrniNANAME"_s))
        return plain(78, u"Please set the goods received not invoiced account."_s);
    // A blank or zero commission account matters only when the setting shows commission on the
    // invoice.
    if (core::GetFileSetting(db, u"ShowAGTCOMONINV"_s).trimmed() == u"1" &&
        (missing(s, u"AGTCOMNANAME"_s) || missing(s, u"AGTCOMNACODE"_s)))
        return plainBox(u"Set Agent commission account"_s);
    accounts.grni = s.integer(u"GrniNACCODE"_s);
    accounts.grniGroup = s.integer(u"GrniACGRPCODE"_s);
    accounts.agentCommission = s.integer(u"AGTCOMNACODE"_s);
    accounts.agentCommissionGroup = s.integer(u"AGTCOMACGRPCODE"_s);

    // Input VAT comes from the purchase account of tax number 2, whatever tax codes the lines use.
    // The join also demands that this account exists in QEL0011.
    const auto tax = db.row(u"SELECT t.TAXACCCODE_PUR, a.ACGRPCODE, t.TAXACNAME_PUR FROM QEL0012 t "
                            u"INNER JOIN QEL0011 a ON a.NACCODE = t.TAXACCCODE_PUR "
                            u"WHERE t.TAXNO = 2"_s);
    if (!tax || missing(*tax, u"TAXACCCODE_PUR"_s) || missing(*tax, u"TAXACNAME_PUR"_s))
        return plainBox(u"Please set INPUT tax"_s);
    accounts.inputVat = tax->integer(u"TAXACCCODE_PUR"_s);
    accounts.inputVatGroup = tax->integer(u"ACGRPCODE"_s);
    return std::nullopt;
}

// Runs each amount through the core checks and drops the returned values; callers go on using the
// originals. `takes` picks the lines that count, so an amount on a line left out cannot stop the
// save.
void checkInvoiceAmounts(const InvoiceWindowValues &in,
                         const std::function<bool(const InvoiceLine &)> &takes,
                         const QList<std::pair<QString, QString>> &extraBoxes,
                         platform::Money invoiceTotal) {
    // Lines come priced from the folder, credit lines with their sign; the columns keep four
    // decimals. The boxes are typed to the penny and never below zero.
    for (std::size_t i = 0; i < in.lines.size(); ++i) {
        const InvoiceLine &l = in.lines[i];
        if (!takes(l))
            continue;
        const auto field = [&](const char *column) {
            return QStringLiteral("Line %1, %2").arg(i + 1).arg(QLatin1String(column));
        };
        core::checkedAmount(field("Buy"), l.buy, core::anyColumnAmount);
        core::checkedAmount(field("Commission"), l.commission, core::anyColumnAmount);
        core::checkedAmount(field("Sell"), l.sell, core::anyColumnAmount);
        core::checkedAmount(field("VAT"), l.lineVat, core::anyColumnAmount);
        core::checkedAmount(field("Payable"), l.payable, core::anyColumnAmount);
    }
    const std::pair<const char *, const QString *> boxes[] = {
        {"Card charge", &in.txtCreditAmount},
        {"Agent commission", &in.txtAgentComSum},
        {"Agent VAT", &in.txtAgentVAT},
        {"Agent total", &in.txtAgentTotal},
        {"Amount", &in.txtModeAmount}};
    for (const auto &[name, text] : boxes)
        core::checkedAmount(QLatin1String(name), *text);
    // What the folder has taken so far: a refunded folder may have paid back more.
    core::checkedAmount(QStringLiteral("Already paid"), in.txtAlrPaid,
                        {.sign = core::AmountSign::Any});
    // The extra boxes are checked with the same default limits as the fixed boxes above, so a
    // value that may be negative does not belong in this list.
    for (const auto &[name, text] : extraBoxes)
        core::checkedAmount(name, text);
    core::checkAmount(QStringLiteral("Invoice total"), invoiceTotal, core::anyColumnAmount);
}

} // namespace tarvik::travel::invoicing
