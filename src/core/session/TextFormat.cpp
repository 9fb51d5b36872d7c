/*
 * Lays text out in fixed-width columns, spells amounts in words, and reads amounts and quantities
 * from text. Reading takes two paths: readTyped accepts the whole text or reports a fault, while
 * readLeading takes the number at the front and ignores the rest. Both are templates shared by
 * Money and Quantity, whose parse makes the final range check. For words, spellAmount rounds and
 * splits off the paise, spellWhole divides the rest into groups, and NumberWord names each group's
 * count. AmountInWords is the one function here that touches the run-time state.
 */
#include "core/session/TextFormat.h"

#include "core/session/RunTimeState.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace tarvik::core::inline session {

namespace {
QString spaces(qsizetype n) {
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}
} // namespace

QString RightAlignText(const QString &text, int width) {
    if (width <= 0)
        return {};
    const QString cut = text.left(width);
    return spaces(width - cut.size()) + cut;
}

QString LeftAlignText(const QString &text, int width) {
    if (width <= 0)
        return {};
    // A longer text is cut before any trimming, so its leading blanks count: two blanks and
    // "abcdef" at width 4 give two blanks and "ab". A text that fits is trimmed first and then
    // padded.
    if (text.size() > width)
        return text.left(width);
    const QString trimmed = text.trimmed();
    return trimmed + spaces(width - trimmed.size());
}

QString CenterText(const QString &text, int width) {
    if (text.size() > width)
        return text;
    const qsizetype gap = width - text.size();
    // Integer division puts the smaller half in front: "abc" at width 8 leaves a gap of 5, so 2
    // spaces go before and 3 behind.
    const qsizetype front = gap / 2;
    return spaces(front) + text + spaces(gap - front);
}

QStringList SplitPadded(const QString &value, const QString &delimiter, int count) {
    QStringList parts;
    // An empty value has no parts and an empty delimiter does not split.
    if (!value.isEmpty())
        parts = delimiter.isEmpty() ? QStringList{value} : value.split(delimiter);
    // Padding runs to count + 1 parts: "a,b" with a count of 4 becomes 5 parts. A value that
    // already has count parts gets none added, so index count itself may be missing.
    if (parts.size() < count) {
        while (parts.size() <= count)
            parts << QString();
    }
    return parts;
}

