#pragma once

#include "reports/books/BookPages.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QFrame;
class QLabel;
class QWidget;

namespace tarvik::reports::books::forms {

// The parts the book windows start with, made one way.

// The window's given name and caption, and the main window's icon when there is one.
void nameWindow(QWidget *window, const QString &name, const QString &caption);
// The frame shape drawn round the window's contents, named `shp`.
QFrame *frameShape(QWidget *window);
// A heading label: bold, four points above the window's font.
QLabel *headingLabel(QWidget *window, const QString &name, const QString &text = {});
// A paged model for the window's grid: a block that cannot be read while scrolling is said once
// over the window, and the grid keeps what it read.
engine::PagedReportModel *pagedModel(QWidget *window);
// Writes the print rows of every row of a paged book into `table`, read again from the first with
// progress over `window` (a print holds the whole result) and written as they come
// (writeBookPrint); false when the clerk cancelled.
bool writeAllRows(QWidget *window, const engine::PagedReportModel &model, const platform::Db &db,
                  const QVariant &session, const engine::WorkTable &table,
                  const PrintRow &printRow);

// The figures a book window shows outside its first rows (a closing caption, totals, a record
// count), which grow with the period: worked out once the grid has painted its first rows, on
// the window's own thread and connection, so the rows never wait for them. A new run or the
// window closing drops the figures still to come, so none is written stale.
class LaterFigures : public QObject {
public:
    LaterFigures(QWidget *window, QAbstractScrollArea *grid);

    // Drops the figures still to come and works out `figures` after the grid's next paint, or on
    // the event loop's next pass while the grid is not on screen. A database fault is said over
    // the window.
    void schedule(std::function<void()> figures);
    void drop();
    bool pending() const { return bool(figures_); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runSoon();
    void run(quint64 run);

    QWidget *window_;
    QWidget *viewport_;
    quint64 run_ = 0;
    bool painted_ = false;
    std::function<void()> figures_;
};

} // namespace tarvik::reports::books::forms
