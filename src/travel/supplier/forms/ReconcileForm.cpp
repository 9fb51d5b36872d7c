/*
 * Builds the shared reconciliation window and ties its widgets to w_, the ReconcileWindow that
 * holds both grids, the marks, the status and the sums. Edits pass through grid hooks: BeforeStart
 * decides whether a cell opens, BeforeFinish hands the typed text to w_, and WhenFinish
 * recalculates the totals. Marks, the report balance and removed extra lines lead to the same
 * recalculation. The grids in w_ count data rows from 1 while the Qt views count from 0, so code
 * that crosses between them shifts by one. Subclasses fill the header and button row through
 * addHeaderRow and addButton.
 */
#include "travel/supplier/forms/ReconcileForm.h"

#include "core/forms/FloatingEditorGrid.h"
#include "core/forms/GridBinding.h"
#include "core/grid/KeyFilters.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::supplier::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using platform::Money;

namespace {

const QString MorvaneTitle = QStringLiteral("Morvane");

template <typename W> W *reconcileChild(QWidget *parent, const char *name) {
    return core::namedChild<W>(parent, QString::fromLatin1(name));
}

// A total is only ever written by code, so its box is read-only.
QLineEdit *sumBox(QWidget *parent, const char *name) {
    auto *b = reconcileChild<QLineEdit>(parent, name);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

ReconcileForm::ReconcileForm(const QString &formName, const QString &caption,
                             ReconcileLayout layout, QWidget *parent)
    : QWidget(parent), w_(std::move(layout)), formName_(formName) {
    setObjectName(formName);
    setWindowTitle(caption);
    header_ = new QWidget(this);
    // This must stay a QGridLayout, because addHeaderRow casts to that type without a check.
    header_->setLayout(new QGridLayout);

    auto *sums = new QHBoxLayout;
    TxtREPBAL = reconcileChild<QLineEdit>(this, "TxtREPBAL");
    TxtREPBAL->setAlignment(Qt::AlignRight);
    TxtASSIGNED = sumBox(this, "TxtASSIGNED");
    TxtDIFFERENCE = sumBox(this, "TxtDIFFERENCE");
    TxtSELC = reconcileChild<QLineEdit>(this, "TxtSELC");
    TxtSELC->setReadOnly(true);
    for (auto [text, box] :
         {std::pair{"Report Balance", TxtREPBAL}, std::pair{"Assigned", TxtASSIGNED},
          std::pair{"Difference", TxtDIFFERENCE}, std::pair{"Status", TxtSELC}}) {
        auto *label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(box);
        sums->addWidget(label);
        sums->addWidget(box);
    }

    auto *search = new QHBoxLayout;
    cmbSearch = reconcileChild<QComboBox>(this, "cmbSearch");
    // The index of the chosen entry is passed to w_.search, so the order here is part of that
    // call. Index 3, the starting choice, is Ticket.
    cmbSearch->addItems({QString(), QStringLiteral("Folder"), QStringLiteral("Date"),
                         QStringLiteral("Ticket"), QStringLiteral("Fare"), QStringLiteral("Taxes"),
                         QStringLiteral("Comm"), QStringLiteral("CC"), QStringLiteral("PO")});
    txtSearchTicket = reconcileChild<QLineEdit>(this, "txtSearchTicket");
    cmdSearchNext = core::namedChild<QPushButton>(this, QStringLiteral("cmdSearchNext"),
                                                  QStringLiteral("Search &Next"));
    search->addWidget(new QLabel(QStringLiteral("Search        :"), this));
    search->addWidget(cmbSearch);
    search->addWidget(txtSearchTicket, 1);
    search->addWidget(cmdSearchNext);

    SSTab1 = reconcileChild<QTabWidget>(this, "SSTab1");
    // The pages start without a parent; addTab gives them to the tab widget, which then owns them.
    auto *cardPage = new QWidget;
    auto *otherPage = new QWidget;
    SSTab1->addTab(cardPage, QStringLiteral("BSP Reconcile"));
    SSTab1->addTab(otherPage, QStringLiteral("ADM/ACM"));
    GrdCard = reconcileChild<QTableView>(cardPage, "GrdCard");
    // The editor, the mark box and the picker button are children of the viewport, so they share
    // its coordinates with the cells they lie over and are clipped at its edge.
    txtGrid = reconcileChild<QLineEdit>(GrdCard->viewport(), "txtGrid");
    chkGrid = reconcileChild<QCheckBox>(GrdCard->viewport(), "chkGrid");
    chkGrid->hide();
    BtnHDDATE = core::namedChild<QPushButton>(GrdCard->viewport(), QStringLiteral("BtnHDDATE"),
                                              QStringLiteral("..."));
    txtSumPayable = sumBox(cardPage, "txtSumPayable");
    auto *cardLayout = new QVBoxLayout(cardPage);
    cardLayout->addWidget(GrdCard, 1);
    auto *cardTotal = new QHBoxLayout;
    cardTotal->addStretch();
    cardTotal->addWidget(new QLabel(QStringLiteral("Total"), cardPage));
    cardTotal->addWidget(txtSumPayable);
    cardLayout->addLayout(cardTotal);

    GrdCardOther = reconcileChild<QTableView>(otherPage, "GrdCardOther");
    txtGridOther = reconcileChild<QLineEdit>(GrdCardOther->viewport(), "txtGridOther");
    cmdAcc = core::namedChild<QPushButton>(GrdCardOther->viewport(), QStringLiteral("cmdAcc"),
                                           QStringLiteral("..."));
    txtSumDebit = sumBox(otherPage, "txtSumDebit");
    txtSumCredit = sumBox(otherPage, "txtSumCredit");
    auto *otherLayout = new QVBoxLayout(otherPage);
    otherLayout->addWidget(GrdCardOther, 1);
    auto *otherTotal = new QHBoxLayout;
    otherTotal->addStretch();
    otherTotal->addWidget(new QLabel(QStringLiteral("Total"), otherPage));
    otherTotal->addWidget(txtSumDebit);
    otherTotal->addWidget(new QLabel(QStringLiteral("Total"), otherPage));
    otherTotal->addWidget(txtSumCredit);
    otherLayout->addLayout(otherTotal);

    buttons_ = new QWidget(this);
    buttons_->setLayout(new QHBoxLayout);
    body_ = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body_, 1);
    auto *page = new QVBoxLayout(body_);
    page->addWidget(header_);
    page->addLayout(sums);
    page->addLayout(search);
    page->addWidget(SSTab1, 1);
    page->addWidget(buttons_);
    resize(core::twipsToPixels(12000), core::twipsToPixels(8000));

    // Comes after the widgets are built, because the bindings are given the tables, editors and
    // picker buttons made above.
    configureCardGrid();
    configureOtherGrid();

    // clicked fires for the user's own click and not for setChecked, so clearing the box after a
    // refused mark does not come back into this handler.
    connect(chkGrid, &QCheckBox::clicked, this, [this](bool on) {
        if (w_.setMark(w_.GrdCard.Row(), on))
            fnCalculateSumOther();
        else
            chkGrid->setChecked(false);
    });
    connect(TxtREPBAL, &QLineEdit::textChanged, this, [this] { fnCalculateSumOther(); });
    // Leaving the box rewrites the balance with two decimals, so 1500 becomes 1500.00. That change
    // of text raises textChanged and the sums are worked out once more with the same amount.
    connect(TxtREPBAL, &QLineEdit::editingFinished, this,
            [this] { TxtREPBAL->setText(ReconcileWindow::amount(TxtREPBAL->text()).toString(2)); });
    // Typing searches from the first row again at each change. The combo box uses activated, which
    // setCurrentIndex does not raise, so resetting the choice from code starts no search.
    connect(txtSearchTicket, &QLineEdit::textChanged, this, [this] { runSearch(false); });
    connect(cmbSearch, &QComboBox::activated, this, [this] { runSearch(false); });
    connect(cmdSearchNext, &QPushButton::clicked, this, [this] { runSearch(true); });
    // tabBarClicked also fires when the tab is already in front. Each click takes the default role
    // from both picker buttons, and the ADM/ACM tab then starts at the name cell of row 1.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int tab) {
        BtnHDDATE->setDefault(false);
        cmdAcc->setDefault(false);
        if (tab == 1) {
            w_.GrdCardOther.GoRow(1);
            w_.GrdCardOther.gridCellChanged(1, OtherCol::Name);
        }
    });
    // Qt calls the filter installed last first, so this form sees keys ahead of filters already
    // placed on the same widgets. The two grid editors also turn up in the loop below, but Qt
    // keeps only one entry per filter object.
    for (QWidget *c :
         std::initializer_list<QWidget *>{GrdCard, txtGrid, GrdCardOther, txtGridOther})
        c->installEventFilter(this);
    for (QLineEdit *b : findChildren<QLineEdit *>())
        b->installEventFilter(this);
    cmbSearch->setCurrentIndex(3);
    setStatus({});
}

