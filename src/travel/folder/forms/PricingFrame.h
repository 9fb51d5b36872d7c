#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::core::forms {
class CellEditorKeys;
}
namespace tarvik::travel::folder {
class FolderWindow;
}

namespace tarvik::travel::folder::forms {

// The pricing grid of the folder window's SELL tab: GrdPricing over the window's cells, the
// floating editor txtGrdPricing of the Tax, Other, Comm. and Sell cells and the VAT button
// cmdVat. It shows the window's pricing state and forwards the user's moves, keys and typing to
// the window's handlers; the rules are the window's (FolderWindowPricing.cpp). FFolder embeds it.
class PricingFrame : public QWidget {
    Q_OBJECT
public:
    explicit PricingFrame(FolderWindow &window, QWidget *parent = nullptr);

    FolderWindow &folderWindow() const { return window_; }
    QTableView *GrdPricing() const { return grid_; }
    QLineEdit *txtGrdPricing() const { return editor_; }
    QPushButton *cmdVat() const { return vat_; }

    // Shows the window's current cell, editor and VAT button again.
    void sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();
    void cellChanged(int modelRow, int col);
    void vatClicked();

    FolderWindow &window_;
    QTableView *grid_;
    QLineEdit *editor_;
    QPushButton *vat_;
    core::forms::CellEditorKeys *keys_;
    bool syncing_ = false;
};

} // namespace tarvik::travel::folder::forms
