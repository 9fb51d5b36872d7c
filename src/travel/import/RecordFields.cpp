/*
 * Cuts a booking file's bytes into numbered records and turns fixed positions of a record into
 * staging column values. The readers pass a file through withoutTransferTail, then splitRecords,
 * and give both results to unfinishedFileReason as part of their completeness check. fieldValue
 * then takes one column at a time from a record's text. No function keeps state between calls. The
 * inner helpers work on views into the caller's text, so that text must outlive them; a copy is
 * made only for the value handed back.
 */
#include "travel/import/RecordFields.h"

#include <QByteArrayView>
#include <QDate>
#include <QVarLengthArray>
#include <array>

namespace tarvik::travel::import {

std::vector<Record> splitRecords(const QByteArray &bytes) {
    const QString text = QString::fromLatin1(bytes);
    std::vector<Record> records;
    qsizetype from = 0;
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        records.push_back({line++, text.mid(from, i - from)});
        // Steps over the LF of a CR LF pair, which would otherwise end an extra empty record and
        // shift the later line numbers. "A\r\nB" gives "A" as 1 and "B" as 2, while "A\n\rB" gives
        // an empty record 2 and "B" as 3.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        from = i + 1;
    }
    // Text that ends in a line end leaves nothing here, so no empty record is added after it.
    if (from < text.size())
        records.push_back({line, text.mid(from)});
    return records;
}

QByteArray withoutTransferTail(const QByteArray &bytes) {
    const auto isTail = [](char c) { return c == '\x1a' || c == '\r' || c == '\n'; };
    qsizetype end = bytes.size();
    while (end > 0 && isTail(bytes.at(end - 1)))
        --end;
    // Past this return the tail holds at least one byte, which tail.front() below needs.
    if (end == bytes.size())
        return bytes;
    const QByteArrayView tail = QByteArrayView(bytes).sliced(end);
    QByteArray out = bytes.left(end);
    // Puts back one line end at most: "A\r\n\r\n\x1a" becomes "A\r\n", "A\r\r" becomes "A\r", and
    // "A\x1a" becomes "A", which still counts as unfinished.
    if (tail.startsWith("\r\n"))
        out += "\r\n";
    else if (tail.front() != '\x1a')
        out += tail.front();
    return out;
}

QString unfinishedFileReason(const QByteArray &bytes, const std::vector<Record> &records,
                             QLatin1StringView passengerTag) {
    bool passenger = false, anyRecord = false;
    for (const Record &r : records) {
        anyRecord = anyRecord || !r.text.isEmpty();
        passenger = passenger || r.text.startsWith(passengerTag);
    }
    // Tested first, so that an empty file or one of bare line ends is not reported as lacking a
    // passenger.
    if (!anyRecord)
        return {};
    // Expects bytes already stripped by withoutTransferTail: a 0x1A after the last line end would
    // make a whole file look cut.
    if (!bytes.endsWith('\r') && !bytes.endsWith('\n'))
        return QStringLiteral("its last record has no line end");
    if (!passenger)
        return QStringLiteral("it holds no passenger record (%1)").arg(passengerTag);
    return {};
}

