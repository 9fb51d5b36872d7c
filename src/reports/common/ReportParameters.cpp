/*
 * Holds the rules of a report's parameter panel as plain values, with no widget involved. Small
 * functions build fields, options and pick lists, which a window gathers into a PanelPlan for the
 * panel builder to turn into controls. The date functions take the typed texts back, parse them
 * through parseDateText and judge them against the OpenYear passed in. Nothing is kept between
 * calls, so a result depends on the arguments alone.
 */
#include "reports/common/ReportParameters.h"

#include "core/session/ShortDateFormat.h"
#include "platform/Dates.h"

namespace tarvik::reports::common {

// Every date box of a report reads a typed date one way ("01/Apr/2026", "01/04/2026", ISO).
using core::parseDateText;

QDate defaultDate(DateDefault d, const OpenYear &year) {
    switch (d) {
    case DateDefault::Working:
        return year.working;
    case DateDefault::YearStart:
        return year.start;
    case DateDefault::YearEnd:
        return year.end;
    case DateDefault::ReportFrom:
        return year.reportFrom;
    case DateDefault::ReportTo:
        return year.reportTo;
    case DateDefault::None:
        break;
    }
    // None yields a null date; buildField tests for None first and leaves such a box empty.
    return {};
}

// Stops at the first failing box. The index returned is the position in `texts`, which datesPass
// uses to find the box to focus, so callers must keep both in the same order.
std::optional<DateRefusal> checkDates(const QStringList &texts, DateRule rule,
                                      const OpenYear &year) {
    for (int i = 0; i < texts.size(); ++i) {
        const QString &t = texts[i];
        if (rule == DateRule::FilledAreDates) {
            if (!t.trimmed().isEmpty() && !parseDateText(t).isValid())
                return DateRefusal{i, QStringLiteral("Invalid Date")};
            continue;
        }
        if (rule == DateRule::FilledAreValid && t.trimmed().isEmpty())
            continue;
        const QDate d = parseDateText(t);
        if (!d.isValid())
            return DateRefusal{i, QStringLiteral("Invalid Date.           ")};
        // Both ends belong to the year: with a year ending 31/03/2027, that day passes and
        // 01/04/2027 is refused.
        if (rule == DateRule::InOpenYear && (d < year.start || d > year.end))
            return DateRefusal{i, QStringLiteral("Date should be within the Financial Year.")};
    }
    return std::nullopt;
}

// A date equal to `notBefore` is accepted. A `notBefore` that does not parse sets no lower limit.
std::optional<QDate> enteredDate(const QString &text, const QString &notBefore) {
    const QDate d = parseDateText(text);
    const QDate floor = parseDateText(notBefore);
    if (!d.isValid() || (floor.isValid() && d < floor))
        return std::nullopt;
    return d;
}

// One empty box voids the other as well, giving two null dates. Filled texts are not validated
// here, so run checkDates first.
std::pair<QDate, QDate> dateRange(const QString &from, const QString &to) {
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return {};
    return {parseDateText(from), parseDateText(to)};
}

QString listHeading(std::initializer_list<std::pair<const char *, int>> captions) {
    QString h;
    // The "<" counts towards the width and the "|" does not: {"Code", 36} gives "<Code" plus 31
    // blanks, then "|". A caption longer than its width is kept whole.
    for (const auto &[text, width] : captions)
        h += (u'<' + QString::fromLatin1(text)).leftJustified(width, u' ') + u'|';
    return h;
}

PickList ListSource::pick(const QString &key, int dx, int dy, Anchor anchor, bool modal) const {
    return {sql, heading, key, dx, dy, anchor, modal};
}

// `order` follows the number directly, so it needs its leading blank. openPickList looks for this
// exact wording with =0 to switch customer tables; change both together.
static ListSource parties(int kind, const QString &order) {
    return {QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM QEL0002 WHERE "
                           "PRTYCUSTORSUPP=%1")
                    .arg(kind) +
                order,
            listHeading({{kind == 0 ? "Customer Name" : "Supplier Name", 71}, {"Code", 36}})};
}

ListSource customers(const QString &order) {
    return parties(0, order);
}

ListSource suppliers(const QString &order) {
    return parties(1, order);
}

ListSource products() {
    return {QStringLiteral("SELECT PMNAME,PMCODE,PMCODE,PMCODE FROM QEL0004 ORDER BY PMCODE"),
            listHeading({{"Product Name", 70}, {"Code", 36}})};
}

ListSource folders() {
    return {
        QStringLiteral(
            "SELECT FOLDERNO,CUSTOMERNAME,FOLDERNO,FOLDERNO FROM FOLDERMASTER ORDER BY FOLDERNO"),
        listHeading({{"Folder No", 67}, {"Customer Name", 45}})};
}

ListSource users() {
    return {QStringLiteral("SELECT UNAME,UID FROM USERS"),
            listHeading({{"User Name", 67}, {"Id", 34}})};
}

ListSource branches() {
    return {QStringLiteral("SELECT BRNAME,BRID,BRID,BRID FROM BRANCH ORDER BY BRID;"),
            listHeading({{"Branch Name", 79}, {"ID", 23}})};
}

ListSource airlines() {
    return {
        QStringLiteral("SELECT AIRNAME,AIRID,AIRWAYSCODE,AIRID FROM AIRWAYSMASTER ORDER BY AIRID"),
        listHeading({{"Airline Name", 70}, {"Code", 36}})};
}

Field dateField(const QString &name, const QString &button, const QString &calendarKey,
                DateDefault date) {
    return {.name = name, .button = button, .calendar = calendarKey, .date = date};
}

Field pickField(const QString &name, const QString &button, const PickList &pick,
                const QString &code) {
    return {.name = name, .button = button, .code = code, .pick = pick};
}

Field choiceField(const QString &name, const QStringList &choices, int chosen, int width) {
    return {.name = name, .choices = choices, .chosen = chosen, .width = width};
}

// Here `checked` comes before `width`, while check() has them the other way round. A bool and an
// int convert silently, so swapped arguments still compile.
Option radio(const QString &name, const QString &caption, int left, bool checked, int width) {
    return {name, caption, left, width, checked, true};
}

Option check(const QString &name, const QString &caption, int left, int width, bool checked) {
    return {name, caption, left, width, checked, false};
}

ParamRow optionRow(std::vector<Option> options, int top) {
    ParamRow r;
    r.options = std::move(options);
    r.top = top;
    return r;
}

std::vector<std::pair<QString, DateDefault>> PanelPlan::dateBoxes() const {
    std::vector<std::pair<QString, DateDefault>> boxes;
    // A box counts as a date box by having a calendar, even when its default is None. From comes
    // before To.
    for (const ParamRow &r : rows)
        for (const Field *f : {&r.from, &r.to})
            if (f->calendar)
                boxes.emplace_back(f->name, f->date);
    return boxes;
}

} // namespace tarvik::reports::common