ReconcileForm::~ReconcileForm() {
    // QWidget's destructor deletes the children only after w_ and the other members are gone.
    // Taking the filters off here keeps their late events away from this form.
    for (QWidget *c : findChildren<QWidget *>())
        c->removeEventFilter(this);
}

void ReconcileForm::configureCardGrid() {
    core::STDGRID &g = w_.GrdCard;
    const ReconcileLayout &l = w_.layout;
    QStringList objects;
    // "T" marks a column that uses the text editor. The mark column, the type column and those
    // after Passenger get an empty entry and so no editor.
    for (int c = 0; c < l.cardColumns; ++c)
        objects << (c == l.markColumn || c == l.typeColumn || c > CardCol::Passenger
                        ? QString()
                        : QStringLiteral("T"));
    g.SetObjToArray(objects);
    core::forms::useFloatingEditor(
        g, {.firstColumn = l.folderColumn,
            .lastColumn = l.cardColumns - 1,
            .enterOrder = {CardCol::Folder, CardCol::Date, CardCol::Ticket, CardCol::Fare,
                           CardCol::Taxes, CardCol::Comm, CardCol::CC, CardCol::PO,
                           CardCol::Passenger, -1},
            .arrowsStopAtLast = true,
            .deleteTestColumn = -1});
    // Lines of the ticket grid are never removed; Delete in the editor only edits its text.
    g.Delete = core::STDGRID::DeletePolicy::StdGrid;
    g.AllowDeleteRow = false;
    g.column(l.dateColumn).picker = core::GridPicker::Calendar;
    g.column(l.dateColumn).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    g.column(l.folderColumn).keyFilter = core::GridKeyFilter::Numeric;
    // Only free lines take typed values; a marked register line takes a changed Payable.
    g.BeforeStart = [this](GridEditor, int row, int col, bool &freeze) {
        // Clearing mEnterAsTab stops Enter from moving the focus on as Tab does, which eventFilter
        // allows only while the value is 1.
        w_.mEnterAsTab = 0;
        chkGrid->hide();
        // searching_ keeps the editor shut while runSearch moves the current row. Otherwise the
        // Payable column follows payableEditable, and the other columns open on free lines only.
        freeze = searching_ ||
                 (col == w_.layout.payableColumn ? !w_.payableEditable(row) : !w_.isFreeLine(row));
    };
    g.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &freeze) {
        // A returned text is the reason for refusing the value: it is shown, and freeze stops the
        // edit from finishing.
        if (const auto refusal = w_.leaveCardCell(row, col, value.toString())) {
            Messages::show(*refusal, QString(), Buttons::Ok, Icon::None, this);
            freeze = true;
            return;
        }
        // The grid is read back because the value to finish with is the one it holds after
        // leaveCardCell, not the raw text typed.
        value = w_.GrdCard.Grd(row, col);
    };
    g.WhenFinish = [this](GridEditor, int, int, bool &) { fnCalculateSumOther(); };
    g.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        // Set before the pick runs, so the grid counts the pick as dealt with whatever
        // pickGridDate does.
        handled = true;
        pickGridDate();
    };
    cardBinding_ = new core::forms::GridBinding(g, this);
    cardBinding_->SetAllObjects(GrdCard, txtGrid, nullptr, nullptr, nullptr);
    cardBinding_->SetPickerButton(BtnHDDATE, {l.dateColumn});
    // These columns are hidden from view but remain in the grid, where code can still read and
    // write them.
    for (int c = CardCol::Passenger + 1; c < l.cardColumns; ++c)
        GrdCard->setColumnHidden(c, true);
    connect(GrdCard, &QTableView::clicked, this, [this](const QModelIndex &i) {
        // The view's row 0 is row 1 in w_.GrdCard, hence the added one.
        if (i.column() == w_.layout.markColumn)
            markClicked(i.row() + 1);
    });
}

