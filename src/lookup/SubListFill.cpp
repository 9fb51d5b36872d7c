#include "lookup/SubListFill.h"

#include "platform/Dates.h"

#include <QRegularExpression>

namespace tarvik::lookup {

using platform::Backend;
using platform::Row;

QString cellText(const QVariant &value, Backend backend) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return platform::dates::toDisplay(value.toDate());
    case QMetaType::QDateTime:
        return platform::dates::toDisplay(value.toDateTime().date());
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        break;
    }
    QString text = value.toString();
    // PostgreSQL renders NUMERIC(19,4) with all four places: 17.5000 reads 17.5.
    static const QRegularExpression numeric4(QStringLiteral(R"(^-?\d+\.\d{4}$)"));
    if (backend == Backend::Postgres && numeric4.match(text).hasMatch()) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

SubListLines readInvListLines(const platform::Db &db, const LookupQuery &query) {
    SubListLines out;
    out.columns = 6;
    if (query.isEmpty())
        return out;
    const Backend backend = db.backend();
    int fields = -1;
    db.forEach(query.sql, query.params, [&](const Row &r) {
        if (fields < 0) {
            fields = r.size();
            out.columns = qMax(fields + 1, 5);
        }
        QStringList line;
        line.reserve(out.columns);
        for (int c = 0; c < out.columns; ++c)
            line << QString();
        for (int f = 0; f < fields && f < 4; ++f)
            line[f] = cellText(r.at(f), backend);
        if (fields > 0)
            line[out.columns - 1] = cellText(r.at(fields - 1), backend);
        out.lines.push_back(std::move(line));
        return true;
    });
    return out;
}

QStringList fieldNamesAsWritten(const QString &sql, const QStringList &driverNames) {
    QStringList out;
    // The select list: up to the first FROM outside brackets.
    int depth = 0;
    int end = sql.size();
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 &&
                 sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
                 (i == 0 || !sql.at(i - 1).isLetterOrNumber()) &&
                 (i + 4 >= sql.size() || !sql.at(i + 4).isLetterOrNumber())) {
            end = i;
            break;
        }
    }
    const QString selectList = sql.left(end);
    for (const QString &name : driverNames) {
        const QRegularExpression word(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
            QRegularExpression::CaseInsensitiveOption);
        QString spelled = name;
        auto it = word.globalMatch(selectList);
        while (it.hasNext())
            spelled = it.next().captured(0); // the last mention: an alias wins over the column
        out << spelled;
    }
    return out;
}

void readSubListLines(const platform::Db &db, const LookupQuery &query, bool keepCode,
                      SubListLines &into) {
    into.columns = 7;
    if (query.isEmpty())
        return;
    const Backend backend = db.backend();
    int fields = -1;
    bool lastIsParty = false;
    db.forEach(query.sql, query.params, [&](const Row &r) {
        if (fields < 0) {
            fields = r.size();
            QStringList names;
            for (int i = 0; i < fields; ++i)
                names << r.columnName(i);
            if (backend == Backend::Postgres)
                names = fieldNamesAsWritten(query.sql, names);
            lastIsParty = fields > 0 && names.last() == QLatin1String("PRTYCODE");
        }
        QStringList line;
        for (int c = 0; c < 7; ++c)
            line << QString();
        // A seventh field would land in the kind column: only six are listed.
        for (int f = 0; f < fields && f < 6; ++f)
            line[f] = cellText(r.at(f), backend);
        if (keepCode)
            line[6] = fields > 0 ? cellText(r.at(fields - 1), backend) : QString();
        else
            line[6] = lastIsParty ? QStringLiteral("0002") : QStringLiteral("0011");
        into.lines.push_back(std::move(line));
        return true;
    });
}

} // namespace tarvik::lookup
