/*
 * Turns the boxes of the cheque register panel into a print run, made of a selection formula and
 * parameter texts, or into a refusal with a message, a title and the box to focus. Both come back
 * as a ChequeRegisterRun. The boxes are validated first, so the criteria built afterwards can use
 * the parsed values without testing them for errors again. Nothing is read from a database or
 * printed here.
 */
#include "accounts/masters/ChequeRegisterReport.h"

#include "core/session/ShortDateFormat.h"

#include <QDate>
#include <optional>

namespace tarvik::accounts::masters {

namespace {

const QString ChequeReportTitle = QStringLiteral("Travel Report");

// A box's date: nullopt for an empty box, an invalid date for text that is no date.
std::optional<QDate> chequeBoxDate(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return core::parseDateText(text.trimmed());
}

// A box's whole number: nullopt for an empty box; ok false for text that is no whole number.
struct ChequeBoxNumber {
    bool ok = true;
    qint64 value = 0;
};
std::optional<ChequeBoxNumber> chequeBoxNumber(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    ChequeBoxNumber n;
    // Text such as "12a" leaves value 0 with ok false, which keeps it apart from a typed "0",
    // where ok is true.
    n.value = text.trimmed().toLongLong(&n.ok);
    return n;
}

// The commas make the result fit as the arguments of Date() in the formula: 5 March 2024 gives
// 2024,03,05.
QString chequeFormulaDate(const QDate &d) {
    return d.toString(QStringLiteral("yyyy,MM,dd"));
}

// Leaves outcome at its default; the print path of chequeRegisterRun sets it to Print.
ChequeRegisterRun chequeRefusal(const QString &message, const QString &title,
                                const QString &focus) {
    ChequeRegisterRun run;
    run.message = message;
    run.title = title;
    run.focus = focus;
    return run;
}

} // namespace

// chequeRegisterRun compares the status with the first two texts literally, so a change of wording
// has to be made in both places.
QStringList chequeRegisterStatusItems() {
    return {QStringLiteral("Pay-in-Slip"), QStringLiteral("Cheque Register"),
            QStringLiteral("All")};
}

ChequeRegisterRun chequeRegisterRun(const ChequeRegisterPanel &p) {
    const struct {
        const QString &text;
        const char *box;
    } dates[] = {{p.dateFrom, "txtChqReStmtDateFrom"},
                 {p.dateTo, "TxtChqReStmtDateTo"},
                 {p.dateBanked, "txtChqReStmtDateBanked"}};
    for (const auto &d : dates)
        if (const auto date = chequeBoxDate(d.text); date && !date->isValid())
            return chequeRefusal(QStringLiteral("Invalid Date"), ChequeReportTitle,
                                 QString::fromLatin1(d.box));
    const struct {
        const QString &text;
        const char *box;
    } numbers[] = {{p.docNo, "TxtChqReDocNo"}, {p.payinslip, "TxtChqRePayinslip"}};
    for (const auto &n : numbers)
        if (const auto number = chequeBoxNumber(n.text); number && !number->ok)
            return chequeRefusal(QStringLiteral("Invalid Number"), ChequeReportTitle,
                                 QString::fromLatin1(n.box));
    // The name decides whether the bank counts: a code without a name is ignored, and a name needs
    // a whole-number code other than 0.
    const bool bankNamed = !p.bankName.trimmed().isEmpty();
    const auto bank = chequeBoxNumber(p.bankCode);
    if (bankNamed && (!bank || !bank->ok || bank->value == 0))
        return chequeRefusal(QStringLiteral("Please select the Bank"), ChequeReportTitle,
                             QStringLiteral("txtChqReStmtBankName"));

    QStringList criteria;
    const auto from = chequeBoxDate(p.dateFrom), to = chequeBoxDate(p.dateTo);
    // Needs both ends. A single date is validated above but adds no criterion.
    if (from && to)
        criteria << QStringLiteral("{Payinslip.CHQDATE} in Date(%1) to Date(%2)")
                        .arg(chequeFormulaDate(*from), chequeFormulaDate(*to));
    // A typed 0 acts like an empty box and adds no criterion; the document number below works the
    // same way.
    if (const auto slip = chequeBoxNumber(p.payinslip); slip && slip->value != 0)
        criteria << QStringLiteral("{Payinslip.Payinslip} = %1 ").arg(slip->value);
    if (const auto doc = chequeBoxNumber(p.docNo); doc && doc->value != 0)
        criteria << QStringLiteral("{Payinslip.PISDocNo} = %1 ").arg(doc->value);
    if (bankNamed)
        criteria << QStringLiteral("{Payinslip.BNKCODE} = %1 ").arg(bank->value);
    if (const auto banked = chequeBoxDate(p.dateBanked))
        criteria
            << QStringLiteral("{Payinslip.DATEBANK} = Date(%1) ").arg(chequeFormulaDate(*banked));
    // A cheque not yet on a slip may hold null or 0, so both are tested, in brackets because the
    // criteria are joined with AND. "All" adds nothing, so with the boxes empty it ends in the
    // refusal below.
    if (p.status == u"Cheque Register")
        criteria << QStringLiteral("(isnull({Payinslip.Payinslip}) or {Payinslip.Payinslip}=0)");
    else if (p.status == u"Pay-in-Slip")
        criteria << QStringLiteral("{Payinslip.Payinslip}>0");
    if (criteria.isEmpty())
        return chequeRefusal(QStringLiteral("Please Enter Criteria....."), ChequeReportTitle,
                             QString());

    ChequeRegisterRun run;
    run.outcome = ChequeRegisterRun::Outcome::Print;
    run.formula = criteria.join(QStringLiteral(" AND "));
    // The parameters carry the box texts as typed, empty ones included, even where a box added no
    // criterion. Status "All" gives " Header; All ;true".
    const std::pair<const char *, const QString &> parameters[] = {
        {"Payinslip", p.payinslip}, {"Header", p.status},     {"DFrom", p.dateFrom},
        {"DTo", p.dateTo},          {"BankName", p.bankName}, {"DateBank", p.dateBanked},
        {"DocNo", p.docNo}};
    for (const auto &[name, value] : parameters)
        run.parameterFields << QStringLiteral(" %1; %2 ;true").arg(QLatin1String(name), value);
    return run;
}

} // namespace tarvik::accounts::masters
