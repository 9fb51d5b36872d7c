/*
 * Computes, checks and posts a bank document typed as grid lines, one voucher per complete line.
 * The computed cells are the hand-over between the steps: computeBankLine writes the amounts into
 * them as text, and checkBankDocument and postLine read them back, so a changed net, VAT rate or
 * exchange rate needs a fresh calculation before saving. SaveBankLines validates first, then draws
 * the voucher numbers, then posts the lines together. Incomplete lines are passed over at each
 * step, without a message.
 */
#include "accounts/cashbank/BankLineVoucher.h"

#include "core/posting/Balances.h"
#include "core/posting/NumberSeries.h"
#include "core/posting/PostingSession.h"
#include "core/posting/SaveLocks.h"
#include "core/posting/VoucherAmount.h"
#include "core/session/AmountField.h"
#include "core/session/ProgramTitle.h"
#include "platform/Dates.h"
#include "platform/Rounding.h"
#include "platform/RowWriter.h"

namespace tarvik::accounts::cashbank {

using platform::Db;
using platform::Money;
using platform::UserError;

namespace {

// An amount in a cell times a factor, to two places as the cell shows it.
Money timesShown(const Money &amount, const Money &factor) {
    return platform::timesFactor(amount, factor, platform::Round::Cent);
}

// Turns the zero-based line index into a grid row counted from 1; `col` is the cell to point at,
// numbered as in BankLine.
Refusal lineRefusal(const QString &message, size_t index, int col) {
    return Refusal{message, core::programTitle(), QStringLiteral("Grd"), int(index) + 1, col};
}

// Posts the home-currency cells as they stand. The total includes the VAT cell whatever the rate,
// but the VAT line is added only for a rate above 0, so the voucher balances only if
// computeBankLine last wrote the cells from that same rate.
void postLine(const Db &db, const core::YearContext &year, const BankDocument &doc,
              const BankLine &l, qint64 vrno) {
    const int vrtype = doc.docType == BankPayment ? BankPayment : BankReceipt;
    core::PostingSession s(db, year,
                           {.vrdate = platform::dates::parseDisplay(l.date),
                            .vrno = vrno,
                            .vrtype = vrtype,
                            .vrref = QString(),
                            .tranid = 0,
                            .pcid = l.pcid.trimmed()});
    const Money net = cellAmount(l.netHC);
    const Money vat = cellAmount(l.vatHC);
    const Money total = net + vat;
    const bool withVat = cellAmount(l.vatRate) > Money();
    const core::VoucherLine bank{.naccode = doc.bank, .acgrpcode = doc.bankGroup, .crncycode = 1};
    const core::VoucherLine vatLine{
        .naccode = cellNumber(l.vatAccount), .acgrpcode = cellNumber(l.vatGroup), .crncycode = 1};
    const core::VoucherLine account{
        .naccode = cellNumber(l.naccode), .acgrpcode = cellNumber(l.group), .crncycode = 1};
    auto with = [](core::VoucherLine line, const Money &debit, const Money &credit) {
        line.debit = debit;
        line.credit = credit;
        return line;
    };
    // The debit side is added first in both branches, and the VAT line comes second in both, which
    // is the slno 2 its tax entry names. With net 100.00 and VAT 5.00 a receipt is bank Dr 105.00,
    // VAT Cr 5.00, account Cr 100.00.
    if (vrtype == BankReceipt) {
        s.addLine(with(bank, total, {}));
        if (withVat)
            s.addLine(with(vatLine, {}, vat));
        s.addLine(with(account, {}, net));
    } else {
        s.addLine(with(account, net, {}));
        if (withVat)
            s.addLine(with(vatLine, vat, {}));
        s.addLine(with(bank, {}, total));
    }
    // The VAT line's register row, so that the VAT return counts what the VAT account holds.
    if (withVat)
        s.addTaxEntry({.tdate = platform::dates::parseDisplay(l.date),
                       .vrtype = vrtype,
                       .vrno = QString::number(vrno),
                       .slno = 2,
                       .naccode1 = doc.bank,
                       .naccode2 = account.naccode,
                       .amount = net,
                       .tax = vat,
                       .taxtype = cellNumber(l.taxno)});
    s.post();
}

} // namespace

// Looks at the typed texts, not at the account keys: a line with a name but no NACCODE is
// complete, and checkBankDocument refuses it later.
bool BankLine::complete() const {
    return !date.trimmed().isEmpty() && !code.trimmed().isEmpty() && !name.trimmed().isEmpty() &&
           lineAmount(net) > Money();
}

// VAT is rounded in the line's currency before it is converted, then rounded again. Net 1.01 with
// 10% VAT at rate 1.34 gives VAT 0.10, total 1.11, net HC 1.35, VAT HC 0.13 and total HC 1.48,
// where 1.11 x 1.34 would have given 1.49.
void computeBankLine(BankLine &line, const Money &rate) {
    const Money net = lineAmount(line.net);
    const Money vat = platform::percentOf(net, cellAmount(line.vatRate), platform::Round::Cent);
    const Money total = net + vat;
    const Money netHC = timesShown(net, rate);
    const Money vatHC = timesShown(vat, rate);
    line.vat = vat.toString(2);
    line.total = total.toString(2);
    line.netHC = netHC.toString(2);
    line.vatHC = vatHC.toString(2);
    // The sum of the two shown amounts, not Total x rate rounded apart: the voucher balances.
    line.totalHC = (netHC + vatHC).toString(2);
}

Money calculateBankLines(std::vector<BankLine> &lines, const Money &rate) {
    Money total;
    for (BankLine &l : lines) {
        if (!l.complete())
            continue;
        computeBankLine(l, rate);
        total += cellAmount(l.totalHC);
    }
    return total;
}

Money bankCurrentBalance(int docType, const Money &last, const Money &totalHC) {
    return docType == BankPayment ? last - totalHC : last + totalHC;
}

Money bankLastBalance(const Db &db, const core::YearContext &year, qint64 bankAccount) {
    // No bank picked yet: zero, without asking the database.
    if (bankAccount <= 0)
        return Money();
    return core::TotalDebit(db, year, bankAccount, core::NominalLedger) -
           core::TotalCredit(db, year, bankAccount, core::NominalLedger);
}

std::optional<Refusal> checkBankDocument(const BankDocument &doc, const core::YearContext &year) {
    const QString bankBox = doc.docType == BankPayment ? QStringLiteral("txtBankUCodePay")
                                                       : QStringLiteral("txtBankUCodeRec");
    if (doc.bank <= 0)
        return Refusal{QStringLiteral("Please Specify the Bank Name"), core::programTitle(),
                       bankBox};
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const BankLine &l = doc.lines[i];
        if (!l.complete())
            continue;
        const QDate date = platform::dates::parseDisplay(l.date);
        // An unreadable date is caught before the range test, so that it gets its own message and
        // not the one about the year.
        if (!date.isValid())
            return lineRefusal(QStringLiteral("Invalid Date.           "), i, 0);
        if (date < year.start || date > year.end)
            return lineRefusal(QStringLiteral("Date should be within the Financial Year."), i, 0);
        if (cellNumber(l.naccode) <= 0)
            return lineRefusal(QStringLiteral("Please Specify the Account"), i, 1);
        if (cellAmount(l.vatRate) > Money() && cellNumber(l.vatAccount) <= 0)
            return lineRefusal(QStringLiteral("Please Specify the Tax Code"), i, 4);
        // A complete line has a net above zero, so a zero can come from the conversion: a rate of
        // 0, or one so small that the cents vanish (0.01 at 0.20 is 0.002, shown as 0.00).
        if (cellAmount(l.netHC).isZero())
            return lineRefusal(QStringLiteral("The currency has no exchange rate"), i, 3);
    }
    return std::nullopt;
}

