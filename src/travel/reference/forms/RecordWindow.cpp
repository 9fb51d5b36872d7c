/*
 * Builds named text boxes and buttons for record windows and gives number boxes their typing
 * filter and their reader. The two builders hand back widgets owned by the parent passed in, and
 * the filter is owned by its box, so callers need not delete them.
 */
#include "travel/reference/forms/RecordWindow.h"

#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/InputFilters.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::reference::forms {

namespace {

class DigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys carry no text and Backspace carries a control character, so neither meets the
        // printable test below.
        const QString typed = key->text();
        // Only printable characters are filtered; moves, Enter and Esc pass.
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            core::DigitKeyFilter(typed.at(0).unicode(), typed) == 0)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QLineEdit *recordLineEdit(QWidget *parent, const char *name) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *recordButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default unless told otherwise.
    b->setAutoDefault(false);
    return b;
}

void installDigitFilter(QLineEdit *box) {
    box->installEventFilter(new DigitFilter(box));
}

qint64 leadingWholeNumber(const QString &text) {
    return qint64(core::leadingNumber(text));
}

} // namespace tarvik::travel::reference::forms
