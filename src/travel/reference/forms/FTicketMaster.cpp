/*
 * Keeps ranges of air ticket numbers, showing one range at a time as a grid of number, status and
 * folder. The two range boxes drive the grid: leaving one calls rangeLeft, which refills or
 * empties the rows. selRecords loads the stored range named in txtID and keeps it twice, as
 * loaded_ for finding changes and as copy_ for checking that the stored range is still the same.
 * newBatch_ and edit_ decide whether saveRange adds or updates. An open status editor must be
 * committed before the grid is read, which is why the commands call commitStatus early.
 */
#include "travel/reference/forms/FTicketMaster.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/InputFilters.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "travel/reference/forms/NumberBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// clearTicketNo loops from ticketColumn to folderColumn, so the three must stay adjacent and in
// this order.
constexpr int ticketColumn = 0;
constexpr int statusColumn = 1;
constexpr int folderColumn = 2;
// The count includes the heading row, so 10 leaves nine empty ticket rows.
constexpr int emptyTicketRows = 10;
const QColor highlightColour(238, 242, 219);

// Paints the found row pale green.
class HighlightDelegate : public QStyledItemDelegate {
public:
    // The row is held by reference to the form's highlighted_, so a new value takes effect at the
    // next repaint without telling the delegate. The integer must outlive any painting through
    // this delegate.
    HighlightDelegate(const int &row, QObject *parent) : QStyledItemDelegate(parent), row_(row) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Model rows count from 0 and grid rows from 1, the heading being grid row 0: model row 4
        // is grid row 5. A row_ of 0 therefore matches nothing and means no highlight.
        if (index.row() + 1 == row_)
            option->backgroundBrush = highlightColour;
    }

private:
    const int &row_;
};

} // namespace

