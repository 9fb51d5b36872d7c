/*
 * Builds read-only row lists on QTableWidget and ties one action to choosing a row. A double-click
 * arrives through the table's signal, Enter through an event filter, and both end in the same step
 * function.
 */
#include "core/ui/ReportList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace tarvik::core::inline ui {

namespace {

// Enter on the list chooses its current row.
class EnterChooses : public QObject {
public:
    // The list is the filter's parent, so the filter is deleted with it and list_ stays valid
    // while the filter lives.
    EnterChooses(QTableWidget *list, std::function<void(int)> step)
        : QObject(list), list_(list), step_(std::move(step)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == list_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // currentRow is -1 when the list has no current row, so the step must cope with
                // that value.
                step_(list_->currentRow());
                // Enter stops here; passed on, it could also reach the dialog's own Enter
                // handling.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget *list_;
    std::function<void(int)> step_;
};

} // namespace

QTableWidget *reportList(QWidget *parent, const QString &name) {
    auto *t = new QTableWidget(parent);
    t->setObjectName(name);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

void setReportCell(QTableWidget *list, int row, int column, const QString &text,
                   Qt::Alignment align) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    // The table takes ownership and deletes the cell's earlier item. The row and column must
    // already exist in the table.
    list->setItem(row, column, item);
}

void onRowChosen(QTableWidget *list, std::function<void(int row)> step) {
    // The lambda takes its own copy of the step, which leaves the original free to be moved into
    // the filter below.
    QObject::connect(list, &QTableWidget::cellDoubleClicked, list,
                     [step](int row, int) { step(row); });
    list->installEventFilter(new EnterChooses(list, std::move(step)));
}

} // namespace tarvik::core::inline ui
