/*
 * Shows the folder window's ticket cells in a table view, with a line editor, a status combo and a
 * lookup button floating over the current cell, and the ticket buttons below. Input goes to the
 * window's handlers, and sync() brings the view, the floating controls and the status frame back
 * in line with the window's state. syncing_ marks the changes sync() makes itself, so they are not
 * reported as the user's. The constructor also gives the window callbacks for opening the details
 * frame and the ticket register and for asking whether FRetrieve is visible.
 */
#include "travel/folder/forms/TicketGridFrame.h"

#include "core/forms/CellEditorKeys.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/PickListPort.h"
#include "platform/Dates.h"
#include "travel/folder/FolderColumns.h"
#include "travel/folder/FolderWindow.h"
#include "travel/folder/forms/FDetails.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

namespace {

constexpr int kCellPadding = 12; // pixels a cell keeps free around its text

// Delete belongs to the set here. The window may decline any of these keys, and the line edit then
// handles it as usual.
bool isTicketMoveKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Left ||
           key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_Delete;
}

// A caption's position is also the index handed to the window's click handler, so reordering
// either array would change what a button does. In kStatusCaptions, "Issued" sends 1. The zoom
// button without a caption gets a tooltip instead.
const char *const kZoomCaptions[] = {"", "Void", "ADM/ACM"};
const char *const kStatusCaptions[] = {"Void", "Issued", "Not Issued"};

// Values that do not fit leave the control unchanged: a text missing from the list of a combo that
// is not editable, or a text that does not parse as a date. Widgets of other classes are passed
// over.
void fillDetailsControl(QWidget *w, const QString &text) {
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto *date = qobject_cast<QDateEdit *>(w)) {
        const QDate d = platform::dates::parseDisplay(text);
        if (d.isValid())
            date->setDate(d);
    }
}

} // namespace

// Index 1 chooses FrmVoid and every other value FrmADM. The frame belongs to an FDetails that is
// already loaded; without one the call does nothing.
void openTicketDetailsFrame(int Index, const QHash<QString, QString> &boxes) {
    const QString name = Index == 1 ? QStringLiteral("FrmVoid") : QStringLiteral("FrmADM");
    FDetails *details = FDetails::loaded();
    QWidget *frame = details ? details->frame(name) : nullptr;
    if (!frame)
        return;
    // The hash keys are object names inside the frame, and names the frame does not have are
    // skipped.
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        if (auto *w = frame->findChild<QWidget *>(it.key()))
            fillDetailsControl(w, it.value());
    // A stored memo is shown, not saved again.
    if (auto *save = frame->findChild<QWidget *>(QStringLiteral("CmdASave")))
        save->setEnabled(Index != 3);
    // The frame is shown last, with its boxes filled and the save button set.
    details->showFrame(name);
}