std::vector<qint64> SaveBankLines(const Db &db, const core::YearContext &year,
                                  const BankDocument &doc) {
    // Checked again here, so a caller that skipped the check still writes nothing and draws no
    // number.
    if (auto refusal = checkBankDocument(doc, year))
        throw UserError(refusal->message);
    std::vector<const BankLine *> complete;
    for (size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].complete()) {
            core::checkVoucherAmount(core::checkedAmount(QStringLiteral("Row %1, Net").arg(i + 1),
                                                         doc.lines[i].net, core::anyColumnAmount),
                                     int(i) + 1);
            complete.push_back(&doc.lines[i]);
        }
    if (complete.empty())
        return {};
    // A line's only text is its profit centre, held to its column before a number is drawn.
    for (const BankLine *l : complete)
        platform::checkTextLengths(db, year.table(QStringLiteral("QEL0013_")),
                                   {{"PCID", l->pcid.trimmed()}},
                                   [row = l - doc.lines.data() + 1](const QString &) {
                                       return QStringLiteral("Row %1, Profit centre").arg(row);
                                   });
    const QString counter =
        doc.docType == BankPayment ? QStringLiteral("NBNKPYMTNO") : QStringLiteral("NBNKRECTNO");
    // Drawn in their own short steps before the transaction, so the save blocks nobody's
    // numbering; a refused save gives them back.
    std::vector<qint64> numbers;
    core::DrawnNumbers drawn;
    for (size_t i = 0; i < complete.size(); ++i)
        numbers.push_back(drawn.draw(db, year, counter));
    // Each line's voucher takes its running rows in code order, the next line's after them: two
    // saves may still meet in a circle, and the one the server stops runs again.
    // The numbers stay drawn across the tries; only the final refusal gives them back.
    core::giveBackIfRefused(db, year, drawn, [&] {
        // A retry runs the whole loop again: postLine opens a new session each time, and
        // numbers[i] stays with complete[i], so no line changes its number between tries.
        core::retryConcurrentSave(db, [&] {
            for (size_t i = 0; i < complete.size(); ++i)
                postLine(db, year, doc, *complete[i], numbers[i]);
            return true;
        });
    });
    return numbers;
}

} // namespace tarvik::accounts::cashbank
