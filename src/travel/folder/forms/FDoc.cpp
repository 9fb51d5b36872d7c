/*
 * Shows a folder's documents in a table, switches the table between read-only and editing, and
 * writes the whole list back on Save. The number in the folder window picks the rows that
 * ufSelectDetails loads. The shared state is editing_: applyEditFlag turns it into cell flags,
 * edit triggers and the browse button's visibility, so code that changes it or adds rows while the
 * window stays open has to call applyEditFlag afterwards. A successful save ends editing and
 * reloads the list; a refused or failed one leaves the edits in place.
 */
#include "travel/folder/forms/FDoc.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"
#include "travel/folder/FolderDocuments.h"
#include "travel/folder/forms/FDocuments.h"
#include "travel/folder/forms/FFolder.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvik::travel::folder::forms {

namespace {

// The list's columns.
namespace docCol {
constexpr int DocNo = 0, Description = 1, Path = 2, SourceDoc = 3;
}
constexpr int kDocumentRows = 9; // below the heading row

void documentsMessage(const QString &text, QWidget *parent) {
    platform::Messages::inform(text, core::programTitle(), parent);
}

} // namespace

FDoc::FDoc(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FDoc"));
    setWindowTitle(QStringLiteral("Documents"));
    if (core::rt().mainWindow && core::rt().mainWindow->widget())
        setWindowIcon(core::rt().mainWindow->widget()->windowIcon());
    mshDoc = core::namedChild<QTableWidget>(this, QStringLiteral("mshDoc"), kDocumentRows, 4);
    mshDoc->setHorizontalHeaderLabels({QStringLiteral("Doc. No."),
                                       QStringLiteral("Doc. Description"), QStringLiteral("Path"),
                                       QStringLiteral("Source Doc.")});
    // Hidden from the user but still filled: a non-empty value marks a row as a stored document in
    // applyEditFlag, and cmdSave_Click hands it back.
    mshDoc->setColumnHidden(docCol::SourceDoc, true);
    mshDoc->horizontalHeader()->setSectionResizeMode(docCol::Path, QHeaderView::Stretch);
    mshDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The viewport is the parent because visualRect answers in viewport coordinates, which
    // placeBrowseButton uses unchanged.
    BtnHGrd = core::namedChild<QPushButton>(mshDoc->viewport(), QStringLiteral("BtnHGrd"),
                                            QStringLiteral("..."));
    BtnHGrd->hide();
    cmdAdd =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdAdd"), QStringLiteral("Add/Edit"));
    cmdDisplay = core::namedChild<QPushButton>(this, QStringLiteral("cmdDisplay"),
                                               QStringLiteral("Display"));
    cmdSave =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    cmdCancel =
        core::namedChild<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdDisplay, cmdSave, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mshDoc, 1);
    layout->addLayout(buttons);
    resize(700, 300);

    chooseFile = [this] { return QFileDialog::getOpenFileName(this); };
    openDocument = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    connect(cmdAdd, &QPushButton::clicked, this, &FDoc::cmdAdd_Click);
    connect(cmdDisplay, &QPushButton::clicked, this, &FDoc::cmdDisplay_Click);
    connect(cmdSave, &QPushButton::clicked, this, &FDoc::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FDoc::cmdCancel_Click);
    connect(BtnHGrd, &QPushButton::clicked, this, &FDoc::BtnHGrd_Click);
    connect(mshDoc, &QTableWidget::currentCellChanged, this, [this] { placeBrowseButton(); });
    applyEditFlag();
}

// Read afresh at each load and save, so both go by the number in the folder window at that moment;
// empty when there is no folder window.
QString FDoc::folderNo() const {
    const FolderWindow *folder = folderWindowOf();
    return folder ? folder->box(QStringLiteral("txtFolder")).trimmed() : QString();
}

QString FDoc::cell(int row, int col) const {
    const QTableWidgetItem *item = mshDoc->item(row, col);
    return item ? item->text() : QString();
}

void FDoc::setCell(int row, int col, const QString &text) {
    auto *item = mshDoc->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        mshDoc->setItem(row, col, item);
    }
    item->setText(text);
}

void FDoc::ufSelectDetails() {
    // Emptied first, so no row of an earlier folder stays in the list.
    mshDoc->clearContents();
    const auto documents = folderDocuments(core::rt().voConData, folderNo());
    // One row more than the documents leaves a blank one for a new entry, with nine as the least:
    // 3 documents give 9 rows, 9 give 10.
    mshDoc->setRowCount(std::max<int>(kDocumentRows, int(documents.size()) + 1));
    for (int row = 0; row < int(documents.size()); ++row) {
        const FolderDocumentRow &d = documents[std::size_t(row)];
        setCell(row, docCol::DocNo, d.docNo);
        setCell(row, docCol::Description, d.description);
        setCell(row, docCol::Path, d.path);
        setCell(row, docCol::SourceDoc, d.sourceDoc);
    }
    applyEditFlag();
}

