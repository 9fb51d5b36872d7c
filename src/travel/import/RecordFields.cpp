#include "travel/import/RecordFields.h"

#include <QDate>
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
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        from = i + 1;
    }
    if (from < text.size())
        records.push_back({line, text.mid(from)});
    return records;
}

QString fnMidValue(const QString &text, int start, int length) {
    const qsizetype from = qsizetype(start) - 1;
    if (start < 1 || from >= text.size() || length == 0)
        return QStringLiteral("");
    return length == ToEnd ? text.mid(from) : text.mid(from, length);
}

QString fnMidDate(const QString &text, int start, int length) {
    const QString mid = fnMidValue(text, start, length);
    return mid.left(2) + u'/' + mid.mid(2, 3) + u'/' + mid.mid(5, 2);
}

QString trimSpaces(const QString &text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    const QString trimmed = text.mid(from, to - from);
    // Never a null string: a null would be written as NULL, not as empty text.
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

QVariant leadingNumber(const QString &text) {
    QString spelled;
    bool point = false;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if ((c == u'-' || c == u'+') && spelled.isEmpty())
            spelled += c;
        else if (c.isDigit() && c.unicode() < 128)
            spelled += c;
        else if (c == u'.' && !point) {
            point = true;
            spelled += c;
        } else
            break;
    }
    bool ok = false;
    if (!point) {
        const qint64 whole = spelled.toLongLong(&ok);
        if (ok)
            return whole;
    }
    // A fraction, or more digits than 64 bits hold.
    const double value = spelled.toDouble(&ok);
    return ok ? QVariant(value) : QVariant(qint64(0));
}

namespace {

const std::array<const char *, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int twoDigitYear(int year) {
    return year < TwoDigitYearPivot ? 2000 + year : 1900 + year;
}

// 1-12 for an English month abbreviation in any letter case, 0 otherwise.
int monthNumber(const QString &name) {
    for (size_t i = 0; i < monthNames.size(); ++i)
        if (name.compare(QLatin1String(monthNames[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

// 1 or 2 digits after trimming spaces, else -1.
int smallNumber(const QString &text) {
    const QString t = trimSpaces(text);
    if (t.isEmpty() || t.size() > 2)
        return -1;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return -1;
    return t.toInt();
}

} // namespace

QString galileoDate(const QString &sevenCharacters) {
    const QString joined = fnMidDate(sevenCharacters, 1, 7);
    const int day = smallNumber(sevenCharacters.left(2));
    const int month = monthNumber(trimSpaces(sevenCharacters.mid(2, 3)));
    const int year = smallNumber(sevenCharacters.mid(5, 2));
    if (day < 0 || month == 0 || year < 0)
        return joined;
    const QDate date(twoDigitYear(year), month, day);
    if (!date.isValid())
        return joined;
    return QStringLiteral("%1/%2/%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(monthNames[size_t(month - 1)]))
        .arg(date.year());
}

QVariant fieldValue(const Field &field, const QString &record, qint64 uploadNo,
                    const QString &fileName) {
    switch (field.kind) {
    case FieldKind::Text:
        return trimSpaces(fnMidValue(record, field.start, field.length));
    case FieldKind::Number:
        return leadingNumber(fnMidValue(record, field.start, field.length));
    case FieldKind::Date:
        return galileoDate(fnMidValue(record, field.start, field.length));
    case FieldKind::Blank:
        return QStringLiteral("");
    case FieldKind::Zero:
        return qint64(0);
    case FieldKind::UploadNo:
        return uploadNo;
    case FieldKind::FileName:
        return fileName;
    }
    return {};
}

} // namespace tarvik::travel::import