void ReconcileForm::configureOtherGrid() {
    core::STDGRID &g = w_.GrdCardOther;
    g.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"),
                     QStringLiteral("T")});
    core::forms::useFloatingEditor(g, {.firstColumn = OtherCol::Name,
                                       .lastColumn = OtherCol::Credit,
                                       .enterOrder = {OtherCol::Name, OtherCol::Narration,
                                                      OtherCol::Debit, OtherCol::Credit, -1},
                                       .arrowsStopAtLast = true,
                                       .deleteTestColumn = -1});
    g.column(OtherCol::Name).picker = core::GridPicker::Lookup;
    g.column(OtherCol::Name).enterClicksPicker = core::GridColumn::EnterClicks::Always;
    g.column(OtherCol::Name).keyFilter = core::GridKeyFilter::Numeric;
    g.BeforeStart = [this](GridEditor, int, int, bool &freeze) {
        w_.mEnterAsTab = 0;
        // A reconciled document locks this grid as a whole, whereas the card grid decides cell by
        // cell.
        freeze = w_.reconciled();
    };
    // Unlike the card grid there is no refusal here: leaveOtherCell takes the text, and the value
    // is read back from the grid.
    g.BeforeFinish = [this](GridEditor, int row, int col, QVariant &value, bool &) {
        w_.leaveOtherCell(row, col, value.toString());
        value = w_.GrdCardOther.Grd(row, col);
    };
    g.WhenFinish = [this](GridEditor, int, int, bool &) { fnCalculateSumOther(); };
    g.WhenPick = [this](core::GridPicker, int, int, bool &handled) {
        handled = true;
        pickAccount();
    };
    otherBinding_ = new core::forms::GridBinding(g, this);
    otherBinding_->SetAllObjects(GrdCardOther, txtGridOther, nullptr, nullptr, nullptr);
    otherBinding_->SetPickerButton(cmdAcc, {OtherCol::Name});
    GrdCardOther->setColumnHidden(OtherCol::Group, true);
    GrdCardOther->setColumnHidden(OtherCol::Account, true);
    // A removed extra line changes the totals.
    connect(&g.cells(), &core::GridCells::rowsRemoved, this, [this] { fnCalculateSumOther(); });
}

