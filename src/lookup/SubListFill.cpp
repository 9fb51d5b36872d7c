#include "lookup/SubListFill.h"

#include "core/ui/TextTableModel.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvik::lookup {

using platform::Backend;

SubListLines readInvListLines(const platform::Db &db, const LookupQuery &query) {
    SubListLines out;
    out.columns = 6;
    if (query.isEmpty())
        return out;
    const Backend backend = db.backend();
    int fields = -1;
    db.forEachRecord(query.sql, query.params, [&](const QSqlQuery &q) {
        if (fields < 0) {
            fields = q.record().count();
            out.columns = qMax(fields + 1, 5);
            out.cells.reserve(size_t(out.columns) * 4096);
        }
        const size_t start = out.cells.size();
        for (int f = 0; f < out.columns - 1; ++f)
            out.cells.push_back(f < fields && f < 4 ? core::listCellText(q.value(f), backend)
                                                    : QString());
        // The key: the last field, as the dialog returns it.
        if (fields <= 0)
            out.cells.emplace_back();
        else if (fields - 1 < 4)
            out.cells.push_back(out.cells[start + size_t(fields - 1)]);
        else
            out.cells.push_back(core::listCellText(q.value(fields - 1), backend));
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
    QString kind;
    db.forEachRecord(query.sql, query.params, [&](const QSqlQuery &q) {
        if (fields < 0) {
            const QSqlRecord record = q.record();
            fields = record.count();
            QStringList names;
            for (int i = 0; i < fields; ++i)
                names << record.fieldName(i);
            if (backend == Backend::Postgres)
                names = fieldNamesAsWritten(query.sql, names);
            const bool lastIsParty = fields > 0 && names.last() == QLatin1String("PRTYCODE");
            kind = lastIsParty ? QStringLiteral("0002") : QStringLiteral("0011");
        }
        const size_t start = into.cells.size();
        into.cells.resize(start + 7);
        QString *line = into.cells.data() + start;
        // A seventh field would land in the kind column: only six are listed.
        for (int f = 0; f < fields && f < 6; ++f)
            line[f] = core::listCellText(q.value(f), backend);
        if (keepCode)
            line[6] = fields <= 0      ? QString()
                      : fields - 1 < 6 ? line[fields - 1]
                                       : core::listCellText(q.value(fields - 1), backend);
        else
            line[6] = kind;
        return true;
    });
}

} // namespace tarvik::lookup
