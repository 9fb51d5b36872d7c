/*
 * Turns a PanelPlan into live widgets and serves them while the report window is used. buildPanel
 * creates the frame, and buildRows and buildField fill it, wiring the small buttons to the pick
 * list or the calendar. Once the window's OK is pressed, datesPass checks the boxes and
 * printReport runs the build function and prints. Session values such as the open year come from
 * the shared run-time state. Positions are in twips, and pixel positions read back from widgets
 * are multiplied by 15.
 */
#include "reports/common/forms/ReportPanel.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/ShortDateFormat.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormBuilder.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarvik::reports::common::forms {

using core::twipsToPixels;
using platform::dates::toDisplay;

// The values are matched to OpenYear's members by position, so the order must follow that struct.
// The state is read at each call, but a box keeps the default it was given when built.
OpenYear openYear() {
    const auto &s = core::rt();
    return {s.vdSDATE, s.vdEDATE, s.vdProgramDate, s.vdReportFrom, s.vdReportTo};
}

QLabel *caption(QWidget *parent, const QString &name, const QString &text, int left, int top,
                int width) {
    return core::namedChildAt<QLabel>(parent, name, left, top, width, 285, text);
}

QLineEdit *box(QWidget *parent, const QString &name, int left, int top, int width) {
    return core::namedChildAt<QLineEdit>(parent, name, left, top, width, 300);
}

// The explicit hide keeps the box out of sight when the panel itself is shown later.
QLineEdit *codeBox(QWidget *parent, const QString &name) {
    auto *b = core::namedChild<QLineEdit>(parent, name);
    b->hide();
    return b;
}

