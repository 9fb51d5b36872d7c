/*
 * Number boxes are served in two halves: an event filter drops wrong characters as they are typed,
 * and a reader turns the text a box holds into a whole number.
 */
#include "travel/reference/forms/NumberBoxes.h"

#include "core/ui/CallerKeyedReturn.h"
#include "core/grid/KeyFilters.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvik::travel::reference::forms {

namespace {

class DigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // The cast is valid because the type check above lets only key presses through.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only printable characters are filtered; moves, Enter and Esc pass.
        if (typed.size() == 1 && typed.at(0).isPrint() &&
            core::DigitKeyFilter(typed.at(0).unicode(), typed) == 0)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installDigitFilter(QLineEdit *box) {
    // Making the box the parent lets Qt delete the filter with it.
    box->installEventFilter(new DigitFilter(box));
}

qint64 leadingWholeNumber(const QString &text) {
    return qint64(core::leadingNumber(text));
}

} // namespace tarvik::travel::reference::forms