// The floating controls are children of the grid's viewport, so sync() can place them with the
// rectangles from visualRect() directly. The window is held by reference and must outlive this
// frame.
TicketGridFrame::TicketGridFrame(FolderWindow &window, QWidget *parent)
    : QWidget(parent), window_(window),
      grid_(core::namedChild<QTableView>(this, QStringLiteral("GrdAirTickets"))),
      editor_(core::namedChild<QLineEdit>(grid_->viewport(), QStringLiteral("txtGrdAirTick"))),
      combo_(core::namedChild<QComboBox>(grid_->viewport(), QStringLiteral("cmbAirTickStatus"))),
      button_(core::namedChild<QPushButton>(grid_->viewport(), QStringLiteral("BtnHGrd"),
                                            QStringLiteral("..."))),
      statusFrame_(new QGroupBox(QStringLiteral("Void/Issued/Not Issued"), this)) {
    setObjectName(QStringLiteral("TicketGridFrame"));
    // The floating controls pass their text to the grid; the window keeps none of them as a box.
    for (QWidget *w : {static_cast<QWidget *>(editor_), static_cast<QWidget *>(combo_)})
        w->setProperty("gridEditor", true);
    // Editable, so that the combo can also show a status that is not one of its two items.
    combo_->setEditable(true);
    combo_->addItems({QStringLiteral("OK"), QStringLiteral("Pending")});
    button_->setAutoDefault(false);
    editor_->hide();
    combo_->hide();
    button_->hide();

    grid_->setModel(&window_.GrdAirTickets.cells());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->viewport()->setMouseTracking(true);
    grid_->viewport()->installEventFilter(this);
    // Made before this frame's filter, which then runs first and keeps the double-click (the
    // ticket's frame).
    keys_ = new core::forms::CellEditorKeys(editor_, [this] {
        window_.cancelTicketCell();
        sync();
    });
    keys_->keepEscFor(button_);
    // The button and the combo count as part of the cell, so moving the focus to them does not run
    // the window's LeaveCell.
    keys_->leaveWhenFocusLeaves(
        grid_, [this](QWidget *w) { return w == button_ || w == combo_; },
        [this] {
            window_.GrdAirTickets_LeaveCell();
            sync();
        });
    // The answer depends on the line editor: a cell that opens just the combo reports false.
    keys_->openFromGrid(grid_, [this] {
        window_.GrdAirTickets_EnterCell();
        sync();
        return editor_->isVisible();
    });
    editor_->installEventFilter(this);
    combo_->installEventFilter(this);
    applyColumns();
    connect(&window_.GrdAirTickets.cells(), &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        sync();
    });

    statusFrame_->setObjectName(QStringLiteral("FrmReCan(1)"));
    statusFrame_->setProperty("Index", 1);
    auto *statusLayout = new QHBoxLayout(statusFrame_);
    statusLayout->addWidget(
        new QLabel(QStringLiteral("Do you want to change the ticket status"), statusFrame_));
    // The loop index is captured by value, since the click comes long after the loop has ended; it
    // is also stored as the button's Index property.
    for (int i = 0; i < 3; ++i) {
        auto *b = core::namedChild<QPushButton>(statusFrame_, QStringLiteral("cmdVoid"),
                                                QString::fromLatin1(kStatusCaptions[i]));
        b->setProperty("Index", i);
        b->setAutoDefault(false);
        statusLayout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { window_.cmdVoid_Click(i); });
    }
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *b = core::namedChild<QPushButton>(this, QStringLiteral("cmdTicketZoom"),
                                                QString::fromLatin1(kZoomCaptions[i]));
        b->setProperty("Index", i);
        b->setAutoDefault(false);
        if (i == 0)
            b->setToolTip(QStringLiteral("Ticket details"));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { window_.cmdTicketZoom_Click(i); });
    }
    buttons->addWidget(statusFrame_);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    // This has to follow setModel(), which gives the view a new selection model. The window counts
    // rows from 1, so model row 0 becomes ticket row 1.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!syncing_ && current.isValid()) {
                    window_.moveToTicketCell(current.row() + 1, current.column());
                    sync();
                }
            });
    // This covers double-clicks on the bare grid. Where the floating editor lies over the cell,
    // the double-click reaches the editor and eventFilter() handles it.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        window_.GrdAirTickets_DblClick();
        sync();
    });
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString &text) { window_.typeIntoTicketEditor(text); });
    // Unlike the line edit's textEdited, editTextChanged also fires when sync() sets the text, so
    // the flag is needed to keep the window's own value from coming back as typing.
    connect(combo_, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (!syncing_)
            window_.typeIntoTicketCombo(text);
    });
    connect(button_, &QPushButton::clicked, this, &TicketGridFrame::lookupClicked);
    connect(&window_, &FolderWindow::stateChanged, this, &TicketGridFrame::sync);
    // sync() runs first because the branches test the visibility it sets. A request for a control
    // that is hidden leaves the focus where it is.
    connect(&window_, &FolderWindow::focusRequested, this, [this](const QString &control) {
        sync();
        if (control == QLatin1String("txtGrdAirTick") && editor_->isVisible() &&
            editor_->isEnabled()) {
            editor_->setFocus();
            keys_->cellEntered();
        } else if (control == QLatin1String("GrdAirTickets")) {
            grid_->setFocus();
        } else if (control == QLatin1String("BtnHGrd") && button_->isVisible()) {
            button_->setFocus();
        } else if (control == QLatin1String("cmbAirTickStatus") && combo_->isVisible()) {
            combo_->setFocus();
            // Typing replaces the status, as in any other cell.
            combo_->lineEdit()->selectAll();
        }
    });
    // This callback and the two below capture nothing of the frame, so they stay valid if the
    // window outlives it.
    window_.openDetailsFrame = openTicketDetailsFrame;
    window_.openTicketRegister = [](qint64 lotId, const QString &ticketNo) {
        QWidget *form = core::FormRegistry::instance().form(QStringLiteral("FTicketMaster"));
        if (!form)
            return;
        // The lot's id is in txtID before selRecords runs, and the ticket number goes into the
        // search box after it. selRecords is called by name, so it must stay known to Qt's
        // meta-object system; renaming it would still compile but no longer run.
        if (auto *id = form->findChild<QLineEdit *>(QStringLiteral("txtID")))
            id->setText(QString::number(lotId));
        QMetaObject::invokeMethod(form, "selRecords");
        if (auto *search = form->findChild<QLineEdit *>(QStringLiteral("txtSearchTicket")))
            search->setText(ticketNo);
        if (auto *dialog = qobject_cast<QDialog *>(form))
            dialog->exec();
        else
            form->show();
    };
    // A form that is not loaded counts as not visible.
    window_.isRetrieveVisible = [] {
        const QWidget *retrieve =
            core::FormRegistry::instance().loadedForm(QStringLiteral("FRetrieve"));
        return retrieve && retrieve->isVisible();
    };
    // Brings the new widgets to the window's present state without waiting for its first signal.
    sync();
}

