/*
 * Shows the pending uploads in a fixed-size dialog where the user can sort, search by typing,
 * delete an upload or pass one on to the folder form. The list is loaded into the model with two
 * hidden columns that later steps read by number. Two hidden line edits carry state: txtGrpId the
 * code of the row last chosen, TxtGrid1 the search text typed so far. Rows count from 1 in the
 * form's own methods, with row 0 for the headings, while the model counts from 0. A row has to be
 * chosen, by click or key press, before it can be uploaded.
 */
#include "travel/import/forms/FRetrieve.h"

#include "core/forms/FToolbar.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"
#include "travel/folder/forms/FFolder.h"
#include "travel/import/BookingReader.h"
#include "travel/import/StagedBookings.h"
#include "travel/import/forms/ReferenceRecords.h"
#include "travel/import/retrieve/PendingUploads.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTableView>

namespace tarvik::travel::import::forms {

namespace {

constexpr int kColumns = 8;
constexpr int kMinimumRows = 5;
// In twips; Fill_InvList() converts them to pixels.
constexpr qint64 kLeft = 3000, kTop = 2000, kWidth = 6300, kHeight = 3355;

} // namespace

FRetrieve::FRetrieve(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FRetrieve"));
    setWindowTitle(QStringLiteral("Select From...."));
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());

    GrdRetrieve =
        core::namedChildAt<QTableView>(this, QStringLiteral("GrdRetrieve"), 60, 60, 6060, 2280);
    GrdRetrieve->setModel(&model_);
    GrdRetrieve->setSelectionMode(QAbstractItemView::NoSelection);
    GrdRetrieve->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdRetrieve->verticalHeader()->hide();
    GrdRetrieve->verticalHeader()->setDefaultSectionSize(18);
    GrdRetrieve->horizontalHeader()->setSectionsClickable(true);
    GrdRetrieve->horizontalHeader()->setHighlightSections(false);
    // The sort toggle: "True" after an ascending sort. Starting at "False" makes the first click
    // on a heading sort ascending.
    GrdRetrieve->setProperty("Tag", QStringLiteral("False"));
    connect(GrdRetrieve->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &FRetrieve::headingClicked);
    // setModel() creates the selection model, so this connection has to come after it.
    connect(GrdRetrieve->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { model_.setHighlightRow(current.row()); });
    connect(GrdRetrieve, &QTableView::clicked, this, [this] { chooseRow(); });
    connect(this, &QDialog::finished, this,
            [] { core::forms::FToolbar::backFromEasyMenuWindow(); });
    // The first click of a double click has already run chooseRow(), so txtGrpId belongs to the
    // row under the mouse.
    connect(GrdRetrieve, &QTableView::doubleClicked, this, [this] {
        if (Row() >= 1 && !txtGrpId->text().isEmpty())
            cmdUpload_Click();
    });

    cmdUpload =
        core::namedChildAt<QPushButton>(this, QStringLiteral("cmdUpload"), 3960, 2400, 1080, 375);
    cmdUpload->setText(QStringLiteral("Upload"));
    // As auto-default buttons these two could take the Enter key, which eventFilter() handles for
    // the list.
    cmdUpload->setAutoDefault(false);
    BtnCancel =
        core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 5100, 2400, 1080, 375);
    BtnCancel->setText(QStringLiteral("Cancel"));
    BtnCancel->setAutoDefault(false);
    lblChr = core::namedChildAt<QLineEdit>(this, QStringLiteral("lblChr"), 60, 2400, 3780, 375);
    lblChr->setReadOnly(true);
    lblChr->setFocusPolicy(Qt::NoFocus);
    connect(cmdUpload, &QPushButton::clicked, this, &FRetrieve::cmdUpload_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FRetrieve::BtnCancel_Click);
    // Both boxes only store text and are never shown. The case of the first letter tells them
    // apart below: 't' is txtGrpId, 'T' is TxtGrid1.
    for (const char *name : {"txtGrpId", "TxtGrid1"}) {
        auto *box = core::namedChild<QLineEdit>(this, QString::fromLatin1(name));
        box->setGeometry(-2000, -2000, 10, 10);
        box->setFocusPolicy(Qt::NoFocus);
        box->hide();
        (name[0] == 't' ? txtGrpId : TxtGrid1) = box;
    }
    // Both are watched because a key event can be delivered to the table or to its viewport.
    GrdRetrieve->installEventFilter(this);
    GrdRetrieve->viewport()->installEventFilter(this);
    // Last, since filling needs the table and its model in place. The arguments run height, width,
    // top, left, unlike the order in which the constants are declared.
    Fill_InvList(FormatString, kHeight, kWidth, kTop, kLeft);
}

