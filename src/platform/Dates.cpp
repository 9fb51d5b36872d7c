/*
 * Turns dates into the program's display and storage texts and reads them back, with English month
 * names whatever the locale. An invalid QDate stands for "no date" throughout: the writers give an
 * empty text or a null value for it, and the readers return it for what they cannot read. Typed
 * input and database values both end in the same display parser, which tries the stored ISO form
 * first because it is the cheapest to recognise.
 */
#include "platform/Dates.h"

#include <QDateTime>
#include <QRegularExpression>
#include <array>

namespace tarvik::platform::dates {

namespace {
constexpr std::array<const char *, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only ASCII digits count; -1 marks anything else.
int digitAt(QStringView t, qsizetype i) {
    const char16_t c = t[i].unicode();
    return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
}

// "yyyy-MM-dd" at the start of a stored value, read without a pattern match: the ledgers read
// one per line.
bool readIsoPrefix(QStringView t, QDate &date) {
    // The length is checked first because the dashes and digits are then read by fixed position.
    // Text after the tenth character is ignored, so a stored timestamp gives its date.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return false;
    int parts[3] = {0, 0, 0};
    const qsizetype starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (qsizetype i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const int d = digitAt(t, i);
            if (d < 0)
                return false;
            parts[p] = parts[p] * 10 + d;
        }
    // True means the shape matched, not that the day exists: "2006-02-30" returns true with an
    // invalid date, and parseDisplay then gives that back without trying its patterns.
    date = QDate(parts[0], parts[1], parts[2]);
    return true;
}
} // namespace

QString monthAbbrev(int month) {
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(kMonths[month - 1]);
}

QString toDisplay(const QDate &date) {
    if (!date.isValid())
        return {};
    const int year = date.year();
    // The quick form has room for exactly four year digits; other years go through the padded
    // format below.
    if (year >= 0 && year <= 9999) {
        // dd/Mon/yyyy written straight into place: reports format one per line.
        const char *month = kMonths[size_t(date.month() - 1)];
        const int day = date.day();
        const char16_t text[11] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/',
                                   char16_t(month[0]), char16_t(month[1]), char16_t(month[2]),
                                   u'/', char16_t(u'0' + year / 1000),
                                   char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
                                   char16_t(u'0' + year % 10)};
        // QString copies the characters, so the local array may end with the call.
        return QString(reinterpret_cast<const QChar *>(text), 11);
    }
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthAbbrev(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// The forms are tried from the most to the least explicit. "20/12/2026" becomes 20 December, day
// first, and a year of two figures matches nothing. A lone "20" needs a valid `near`: with one in
// April 2006 it gives 20 April 2006, while "31" gives an invalid date because April has 30 days.
QDate parseTyped(const QString &text, const QDate &near) {
    if (const QDate shown = parseDisplay(text); shown.isValid())
        return shown;
    static const QRegularExpression figures(
        QStringLiteral("^(\\d{1,2})[/\\-. ](\\d{1,2})[/\\-. ](\\d{4})$"));
    static const QRegularExpression day(QStringLiteral("^(\\d{1,2})$"));
    const QString t = text.trimmed();
    if (auto m = figures.match(t); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (auto m = day.match(t); m.hasMatch() && near.isValid())
        return QDate(near.year(), near.month(), m.captured(1).toInt());
    return {};
}

QDate parseDisplay(const QString &text) {
    if (QDate stored; readIsoPrefix(QStringView(text).trimmed(), stored))
        return stored;
    const QString t = text.trimmed();
    static const QRegularExpression display(
        QStringLiteral("^(\\d{1,2})[/\\-. ]([A-Za-z]{3})[/\\-. ](\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    if (auto m = display.match(t); m.hasMatch()) {
        const QString mon = m.captured(2);
        // The table counts from 0 and QDate from 1: "5/apr/2006" matches at i = 3 and gives month
        // 4. Three letters that are no English month end the search with an invalid date.
        for (int i = 0; i < 12; ++i) {
            if (mon.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
                return QDate(m.captured(3).toInt(), i + 1, m.captured(1).toInt());
        }
        return {};
    }
    if (auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QString toIso(const QDate &date) {
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Four digits without a sign hold only the years 1 to 9999; Qt's own format handles the rest.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Every stored date goes through here: written out by hand, not through a format.
    const char16_t text[10] = {char16_t(u'0' + year / 1000),     char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),  char16_t(u'0' + year % 10),
                               u'-',
                               char16_t(u'0' + month / 10),      char16_t(u'0' + month % 10),
                               u'-',
                               char16_t(u'0' + day / 10),        char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QVariant toVariant(const QDate &date) {
    // A null of text type, which the connection binds as NULL, so a missing date is not stored as
    // an empty text.
    if (!date.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(toIso(date));
}

QDate fromVariant(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return {};
    // PostgreSQL's DATE arrives as a QDate and its timestamps as a QDateTime, whose time of day is
    // dropped. SQLite gives the stored text, which goes through the parser.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        return parseDisplay(value.toString());
    }
}

} // namespace tarvik::platform::dates
