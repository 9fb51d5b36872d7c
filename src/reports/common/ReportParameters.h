#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::reports::common {

// A report window's parameter panel as plain values, with no widget: its rows (a caption and a
// From and a To field: a date box with its calendar, a name box with its pick list and hidden code
// box, a list of choices), its options (summary or detail, orientation...), where its dates start,
// and the checks its dates pass. The panel builder (forms/ReportPanel.h) makes the widgets from it;
// a test reads it without a window:
//
//     PanelPlan p{"FrPettyCash", "Label56", "Petty Cash", 7600, 2700};
//     p.rows = {{"lblPCDate", "Date", dateField("txtPCDFrom", "cmdPCDFrom", "txtPCDFrom"),
//                dateField("txtPCDTo", "cmdPCDTo", "txtPCDTo")}};
//     if (auto refusal = checkDates({from, to}, DateRule::FilledAreDates, year)) ...
//
// A date check refuses at the first box that fails, naming it; the message is the window's own.

// The open year and the dates a panel's boxes start from.
struct OpenYear {
    QDate start, end;           // the financial year
    QDate working;              // the program's working date
    QDate reportFrom, reportTo; // the report period
};
enum class DateDefault { None, Working, YearStart, YearEnd, ReportFrom, ReportTo };
QDate defaultDate(DateDefault d, const OpenYear &year);

// How a panel checks its date boxes at OK.
enum class DateRule {
    FilledAreDates, // an empty box passes, a filled one must be a date ("Invalid Date")
    FilledAreValid, // the same, said as the data checks say it ("Invalid Date.           ")
    AreValid,       // every box must be a date ("Invalid Date.           ")
    InOpenYear,     // every box a date of the open year
};
struct DateRefusal {
    int box = 0; // the index of the box that fails
    QString message;
};
std::optional<DateRefusal> checkDates(const QStringList &texts, DateRule rule,
                                      const OpenYear &year);
// Enter in a date box: the date typed, or none when it is no date or lies before `notBefore`
// (when that is a date).
std::optional<QDate> enteredDate(const QString &text, const QString &notBefore = {});
// A range as the reports take it: both dates, or neither when a box is empty.
std::pair<QDate, QDate> dateRange(const QString &from, const QString &to);

// A pick list: its statement and heading, the key its return rows answer to, and where it opens,
// in twips: beside the box (dx from the box's left in the window, dy below the pick button, with or
// without the window's own top and the button's height), or at the fixed place (dx, dy).
enum class Anchor { Beside, NoHeight, NoWindowTop, Fixed };
struct PickList {
    QString sql, heading, key;
    int dx = 0, dy = 0;
    Anchor anchor = Anchor::Beside;
    bool modal = false;
    bool tabAfter = false; // the list's button sends Tab itself once it is shown
};
// A list's heading: each caption after "<", padded to its width, joined and closed by "|".
QString listHeading(std::initializer_list<std::pair<const char *, int>> captions);

// The lists the report panels share. `order` is added as it stands (" ORDER BY PRTYCODE").
struct ListSource {
    QString sql, heading;
    PickList pick(const QString &key, int dx, int dy, Anchor anchor = Anchor::Beside,
                  bool modal = false) const;
};
ListSource customers(const QString &order = {});
ListSource suppliers(const QString &order = {});
ListSource products();
ListSource folders();
ListSource users();
ListSource branches();
ListSource airlines();

// One field of a row: a box (or a list of choices) with its pick or calendar button.
struct Field {
    QString name;                    // the box's given name; empty: no field
    QString button;                  // its pick or calendar button; empty: none
    QString code;                    // the hidden box a pick writes the code into; empty: none
    std::optional<PickList> pick;    // the list the button opens
    std::optional<QString> calendar; // the calendar key the button opens with
    DateDefault date = DateDefault::None;
    QStringList choices; // a list of choices instead of a box
    int chosen = 0;
    int width = 0;  // twips; 0: the layout's
    int index = -1; // the element of a control array
};
Field dateField(const QString &name, const QString &button, const QString &calendarKey,
                DateDefault date = DateDefault::Working);
Field pickField(const QString &name, const QString &button, const PickList &pick,
                const QString &code = {});
Field choiceField(const QString &name, const QStringList &choices, int chosen = 0, int width = 0);

// A check box or option button of a panel, on the line of its row.
struct Option {
    QString name, caption;
    int left = 0, width = 1500; // twips
    bool checked = false;
    bool radio = true; // an option button; false: a check box
};
Option radio(const QString &name, const QString &caption, int left, bool checked = false,
             int width = 1500);
Option check(const QString &name, const QString &caption, int left, int width = 1500,
             bool checked = false);

// A row: a caption and up to two fields (From and To), or a line of options. Rows take the
// layout's lines one after another unless a row gives its own top.
struct ParamRow {
    QString captionName, caption; // no caption label when captionName is empty
    Field from, to;
    std::vector<Option> options;
    int top = -1; // twips; -1: the row's line
    int captionIndex = -1;
    int captionWidth = 0; // twips; 0: the layout's
};
ParamRow optionRow(std::vector<Option> options, int top = -1);

// Where a panel's rows go, in twips.
struct PanelLayout {
    int firstLine = 0; // the line of the first row
    int firstTop = 550, step = 400;
    int captionLeft = 150, captionWidth = 1300;
    int fromLeft = 1500, toLeft = 4300, boxWidth = 2400;
};

struct PanelPlan {
    QString name;        // the frame
    QString headingName; // its bold heading; empty: none
    QString heading;
    int width = 7600, height = 4600; // twips
    std::vector<ParamRow> rows;
    PanelLayout layout;
    QString ok, cancel; // the buttons' names; empty: none
    int okLeft = 5200, buttonsTop = 4000;
    // The date boxes of the panel, in row order, with their defaults.
    std::vector<std::pair<QString, DateDefault>> dateBoxes() const;
};

} // namespace tarvik::reports::common