// Empties the grids and puts the search back to its start: no search running, both Tag texts at
// False and the search column at Ticket. The mark box is hidden because the row it lay over is
// gone.
void ReconcileForm::ClearGrid() {
    w_.ClearGrid();
    searching_ = false;
    txtSearchTicket->setProperty("Tag", QStringLiteral("False"));
    cmdSearchNext->setProperty("Tag", QStringLiteral("False"));
    cmbSearch->setCurrentIndex(3);
    chkGrid->hide();
}

void ReconcileForm::GrdCard_EnterCell() {
    cardBinding_->EnterCell();
}

void ReconcileForm::GrdCard_LeaveCell() {
    cardBinding_->LeaveCell();
}

void ReconcileForm::GrdCardOther_EnterCell() {
    otherBinding_->EnterCell();
}

void ReconcileForm::GrdCardOther_LeaveCell() {
    otherBinding_->LeaveCell();
}

void ReconcileForm::txtPosition() {
    cardBinding_->gridChanged();
}

// Repositions the editors of both grids, while txtPosition above handles the card grid alone.
void ReconcileForm::txtPositionOthers() {
    cardBinding_->gridChanged();
    otherBinding_->gridChanged();
}

void ReconcileForm::txtPositionOthersScroll() {
    txtPositionOthers();
}