FRetrieve::~FRetrieve() = default;

void FRetrieve::Fill_InvList(const QString &format, qint64 height, qint64 width, qint64 top,
                             qint64 left) {
    std::vector<retrieve::PendingUpload> uploads;
    try {
        uploads = retrieve::pendingUploads(core::rt().voConData, core::rt().vsYEARID);
    } catch (const platform::DbError &e) {
        // A list that cannot be read shows as an empty one.
        qCWarning(logImport) << "pending uploads:" << e.message();
    }
    std::vector<QString> cells;
    // Short lists are padded with blank lines: 2 uploads give 5 lines and 40 cells, 16 filled here
    // and 24 left empty by the resize. Code that acts on a row must therefore expect one without
    // an upload number.
    const size_t lines = std::max(uploads.size(), size_t(kMinimumRows));
    cells.reserve(lines * kColumns);
    for (const retrieve::PendingUpload &u : uploads) {
        const retrieve::PassengerName name = retrieve::splitPassengerName(u.name);
        // This order fixes the column numbers used elsewhere: 3 is the upload number, 6 the date
        // and 7 the code. Moving a value means changing rowAt(), chooseRow() and deleteUpload() as
        // well.
        cells.insert(cells.end(), {u.source, u.staff, u.booking, QString::number(u.uploadNo),
                                   name.last, name.first, u.date, u.code});
    }
    cells.resize(lines * kColumns);
    model_.setLines(kColumns, std::move(cells));
    model_.setHeadings(core::parseFormatString(format));
    QHeaderView *h = GrdRetrieve->horizontalHeader();
    // Six widths for eight columns: the date and the code are hidden below, so the array is not
    // read past its end.
    const qint64 widths[] = {900, 700, 950, 600, 1300, 1300};
    for (int c = 0; c < kColumns; ++c) {
        if (c < 6) {
            h->showSection(c);
            h->resizeSection(c, core::twipsToPixels(widths[c]));
        } else {
            h->hideSection(c);
        }
    }
    // Kept so that deleteUpload() can refill the list with the same measures.
    geometry_ = {height, width, top, left};
    setFixedSize(core::twipsToPixels(width), core::twipsToPixels(height));
    move(core::twipsToPixels(left), core::twipsToPixels(top));
    // Typing searches the marked column, so a fresh list is searched by booking.
    model_.setMarkerColumn(2);
    GrdRetrieve->setCurrentIndex(model_.index(0, 0));
    setRow(1);
}

QString FRetrieve::TextMatrix(int row, int col) const {
    return row == 0 ? model_.shownHeading(col) : model_.cell(row - 1, col);
}

