#pragma once

#include "reports/engine/ReportGrid.h"
#include "reports/engine/ReportTable.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QKeyEvent;
class QLabel;
class QTableView;

namespace tarvik::reports::engine {

// The shell of a report window: a child of the main window that sees keys before its controls.
// Esc calls escape() (close by default); Alt+F1 switches between the condensed and the detailed
// view, names the next one in the hint label ("Detailed -> &F1" / "Condensed -> &F1") and calls
// rebuild(); Ctrl+C in a grid puts the selected cells on the clipboard as tab text. The window
// keeps a minimum size, sets each grid's column widths from its percentages on every resize,
// ignores layout faults, and empties the progress panel when it is activated.
class ReportGridWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportGridWindow(QWidget *parent = nullptr);

    bool condensed() const { return condensed_; }
    void setCondensed(bool condensed);
    // Alt+F1: the other view, rebuilt and laid out.
    void switchView();

    // The grid view showing `model`, named `name`, without headers or editing.
    QTableView *addGrid(const QString &name, ReportTable *model);
    // Shows another model in a grid of this window (a paged one for a long report).
    void showModel(QTableView *view, ReportTable *model);

    // Progress panel (panel 2 of the main window's status bar): one "|" per step, emptied at the
    // start and end of a build; nothing without a main window.
    static void progressStep();
    static void progressClear();
    static QString progressText();

protected:
    // The window's smallest size in twips (a smaller one is raised to it).
    void setMinimumTwips(int width, int height);
    // The label under the grid that names the view Alt+F1 shows next.
    void setHintLabel(QLabel *hint);
    // Call once the controls exist: every child then passes its keys to previewKey() first.
    void previewKeys();

    virtual void escape() { close(); }
    virtual void rebuild() {}
    // Each time the window is activated, after the progress panel is emptied.
    virtual void activated() {}
    virtual void layoutControls() {}
    // A key seen before the control that has the focus; true when it was used.
    virtual bool previewKey(QObject *watched, QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateHint();
    void paintHint();
    void applyColumnWidths();
    void copySelection(QTableView *view);

    bool condensed_ = true;
    QPointer<QLabel> hint_;
    std::vector<QPointer<QTableView>> grids_;
};

} // namespace tarvik::reports::engine
