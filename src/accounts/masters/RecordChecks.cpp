/*
 * Turns the contents of a record form's boxes into either a refusal or a usable value, without
 * touching the database. The checks give back the first problem as data, with its message and the
 * box to return to, and nullopt means the check has no objection. The remaining functions read
 * typed amounts and numbers, or format stored money for display.
 */
#include "accounts/masters/RecordChecks.h"

#include "core/session/AmountField.h"
#include "core/session/TextFormat.h"

#include <cmath>

namespace tarvik::accounts::masters {

std::optional<RecordRefusal> basicRecordRefusal(const QString &name, const QString &code,
                                                const QString &groupCode) {
    if (name.trimmed().isEmpty())
        return RecordRefusal{
            QStringLiteral("Please specify the Account Name"), {}, QStringLiteral("txtName"), {}};
    if (code.trimmed().isEmpty())
        return RecordRefusal{
            QStringLiteral("Please specify the Account Code"), {}, QStringLiteral("TxtCode"), {}};
    if (groupCode.trimmed().isEmpty())
        return RecordRefusal{QStringLiteral("Please specify the Account Group"),
                             {},
                             QStringLiteral("txtAccountName"),
                             {}};
    return std::nullopt;
}

std::optional<RecordRefusal> emailRefusal(const QString &business, const QString &personal,
                                          const QString &other) {
    struct Box {
        const QString &text;
        const char *message;
        const char *kind;
    };
    const Box boxes[] = {{business, "Invalid Business E-mail Id", "B"},
                         {personal, "Invalid Personal E-mail Id", "P"},
                         {other, "Invalid Other E-mail Id", "O"}};
    for (const Box &b : boxes) {
        const QString t = b.text.trimmed();
        // A blank box passes, since the address is optional. Only presence is tested: "a@b" is
        // refused for its missing dot, while "x.y@z" goes through.
        if (!t.isEmpty() && (!t.contains(QLatin1Char('@')) || !t.contains(QLatin1Char('.'))))
            return RecordRefusal{QString::fromLatin1(b.message),
                                 QStringLiteral("Morvane"),
                                 {},
                                 QString::fromLatin1(b.kind)};
    }
    return std::nullopt;
}

RecordRefusal sameCodeRefusal(const QString &otherName) {
    return {QStringLiteral("'") + otherName +
                QStringLiteral("' has the Same Code ,Please specify Another Code "),
            QStringLiteral("Morvane"),
            QStringLiteral("txtName"),
            {}};
}

std::optional<TypedOpening> typedOpening(const QString &debit, const QString &credit) {
    const auto dr = core::typedBoxAmount(debit, 4);
    const auto cr = core::typedBoxAmount(credit, 4);
    // One unreadable side voids the pair, so a caller cannot go on with half an opening.
    if (!dr || !cr)
        return std::nullopt;
    return TypedOpening{*dr, *cr};
}

qint64 wholeNumberOf(const QString &text) {
    const double v = core::leadingNumber(text);
    // The cast drops the fraction, so a leading 12.9 gives 12. Infinity and NaN become 0 because
    // converting them to an integer is undefined.
    return std::isfinite(v) ? qint64(v) : 0;
}

QString shownAmount(const platform::Money &m) {
    // 12.5 shows as "12.50"; zero and negative amounts both give the empty string.
    return m > platform::Money() ? m.toString(2) : QString();
}

} // namespace tarvik::accounts::masters