// 0 means no current row; callers test for at least 1 before using it.
int FRetrieve::Row() const {
    const QModelIndex i = GrdRetrieve->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// A row out of range is ignored. The current column is kept, or 0 is taken when there is none.
void FRetrieve::setRow(int row) {
    if (row < 1 || row > model_.lineCount())
        return;
    const QModelIndex i = model_.index(row - 1, qMax(0, GrdRetrieve->currentIndex().column()));
    GrdRetrieve->setCurrentIndex(i);
    GrdRetrieve->scrollTo(i, QAbstractItemView::PositionAtTop);
    // Set here as well as in the currentChanged handler, because Qt does not emit that signal when
    // the index stays the same.
    model_.setHighlightRow(row - 1);
}

QString FRetrieve::sortToggle() const {
    return GrdRetrieve->property("Tag").toString();
}

void FRetrieve::headingClicked(int column) {
    // Columns from 5 on share the marker of column 5, the last visible one.
    const int c = column >= 5 ? 5 : column;
    Qt::SortOrder order = Qt::AscendingOrder;
    // Descending only when the last sort was ascending and the marker is on this column. Clicking
    // column 3 three times sorts up, down, up; going from column 3 to column 1 starts ascending
    // again.
    if (sortToggle() == QLatin1String("True") && model_.hasMarker(c))
        order = Qt::DescendingOrder;
    model_.sort(column, order);
    GrdRetrieve->setProperty("Tag", order == Qt::AscendingOrder ? QStringLiteral("True")
                                                                : QStringLiteral("False"));
    model_.setMarkerColumn(c);
    GrdRetrieve->setCurrentIndex(model_.index(0, column));
    setRow(1);
}

void FRetrieve::chooseRow() {
    if (Row() >= 1)
        txtGrpId->setText(core::valueText(TextMatrix(Row(), kColumns - 1)));
}

retrieve::ChosenUpload FRetrieve::chosenRow() const {
    return rowAt(Row());
}

// Columns 4 and 5, the passenger's last and first name, are not passed on.
retrieve::ChosenUpload FRetrieve::rowAt(int r) const {
    return {TextMatrix(r, 0), TextMatrix(r, 1), TextMatrix(r, 2),
            TextMatrix(r, 3), TextMatrix(r, 6), TextMatrix(r, 7)};
}

void FRetrieve::cmdUpload_Click() {
    // A button that did nothing left the consultant guessing: say what is missing.
    const auto noBooking = [this] {
        platform::Messages::inform(QStringLiteral("Please choose a booking in the list first."),
                                   core::programTitle(), this);
    };
    // A current row is not enough: the list opens on row 1 with txtGrpId empty, and setRow() does
    // not fill it. The upload number is tested separately below, as a row can be current and still
    // have none.
    if (txtGrpId->text().isEmpty() || Row() < 1) {
        noBooking();
        return;
    }
    const retrieve::ChosenUpload chosen = chosenRow();
    if (chosen.uploadNumber() == 0) {
        noBooking();
        return;
    }
    auto *folderForm = qobject_cast<folder::forms::FFolder *>(
        core::FormRegistry::instance().form(QStringLiteral("FFolder")));
    if (!folderForm)
        return;
    retrieve::RetrieveStep step(folderForm->window());
    // The lookups are lent to the step and taken back after the guarded call, before any return,
    // so the next upload from this dialog can use what this one gathered.
    step.lookups = std::move(lookups_);
    // Starts at 1 because row 0 holds the headings.
    for (int r = 1; r < Rows(); ++r)
        step.listRows.push_back(rowAt(r));
    step.openReferenceRecord = openReferenceRecord;
    // Holds unless the guarded call runs through and assigns its own result. Anything but Mapped
    // leaves the dialog open for another choice.
    auto result = retrieve::RetrieveResult::Ended;
    core::runGuarded(this, [&] { result = step.cmdUpload_Click(chosen, true); });
    lookups_ = std::move(step.lookups);
    if (result != retrieve::RetrieveResult::Mapped)
        return;
    const bool easyMenu = core::rt().vbEasyMenu && !core::rt().vbFullMenu;
    if (easyMenu) {
        if (auto *toolbar = qobject_cast<core::forms::FToolbar *>(
                core::FormRegistry::instance().loadedForm(QStringLiteral("FToolbar"))))
            toolbar->SetFmain(false);
    }
    core::showRegisteredForm(QStringLiteral("FFolder"), false);
    if (easyMenu)
        folderForm->showMaximized();
    // Closing goes through reject(), whose finished signal also tells the toolbar that this window
    // is done.
    BtnCancel_Click();
}

void FRetrieve::BtnCancel_Click() {
    // Closed, not deleted: whoever opens the list next unloads this one first.
    reject();
}

void FRetrieve::deleteUpload() {
    const int r = Row();
    if (r < 1)
        return;
    const auto answer =
        platform::Messages::show(core::GetMessageText(66), core::programTitle(),
                                 platform::Buttons::YesNo, platform::Icon::Question);
    if (answer != platform::Answer::Yes)
        return;
    // A blank padding line gives upload number 0, as toLongLong() does for text that is no number;
    // nothing is removed then, but the list is still read again.
    const auto system = reservationSystemFromCode(TextMatrix(r, 7));
    const qint64 uploadNo = qint64(TextMatrix(r, 3).toLongLong());
    if (system && uploadNo != 0)
        core::runGuarded(this, [&] {
            const platform::Db &db = core::rt().voConData;
            platform::Transaction tx(db);
            removeUpload(db, uploadNo, *system);
            // Reached only when removeUpload() returned; an exception from it skips the commit.
            tx.commit();
        });
    const auto [h, w, t, l] = geometry_;
    Fill_InvList(FormatString, h, w, t, l);
}

void FRetrieve::showStatus() {
    QString search = TxtGrid1->text();
    // Character 3 is what Ctrl+C types. eventFilter() lets it through and typed() appends it, so
    // it is taken off again here; this has to run after typed().
    if (search.endsWith(QChar(3))) {
        search.chop(1);
        TxtGrid1->setText(search);
    }
    lblChr->setText(QStringLiteral("{ ") + model_.headingText(model_.markerColumn()) +
                    QStringLiteral(" like ") + search.trimmed() + QStringLiteral(" }"));
}

// Each key lengthens the search text, and the first line from the top that starts with it becomes
// current, ignoring case. Without a match the row stays and the text is kept.
void FRetrieve::typed(const QString &text, bool backspace) {
    QString search = TxtGrid1->text();
    const auto moveTo = [this](const std::function<bool(int)> &match) {
        for (int r = 0; r < model_.lineCount(); ++r)
            if (match(r)) {
                setRow(r + 1);
                return;
            }
    };
    if (backspace) {
        if (search.isEmpty())
            return;
        search.chop(1);
        TxtGrid1->setText(search);
        // After Backspace the source and staff columns are compared, not the marked one. Once the
        // text is empty every line matches, so the list goes back to row 1.
        moveTo([&](int r) {
            return model_.cell(r, 0).startsWith(search, Qt::CaseInsensitive) ||
                   model_.cell(r, 1).startsWith(search, Qt::CaseInsensitive);
        });
        return;
    }
    search += text;
    TxtGrid1->setText(search);
    const int col = model_.markerColumn();
    moveTo([&](int r) { return model_.cell(r, col).startsWith(search, Qt::CaseInsensitive); });
}

bool FRetrieve::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress ||
        (watched != GrdRetrieve && watched != GrdRetrieve->viewport()))
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape ||
        (key->key() == Qt::Key_C && (key->modifiers() & Qt::AltModifier))) {
        BtnCancel_Click();
        return true;
    }
    // Chosen before the key is handled, so Enter works on the current row without a click. Escape
    // and Alt+C have already left by then.
    chooseRow();
    switch (key->key()) {
    case Qt::Key_Delete:
        deleteUpload();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Row() >= 1 && !txtGrpId->text().isEmpty())
            cmdUpload_Click();
        return true;
    case Qt::Key_Backspace:
        typed({}, true);
        showStatus();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // Returning false hands the key to the table. Text keys return true below, which keeps the
    // table's own keyboard search from moving the row as well.
    if (text.isEmpty() || (text.at(0).unicode() < 32 && text.at(0).unicode() != 3))
        return false; // arrows and the like move in the list
    typed(text, false);
    showStatus();
    return true;
}

// Gives the same closing keys while a button has the focus, when the table's event filter does not
// see them.
void FRetrieve::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_C && (event->modifiers() & Qt::AltModifier))) {
        BtnCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvik::travel::import::forms
