/*
 * Builds a bare widget whose children carry the object names a test gives, so code that looks
 * widgets up by name finds them here. The invokable members can be called by name through Qt's
 * meta-object system and append to one shared list, which therefore keeps the order of the calls.
 */
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvik::test {

// A caller form for the lookup returns: named boxes, a grid (GrdTrans or another name), and the
// members the return rows run, each noted in `calls`.
class LookupCallerForm : public QWidget {
    Q_OBJECT
public:
    explicit LookupCallerForm(const QString &name, const QStringList &boxes = {},
                              const QString &gridName = QStringLiteral("GrdTrans"),
                              int columns = 12) {
        setObjectName(name);
        auto *layout = new QVBoxLayout(this);
        for (const QString &b : boxes) {
            auto *e = new QLineEdit(this);
            e->setObjectName(b);
            layout->addWidget(e);
        }
        grid = new QTableWidget(3, columns, this);
        grid->setObjectName(gridName);
        // A new QTableWidget has no current cell and currentRow() would give -1, so row 1 is made
        // current.
        grid->setCurrentCell(1, 0);
        layout->addWidget(grid);
    }

    QLineEdit *box(const QString &name) const { return findChild<QLineEdit *>(name); }
    // A cell with no item set reads as an empty string.
    QString cell(int row, int col) const {
        auto *item = grid->item(row, col);
        return item ? item->text() : QString();
    }

    QTableWidget *grid = nullptr;
    QStringList calls;

    Q_INVOKABLE void fmDisplayAcGroup(qint64 group) {
        calls << QStringLiteral("group %1").arg(group);
    }
    Q_INVOKABLE void ClearControl() {
        calls << QStringLiteral("clear");
        for (QLineEdit *e : findChildren<QLineEdit *>())
            e->clear();
    }
};

} // namespace tarvik::test
