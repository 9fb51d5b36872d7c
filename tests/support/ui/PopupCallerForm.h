/*
 * Gives return code a widget tree to work on by object name: the boxes a test asks for, a grid and
 * one line edit. The handlers put their arguments or the grid's current position into one list, so
 * a test can check what ran and in which order. No signal is connected here, so moving the current
 * cell adds nothing by itself.
 */
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvik::test {

// A small caller form for the pop-up returns: a few boxes, a grid with its floating editor, and
// handlers the returns fire, each noted in `calls`.
class PopupCallerForm : public QWidget {
    Q_OBJECT
public:
    explicit PopupCallerForm(const QString &name, const QStringList &boxes = {}) {
        setObjectName(name);
        auto *layout = new QVBoxLayout(this);
        for (const QString &b : boxes) {
            auto *e = new QLineEdit(this);
            e->setObjectName(b);
            layout->addWidget(e);
        }
        GrdTrans = new QTableWidget(3, 5, this);
        GrdTrans->setObjectName(QStringLiteral("GrdTrans"));
        layout->addWidget(GrdTrans);
        txtGrid = new QLineEdit(this);
        txtGrid->setObjectName(QStringLiteral("txtGrid"));
        layout->addWidget(txtGrid);
    }

    QLineEdit *box(const QString &name) const { return findChild<QLineEdit *>(name); }

    QTableWidget *GrdTrans = nullptr;
    QLineEdit *txtGrid = nullptr;
    QStringList calls;

    // Reads the position at the time of the call, so it must run before the current cell moves to
    // note the cell being left. Row 1, column 2 gives "Leave 1,2".
    Q_INVOKABLE void GrdTrans_LeaveCell() {
        calls << QStringLiteral("Leave %1,%2")
                     .arg(GrdTrans->currentRow())
                     .arg(GrdTrans->currentColumn());
    }
    Q_INVOKABLE void GrdTrans_EnterCell() {
        calls << QStringLiteral("Enter %1,%2")
                     .arg(GrdTrans->currentRow())
                     .arg(GrdTrans->currentColumn());
    }
    Q_INVOKABLE void txtGrid_KeyDown(int keyCode, int shift) {
        // The text goes in last, because a later arg() would fill a marker such as "%2" typed into
        // the box.
        calls << QStringLiteral("KeyDown %1 %2 %3").arg(keyCode).arg(shift).arg(txtGrid->text());
    }
    Q_INVOKABLE void DISPLAYReprsentative(qint64 id) {
        calls << QStringLiteral("Display %1").arg(id);
    }
    // Answers the caller and leaves the list alone: code 7 and product 3 give "7/3".
    Q_INVOKABLE QString CommOnFromSupplier(qint64 code, int product) {
        return QStringLiteral("%1/%2").arg(code).arg(product);
    }
};

} // namespace tarvik::test
