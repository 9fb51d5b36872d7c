#pragma once

#include "trading/stock/ProductSearch.h"

#include <QGroupBox>
#include <optional>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::trading::stock::forms {

// The product list of the document windows (fmeItemList): a frame, normally hidden, with the
// search box TxtSearch, the list ListV ("  Code", "  Product Description", and the hidden
// product code) and the label lblChr. The stock transfer window shows it over its grid; the
// sales and purchase windows place the same panel in their own line tab.
//
//   auto *list = new ItemListPanel(page);              // hidden, objectName "fmeItemList"
//   list->setGeometry(...);
//   connect(list, &ItemListPanel::productChosen, this, [this](const ProductSearchRow &p) {
//       ... load p.product into the current line ...  // the panel has hidden itself
//   });
//   connect(list, &ItemListPanel::cancelled, this, [this] { ... enter the grid cell again ... });
//   list->open();                                      // fills from TxtSearch, shows, focuses
//
// Filling reads the open company (rt().voConData) and searches by rt().viProductSearchBy: 2 by
// name, 1 by user code, as a prefix with % and _ taken literally. A filling that finds no product
// leaves the list and the frame as they were; a database error is shown and leaves them too.
class ItemListPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ItemListPanel(QWidget *parent = nullptr);

    // Fills the list from the search box; true when it found products (the frame is then shown
    // and the list focused).
    bool open();
    // Fills the list for `search`; the same as open() with that text, the search box unchanged.
    bool fill(const QString &search);
    // Hides the frame; the caller enters its grid cell again.
    void close();
    // Puts the frame on `host` (the document window) as wide as `grid` and ten list rows high,
    // under the grid's row `viewRow`, or above it when the window has no room below; a window
    // too low for both shows it from its top. The next open() shows it there.
    void placeBy(QWidget *host, const QAbstractItemView *grid, int viewRow);
    // The list rows the frame shows whole.
    static constexpr int ShownRows = 10;
    bool isOpen() const { return isVisible(); }
    // Searches by this field (2 name, 1 user code) instead of the program's setting; a window
    // whose lines choose their own search field sets it before each open().
    void setSearchBy(int searchBy) { searchBy_ = searchBy; }
    // The sales window's list: headings "Code " and "Product Name " with " ^" on the field
    // searched, a heading click switching that field (searchFieldChanged), and the buttons
    // cmdNew (the new-product wizard), BtnFinish (take the row), BtnfrmCancel (close) and
    // PctRefresh (fill again from the search box).
    void useSwitchableSearch();
    int searchBy() const;
    // The product of the list's current row; none for an empty list.
    std::optional<ProductSearchRow> selected() const;
    // Chooses the current row as a double-click does (nothing for an empty list).
    void chooseSelected();

    QLineEdit *TxtSearch = nullptr;
    QTableWidget *ListV = nullptr;
    QLabel *lblChr = nullptr;
    // Made by useSwitchableSearch(); null otherwise.
    QPushButton *cmdNew = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnfrmCancel = nullptr;
    QPushButton *PctRefresh = nullptr;

signals:
    // Double-click or Enter in the list, or Enter in the search box (which is then emptied); the
    // frame is already hidden.
    void productChosen(const tarvik::trading::stock::ProductSearchRow &product);
    // Esc in the list or the search box; the frame is already hidden.
    void cancelled();
    // A heading click chose the field searched: 1 user code, 2 name.
    void searchFieldChanged(int searchBy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fillList(const QString &search, bool focusList);
    // The children laid out for a frame `width` wide; gives the frame's height.
    int layOutChildren(int width);
    void setHeadings();
    void switchSearchField(int column);
    std::vector<ProductSearchRow> rows_;
    std::optional<int> searchBy_;
    bool switchable_ = false;
};

} // namespace tarvik::trading::stock::forms
