/*
 * Turns the filled boxes of a folder search into one SQL condition with the values for its
 * placeholders. folderSearchCondition hands its clauses to ConditionBuilder, which joins them with
 * AND, so each further criterion narrows the result. Clauses name FolderMaster and Invoice
 * directly, so the statement using the condition must have both in its FROM; passengers, air
 * segments and tickets are reached through sub-queries. checkedDateText and checkedAmountText tidy
 * typed text: an empty box gives an empty string, unreadable text gives nullopt.
 */
#include "travel/reference/FolderSearch.h"

#include "core/session/ShortDateFormat.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Errors.h"

namespace tarvik::travel::reference {

namespace {

namespace dates = platform::dates;

// Text and values grow together. Placeholders are bound by position, so a clause's values must be
// added with it and in the order of its question marks.
class ConditionBuilder {
public:
    void add(const QString &sql, const QVariantList &values = {}) {
        if (!out_.sql.isEmpty())
            out_.sql += QStringLiteral(" AND ");
        out_.sql += sql;
        out_.values += values;
    }
    // Moves the condition out, so the builder is not to be used afterwards.
    SearchCondition take() { return std::move(out_); }

private:
    SearchCondition out_;
};

bool searchFilled(const QString &text) {
    return !text.trimmed().isEmpty();
}

// A name box: a pattern when it holds "*", else the exact trimmed text.
void addNameCondition(QString &sql, QVariantList &values, const QString &column,
                      const QString &typed) {
    // A blank box adds nothing, so the text may still be empty after the call; callers test for
    // that before using it.
    if (!searchFilled(typed))
        return;
    if (!sql.isEmpty())
        sql += QStringLiteral(" AND ");
    // The pattern branch ignores case through UPPER on both sides; the exact branch leaves case to
    // the column's own comparison. The ESCAPE clause is needed because likePattern puts a
    // backslash before characters meant literally.
    if (typed.contains(u'*')) {
        sql += QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '\\'").arg(column);
        values << likePattern(typed.trimmed());
    } else {
        sql += column + QStringLiteral(" = ?");
        values << typed.trimmed();
    }
}

// A sub-query over a detail table of the folder.
QString existsIn(const QString &table, const QString &condition) {
    // EXISTS yields a folder once however many detail rows match, where a join would repeat it.
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %1.FOLDERNO = FolderMaster.FOLDERNO "
                          "AND %2)")
        .arg(table, condition);
}

} // namespace

// Only "*" acts as a wildcard; SQL's own wildcards and the backslash are escaped. "SM*_A" becomes
// "SM%\_A", which matches a real underscore before the A.
QString likePattern(const QString &typed) {
    QString out;
    out.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        if (c == u'*')
            out += u'%';
        else if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\' + QString(c);
        else
            out += c;
    }
    return out;
}

SearchCondition folderSearchCondition(const FolderSearch &s) {
    ConditionBuilder where;
    if (searchFilled(s.folderNo))
        where.add(QStringLiteral("FolderMaster.FOLDERNO = ?"), {s.folderNo.trimmed()});
    // A range counts only when both ends are valid dates; one end alone sets no limit. BETWEEN
    // includes both days.
    if (s.invDateFrom.isValid() && s.invDateTo.isValid())
        where.add(QStringLiteral("Invoice.INVDATE BETWEEN ? AND ?"),
                  {dates::toVariant(s.invDateFrom), dates::toVariant(s.invDateTo)});
    // COALESCE matters for a folder without a status: Null <> -1 is unknown, not true, and would
    // drop it.
    if (s.status > 0)
        where.add(QStringLiteral("FolderMaster.STATUS = ?"), {s.status});
    else // "All": every folder, an open one (0 or no status yet) too
        where.add(QStringLiteral("COALESCE(FolderMaster.STATUS, 0) <> -1"));
    // With the code filled, the customer name is not searched at all. Text that is no whole number
    // becomes "1 = 0", which has no placeholder and so gets no value.
    if (s.customerCodeFilled) {
        bool ok = false;
        const qint64 party = s.partyCode.trimmed().toLongLong(&ok);
        // An unknown code finds no folder.
        where.add(ok ? QStringLiteral("FolderMaster.PRTYCODE = ?") : QStringLiteral("1 = 0"),
                  ok ? QVariantList{party} : QVariantList{});
    } else {
        QString sql;
        QVariantList values;
        addNameCondition(sql, values, QStringLiteral("FolderMaster.CUSTOMERNAME"), s.customerName);
        if (!sql.isEmpty())
            where.add(sql, values);
    }
    {
        // Both names on the same passenger, as one passenger row is searched.
        QString sql;
        QVariantList values;
        addNameCondition(sql, values, QStringLiteral("PassengerMaster.FIRSTNAME"), s.firstName);
        addNameCondition(sql, values, QStringLiteral("PassengerMaster.LASTNAME"), s.lastName);
        // One sub-query around both names: with John Smith and Mary Brown in a folder, a search
        // for John Brown does not find it, as two separate sub-queries would.
        if (!sql.isEmpty())
            where.add(existsIn(QStringLiteral("PassengerMaster"), sql), values);
    }
    if (s.depDateFrom.isValid() && s.depDateTo.isValid())
        where.add(QStringLiteral("FolderMaster.FOLDERDATE BETWEEN ? AND ?"),
                  {dates::toVariant(s.depDateFrom), dates::toVariant(s.depDateTo)});
    if (searchFilled(s.pnrLocation))
        where.add(
            existsIn(QStringLiteral("AirSegDetails"), QStringLiteral("AirSegDetails.PNRNO = ?")),
            {s.pnrLocation.trimmed()});
    if (searchFilled(s.invoiceNo))
        where.add(QStringLiteral("Invoice.INVOICENO = ?"),
                  {qint64(core::leadingNumber(s.invoiceNo.trimmed()))});
    if (searchFilled(s.destination))
        where.add(QStringLiteral("FolderMaster.DESTINAION = ?"), {s.destination.trimmed()});
    if (searchFilled(s.bookedBy))
        where.add(QStringLiteral("UPPER(FolderMaster.BOOKEDBY) = ?"),
                  {s.bookedBy.trimmed().toUpper()});
    // Tests whether the amounts are given, not their size, so 0 is a valid limit.
    if (s.amountFrom && s.amountTo)
        where.add(QStringLiteral("Invoice.NETAMOUNT BETWEEN ? AND ?"),
                  {s.amountFrom->toVariant(), s.amountTo->toVariant()});
    if (searchFilled(s.ticketNo))
        where.add(existsIn(QStringLiteral("AirTicketDetails"),
                           QStringLiteral("AirTicketDetails.TICKETNO = ?")),
                  {s.ticketNo.trimmed()});
    // The status test adds a clause in either branch, so the condition is never empty, even with
    // all boxes blank.
    return where.take();
}

std::optional<QString> checkedDateText(const QString &text) {
    if (!searchFilled(text))
        return QString();
    const QDate d = core::parseDateText(text.trimmed());
    if (!d.isValid())
        return std::nullopt;
    return dates::toDisplay(d);
}

std::optional<QString> checkedAmountText(const QString &text) {
    if (!searchFilled(text))
        return QString();
    // parseNumber can fail in two ways, by an empty result or by throwing, and both end as nullopt
    // for the caller.
    try {
        const auto m = platform::Money::parseNumber(text.trimmed());
        if (!m)
            return std::nullopt;
        return m->toString(2);
    } catch (const platform::UserError &) {
        return std::nullopt; // a number beyond the amounts' range is no amount
    }
}

} // namespace tarvik::travel::reference
