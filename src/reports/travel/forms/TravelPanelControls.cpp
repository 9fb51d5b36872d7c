/*
 * Builds the small parts that report panels are made of, reads codes and tags back from them, and
 * opens their pick lists. Captions and boxes are placed by row number, and buttons are placed from
 * the box they belong to, so the box has to exist first. The remaining functions work on finished
 * panels: they turn stored codes into values, check typed dates and report a failed lookup to the
 * user.
 */
#include "reports/travel/forms/TravelPanelControls.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::reports::travel::forms {

QLabel *caption(QWidget *parent, const char *name, const char *text, int row, int width) {
    return core::namedAt<QLabel>(parent, name, CaptionLeft, rowTop(row), width, 285,
                                 QString::fromLatin1(text));
}

QLineEdit *box(QWidget *parent, const char *name, int left, int row, int width) {
    return core::namedAt<QLineEdit>(parent, name, left, rowTop(row), width, 300);
}

// A hidden box that keeps the code a pick left beside its name box.
QLineEdit *codeBox(QWidget *parent, const char *name) {
    auto *b = core::namedChild<QLineEdit>(parent, QString::fromLatin1(name));
    b->hide();
    return b;
}

static QPushButton *smallButton(QWidget *parent, const char *name, const QLineEdit *beside,
                                QStyle::StandardPixmap icon) {
    auto *b = core::namedChild<QPushButton>(parent, QString::fromLatin1(name));
    // QRect::right() is left + width - 1, so the + 1 makes the button touch the box: a box at x
    // 100, 50 wide, gives right() 149 and a button at 150. The position is computed once, so the
    // box must already be in place and share the same parent.
    b->setGeometry(beside->geometry().right() + 1, beside->y(), px(ButtonWidth), beside->height());
    b->setIcon(parent->style()->standardIcon(icon));
    // Tab can reach the button, but a mouse click does not take the focus from the box.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QPushButton *pickButton(QWidget *parent, const char *name, const QLineEdit *beside) {
    return smallButton(parent, name, beside, QStyle::SP_FileDialogContentsView);
}

QPushButton *dateButton(QWidget *parent, const char *name, const QLineEdit *beside) {
    return smallButton(parent, name, beside, QStyle::SP_FileDialogDetailedView);
}

QPushButton *okButton(QWidget *parent, const char *name, int left, int top) {
    auto *b = core::namedAt<QPushButton>(parent, name, left, top, 1000, 380, QStringLiteral("OK"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogOkButton));
    return b;
}

QPushButton *cancelButton(QWidget *parent, const char *name, int left, int top) {
    auto *b =
        core::namedAt<QPushButton>(parent, name, left, top, 1000, 380, QStringLiteral("Cancel"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCancelButton));
    return b;
}

QLabel *heading(QWidget *parent, const char *name, const char *text) {
    auto *l =
        core::namedAt<QLabel>(parent, name, CaptionLeft, 100, 5000, 300, QString::fromLatin1(text));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A pick list's heading: each caption padded to its width, joined and closed by "|".
QString listHeading(std::initializer_list<std::pair<const char *, int>> captions) {
    // The width includes the leading "<": "Name" with width 8 becomes "<Name", three spaces and
    // "|". leftJustified does not cut, so a longer caption widens its column.
    QString h;
    for (const auto &[text, width] : captions)
        h += (u'<' + QString::fromLatin1(text)).leftJustified(width, u' ') + u'|';
    return h;
}

qint64 codeOf(const QLineEdit *codeBox) {
    // toLongLong gives 0 when the text does not convert, so 0 also stands for no usable code.
    return core::valueText(codeBox->text()).toLongLong();
}

QString tagOf(const QLineEdit *box) {
    // A box whose Tag was never set gives an empty string.
    return box->property("Tag").toString();
}

bool filledBoxesHoldDates(QWidget *window, std::initializer_list<QLineEdit *> boxes) {
    // Empty boxes pass. Checking stops at the first bad one, so the order of the list decides
    // which box gets the message and the focus.
    for (QLineEdit *b : boxes)
        if (!b->text().trimmed().isEmpty() && !platform::dates::parseDisplay(b->text()).isValid()) {
            platform::Messages::show(QStringLiteral("Invalid Date"), core::programTitle(),
                                     platform::Buttons::Ok, platform::Icon::Information, window);
            b->setFocus();
            return false;
        }
    return true;
}

void openPickList(QWidget *caller, const QString &sql, const QString &heading, const QString &key,
                  qint64 topTwips, qint64 leftTwips, bool modal) {
    QString text = sql;
    // The swap needs this exact text, including case and single spaces; a query written
    // differently keeps QEL0002. Once it matches, each "FROM QEL0002" in the query is replaced.
    if (core::rt().vbExtCustomer && text.contains(QLatin1String("QEL0002 WHERE PRTYCUSTORSUPP=0")))
        text.replace(QStringLiteral("FROM QEL0002"), QStringLiteral("FROM CQEL0002"));
    // A UserError ends here as a message, so the caller is not told that no list opened; other
    // exceptions pass through.
    try {
        lookup::showInvList(caller, text, heading, key, topTwips, leftTwips, modal);
    } catch (const platform::UserError &e) {
        platform::Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Critical, caller);
    }
}

} // namespace tarvik::reports::travel::forms
