/*
 * Hides where a looked-up value goes behind two functions, one for the text and one for the tag.
 * The factory methods fill them for a control, a grid cell or custom code, and a target without
 * them accepts calls and does nothing.
 */
#include "core/LookupTarget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tarvik::core {

// The lambdas hold a QPointer, so a target may outlive its control; writing then has no effect.
LookupTarget LookupTarget::of(QWidget *control) {
    LookupTarget t;
    if (!control)
        return t;
    QPointer<QWidget> w(control);
    t.setText_ = [w](const QString &text) {
        if (!w)
            return;
        // The first matching type wins, and any other widget gets a dynamic property named "text".
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(text);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setEditText(text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            plain->setPlainText(text);
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            rich->setPlainText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(text);
        else
            w->setProperty("text", text);
    };
    t.setTag_ = [w](const QString &tag) {
        if (w)
            w->setProperty("Tag", tag);
    };
    return t;
}

// Row and column are kept as numbers, so after rows are inserted or removed above, the write lands
// on whatever cell is then at that position.
LookupTarget LookupTarget::cell(QAbstractItemView *grid, int row, int column) {
    LookupTarget t;
    if (!grid)
        return t;
    QPointer<QAbstractItemView> g(grid);
    t.setText_ = [g, row, column](const QString &text) {
        if (!g || !g->model())
            return;
        const QModelIndex index = g->model()->index(row, column);
        if (index.isValid())
            g->model()->setData(index, text);
    };
    // Text and tag share one cell, so whichever is written last remains.
    t.setTag_ = t.setText_;
    t.gridCell_ = true;
    return t;
}

// Either function may be empty, as setText and setTag test before calling.
LookupTarget LookupTarget::custom(std::function<void(const QString &)> setText,
                                  std::function<void(const QString &)> setTag) {
    LookupTarget t;
    t.setText_ = std::move(setText);
    t.setTag_ = std::move(setTag);
    return t;
}

void LookupTarget::setText(const QString &text) const {
    if (setText_)
        setText_(text);
}

void LookupTarget::setTag(const QString &tag) const {
    if (setTag_)
        setTag_(tag);
}

} // namespace tarvik::core
