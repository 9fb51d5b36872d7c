#pragma once

#include "reports/common/ReportParameters.h"
#include "reports/engine/TemplatePrint.h"

#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik::reports::common::forms {

// The report windows' panel kit: builds a panel's widgets from its PanelPlan (ReportParameters.h),
// opens its pick lists and calendars, checks its dates and prints through the one print call:
//
//     QFrame *f = buildPanel(this, pettyCashPanel());   // boxes, picks, calendars, defaults
//     if (!datesPass(this, {txtPCDFrom, txtPCDTo}, DateRule::FilledAreDates))
//         return;
//     printReport(this, [&] { return ReportRun{pettyCashPrint(choice)}; }, TravelReportTitle);
//
// The widgets carry their given names; a window reaches them through Control members, found by
// name in the window on first use.

// A window's control by its given name (and index, for an element of a control array).
template <typename W> class Control {
public:
    Control(QWidget *window, const char *name, int index = -1)
        : window_(window), name_(name), index_(index) {}
    W *get() const {
        if (!widget_)
            for (W *w : window_->findChildren<W *>(QString::fromLatin1(name_)))
                if (index_ < 0 || w->property("Index").toInt() == index_) {
                    widget_ = w;
                    break;
                }
        return widget_;
    }
    operator W *() const { return get(); }
    W *operator->() const { return get(); }

private:
    QWidget *window_;
    const char *name_;
    int index_;
    mutable QPointer<W> widget_;
};

// The window's open year and report period, from the run-time state.
OpenYear openYear();

// A panel: its frame (hidden, in `parent` or else the window), heading, rows and OK and Cancel;
// Cancel hides it. Its picks and calendars open beside `window`'s boxes, placed as `calendar` says.
struct CalendarPlace {
    bool withWindow = false; // add the window's own position
    int dx = 150, dy = 2100; // twips from the box's left and the button's top
};
QFrame *buildPanel(QWidget *window, const PanelPlan &plan, const CalendarPlace &calendar = {},
                   QWidget *parent = nullptr);
// Rows into `into` (a panel or a page of its tabs), their defaults set.
void buildRows(QWidget *window, QWidget *into, const std::vector<ParamRow> &rows,
               const PanelLayout &layout, const CalendarPlace &calendar = {});

// Single controls, placed in twips.
QLabel *caption(QWidget *parent, const QString &name, const QString &text, int left, int top,
                int width = 1300);
QLineEdit *box(QWidget *parent, const QString &name, int left, int top, int width = 2400);
QLineEdit *codeBox(QWidget *parent, const QString &name); // hidden
QPushButton *smallButton(QWidget *parent, const QString &name, int left, int top,
                         QStyle::StandardPixmap icon);
QPushButton *okButton(QWidget *parent, const QString &name, int left, int top);
QPushButton *cancelButton(QWidget *parent, const QString &name, int left, int top);
QLabel *heading(QWidget *parent, const QString &name, const QString &text = {}, int width = 5000);

// Opens a pick list for `caller`, shown when it lists a row; customer lists read the companion's
// table when the installation keeps its customers there. A database error is shown.
void openPickList(QWidget *caller, const QString &sql, const QString &heading, const QString &key,
                  qint64 topTwips, qint64 leftTwips, bool modal);
// The same, placed as the list says beside `box` and its `button`.
void openPickList(QWidget *caller, const PickList &list, const QWidget *box, const QWidget *button);

// False, after the rule's message with the focus on the box, when a box fails the rule.
bool datesPass(QWidget *window, std::initializer_list<QLineEdit *> boxes, DateRule rule);
// Enter in a date box: the date rewritten, or "Invalid Date" with the working date put back.
bool acceptDate(QWidget *window, QLineEdit *box, QLineEdit *notBefore = nullptr);

// The code a pick left in a hidden code box, or in a box's Tag (0 when none).
qint64 codeOf(const QLineEdit *codeBox);
QString tagOf(const QLineEdit *box);

// What a report's OK gives: the print, or the refusal to show instead.
struct ReportRun {
    std::optional<engine::TemplatePrint> print;
    QString refusal;
};
// The one print call of the report windows: the wait cursor while `build` runs; its refusal or
// a database error is shown (titled `title`), else `beforePrint` runs and the template prints.
void printReport(QWidget *window, const std::function<ReportRun()> &build, const QString &title,
                 const std::function<void()> &beforePrint = {});

} // namespace tarvik::reports::common::forms
