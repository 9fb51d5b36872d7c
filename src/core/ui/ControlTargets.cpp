/*
 * Wraps a control or a grid cell as a LookupTarget, so a lookup can write its result without
 * knowing the widget. The setters hold a QPointer and do nothing once the widget is gone; a null
 * widget gives a default target.
 */
#include "core/ui/ControlTargets.h"

#include "core/session/RunTimeState.h"
#include "core/ui/Controls.h"

#include <QAbstractItemView>
#include <QPointer>

namespace tarvik::core::inline ui {

LookupTarget controlTarget(QWidget *control) {
    if (!control)
        return {};
    QPointer<QWidget> w(control);
    auto setText = [w](const QString &text) {
        if (w)
            writeControlText(w, text, TextWrite::Lenient);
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
        // The index is looked up at each write, because a QModelIndex must not be kept across
        // model changes; a row or column out of range gives an invalid one and nothing is written.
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