namespace {

// The characters fnMidValue gives, without copying them.
QStringView midView(QStringView text, int start, int length) {
    const qsizetype from = qsizetype(start) - 1;
    // A field that begins past the end of a short record is empty, not an error: start 8 in a text
    // of 7 characters gives nothing.
    if (start < 1 || from >= text.size() || length == 0)
        return {};
    return length == ToEnd ? text.mid(from) : text.mid(from, length);
}

QStringView trimmedSpaces(QStringView text) {
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Never a null string: a null would be written as NULL, not as empty text.
QString textOf(QStringView text) {
    return text.isEmpty() ? QStringLiteral("") : text.toString();
}

} // namespace

QString fnMidValue(const QString &text, int start, int length) {
    return textOf(midView(text, start, length));
}

QString fnMidDate(const QString &text, int start, int length) {
    const QString mid = fnMidValue(text, start, length);
    return mid.left(2) + u'/' + mid.mid(2, 3) + u'/' + mid.mid(5, 2);
}

QString trimSpaces(const QString &text) {
    // A null text also has equal sizes, but it must go on to textOf to come back as empty text.
    const QStringView trimmed = trimmedSpaces(text);
    // The whole text shares its storage rather than copying it.
    if (trimmed.size() == text.size() && !text.isNull())
        return text;
    return textOf(trimmed);
}

namespace {

QVariant leadingNumberOf(QStringView text) {
    // Only a sign, ASCII digits and a point are kept: the Latin-1 conversion is exact.
    QVarLengthArray<char, 32> spelled;
    bool point = false;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        // A sign counts only before anything else is kept, so "12-3" stops at the minus and gives
        // 12.
        if ((c == u'-' || c == u'+') && spelled.isEmpty())
            spelled.append(char(c.unicode()));
        else if (c.isDigit() && c.unicode() < 128)
            spelled.append(char(c.unicode()));
        else if (c == u'.' && !point) {
            point = true;
            spelled.append('.');
        } else
            break;
    }
    const QByteArrayView number(spelled.data(), spelled.size());
    bool ok = false;
    // A point alone decides the type: "-1 2.50X" is spelled "-12.50" and gives the double -12.5,
    // and "12.00" is a double too.
    if (!point) {
        const qint64 whole = number.toLongLong(&ok);
        if (ok)
            return whole;
    }
    // A fraction, or more digits than 64 bits hold.
    const double value = number.toDouble(&ok);
    // With no digit, as in "" or "-", both conversions fail and the result is a whole 0.
    return ok ? QVariant(value) : QVariant(qint64(0));
}

} // namespace

QVariant leadingNumber(const QString &text) {
    return leadingNumberOf(text);
}

namespace {

const std::array<const char *, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int twoDigitYear(int year) {
    return year < TwoDigitYearPivot ? 2000 + year : 1900 + year;
}

// 1-12 for an English month abbreviation in any letter case, 0 otherwise.
int monthNumber(QStringView name) {
    for (size_t i = 0; i < monthNames.size(); ++i)
        if (name.compare(QLatin1String(monthNames[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

// 1 or 2 digits after trimming spaces, else -1.
int smallNumber(QStringView text) {
    // " 5" and "5 " both give 5. Failure is -1 because 0 is a real value here, the year "00".
    const QStringView t = trimmedSpaces(text);
    if (t.isEmpty() || t.size() > 2)
        return -1;
    int n = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString galileoDateOf(QStringView sevenCharacters) {
    const int day = smallNumber(sevenCharacters.left(2));
    const int month = monthNumber(trimmedSpaces(sevenCharacters.mid(2, 3)));
    const int year = smallNumber(sevenCharacters.mid(5, 2));
    // Day 0 passes the first test and is refused by QDate, as is a day its month lacks: "31FEB07"
    // comes back as "31/FEB/07". The month must be known to be 1 to 12 before it indexes
    // monthNames below.
    if (day < 0 || month == 0 || year < 0 || !QDate::isValid(twoDigitYear(year), month, day))
        return fnMidDate(sevenCharacters.toString(), 1, 7);
    QString date;
    date.reserve(11);
    date += QChar(u'0' + day / 10);
    date += QChar(u'0' + day % 10);
    date += u'/';
    // Taken from the table and not from the record, so "JUN" and "jun" both give "Jun".
    date += QLatin1String(monthNames[size_t(month - 1)]);
    date += u'/';
    date += QString::number(twoDigitYear(year));
    return date;
}

} // namespace

QString galileoDate(const QString &sevenCharacters) {
    return galileoDateOf(sevenCharacters);
}

QVariant fieldValue(const Field &field, const QString &record, qint64 uploadNo,
                    const QString &fileName) {
    switch (field.kind) {
    case FieldKind::Text:
        return textOf(trimmedSpaces(midView(record, field.start, field.length)));
    case FieldKind::Number:
        return leadingNumberOf(midView(record, field.start, field.length));
    case FieldKind::Date:
        return galileoDateOf(midView(record, field.start, field.length));
    case FieldKind::Blank:
        return QStringLiteral("");
    case FieldKind::Zero:
        return qint64(0);
    case FieldKind::UploadNo:
        return uploadNo;
    case FieldKind::FileName:
        return fileName;
    }
    // Each kind returns inside the switch; only a value outside the enum gets here, and it gives
    // an invalid QVariant.
    return {};
}

} // namespace tarvik::travel::import
