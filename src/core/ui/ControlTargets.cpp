#include "core/ui/ControlTargets.h"

#include "core/session/RunTimeState.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace tarvik::core::inline ui {

LookupTarget controlTarget(QWidget *control) {
    if (!control)
        return {};
    QPointer<QWidget> w(control);
    auto setText = [w](const QString &text) {
        if (!w)
            return;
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
    auto setTag = [w](const QString &tag) {
        if (w)
            w->setProperty("Tag", tag);
    };
    return LookupTarget::custom(setText, setTag);
}

LookupTarget gridCellTarget(QAbstractItemView *grid, int row, int column) {
    if (!grid)
        return {};
    QPointer<QAbstractItemView> g(grid);
    auto setText = [g, row, column](const QString &text) {
        if (!g || !g->model())
            return;
        const QModelIndex index = g->model()->index(row, column);
        if (index.isValid())
            g->model()->setData(index, text);
    };
    return LookupTarget::custom(setText, setText, true);
}

void ShowAccountDetailList(const QString &kind) {
    if (QWidget *list = rt().voSubList) {
        list->setWindowTitle(kind + QStringLiteral(" Detail"));
        list->show();
    }
}

} // namespace tarvik::core::inline ui