// With tab focus only, a mouse click on the button leaves the focus where it was, while the
// keyboard can still reach it.
QPushButton *smallButton(QWidget *parent, const QString &name, int left, int top,
                         QStyle::StandardPixmap icon) {
    auto *b = core::namedChildAt<QPushButton>(parent, name, left, top, 350, 300);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

static QPushButton *footButton(QWidget *parent, const QString &name, int left, int top,
                               const QString &text, QStyle::StandardPixmap icon) {
    auto *b = core::namedChildAt<QPushButton>(parent, name, left, top, 1000, 380, text);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

QPushButton *okButton(QWidget *parent, const QString &name, int left, int top) {
    return footButton(parent, name, left, top, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
}

QPushButton *cancelButton(QWidget *parent, const QString &name, int left, int top) {
    return footButton(parent, name, left, top, QStringLiteral("Cancel"),
                      QStyle::SP_DialogCancelButton);
}

QLabel *heading(QWidget *parent, const QString &name, const QString &text, int width) {
    QLabel *l = caption(parent, name, text, 150, 100, width);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// One field's box (or list of choices) and its button, placed at `left` on the row's top.
static void buildField(QWidget *window, QWidget *into, const Field &f, int left, int top, int width,
                       const CalendarPlace &calendar) {
    if (f.name.isEmpty())
        return;
    const OpenYear year = openYear();
    // A field with choices becomes a combo box and ends here: its button, code box, date default
    // and index are not used.
    if (!f.choices.isEmpty()) {
        auto *c =
            core::namedChildAt<QComboBox>(into, f.name, left, top, f.width ? f.width : width, 300);
        c->addItems(f.choices);
        // The items must be in before the index is set, since an empty combo box has nothing to
        // select.
        c->setCurrentIndex(f.chosen);
        return;
    }
    QLineEdit *b = box(into, f.name, left, top, f.width ? f.width : width);
    // Elements of a control array share one name; Control tells them apart by this property.
    if (f.index >= 0)
        b->setProperty("Index", f.index);
    if (f.date != DateDefault::None)
        b->setText(toDisplay(defaultDate(f.date, year)));
    if (!f.code.isEmpty())
        codeBox(into, f.code);
    if (f.button.isEmpty())
        return;
    QPushButton *button = smallButton(into, f.button, 0, top,
                                      f.calendar ? QStyle::SP_FileDialogDetailedView
                                                 : QStyle::SP_FileDialogContentsView);
    // The button is created at left 0 and moved once the box has its pixel geometry. A box at x
    // 100, 160 wide, has right() 259, so the button starts at 260, touching it.
    button->move(b->geometry().right() + 1, b->y());
    // The list or key is copied into the handler because the plan may be gone by the time of the
    // click. A pick list takes precedence over a calendar.
    if (f.pick)
        QObject::connect(
            button, &QPushButton::clicked, window,
            [window, list = *f.pick, b, button] { openPickList(window, list, b, button); });
    else if (f.calendar)
        QObject::connect(button, &QPushButton::clicked, window,
                         [window, key = *f.calendar, b, button, calendar] {
                             // mapTo needs `window` to be an ancestor of the box, so `into` must
                             // lie inside it. The left comes from the box and the top from the
                             // button. With the default place, a box at x 100 and a button at y 36
                             // give left 100*15+150=1650 and top 36*15+2100=2640.
                             const QPoint at = b->mapTo(window, QPoint());
                             const QPoint by = button->mapTo(window, QPoint());
                             const QPoint origin = calendar.withWindow ? window->pos() : QPoint();
                             core::forms::ClassFormSeting::shared().SetMonthView(
                                 qint64(origin.y() + by.y()) * 15 + calendar.dy,
                                 qint64(origin.x() + at.x()) * 15 + calendar.dx, window, key);
                         });
}

void buildRows(QWidget *window, QWidget *into, const std::vector<ParamRow> &rows,
               const PanelLayout &layout, const CalendarPlace &calendar) {
    int line = layout.firstLine;
    for (const ParamRow &r : rows) {
        const int top = r.top >= 0 ? r.top : layout.firstTop + line * layout.step;
        // A row with its own top still uses up its line. With the default layout the rows fall at
        // 550, 950 and 1350; if the second gives top 700, the third stays at 1350.
        ++line;
        if (!r.captionName.isEmpty()) {
            QLabel *l = caption(into, r.captionName, r.caption, layout.captionLeft, top,
                                r.captionWidth ? r.captionWidth : layout.captionWidth);
            if (r.captionIndex >= 0)
                l->setProperty("Index", r.captionIndex);
        }
        buildField(window, into, r.from, layout.fromLeft, top, layout.boxWidth, calendar);
        buildField(window, into, r.to, layout.toLeft, top, layout.boxWidth, calendar);
        for (const Option &o : r.options) {
            // Option buttons with the same parent exclude one another in Qt, so those of all rows
            // in `into` form one group. Two independent choices need separate parents.
            QAbstractButton *b = o.radio ? static_cast<QAbstractButton *>(new QRadioButton(into))
                                         : new QCheckBox(into);
            b->setObjectName(o.name);
            b->setText(o.caption);
            b->setGeometry(twipsToPixels(o.left), twipsToPixels(top), twipsToPixels(o.width),
                           twipsToPixels(300));
            b->setChecked(o.checked);
        }
    }
}

QFrame *buildPanel(QWidget *window, const PanelPlan &plan, const CalendarPlace &calendar,
                   QWidget *parent) {
    QFrame *f = core::panelFrame(parent ? parent : window, plan.name.toLatin1().constData(),
                                 plan.width, plan.height);
    if (!plan.headingName.isEmpty())
        heading(f, plan.headingName, plan.heading);
    buildRows(window, f, plan.rows, plan.layout, calendar);
    if (!plan.ok.isEmpty())
        okButton(f, plan.ok, plan.okLeft, plan.buttonsTop);
    // Cancel only hides the frame, so typed values are still there when it is shown again. It sits
    // 1200 twips right of OK, which is 1000 wide, leaving a gap of 200. OK is not connected here;
    // that is left to the window.
    if (!plan.cancel.isEmpty())
        QObject::connect(cancelButton(f, plan.cancel, plan.okLeft + 1200, plan.buttonsTop),
                         &QPushButton::clicked, f, &QWidget::hide);
    return f;
}

void openPickList(QWidget *caller, const QString &sql, const QString &heading, const QString &key,
                  qint64 topTwips, qint64 leftTwips, bool modal) {
    QString text = sql;
    // Only a statement with exactly this wording is redirected, which is how customers() writes
    // it. Supplier lists carry =1 and keep their table.
    if (core::rt().vbExtCustomer && text.contains(QLatin1String("QEL0002 WHERE PRTYCUSTORSUPP=0")))
        text.replace(QStringLiteral("FROM QEL0002"), QStringLiteral("FROM CQEL0002"));
    // This runs inside button handlers, and an exception must not escape into Qt's event loop.
    try {
        lookup::showInvList(caller, text, heading, key, topTwips, leftTwips, modal);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, caller);
    }
}

void openPickList(QWidget *caller, const PickList &list, const QWidget *box,
                  const QWidget *button) {
    const QPoint at = box->mapTo(caller, QPoint());
    const QPoint by = button->mapTo(caller, QPoint());
    qint64 left = qint64(caller->x() + at.x()) * 15 + list.dx;
    qint64 top = qint64(by.y()) * 15 + list.dy;
    // With the window at (100, 50), the box at x 100, the button at y 40 and 20 high, and no
    // offsets, left is 200*15=3000. Top is 600+70*15=1650 for Beside, 1350 for NoHeight and 900
    // for NoWindowTop. Fixed discards both sums.
    switch (list.anchor) {
    case Anchor::Beside:
        top += qint64(caller->y() + button->height()) * 15;
        break;
    case Anchor::NoHeight:
        top += qint64(caller->y()) * 15;
        break;
    case Anchor::NoWindowTop:
        top += qint64(button->height()) * 15;
        break;
    case Anchor::Fixed:
        left = list.dx;
        top = list.dy;
        break;
    }
    openPickList(caller, list.sql, list.heading, list.key, top, left, list.modal);
    if (list.tabAfter)
        core::sendKeys(QStringLiteral("{TAB}"), caller);
}

bool datesPass(QWidget *window, std::initializer_list<QLineEdit *> boxes, DateRule rule) {
    QStringList texts;
    for (const QLineEdit *b : boxes)
        texts << b->text();
    const auto refusal = checkDates(texts, rule, openYear());
    if (!refusal) {
        // Passed dates are shown as the program writes them, which every later reading takes.
        for (QLineEdit *b : boxes)
            if (const QDate d = core::parseDateText(b->text()); d.isValid())
                b->setText(toDisplay(d));
        return true;
    }
    platform::Messages::inform(refusal->message, core::programTitle(),
                               rule == DateRule::FilledAreDates ? window : nullptr);
    // The refusal's index fits `boxes` because the texts were collected in the same order, one for
    // each box.
    std::data(boxes)[refusal->box]->setFocus();
    return false;
}

// Without `notBefore` there is no lower limit. A real date that lies too early gets the same
// message as an unreadable one, and its text is replaced too.
bool acceptDate(QWidget *window, QLineEdit *box, QLineEdit *notBefore) {
    if (const auto d = enteredDate(box->text(), notBefore ? notBefore->text() : QString())) {
        box->setText(toDisplay(*d));
        return true;
    }
    platform::Messages::inform(QStringLiteral("Invalid Date"), core::programTitle(), window);
    box->setText(toDisplay(core::rt().vdProgramDate));
    box->setFocus();
    return false;
}

// Text that does not convert to a whole number gives 0, so 0 cannot be told from a stored zero.
qint64 codeOf(const QLineEdit *codeBox) {
    return core::valueText(codeBox->text()).toLongLong();
}

// A box whose Tag was never set gives an empty string.
QString tagOf(const QLineEdit *box) {
    return box->property("Tag").toString();
}

void printReport(QWidget *window, const std::function<ReportRun()> &build, const QString &title,
                 const std::function<void()> &beforePrint) {
    ReportRun run;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        run = build();
    } catch (const platform::UserError &e) {
        error = e.message();
    }
    // The normal cursor returns before a message or `beforePrint` can appear.
    QApplication::restoreOverrideCursor();
    // An error leaves `run` empty and is shown under the program's title, while a refusal uses
    // `title`. A print wins over a refusal if both are set, and a run with neither ends silently.
    if (run.print && error.isEmpty()) {
        if (beforePrint)
            beforePrint();
        engine::printTemplate(*run.print);
    } else if (!error.isEmpty()) {
        platform::Messages::show(error, core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, window);
    } else if (!run.refusal.isEmpty()) {
        platform::Messages::inform(run.refusal, title, window);
    }
}

} // namespace tarvik::reports::common::forms
