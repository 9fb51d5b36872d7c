#pragma once

#include "core/ui/ExploringWindow.h"
#include "core/ui/FormContracts.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;

namespace tarvik::core::forms {

// The "Exploring - " window every explorer shares: the view box lblHead (an editable combo the
// main window writes any view into before ShowListView), the refresh button pct2, the count
// label, the list ListV (one model behind a details view and an icon/list view), the side panel
// pct3, the toolbar from the profile, and the bottom buttons. What differs per explorer comes
// from its ExplorerProfile and the virtual hooks (opening, deleting, searching a row).
class ExploringForm : public QWidget, public ListExplorer {
    Q_OBJECT
    Q_INTERFACES(tarvik::core::ui::ListExplorer)
    Q_PROPERTY(bool mFlag READ mFlag WRITE setMFlag)
public:
    ExploringForm(const QString &name, ExplorerProfile profile, QWidget *parent = nullptr);

    // ListExplorer
    QString heading() const override;
    void setHeading(const QString &heading) override;
    void ShowListView(int sortIndex) override;
    // Clears and lists the view in lblHead.
    Q_INVOKABLE void ShowListView();

    bool mFlag() const { return controller_.filterOn(); }
    void setMFlag(bool on) { controller_.setFilterOn(on); }

    // A choice in the view box: the mirrored panel, caption and side label follow, then the list.
    void lblHead_Click();
    // The refresh button: the filter switched, then as a choice of the view.
    void pct2_Click();
    // The view menu's keys: "AsWeb", "LargeIcon", "smallIcon", "List", "Detail".
    void setViewMode(const QString &key);
    // The right click: the pop-up menu form's ShowPopup with the view's menu name.
    void showPopupMenu();

    ExploringController &controller() { return controller_; }
    // The selected row (model row), -1 for none.
    int selectedRow() const;
    void selectRow(int row);

    // Given controls.
    QFrame *fmeHead = nullptr;
    QComboBox *lblHead = nullptr;
    QLabel *pct1 = nullptr;
    QToolButton *pct2 = nullptr;
    QLabel *lbl1_0 = nullptr; // lbl1(0)
    QLabel *lbl1_1 = nullptr; // lbl1(1)
    QLabel *lbl1_2 = nullptr; // lbl1(2)
    QLabel *lbl1_3 = nullptr; // lbl1(3), the count
    QLabel *Label1_0 = nullptr;
    QTreeView *ListV = nullptr;
    QListView *ListVIcons = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QFrame *pct3 = nullptr;
    QLabel *Anm = nullptr;
    QLabel *lblV[6] = {}; // lblV1..lblV6
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    // Per explorer: after a view was listed (toolbar per view), opening a row, deleting, the
    // search button, the activation, a toolbar button or drop-down entry.
    virtual void afterListing(const QString & /*view*/) {}
    virtual void openRow(int /*row*/) {}
    virtual void deleteRow() {}
    virtual void search();
    virtual void activated();
    virtual void toolbarCommand(const QString & /*key*/) {}
    // The row's selection: side labels and the selected key.
    virtual void rowSelected(int row);
    // Esc: closes the window (an explorer with a panel of its own may close that first).
    virtual void escape();
    // A click on a column heading: the rows sorted by that column (an explorer may list again).
    virtual void headerClicked(int column);
    // After the clear button emptied a list that had rows.
    virtual void listCleared() {}
    // A listing whose statement failed (the list is left empty); logged unless an explorer
    // shows it.
    virtual void listingFailed(const QString &view, const QString &message);

    // A record of the view just saved elsewhere, added at the end of the list in the highlight
    // colour when the list on screen is the one last built of that view; otherwise (or when its
    // statement fails, which is logged) the record comes with the next listing.
    void appendSavedRecord(const QString &view, qint64 key);

    void applyColumnWidths();
    QString mirroredPanelText() const;
    void setMirroredPanelText(const QString &text);

    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildHead();
    void buildToolbar();
    void buildList();
    void buildSidePanel();
    void buildButtons();
    bool windowKey(QKeyEvent *event);
    void clearClicked();
    void cancelClicked();

    ExploringController controller_;
    QStackedWidget *views_ = nullptr;
    bool clamping_ = false;
};

} // namespace tarvik::core::forms