FTicketMaster::FTicketMaster(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FTicketMaster"), QStringLiteral("Air Ticket Register"),
                            parent) {
    txtID = textBox("txtID");
    txtID->setReadOnly(true); // the number comes from New, the pick list or a search
    cmdID = button("cmdID", QStringLiteral("..."));
    txtStart = textBox("txtStart");
    txtEnd = textBox("txtEnd");
    mshTicket = new QTableView(this);
    mshTicket->setObjectName(QStringLiteral("mshTicket"));
    mshTicket->setMinimumSize(520, 260);
    cmbStatus = new QComboBox(this);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    txtSearchTicket = textBox("txtSearchTicket");
    BtnSearch = button("BtnSearch", QStringLiteral("Search in all Lots"));
    BtnNew = button("BtnNew", QStringLiteral("New"));
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("Save"));
    BtnDelete = button("BtnDelete", QStringLiteral("Delete"));
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    for (QLineEdit *box : {txtStart, txtEnd, txtSearchTicket})
        installDigitFilter(box);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("LOT ID"), this), 0, 0);
    boxes->addWidget(txtID, 0, 1);
    boxes->addWidget(cmdID, 0, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Ticket Start No"), this), 1, 0);
    boxes->addWidget(txtStart, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Ticket End No"), this), 2, 0);
    boxes->addWidget(txtEnd, 2, 1);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search Ticket No"), this));
    search->addWidget(txtSearchTicket, 1);
    search->addWidget(BtnSearch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(mshTicket, 1);
    layout->addLayout(search);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    binding = new core::forms::GridBinding(Gx, this);
    binding->SetAllObjects(mshTicket, nullptr, nullptr, cmbStatus, nullptr);
    mshTicket->setItemDelegate(new HighlightDelegate(highlighted_, mshTicket));
    // Only the status column has an editor, the list cmbStatus; ticket numbers and folders cannot
    // be typed into the grid.
    Gx.SetObjToArray({QString(), QStringLiteral("L"), QString()});
    Gx.SetMoveCols({statusColumn, -1});
    Gx.column(statusColumn).items = ticketStatusWords();
    // The rows follow the range in the boxes, so the grid may neither grow nor lose rows by
    // itself.
    Gx.ForceNewRow = false;
    Gx.AllowDeleteRow = false;
    Gx.TheFormatString = QStringLiteral("Ticket No.").leftJustified(35) + u'|' +
                         QStringLiteral(" Status").leftJustified(42) + u'|' +
                         QStringLiteral(" Folder").leftJustified(26);
    Gx.TheIDRow = ticketColumn;
    Gx.TheResizes = {35, 40, 25};
    // Setting freeze keeps the editor shut. When the list does open on a ticket without a status,
    // the cell first takes the first of the status words, so the list starts from a real choice.
    Gx.BeforeStart = [this](GridEditor, int row, int col, bool &freeze) {
        // The list opens on a ticket's status, not while the search colours rows.
        freeze = col != statusColumn || Gx.Grd(row, ticketColumn).isEmpty() ||
                 txtSearchTicket->property("Tag").toString() == u"True";
        if (!freeze && Gx.Grd(row, statusColumn).isEmpty())
            Gx.setGrd(row, statusColumn, ticketStatusWords().at(0));
    };
    cmbStatus->installEventFilter(this);
    mshTicket->installEventFilter(this);
    for (QLineEdit *box : {txtStart, txtEnd})
        connect(box, &QLineEdit::editingFinished, this, &FTicketMaster::rangeLeft);
    connect(txtSearchTicket, &QLineEdit::textChanged, this, &FTicketMaster::txtSearchTicket_Change);
    connect(cmdID, &QPushButton::clicked, this, &FTicketMaster::cmdID_Click);
    connect(BtnSearch, &QPushButton::clicked, this, &FTicketMaster::BtnSearch_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FTicketMaster::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FTicketMaster::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FTicketMaster::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FTicketMaster::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FTicketMaster::BtnCancel_Click);
    setHighlighting(false);
    // Called separately because BtnNew_Click returns at once for a user without the right to add;
    // the form is then still laid out empty.
    clrform();
    BtnNew_Click();
}

// Gx and the other members are destroyed before QWidget deletes the child widgets. An
// editingFinished sent in between would run rangeLeft on a grid that no longer exists.
FTicketMaster::~FTicketMaster() {
    // Boxes losing the focus while the window goes must not reach it.
    for (QWidget *w : findChildren<QWidget *>())
        w->disconnect(this);
}

qint64 FTicketMaster::boxValue(const QLineEdit *box) const {
    return leadingWholeNumber(box->text());
}

// ---- State ----

void FTicketMaster::makeState(const QString &state) {
    // Any word other than "View" enables the controls. BtnCancel_Click later reads the view state
    // back from whether txtID is enabled.
    core::SetControlsEnabled(this, state != u"View", QString());
    txtSearchTicket->setEnabled(true);
    setHighlighting(false);
}

void FTicketMaster::setHighlighting(bool on) {
    // The flag lives as text in the search box's Tag property, and BeforeStart compares it with
    // "True", so the two spellings must agree.
    txtSearchTicket->setProperty("Tag", on ? QStringLiteral("True") : QStringLiteral("False"));
}

void FTicketMaster::SetForm() {
    clrform();
    core::runGuarded(this, [&] {
        const qint64 next = proposedLotId(rt().voConData, core::YearContext::fromRunTime());
        // The number shown here is only a proposal: saveRange replaces it with the one
        // addTicketRange returns. Without a positive proposal the box stays blank.
        txtID->setText(next > 0 ? QString::number(next) : QString());
    });
}

// The boxes are cleared first because emptying the search box can run txtSearchTicket_Change,
// which may highlight a row; highlighted_ is set to 0 after that. Zero for the filled range
// matches the empty boxes, so leaving them untouched does not refill the grid. Changing
// highlighted_ repaints nothing, hence the explicit update.
void FTicketMaster::clrform() {
    core::ClearAllTextBoxes(this);
    Gx.HideAll();
    Gx.cells().clearTexts();
    Gx.cells().setRows(emptyTicketRows);
    Gx.DoFString();
    Gx.DoResize();
    filledStart_ = filledEnd_ = 0;
    highlighted_ = 0;
    mshTicket->viewport()->update();
}

// Closes an open status editor through the binding so that its choice is in the grid before
// gridLines or a reload touches the cells. Does nothing when no editor is open.
void FTicketMaster::commitStatus() {
    if (Gx.editor().visible)
        binding->LeaveCell();
}

// ---- The grid ----

void FTicketMaster::showLines(const std::vector<TicketLine> &lines, int minimumRows) {
    Gx.HideAll();
    Gx.cells().clearTexts();
    // The grid grows here but does not shrink; clrform brings it back to its starting size. The
    // caller must ask for at least one row more than there are lines, for the heading. From
    // selRecords, 25 tickets ask for 27 rows: heading, 25 numbers and one empty row; 5 tickets ask
    // for 7 and get 10.
    Gx.cells().setRows(std::max(minimumRows, Gx.Rows()));
    Gx.DoFString();
    int row = 1;
    for (const TicketLine &l : lines) {
        Gx.setGrd(row, ticketColumn, QString::number(l.ticketNo));
        Gx.setGrd(row, statusColumn, l.status);
        Gx.setGrd(row, folderColumn, l.folderNo);
        ++row;
    }
    highlighted_ = 0;
}

// Rows without a ticket number are skipped, so the spare rows at the bottom never reach a save.
std::vector<TicketLine> FTicketMaster::gridLines() const {
    std::vector<TicketLine> out;
    for (int r = 1; r < Gx.Rows(); ++r) {
        const QString number = Gx.Grd(r, ticketColumn);
        if (!number.isEmpty())
            out.push_back({number.toLongLong(), Gx.Grd(r, statusColumn), Gx.Grd(r, folderColumn)});
    }
    return out;
}

void FTicketMaster::fillTicketNo() {
    const qint64 start = boxValue(txtStart), end = boxValue(txtEnd);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Numbers still inside the range keep the status and folder known of them.
    const auto lines = fillTicketRange(start, end, gridLines());
    // showLines wipes the grid, so the old lines had to be read with gridLines before this call.
    // For a range moved from 100-104 to 102-106, the rows for 102 to 104 carry their status and
    // folder over.
    showLines(lines, int(lines.size()) + 1);
    filledStart_ = start;
    filledEnd_ = end;
    QApplication::restoreOverrideCursor();
}

// Empties the cells but keeps the row count. The filled range goes back to 0, so entering the
// former range again counts as a change and fills the grid anew.
void FTicketMaster::clearTicketNo() {
    Gx.HideAll();
    for (int r = 1; r < Gx.Rows(); ++r)
        for (int c = ticketColumn; c <= folderColumn; ++c)
            Gx.setGrd(r, c, QString());
    filledStart_ = filledEnd_ = 0;
}

void FTicketMaster::rangeLeft() {
    const qint64 start = boxValue(txtStart), end = boxValue(txtEnd);
    if (start == filledStart_ && end == filledEnd_)
        return; // the grid already shows this range
    // The size test counts both ends, so 100 to 149 is 50 tickets. A range that is unsuitable or
    // longer than maxRangeTickets empties the grid, so that no rows of the former range stay
    // beside the new numbers.
    if (fillsTicketGrid(start, end) && end - start + 1 <= maxRangeTickets)
        fillTicketNo();
    else
        clearTicketNo();
}

void FTicketMaster::PositionMe() {
    binding->gridChanged();
}

// Takes a grid row, counted from 1, and turns it into the model row one lower. Moving the current
// index can ask the grid to open its editor, so the search flag must be on while this runs.
void FTicketMaster::highlightRow(int row) {
    highlighted_ = row;
    const QModelIndex at = Gx.cells().index(row - 1, ticketColumn);
    mshTicket->scrollTo(at, QAbstractItemView::PositionAtTop);
    mshTicket->setCurrentIndex(at);
    mshTicket->viewport()->update();
}

void FTicketMaster::txtSearchTicket_Change() {
    // While the flag is on, BeforeStart keeps the status list shut, so moving to the found row
    // does not take the focus from the search box in mid-typing.
    setHighlighting(true);
    const QString wanted = txtSearchTicket->text();
    for (int r = 1; r < Gx.Rows(); ++r) {
        const QString number = Gx.Grd(r, ticketColumn);
        // Matches the beginning of the number and stops at the first hit: with 1001 to 1010 shown,
        // "100" finds 1001 and "1010" the last row. Empty text matches the first ticket. Without a
        // match the former highlight stays.
        if (!number.isEmpty() && number.startsWith(wanted)) {
            highlightRow(r);
            break;
        }
    }
    setHighlighting(false);
}

// ---- Loading ----

void FTicketMaster::selRecords() {
    // Read before clrform, which empties the box this number comes from.
    const qint64 lotId = boxValue(txtID);
    std::optional<TicketRange> range;
    std::vector<TicketLine> lines;
    platform::StoredCopy copy;
    clrform();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = core::runGuarded(
        this,
        [&] {
            // The copy is taken before the range and its tickets are read. A change stored by
            // someone else between the reads then differs from the copy and shows up at the save;
            // in the reverse order it would pass as already known.
            copy = ticketRangeCopy(rt().voConData, lotId);
            range = readTicketRange(rt().voConData, lotId);
            if (range)
                lines = readTickets(rt().voConData, lotId);
        },
        {}, Icon::Exclamation);
    if (read && range) {
        txtID->setText(QString::number(range->lotId));
        txtStart->setText(QString::number(range->start));
        txtEnd->setText(QString::number(range->end));
        // One empty row stays below the last number.
        showLines(lines, std::max(emptyTicketRows, int(lines.size()) + 2));
        // The boxes were filled by code, so the range is recorded as filled here. Otherwise the
        // next rangeLeft would rebuild rows that have just come from the database.
        filledStart_ = range->start;
        filledEnd_ = range->end;
        loaded_ = lines;
        copy_ = std::move(copy);
        // The two flags part later: New clears batchLoaded_, which Edit and Delete need, while
        // batchShown_ stays until Cancel uses it up.
        batchLoaded_ = batchShown_ = true;
        newBatch_ = edit_ = false;
        makeState(QStringLiteral("View"));
    }
    QApplication::restoreOverrideCursor();
}

// Ticket numbers pass through a double, which holds whole numbers exactly up to 2^53, so numbers
// of 15 digits survive the conversion. The result is 0 both when no range holds the ticket and
// when the lookup fails.
double FTicketMaster::FindLotIDfromTicketNo(double ticketNo, const QString &) {
    qint64 lot = 0;
    core::runGuarded(
        this, [&] { lot = lotOfTicket(rt().voConData, qint64(ticketNo)); }, {}, Icon::Exclamation);
    return double(lot);
}

void FTicketMaster::cmdID_Click() {
    const QString heading = QStringLiteral("<Lot Id").leftJustified(31) + u'|' +
                            QStringLiteral("<Range").leftJustified(76) + u'|';
    lookup::showInvList(this, lookup::LookupQuery(ticketRangePickSql()), heading,
                        QStringLiteral("SelectLotId"), 4500, 3350);
}

// ---- Commands ----

void FTicketMaster::BtnNew_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.13.01.01")))
        return;
    commitStatus();
    batchLoaded_ = false;
    makeState(QStringLiteral("Add"));
    SetForm();
    // A new range has nothing loaded to compare with, so the lines and the copy of the range shown
    // before are dropped.
    loaded_.clear();
    copy_ = {};
    newBatch_ = true;
    edit_ = false;
    gridFocus_ = false;
    core::forms::SetFocusIfAble(txtStart);
}

void FTicketMaster::BtnEdit_Click() {
    // Edit works only on a range that selRecords has loaded, as the save compares against loaded_
    // and copy_.
    if (!core::CheckUserRights(QStringLiteral("01.13.01.02")) || !batchLoaded_)
        return;
    commitStatus();
    makeState(QStringLiteral("Add"));
    edit_ = true;
    core::forms::SetFocusIfAble(txtSearchTicket);
}

// Returns true only when the range is stored; every refusal or failure gives false and leaves
// newBatch_ and edit_ as they were, so the user can correct and save again.
bool FTicketMaster::saveRange() {
    const qint64 start = boxValue(txtStart), end = boxValue(txtEnd);
    const auto refuse = [&](const QString &message) {
        Messages::inform(message, core::programTitle(), this);
        return false;
    };
    std::optional<QString> refusal;
    if (!core::runGuarded(
            this,
            [&] {
                // A new range passes 0 as its number, since the one in txtID is only proposed; an
                // edited range passes its own.
                refusal =
                    checkTicketRange(rt().voConData, start, end, newBatch_ ? 0 : boxValue(txtID));
            },
            {}, Icon::Exclamation))
        return false;
    if (refusal)
        return refuse(*refusal);
    // editingFinished comes only when a box loses the focus or takes Enter, so a Save reached
    // another way could find the grid on the former range. When nothing changed, the call returns
    // at once. It follows the check, so a refused range does not alter the grid.
    rangeLeft(); // the grid shows the range that is saved
    qint64 lotId = boxValue(txtID);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = core::runGuarded(
        this,
        [&] {
            // A new range is stored with all its lines. An edited one goes through saveUnchanged
            // with copy_, and gets both the loaded and the present lines so that the differences
            // can be found.
            if (newBatch_)
                lotId = addTicketRange(rt().voConData, core::YearContext::fromRunTime(), start, end,
                                       gridLines());
            else
                platform::saveUnchanged(rt().voConData, copy_, [&] {
                    saveEditedTicketRange(rt().voConData, {lotId, start, end}, loaded_,
                                          gridLines());
                });
        },
        {}, Icon::Exclamation);
    QApplication::restoreOverrideCursor();
    if (!saved)
        return false;
    // selRecords takes the range to reload from this box, so the number actually stored must be in
    // it before BtnSave_Click goes on.
    txtID->setText(QString::number(lotId));
    return true;
}

void FTicketMaster::BtnSave_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.13.01.03")))
        return;
    commitStatus();
    if (!newBatch_ && !edit_)
        return;
    // Remembered now because selRecords clears newBatch_ before the message is chosen.
    const bool adding = newBatch_;
    if (!saveRange())
        return;
    selRecords();
    Messages::inform(adding ? QStringLiteral("Added Successfully")
                            : QStringLiteral("Edited Successfully"),
                     core::programTitle(), this);
}