void FDoc::applyEditFlag() {
    // Column 0 of a stored document, the path (picked with the browse button) and the folder
    // column are never typed into.
    for (int row = 0; row < mshDoc->rowCount(); ++row)
        for (int col = 0; col < 4; ++col) {
            // Flags live on the item, and a cell that was never filled, was cleared or belongs to
            // an added row has none yet.
            if (!mshDoc->item(row, col))
                mshDoc->setItem(row, col, new QTableWidgetItem);
            const bool stored = !cell(row, docCol::SourceDoc).isEmpty();
            // With editing_ set, a row whose SourceDoc is empty opens columns 0 and 1, a stored
            // row column 1 alone; with it clear, no cell is editable.
            const bool typed =
                editing_ && (col == docCol::Description || (col == docCol::DocNo && !stored));
            auto *item = mshDoc->item(row, col);
            item->setFlags(typed ? item->flags() | Qt::ItemIsEditable
                                 : item->flags() & ~Qt::ItemIsEditable);
        }
    mshDoc->setEditTriggers(editing_ ? QAbstractItemView::AllEditTriggers
                                     : QAbstractItemView::NoEditTriggers);
    placeBrowseButton();
}

void FDoc::placeBrowseButton() {
    const QModelIndex current = mshDoc->currentIndex();
    if (!editing_ || !current.isValid() || current.column() != docCol::Path) {
        BtnHGrd->hide();
        return;
    }
    const QRect rect = mshDoc->visualRect(current);
    // A 20-pixel strip at the cell's right end: with rect.right() at 299 the button covers x 279
    // to 298.
    BtnHGrd->setGeometry(rect.right() - 20, rect.top(), 20, rect.height());
    BtnHGrd->show();
}

void FDoc::cmdAdd_Click() {
    editing_ = true;
    applyEditFlag();
}

void FDoc::BtnHGrd_Click() {
    const int row = mshDoc->currentRow();
    if (!editing_ || row < 0)
        return;
    const QString path = chooseFile ? chooseFile() : QString();
    // A cancelled dialog leaves the row as it was.
    if (path.isEmpty())
        return;
    setCell(row, docCol::Path, path);
    // The extra row guarantees that row + 1 exists even after a pick in the last row;
    // applyEditFlag then gives its cells their items before the cursor moves on.
    mshDoc->setRowCount(mshDoc->rowCount() + 1);
    applyEditFlag();
    // Leaving the path column also hides the browse button, through currentCellChanged.
    mshDoc->setCurrentCell(row + 1, docCol::DocNo);
}

void FDoc::cmdDisplay_Click() {
    const int row = mshDoc->currentRow();
    const QString path = row < 0 ? QString() : cell(row, docCol::Path).trimmed();
    if (path.isEmpty())
        return;
    openFolderDocument(path, openDocument, this);
}

void FDoc::cmdSave_Click() {
    // Leaving the cell puts the open editor's text into it first.
    const QModelIndex current = mshDoc->currentIndex();
    mshDoc->setCurrentIndex(QModelIndex());
    mshDoc->setCurrentIndex(current);

    std::vector<FolderDocumentRow> rows;
    // Blank rows go in too, so an index in rows is also a table row, which is how refusal->row is
    // used below.
    for (int row = 0; row < mshDoc->rowCount(); ++row)
        rows.push_back({cell(row, docCol::DocNo), cell(row, docCol::Description),
                        cell(row, docCol::Path), cell(row, docCol::SourceDoc)});
    try {
        // A refusal names the row to correct, and the cursor goes to its number cell; a UserError
        // has no row to go to.
        if (const auto refusal = saveFolderDocuments(core::rt().voConData, folderNo(), rows)) {
            documentsMessage(refusal->message, this);
            mshDoc->setCurrentCell(int(refusal->row), docCol::DocNo);
            if (editing_)
                mshDoc->editItem(mshDoc->item(int(refusal->row), docCol::DocNo));
            return;
        }
    } catch (const platform::UserError &e) {
        platform::Messages::show(QStringLiteral("The documents were not saved.\n\n") + e.message(),
                                 core::programTitle(), platform::Buttons::Ok,
                                 platform::Icon::Exclamation, this);
        return;
    }
    // Cleared before the reload, since ufSelectDetails ends in applyEditFlag, which locks the
    // cells by this flag.
    editing_ = false;
    ufSelectDetails();
    documentsMessage(QStringLiteral("Documents saved successfully."), this);
}

void FDoc::cmdCancel_Click() {
    editing_ = false;
    // Unloading waits for the event loop, because this runs inside a click signal of the form's
    // own button or its key handler.
    QTimer::singleShot(0,
                       [] { core::FormRegistry::instance().unloadForm(QStringLiteral("FDoc")); });
}

// An open cell editor takes Escape for itself and drops the typed text; otherwise the key does
// what Cancel does.
void FDoc::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::travel::folder::forms