QString NumberWord(int n) {
    static const std::array<const char *, 20> ones = {
        "One",     "Two",     "Three",     "Four",     "Five",     "Six",      "Seven",
        "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen", "Fourteen",
        "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
    static const std::array<const char *, 10> tens = {
        "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    if (n >= 1 && n <= 20)
        return QString::fromLatin1(ones[size_t(n - 1)]);
    // 47 takes tens[4], "Forty", and ones[6], "Seven". Round tens are handled apart because n % 10
    // - 1 would be -1 for them.
    if (n > 20 && n < 100) {
        const QString tenWord = QString::fromLatin1(tens[size_t(n / 10)]);
        return n % 10 == 0
                   ? tenWord
                   : tenWord + QLatin1Char(' ') + QString::fromLatin1(ones[size_t(n % 10 - 1)]);
    }
    if (n == 100)
        return QStringLiteral("Hundred");
    if (n == 1000)
        return QStringLiteral("Thousand");
    return {};
}

namespace {
// Words of a whole number; a crore count of a hundred or more is spelled the same way.
QString spellWhole(qint64 whole) {
    QString out;
    qint64 r = whole;
    // Each remainder keeps the next count below 100, where NumberWord has a word for it. 12345678
    // splits into 1 crore, 23 lakhs, 45 thousands, 6 hundreds and 78.
    const qint64 crores = r / 10000000;
    r %= 10000000;
    if (crores > 0) {
        // 250 crores recurse to "Two Hundred and Fifty". The trim removes the blank that a round
        // hundred leaves at its end, since " Crores " brings its own.
        const QString head = crores < 100 ? NumberWord(int(crores)) : spellWhole(crores).trimmed();
        out += head + QStringLiteral(" Crores ");
    }
    const qint64 lakhs = r / 100000;
    r %= 100000;
    if (lakhs > 0)
        out += NumberWord(int(lakhs)) + QStringLiteral(" Lakhs ");
    const qint64 thousands = r / 1000;
    r %= 1000;
    if (thousands > 0)
        out += NumberWord(int(thousands)) + QStringLiteral(" Thousand ");
    const qint64 hundreds = r / 100;
    r %= 100;
    if (hundreds > 0)
        out += NumberWord(int(hundreds)) +
               (r != 0 ? QStringLiteral(" Hundred and ") : QStringLiteral(" Hundred "));
    if (r > 0)
        out += NumberWord(int(r));
    return out;
}
} // namespace

QString spellAmount(platform::Money amount) {
    // Rounding to paise comes first, so the division that yields the paise drops nothing.
    const platform::Money rounded = amount.rounded(2);
    qint64 units = rounded.units();
    QString sign;
    // The sign is taken off before the split: a negative remainder would give negative counts, for
    // which NumberWord returns an empty text.
    if (units < 0) {
        sign = QStringLiteral("Minus ");
        units = -units;
    }
    const qint64 whole = units / platform::Money::Scale;
    // For 1210.25 the whole part is 1210 and the remainder, in units of a ten-thousandth, is 2500,
    // which gives 25 paise.
    const qint64 paise = (units % platform::Money::Scale) / 100;
    QString words = sign + spellWhole(whole);
    if (paise == 0)
        words += QStringLiteral(" Only");
    else
        words += QStringLiteral(" and ") + NumberWord(int(paise)) + QStringLiteral(" Paise Only");
    return words;
}

QString AmountInWords(platform::Money &amount) {
    // The parameter is output only; the value passed in is overwritten.
    amount = rt().vnGrandTotal;
    rt().vsAmountInWords = spellAmount(amount);
    return rt().vsAmountInWords;
}

namespace {

// The strict reader behind readTypedAmount and readTypedQuantity: the value in `out`, or the fault.
template <class Value> TypedFault readTyped(const QString &text, int decimals, Value &out) {
    using Fault = TypedFault;
    // Limits the places to what Value holds, so a fraction that passes the check below has no
    // digits for parse to round.
    decimals = std::clamp(decimals, 0, Value::Decimals);
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Fault::Empty;
    qsizetype i = 0;
    const bool negative = t[0] == u'-';
    if (t[0] == u'-' || t[0] == u'+')
        ++i;
    // The whole part: digits, grouped by thousands or not.
    QString digits;
    qsizetype group = 0;  // digits since the last separator
    bool grouped = false; // a separator was seen
    bool firstGroup = true;
    for (; i < t.size() && (t[i].isDigit() || t[i] == u','); ++i) {
        if (t[i] == u',') {
            // Checks the group that this comma closes. ",5" fails with no digits, "1000,000" with
            // four, and "1,00,000" because its second group has two.
            if (group == 0 || group > 3 || (!firstGroup && group != 3))
                return Fault::NotANumber;
            grouped = true;
            firstGroup = false;
            group = 0;
            continue;
        }
        // isDigit also accepts digits of other scripts; these are refused here and never reach
        // parse.
        if (t[i].digitValue() < 0 || t[i].unicode() > 127)
            return Fault::NotANumber;
        digits += t[i];
        ++group;
    }
    // The last group has no comma after it, so it is checked here: "1,00" fails, while "1000"
    // passes because no separator was seen.
    if (grouped && group != 3)
        return Fault::NotANumber;
    QString fraction;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() <= 127; ++i)
            fraction += t[i];
    }
    // Anything left over refuses the text, as the "e5" of "1e5" does. "5." and ".5" pass, but a
    // lone point has no digits on either side.
    if (i != t.size() || (digits.isEmpty() && fraction.isEmpty()))
        return Fault::NotANumber;
    // Trailing zeros go before the places are counted, so "12.340" counts as two decimals.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (fraction.size() > decimals)
        return Fault::TooManyDecimals;
    // Rebuilds the number without commas or plus sign; ".5" becomes "0.5".
    const QString plain = (negative ? QStringLiteral("-") : QString()) +
                          (digits.isEmpty() ? QStringLiteral("0") : digits) +
                          (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    bool ok = false;
    const Value value = Value::parse(plain, &ok);
    if (!ok)
        return Fault::OutOfRange;
    // Written on success alone, so after a fault the caller's value is still its default.
    out = value;
    return Fault::None;
}

} // namespace

TypedAmount readTypedAmount(const QString &text, int decimals) {
    TypedAmount t;
    t.fault = readTyped(text, decimals, t.amount);
    return t;
}

TypedQuantity readTypedQuantity(const QString &text, int decimals) {
    TypedQuantity t;
    t.fault = readTyped(text, decimals, t.quantity);
    return t;
}

namespace {

// The number a text begins with, as plain text ("12.5" of "12.5%"); empty when there is none.
QString leadingNumberText(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

template <class Value> std::optional<Value> readLeading(const QString &text) {
    const QString number = leadingNumberText(text);
    if (number.isEmpty())
        return std::nullopt;
    bool ok = false;
    const Value value = Value::parse(number, &ok);
    // A number out of range gives the same empty result as a text without one; callers cannot tell
    // them apart.
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<platform::Money> readLeadingAmount(const QString &text) {
    return readLeading<platform::Money>(text);
}

std::optional<platform::Quantity> readLeadingQuantity(const QString &text) {
    return readLeading<platform::Quantity>(text);
}

bool hasDecimalsBeyond(const QString &text, int decimals) {
    const QString number = leadingNumberText(text);
    const qsizetype point = number.indexOf(u'.');
    if (point < 0)
        return false;
    // Starts at the first place past those shown. In "12.005" with 2 decimals that is index 5, the
    // "5", so the answer is true; with fewer places the loop does not run.
    for (qsizetype i = point + 1 + decimals; i < number.size(); ++i)
        if (number.at(i) != u'0')
            return true;
    return false;
}

QString amountShown(const QString &text) {
    static const QRegularExpression plain(QStringLiteral("^-?\\d+(\\.\\d*)?$"));
    // Blanks, a plus sign, thousands commas or a missing digit before the point all make the text
    // come back untouched.
    if (!plain.match(text).hasMatch())
        return text;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString shown = point < 0 ? text + QLatin1Char('.') : text;
    const qsizetype dot = shown.indexOf(QLatin1Char('.'));
    // Works on the text itself, so no digit is lost to rounding. Zeros are removed down to two
    // places, and the next loop fills "12." up to "12.00".
    while (shown.size() - dot - 1 > 2 && shown.endsWith(QLatin1Char('0')))
        shown.chop(1);
    while (shown.size() - dot - 1 < 2)
        shown += QLatin1Char('0');
    return shown;
}

double leadingNumber(const QString &text) {
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const int digitsFrom = i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    if (i == digitsFrom)
        return 0;
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    // The test against 0 also turns the negative zero of "-0" into a plain 0.
    return ok && v != 0 ? v : 0;
}

} // namespace tarvik::core::inline session