void FTicketMaster::BtnDelete_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.13.01.04")))
        return;
    commitStatus();
    if (!batchLoaded_)
        return;
    if (!Messages::yes(QStringLiteral("Are you sure you want to Delete?"), core::programTitle(),
                       this, Icon::Exclamation))
        return;
    const qint64 lotId = boxValue(txtID);
    if (!core::runGuarded(
            this, [&] { deleteTicketRange(rt().voConData, lotId); }, {}, Icon::Exclamation))
        return;
    BtnNew_Click();
}

void FTicketMaster::BtnCancel_Click() {
    // Opened over a folder on a range it shows: straight back to the folder.
    if (rt().vbFolderOpen && !txtID->isEnabled()) {
        closeForm();
        return;
    }
    commitStatus();
    // Cancel works in steps: with a range shown, or New pressed since, it first goes to an empty
    // new range; the next press asks to leave. batchShown_ is cleared after BtnNew_Click, which
    // does not touch it.
    if (batchShown_) {
        BtnNew_Click();
        batchShown_ = false;
        return;
    }
    askToExit(QStringLiteral("Are you sure you want to exit this Form"));
}

void FTicketMaster::BtnSearch_Click() {
    // Kept aside because selRecords clears the text boxes, the search box among them.
    const QString wanted = txtSearchTicket->text();
    if (boxValue(txtSearchTicket) == 0)
        return;
    const qint64 lot = qint64(FindLotIDfromTicketNo(double(boxValue(txtSearchTicket)), {}));
    if (lot == 0) {
        Messages::show(QStringLiteral("Ticketno does not exsist"), core::programTitle(),
                       Buttons::Ok, Icon::None, this);
        return;
    }
    txtID->setText(QString::number(lot));
    selRecords();
    // setText signals only a real change of text. Clearing first makes sure that putting the
    // number back runs txtSearchTicket_Change, which highlights the ticket in the range just
    // loaded.
    txtSearchTicket->clear();
    txtSearchTicket->setText(wanted);
}

// ---- Keys ----

bool FTicketMaster::eventFilter(QObject *watched, QEvent *event) {
    if (watched == mshTicket || watched == cmbStatus) {
        if (event->type() == QEvent::FocusIn)
            gridFocus_ = true;
        else if (event->type() == QEvent::FocusOut && watched == mshTicket)
            gridFocus_ = false;
    }
    if (watched == cmbStatus && event->type() == QEvent::KeyPress) {
        gridFocus_ = true;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on the last ticket commits and stays on its row.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            Gx.Grd(Gx.Row() + 1, ticketColumn).isEmpty()) {
            // The last ticket is recognised by the empty number below it: with three tickets,
            // Enter on row 3 finds row 4 blank. Leaving the cell writes the status, entering it
            // opens the list again, and returning true stops the key from going further.
            binding->LeaveCell();
            binding->EnterCell();
            return true;
        }
    }
    return core::ReferenceDialog::eventFilter(watched, event);
}

void registerTicketMasterForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FTicketMaster"),
                                                [] { return new FTicketMaster(); });
}

} // namespace tarvik::travel::reference::forms