void TicketGridFrame::applyColumns() {
    const QList<qint64> widths = folderGridWidths(FolderGrid::GrdAirTickets);
    for (int c = 0; c < widths.size(); ++c) {
        grid_->setColumnHidden(c, widths.at(c) == 0);
        if (widths.at(c) > 0)
            grid_->setColumnWidth(c, core::twipsToPixels(widths.at(c)));
    }
    // A whole 13-digit ticket number shows in its column, whatever the font.
    const int ticketNo =
        grid_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")) + kCellPadding;
    // The column is widened but not narrowed. If thirteen digits take 91 pixels, the minimum is
    // 103: a column of 80 grows to 103 and one of 120 stays.
    if (grid_->columnWidth(ticketCol::TicketNo) < ticketNo)
        grid_->setColumnWidth(ticketCol::TicketNo, ticketNo);
}

void TicketGridFrame::sync() {
    // Setting the current cell and the combo's text below emits signals at once; with the flag
    // raised, their handlers leave the window alone.
    syncing_ = true;
    const FolderWindow::TicketGridEditor &state = window_.ticketEditor();
    const QModelIndex index =
        window_.GrdAirTickets.cells().index(window_.ticketRow() - 1, window_.ticketCol());
    if (index.isValid() && grid_->currentIndex() != index)
        grid_->setCurrentIndex(index);
    // With a button, the editor gives up a square at its right end. For a cell at x 100, 80 wide
    // and 20 high, the editor covers 100 to 159 and the button 160 to 179, so together they fill
    // the cell.
    QRect cell = grid_->visualRect(index);
    editor_->setVisible(state.visible && index.isValid());
    if (editor_->isVisible()) {
        if (state.buttonVisible)
            cell.setWidth(cell.width() - cell.height());
        editor_->setGeometry(cell);
        // Setting the same text again would move the caret to the end during typing.
        if (editor_->text() != state.text)
            editor_->setText(state.text);
    }
    button_->setVisible(state.buttonVisible && index.isValid());
    if (button_->isVisible())
        button_->setGeometry(cell.right() + 1, cell.top(), cell.height(), cell.height());
    combo_->setVisible(state.comboVisible && index.isValid());
    if (combo_->isVisible()) {
        // The rectangle is fetched anew because cell may have been narrowed for the button.
        combo_->setGeometry(grid_->visualRect(index));
        if (combo_->currentText() != state.comboText)
            combo_->setEditText(state.comboText);
    }
    statusFrame_->setVisible(window_.FrmReCan1Visible);
    syncing_ = false;
}

void TicketGridFrame::lookupClicked() {
    // An empty result means the current cell has no list to offer, and the click does nothing.
    const auto lookup = window_.ticketGridLookup();
    if (!lookup)
        return;
    // The picked row travels back through the return tables, under FFolder and the lookup's key;
    // the sync afterwards shows what the window holds then.
    core::pickFromList({lookup->sql,
                        {},
                        lookup->heading,
                        3255,
                        5625,
                        0,
                        0,
                        QStringLiteral("FFolder"),
                        lookup->returnKey});
    sync();
}

bool TicketGridFrame::eventFilter(QObject *watched, QEvent *event) {
    // Ending the event here also keeps the line edit from selecting a word on the double-click.
    if (watched == editor_ && event->type() == QEvent::MouseButtonDblClick) {
        window_.txtGrdAirTick_DblClick();
        sync();
        return true;
    }
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The sync runs whether or not the window took the key. A key it declines goes on, so Left
        // can still move the caret inside the text.
        if (isTicketMoveKey(key->key())) {
            const bool taken = window_.txtGrdAirTick_KeyDown(key->key());
            sync();
            if (taken)
                return true;
        }
        const QString text = key->text();
        // Characters below 32, such as Backspace (8) and Tab (9), bypass the window's check. For
        // the others a result of 0 drops the character before it reaches the editor.
        if (!text.isEmpty() && text.at(0).unicode() >= 32 &&
            window_.txtGrdAirTick_KeyPress(text.at(0).unicode()) == 0)
            return true;
    }
    // The key helper was built for the line editor, so the combo's Escape is handled here. Other
    // keys are offered to the window first and reach the combo if it declines them.
    if (watched == combo_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // The cell's edit only; the folder stays as it was.
            window_.cancelTicketCell();
            sync();
            return true;
        }
        if (window_.cmbAirTickStatus_KeyDown(static_cast<QKeyEvent *>(event)->key())) {
            sync();
            return true;
        }
    }
    if (watched == grid_->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = grid_->indexAt(help->pos());
        // The tip depends on the column as well as the row; the pointer resting outside the cells
        // gives an empty tip, which hides one still showing.
        const QString tip = index.isValid()
                                ? window_.GrdAirTickets_ToolTip(index.row() + 1, index.column())
                                : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, grid_->viewport());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvik::travel::folder::forms
