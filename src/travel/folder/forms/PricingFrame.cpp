/*
 * Shows the folder window's pricing cells in a table view and lays one line editor and one button
 * over the current cell. Moves, keys and typed text go to the window's handlers, and sync() reads
 * the resulting state back into the widgets, so the window holds the current cell and the editor's
 * text. The window's stateChanged and focusRequested signals lead to sync() as well. While sync()
 * runs, syncing_ is set so that the cell change it makes itself does not return to the window as a
 * user's move.
 */
#include "travel/folder/forms/PricingFrame.h"

#include "core/forms/CellEditorKeys.h"
#include "core/ui/PickListPort.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderWindow.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {
// At 1440 twips to the inch this is 96 pixels per inch: a width of 1500 becomes 100 pixels.
constexpr int kTwipsPerPixel = 15;

// The event filter takes these keys away from the line edit, so Left and Right go to the window's
// handler instead of moving the caret.
bool isMoveKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Left ||
           key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
} // namespace

// The editor and the button are children of the viewport, so the rectangles from visualRect() fit
// them without conversion. The window is kept by reference and must outlive the frame.
PricingFrame::PricingFrame(FolderWindow &window, QWidget *parent)
    : QWidget(parent), window_(window), grid_(new QTableView(this)),
      editor_(new QLineEdit(grid_->viewport())), vat_(new QPushButton(grid_->viewport())) {
    setObjectName(QStringLiteral("PricingFrame"));
    grid_->setObjectName(QStringLiteral("GrdPricing"));
    editor_->setObjectName(QStringLiteral("txtGrdPricing"));
    vat_->setObjectName(QStringLiteral("cmdVat"));
    vat_->setText(QStringLiteral("..."));
    editor_->hide();
    vat_->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    grid_->setModel(&window_.GrdPricing.cells());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    applyColumns();
    // Emptying the window's grids resets the model, and with it the view's columns.
    connect(&window_.GrdPricing.cells(), &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        sync();
    });
    grid_->viewport()->setMouseTracking(true);
    grid_->viewport()->installEventFilter(this);
    editor_->installEventFilter(this);
    // The folder's own keys leave Esc and Enter in the editor to the grid.
    editor_->setProperty("gridEditor", true);
    keys_ = new core::forms::CellEditorKeys(editor_, [this] {
        window_.cancelPricingCell();
        sync();
    });
    keys_->keepEscFor(vat_);
    // The VAT button counts as part of the cell: focus moving there does not run the window's
    // LeaveCell.
    keys_->leaveWhenFocusLeaves(grid_, [this](QWidget *w) { return w == vat_; },
                                [this] {
                                    window_.GrdPricing_LeaveCell();
                                    sync();
                                });
    // The result tells the key helper whether the window opened an editor in this cell; it is read
    // after sync(), which sets the visibility.
    keys_->openFromGrid(grid_, [this] {
        window_.GrdPricing_EnterCell();
        sync();
        return editor_->isVisible();
    });

    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!syncing_ && current.isValid())
                    cellChanged(current.row(), current.column());
            });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        window_.GrdPricing_Scroll();
        sync();
    });
    // textEdited reports the user's typing but not setText(), so sync() can fill the editor
    // without a check of syncing_ here.
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString &text) { window_.typeIntoPricingEditor(text); });
    connect(vat_, &QPushButton::clicked, this, &PricingFrame::vatClicked);
    connect(&window_, &FolderWindow::stateChanged, this, &PricingFrame::sync);
    // The sync comes first because the branches test the visibility it sets; a control that is
    // still hidden could not take the focus.
    connect(&window_, &FolderWindow::focusRequested, this, [this](const QString &control) {
        sync();
        if (control == QLatin1String("txtGrdPricing") && editor_->isVisible()) {
            editor_->setFocus();
            keys_->cellEntered();
        } else if (control == QLatin1String("GrdPricing")) {
            grid_->setFocus();
        } else if (control == QLatin1String("cmdVat") && vat_->isVisible() && vat_->isEnabled())
            vat_->setFocus();
    });
}

void PricingFrame::applyColumns() {
    const QList<qint64> widths = folderGridWidths(FolderGrid::GrdPricing);
    // A width of 0 hides the column; any other value also shows it again.
    for (int c = 0; c < widths.size(); ++c) {
        grid_->setColumnHidden(c, widths.at(c) == 0);
        if (widths.at(c) > 0)
            grid_->setColumnWidth(c, int(widths.at(c) / kTwipsPerPixel));
    }
}

void PricingFrame::cellChanged(int modelRow, int col) {
    // Model rows count from 0 and the window's rows from 1, so model row 0 is pricing row 1.
    // Columns are the same on both sides.
    window_.moveToPricingCell(modelRow + 1, col);
    sync();
}

void PricingFrame::sync() {
    syncing_ = true;
    const FolderWindow::PricingEditor &state = window_.pricingEditor();
    const QModelIndex index =
        window_.GrdPricing.cells().index(window_.pricingRow() - 1, window_.pricingCol());
    // Setting the current index emits currentChanged at once, which is why syncing_ is already
    // true.
    if (index.isValid() && grid_->currentIndex() != index)
        grid_->setCurrentIndex(index);
    const QRect cell = grid_->visualRect(index);
    editor_->setVisible(state.visible && index.isValid());
    if (editor_->isVisible()) {
        editor_->setGeometry(cell);
        // Setting equal text again would throw the caret to the end while the user types in the
        // middle.
        if (editor_->text() != state.text)
            editor_->setText(state.text);
    }
    vat_->setVisible(state.vatButtonVisible && index.isValid());
    // A square as wide as the cell is high. For a cell at x 100, 80 wide and 20 high, right() is
    // 179, so the button covers 159 to 178.
    if (vat_->isVisible())
        vat_->setGeometry(cell.right() - cell.height(), cell.top(), cell.height(), cell.height());
    syncing_ = false;
}

void PricingFrame::vatClicked() {
    const FolderLookup lookup = window_.vatLookup();
    // The pick comes back through the return tables, under FFolder and the lookup's return key,
    // not as a result of this call.
    core::pickFromList({lookup.sql,
                        {},
                        lookup.heading,
                        3255,
                        5625,
                        lookup.top,
                        lookup.left,
                        QStringLiteral("FFolder"),
                        lookup.returnKey});
    sync();
}

bool PricingFrame::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isMoveKey(key->key())) {
            window_.txtGrdPricing_KeyDown(key->key());
            sync();
            return true;
        }
        // Typed keys pass the amount filter; Tab leaves the cell.
        const QString text = key->text();
        // A result of 0 from the window swallows the key. Control characters such as Backspace (8)
        // are passed to it too.
        if (!text.isEmpty() && text.at(0) != QLatin1Char('\t') && text.at(0).unicode() < 128 &&
            window_.txtGrdPricing_KeyPress(text.at(0).unicode()) == 0)
            return true;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = grid_->indexAt(help->pos());
        const QString tip =
            index.isValid() ? window_.GrdPricing_ToolTip(index.row() + 1) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, grid_->viewport());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::travel::folder::forms