void ReconcileForm::txtPositionAccountName() {
    txtPositionOthers();
}

// The one route to the totals on screen: the balance text is turned into an amount, w_ does the
// sums and showSums writes them. Whatever changes a mark, a cell or the balance must end up here,
// or the boxes show old figures.
void ReconcileForm::fnCalculateSumOther() {
    showSums(w_.fnCalculateSumOther(ReconcileWindow::amount(TxtREPBAL->text())));
}

void ReconcileForm::showSums(const ReconcileWindow::Sums &s) {
    txtSumPayable->setText(s.payable.toString(2));
    txtSumDebit->setText(s.debit.toString(2));
    txtSumCredit->setText(s.credit.toString(2));
    TxtASSIGNED->setText(s.assigned.toString(2));
    TxtDIFFERENCE->setText(s.difference.toString(2));
}

QLineEdit *ReconcileForm::headerBox(const char *name) {
    return core::namedChild<QLineEdit>(header_, QString::fromLatin1(name));
}

QPushButton *ReconcileForm::headerPick(const char *name) {
    return core::namedChild<QPushButton>(header_, QString::fromLatin1(name), QStringLiteral("..."));
}

// Each box takes three grid columns, for caption, box and picker, so the second box of a row
// starts at column 3. The last step is made even without a picker, which keeps the rows lined up.
void ReconcileForm::addHeaderRow(int row, std::initializer_list<HeaderBox> boxes) {
    auto *grid = static_cast<QGridLayout *>(header_->layout());
    int col = 0;
    for (const HeaderBox &b : boxes) {
        grid->addWidget(new QLabel(QString::fromLatin1(b.caption), header_), row, col++);
        grid->addWidget(b.box, row, col++);
        if (b.pick)
            grid->addWidget(b.pick, row, col);
        ++col;
    }
}

QPushButton *ReconcileForm::addButton(const char *name, const char *text,
                                      std::function<void()> clicked) {
    auto *b = core::namedChild<QPushButton>(buttons_, QString::fromLatin1(name),
                                            QString::fromLatin1(text));
    buttons_->layout()->addWidget(b);
    // With this form as the context object, Qt drops the connection when the form is destroyed, so
    // the callback cannot run after that.
    connect(b, &QPushButton::clicked, this, std::move(clicked));
    return b;
}

// The status lives in w_, in the Tag property and in the visible text, so changes should come
// through here to keep the three alike. An empty tag shows nothing, R shows Reconciled and any
// other tag shows Holded.
void ReconcileForm::setStatus(const QString &tag) {
    w_.statusTag = tag;
    TxtSELC->setProperty("Tag", tag);
    TxtSELC->setText(tag.isEmpty()               ? QString()
                     : tag == QLatin1String("R") ? QStringLiteral("Reconciled")
                                                 : QStringLiteral("Holded"));
}

void ReconcileForm::markClicked(int row) {
    // Row 0 is no data row and Rows() counts it, so with Rows() at 5 the valid rows are 1 to 4.
    if (row < 1 || row >= w_.GrdCard.Rows())
        return;
    const QRect cell = GrdCard->visualRect(GrdCard->model()->index(row - 1, w_.layout.markColumn));
    // The box starts a third of the way into the cell: a cell 60 pixels wide at left 0 puts it at
    // 20. visualRect gives viewport coordinates, which suit the box because the viewport is its
    // parent.
    chkGrid->setGeometry(cell.left() + cell.width() / 3, cell.top(), 16, cell.height());
    // Only shows the present mark; setChecked raises no clicked signal, so opening the box does
    // not change the mark.
    chkGrid->setChecked(w_.isMarked(row));
    chkGrid->show();
}

