/*
 * Gives the new-account wizard its step order, its closing checks and its save, and holds no state
 * between calls. The kind text picks the branch in each of these, while the boxes the kinds have
 * in common are read from the entry's party part. checkWizardEntry reads the database, writes
 * nothing and reports the first refusal. saveWizardEntry then copies the entry into the form the
 * party, nominal or bank writer takes and hands it over. It does not run the checks itself, so a
 * caller has to do that first.
 */
#include "accounts/masters/AccountWizard.h"

#include "accounts/masters/RecordChecks.h"
#include "core/session/AmountField.h"
#include "platform/Errors.h"

#include <algorithm>

namespace tarvik::accounts::masters {

using platform::Db;

namespace {

const QString WizardCodeExists = QStringLiteral("Account Code Exists ,Please specify Another Code");

bool isPartyKind(const QString &kind) {
    return kind == u"Customer" || kind == u"Supplier";
}

NominalEntry wizardNominalEntry(const WizardEntry &e) {
    NominalEntry n;
    n.name = e.party.name;
    n.code = e.party.code;
    n.groupCode = e.party.groupCode;
    n.balanceSheet = e.balanceSheet;
    n.blocked = e.blocked;
    n.currency = e.currency;
    n.debit = e.party.debit;
    n.credit = e.party.credit;
    // A control account sets hardCode and control together and switches kindColumns off; a plain
    // account leaves these three at the defaults of NominalEntry.
    if (e.control) {
        n.hardCode = true;
        n.control = true;
        n.kindColumns = false;
    }
    return n;
}

// The city goes into the fourth address line, because BankEntry has no city field. bankName,
// accountName, iban and swift are not filled here and stay empty; recordCode 0 and editing false
// mark the entry as new.
BankEntry wizardBankEntry(const WizardEntry &e) {
    const PartyEntry &p = e.party;
    BankEntry b;
    b.code = p.code;
    b.name = p.name;
    b.groupCode = p.groupCode;
    b.address1 = p.business.line1;
    b.address2 = p.business.line2;
    b.address3 = p.business.line3;
    b.address4 = p.business.city;
    b.area = p.business.area;
    b.postal = p.business.postal;
    b.country = p.business.country;
    b.phone = p.phone;
    b.email = p.email;
    b.emailPersonal = p.emailPersonal;
    b.emailOther = p.emailOther;
    b.fax = p.fax;
    b.sortCode = e.sortCode;
    b.accountNo = e.accountNo;
    b.minBalance = e.minBalance;
    b.receivedName = e.receivedName;
    b.receivedAccount = e.receivedAccount;
    b.paidName = e.paidName;
    b.paidAccount = e.paidAccount;
    b.debit = p.debit;
    b.credit = p.credit;
    return b;
}

bool isAmountText(const QString &text) {
    return core::typedBoxAmount(text, 4).has_value();
}

} // namespace

std::vector<int> wizardSteps(const QString &kind) {
    if (isPartyKind(kind))
        return {0, 1, 2, 3, 4, 5};
    if (kind == u"Nominal")
        return {0, 1, 3, 5};
    if (kind == u"Bank")
        return {0, 1, 2, 3, 5};
    return {};
}

// Looks the step up in the kind's list and moves one place, so gaps in the numbering are jumped:
// for Nominal, Next from 1 gives 3 and Back from 5 gives 3. A step outside the list, such as 2 for
// Nominal, comes back unchanged.
int wizardStep(const QString &kind, int step, bool forward) {
    const std::vector<int> steps = wizardSteps(kind);
    const auto at = std::find(steps.begin(), steps.end(), step);
    if (at == steps.end())
        return step;
    if (forward)
        return at + 1 == steps.end() ? step : *(at + 1);
    return at == steps.begin() ? step : *(at - 1);
}

std::optional<RecordRefusal> checkWizardEntry(const Db &db, const WizardEntry &e) {
    const PartyEntry &p = e.party;
    if (auto r = basicRecordRefusal(p.name, p.code, p.groupCode))
        return r;
    const bool bank = e.kind == u"Bank";
    // Tests the name of the cheque account, not the number behind it; a name of blanks counts as
    // missing.
    if (bank && e.receivedName.trimmed().isEmpty())
        return RecordRefusal{QStringLiteral("Please specify the Cheque Received A/c"),
                             {},
                             QStringLiteral("txtReconcilAccName"),
                             {}};
    if (bank && e.paidName.trimmed().isEmpty())
        return RecordRefusal{QStringLiteral("Please specify the Cheque Paid A/c"),
                             {},
                             QStringLiteral("txtBNKREPAIDCCODE"),
                             {}};
    if (auto r = emailRefusal(p.email, p.emailPersonal, p.emailOther))
        return r;
    // Not trimmed, unlike the names above, so a number made of blanks passes.
    if (bank && e.accountNo.isEmpty())
        return RecordRefusal{QStringLiteral("Bank A/c No should not be empty"),
                             QStringLiteral("Morvane"),
                             QStringLiteral("txtBankAcNo"),
                             {}};
    if (isPartyKind(e.kind)) {
        // The party code is looked up as trimmed text without conversion, so leading zeros stay as
        // typed. The query has no condition on the kind, which is why a supplier's code also
        // blocks a customer's.
        if (db.row(QStringLiteral("SELECT PRTYCODE FROM QEL0002 WHERE PRTYUSRCODE = ?"),
                   {p.code.trimmed()}))
            return RecordRefusal{
                WizardCodeExists, QStringLiteral("Morvane"), QStringLiteral("TxtCode"), {}};
    } else {
        // Nominal and bank codes are numbers: "0100" is the code 100.
        if (db.row(QStringLiteral("SELECT NACCODE FROM QEL0011 WHERE NACCUSRCODE = ?"),
                   {QString::number(wholeNumberOf(p.code))}))
            return RecordRefusal{bank ? QStringLiteral("Bank With Same Code Exists ,Please "
                                                       "specify Another Code")
                                      : WizardCodeExists,
                                 QStringLiteral("Morvane"),
                                 QStringLiteral("TxtCode"),
                                 {}};
    }
    // Whichever of the two boxes fails, the focus goes to the debit box.
    if (!isAmountText(p.debit) || !isAmountText(p.credit))
        return RecordRefusal{QStringLiteral("Please specify the Opening Balance as an amount"),
                             {},
                             QStringLiteral("txtDebit"),
                             {}};
    return std::nullopt;
}

qint64 saveWizardEntry(const Db &db, const core::YearContext &year, const WizardEntry &e,
                       qint64 uid, const QDate &today) {
    // Works on a copy, so the kind can be set and the memo emptied while the caller's entry stays
    // as it was. isPartyKind lets two texts through, so what is not Supplier here is Customer.
    if (isPartyKind(e.kind)) {
        PartyEntry p = e.party;
        p.kind = e.kind == u"Supplier" ? PartyKind::Supplier : PartyKind::Customer;
        p.memo.clear();
        return addParty(db, year, p, uid, today, false);
    }
    if (e.kind == u"Nominal")
        return addNominalAccount(db, year, wizardNominalEntry(e), uid, today);
    if (e.kind == u"Bank")
        return addBankAccount(db, year, wizardBankEntry(e), uid, today);
    throw platform::UserError(
        QStringLiteral("The wizard does not create a %1 account.").arg(e.kind));
}

// Goes by the kind text alone: a control account is offered the same next code as a plain nominal
// account.
qint64 proposedWizardCode(const Db &db, const core::YearContext &year, const QString &kind) {
    if (kind == u"Customer")
        return proposedPartyCode(db, year, PartyKind::Customer);
    if (kind == u"Supplier")
        return proposedPartyCode(db, year, PartyKind::Supplier);
    if (kind == u"Nominal")
        return proposedNominalCode(db, year);
    if (kind == u"Bank")
        return proposedBankCode(db, year);
    return 0;
}

} // namespace tarvik::accounts::masters
