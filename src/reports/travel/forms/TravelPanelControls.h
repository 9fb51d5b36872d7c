#pragma once

#include "core/ui/FormBuilder.h"

#include <QString>
#include <QStyle>
#include <initializer_list>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvik::reports::travel::forms {

// The controls both travel report windows lay their panels out with: rows 400 twips apart, each
// a caption, a From box and a To box with their pick or date buttons, OK and Cancel at the foot.

constexpr int px(qint64 twips) {
    return core::twipsToPixels(twips);
}

constexpr int RowTop = 550, RowStep = 400, CaptionLeft = 150, FromLeft = 1500, ToLeft = 4300,
              BoxWidth = 2400, ButtonWidth = 350;
constexpr int rowTop(int row) {
    return RowTop + row * RowStep;
}

QLabel *caption(QWidget *parent, const char *name, const char *text, int row, int width = 1300);
QLineEdit *box(QWidget *parent, const char *name, int left, int row, int width = BoxWidth);
// A hidden box that keeps the code a pick left beside its name box.
QLineEdit *codeBox(QWidget *parent, const char *name);
QPushButton *pickButton(QWidget *parent, const char *name, const QLineEdit *beside);
QPushButton *dateButton(QWidget *parent, const char *name, const QLineEdit *beside);
QPushButton *okButton(QWidget *parent, const char *name, int left, int top);
QPushButton *cancelButton(QWidget *parent, const char *name, int left, int top);
// A panel's bold heading.
QLabel *heading(QWidget *parent, const char *name, const char *text = "");

// One element of a control array: the shared name and its index.
template <typename W> W *element(W *w, int index) {
    w->setProperty("Index", index);
    return w;
}

// A pick list's heading: each caption padded to its width, joined and closed by "|".
QString listHeading(std::initializer_list<std::pair<const char *, int>> captions);

// The code a pick left in a hidden code box (0 when none), and a box's Tag.
qint64 codeOf(const QLineEdit *codeBox);
QString tagOf(const QLineEdit *box);

// False, after "Invalid Date" with the focus on the box, when a filled box holds no date.
bool filledBoxesHoldDates(QWidget *window, std::initializer_list<QLineEdit *> boxes);

// Fills the lookup list for `caller` and shows it when it lists a row; customer lists read the
// companion's table when the installation keeps its customers there. A database error is shown.
void openPickList(QWidget *caller, const QString &sql, const QString &heading, const QString &key,
                  qint64 topTwips, qint64 leftTwips, bool modal);

} // namespace tarvik::reports::travel::forms