void ReconcileForm::toggleCurrentMark() {
    // When setMark refuses, neither the box nor the totals are touched.
    if (w_.setMark(w_.GrdCard.Row(), !w_.isMarked(w_.GrdCard.Row()))) {
        chkGrid->setChecked(w_.isMarked(w_.GrdCard.Row()));
        fnCalculateSumOther();
    }
}

void ReconcileForm::runSearch(bool fromCurrent) {
    // Must be set before GoRow below, since BeforeStart reads it to keep the cell editor from
    // opening on the row that was found.
    searching_ = true;
    txtSearchTicket->setProperty("Tag", QStringLiteral("True"));
    if (fromCurrent)
        cmdSearchNext->setProperty("Tag", QStringLiteral("True"));
    chkGrid->hide();
    // Search Next starts one row below the current one, so it does not find the same line again;
    // from row 4 it begins at row 5. A new text or column starts at row 1.
    const auto found = w_.search(cmbSearch->currentIndex(), txtSearchTicket->text(),
                                 fromCurrent ? w_.GrdCard.Row() + 1 : 1);
    // With no match the current row and the selection stay as they are. A match on row 7 is row 6
    // in the view.
    if (found) {
        w_.GrdCard.GoRow(*found);
        GrdCard->scrollTo(GrdCard->model()->index(*found - 1, 0), QTableView::PositionAtTop);
        GrdCard->selectRow(*found - 1);
    }
    searching_ = false;
    txtSearchTicket->setProperty("Tag", QStringLiteral("False"));
    cmdSearchNext->setProperty("Tag", QStringLiteral("False"));
}

// Reached by the Escape key as well as directly; the form closes only after a yes.
void ReconcileForm::BtnCancel_Click() {
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"), MorvaneTitle,
                      this))
        close();
}

void ReconcileForm::pickGridDate() {}

void ReconcileForm::pickAccount() {}

bool ReconcileForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Space marks or unmarks the current line, and returning true keeps the table view from
        // acting on the key as well.
        if (watched == GrdCard && key->key() == Qt::Key_Space) {
            toggleCurrentMark();
            return true;
        }
        if (watched == GrdCard && key->key() == Qt::Key_Delete)
            return true; // rows of the ticket grid are never removed
        // Keys without text, such as the arrows, skip the test. A result of 0 from
        // NumericKeyFilter swallows the key before the box sees it.
        if (watched == TxtREPBAL && !key->text().isEmpty() &&
            core::NumericKeyFilter(key->text().at(0).unicode(), TxtREPBAL->text()) == 0)
            return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the two grid editors is left out, so it stays with the grid's own enter order.
        // In other boxes headerEnter gets the first chance, then the move to the next widget if
        // mEnterAsTab is 1; failing both, the key goes on to the box.
        if (enter && qobject_cast<QLineEdit *>(watched) && watched != txtGrid &&
            watched != txtGridOther) {
            if (headerEnter(static_cast<QWidget *>(watched)))
                return true;
            if (w_.mEnterAsTab == 1) {
                focusNextChild();
                return true;
            }
        }
        // Taken here so that the key does not travel up to keyPressEvent and ask the exit question
        // a second time.
        if (key->key() == Qt::Key_Escape) {
            BtnCancel_Click();
            return true;
        }
    }
    if (watched == txtGrid && event->type() == QEvent::FocusOut && rt().mainWindow)
        rt().mainWindow->setPanelText(2, QString()); // the progress panel
    // The event is not swallowed, so the box still gets its focus as usual after the text is
    // selected.
    if (watched == TxtREPBAL && event->type() == QEvent::FocusIn)
        TxtREPBAL->selectAll();
    return QWidget::eventFilter(watched, event);
}

void ReconcileForm::keyPressEvent(QKeyEvent *event) {
    // Catches Escape from widgets without this form's filter, such as the buttons, whose unused
    // keys Qt passes up to the parent.
    if (event->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::travel::supplier::forms
