/*
 * Runs a list window whose content is set by an ExplorerProfile: the form owns the widgets, while
 * controller_ holds the profile, the filter switch and the row model. Choosing a view or
 * refreshing passes through lblHead_Click and ends in ShowListView, which fills the model shown by
 * both list views. Selecting a row writes its key to rt().vnRecordCode, while opening and deleting
 * go to virtual hooks. Status panels and rt() are shared, so activated writes this window's view
 * back when it comes to the front.
 */
#include "core/forms/ExploringForm.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "platform/Log.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarvik::core::forms {

namespace {

// The lists' type-ahead as a view's own, but over the whole list: keys typed in quick succession
// make one prefix, found from the row after the current one (a letter typed again steps to the
// next row it starts), and a list read in blocks reads on until the prefix is found or its last
// row is read, before the search goes round to the top.
template <class View> class ReadOnSearchView : public View {
public:
    using View::View;

    // With "a" then "b" typed quickly, the prefix becomes "ab" and the search starts on the
    // current row, which stays if it still matches. With "a" then "a", the prefix stays "a" and
    // the search starts one row further down.
    void keyboardSearch(const QString &search) override {
        auto *rows = qobject_cast<TextTableModel *>(this->model());
        if (!rows) {
            View::keyboardSearch(search);
            return;
        }
        const QModelIndex current = this->currentIndex();
        // The timer is invalid until the first key, so that key starts a new prefix. It restarts
        // on each call, so the limit applies to the pause between two keys and not to the whole
        // word.
        const bool goesOn = !search.isEmpty() && sinceTyped_.isValid() &&
                            sinceTyped_.elapsed() <= QApplication::keyboardInputInterval();
        sinceTyped_.start();
        typed_ = goesOn ? typed_ + search : search;
        // An empty search text resets the prefix and moves nothing.
        if (typed_.isEmpty())
            return;
        const bool sameKey = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
        const bool nextRow = current.isValid() && (sameKey || !goesOn);
        const QString prefix = sameKey ? QString(typed_.back()) : typed_;
        const int column = current.isValid() ? current.column() : 0;
        const int start = current.isValid() ? current.row() + (nextRow ? 1 : 0) : 0;
        // Moving the current index also fires currentRowChanged, so a hit updates the side labels
        // and the record code just as a click does.
        const auto found = [&](int row) {
            if (!rows->cell(row, column).startsWith(prefix, Qt::CaseInsensitive))
                return false;
            const QModelIndex at = rows->index(row, column);
            this->setCurrentIndex(at);
            this->scrollTo(at);
            return true;
        };
        for (int r = start;; ++r) {
            // Rows are read only when the search runs past those loaded. The count is tested again
            // afterwards, so a fetch that adds nothing ends the loop instead of repeating forever.
            if (r >= rows->rowCount() && rows->canFetchMore())
                rows->fetchMore();
            if (r >= rows->rowCount())
                break;
            if (found(r))
                return;
        }
        // The wrapped part stops before start. When the search began below the current row, this
        // still covers the current row, so a lone match is found again.
        for (int r = 0; r < start && r < rows->rowCount(); ++r)
            if (found(r))
                return;
    }

private:
    QString typed_;
    QElapsedTimer sinceTyped_;
};

// The window's image list: the pictures its views and rows name by number.
QIcon explorerImage(const QWidget *w, int image) {
    // The order is the numbering: image n is entry n - 1, so 9 gives SP_DriveNetIcon. Inserting an
    // entry in the middle would change the picture of every later number.
    static const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileIcon,           QStyle::SP_DirIcon,
        QStyle::SP_DirOpenIcon,        QStyle::SP_DirHomeIcon,
        QStyle::SP_DirClosedIcon,      QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DriveHDIcon,        QStyle::SP_ComputerIcon,
        QStyle::SP_DriveNetIcon,       QStyle::SP_DriveFDIcon,
        QStyle::SP_DesktopIcon,        QStyle::SP_TrashIcon,
        QStyle::SP_FileDialogListView, QStyle::SP_DialogHelpButton,
        QStyle::SP_DriveCDIcon,        QStyle::SP_FileDialogInfoView,
        QStyle::SP_DirLinkIcon,        QStyle::SP_FileLinkIcon};
    // Zero serves as "no image" for callers that have no number, and gives an empty icon like any
    // number outside 1 to 18.
    if (image < 1 || image > int(std::size(pictures)))
        return {};
    return w->style()->standardIcon(pictures[image - 1]);
}

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text = {}) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *namedButton(QWidget *parent, const char *name, const QString &tip,
                         QStyle::StandardPixmap icon) {
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The profile parameter has been moved into controller_, so the body must read it back through
// controller_.profile(). The event filter goes on last because findChildren sees only widgets that
// exist by then; a control added later needs its own installEventFilter call.
ExploringForm::ExploringForm(const QString &name, ExplorerProfile profile, QWidget *parent)
    : QWidget(parent), controller_(std::move(profile)) {
    setObjectName(name);
    // Read failures reported by the controller end in the same virtual hook that ShowListView
    // calls for a caught UserError.
    controller_.setReadFailed(
        [this](const QString &view, const QString &message) { listingFailed(view, message); });
    setWindowTitle(ExploringController::caption(QString()));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    buildToolbar();
    layout->addWidget(Toolbar1);
    buildHead();
    layout->addWidget(fmeHead);
    auto *middle = new QHBoxLayout;
    buildSidePanel();
    middle->addWidget(pct3);
    buildList();
    middle->addWidget(views_, 1);
    layout->addLayout(middle, 1);
    buildButtons();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BtnClear);
    bottom->addWidget(BtnSearch);
    bottom->addWidget(BtnDelete);
    bottom->addStretch(1);
    bottom->addWidget(lbl1_1);
    bottom->addWidget(Label1_0);
    bottom->addWidget(BtnCancel);
    layout->addLayout(bottom);

    const ExplorerProfile &p = controller_.profile();
    // comboImages may be shorter than comboViews; the views beyond its end get image 0 and so no
    // icon.
    for (int i = 0; i < p.comboViews.size(); ++i)
        lblHead->addItem(
            explorerImage(this, i < int(p.comboImages.size()) ? p.comboImages[size_t(i)] : 0),
            p.comboViews[i]);
    // Adding items to an empty combo selects the first one. Resetting the index leaves the heading
    // empty until a view is chosen or written.
    lblHead->setCurrentIndex(-1);
    resize(controller_.clamped(QSize(760, 520)));

    // The window sees keys before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void ExploringForm::buildHead() {
    fmeHead = new QFrame(this);
    fmeHead->setObjectName(QStringLiteral("fmeHead"));
    fmeHead->setFrameShape(QFrame::StyledPanel);
    auto *h = new QHBoxLayout(fmeHead);
    h->setContentsMargins(4, 2, 4, 2);
    lbl1_0 = namedLabel(fmeHead, "lbl1(0)", QStringLiteral("View"));
    pct1 = namedLabel(fmeHead, "pct1");
    pct1->setPixmap(explorerImage(this, 9).pixmap(16, 16));
    pct1->setAutoFillBackground(true);
    lblHead = new QComboBox(fmeHead);
    lblHead->setObjectName(QStringLiteral("lblHead"));
    lblHead->setEditable(true);
    // A typed view name is used as text but does not become a new entry of the box.
    lblHead->setInsertPolicy(QComboBox::NoInsert);
    lblHead->setMinimumWidth(180);
    // This signal comes only from a user's choice. Setting the text from code, as setHeading does,
    // starts no listing, so such a caller has to call ShowListView itself.
    connect(lblHead, &QComboBox::activated, this, [this] { lblHead_Click(); });
    connect(lblHead->lineEdit(), &QLineEdit::returnPressed, this, [this] { lblHead_Click(); });
    lbl1_3 = namedLabel(fmeHead, "lbl1(3)");
    pct2 = new QToolButton(fmeHead);
    pct2->setObjectName(QStringLiteral("pct2"));
    pct2->setToolTip(QStringLiteral("Refresh"));
    pct2->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(pct2, &QToolButton::clicked, this, [this] { pct2_Click(); });
    h->addWidget(lbl1_0);
    h->addWidget(pct1);
    h->addWidget(lblHead, 1);
    h->addWidget(lbl1_3);
    h->addWidget(pct2);
}

// Each action carries its key as object name, and ShowListView looks the buttons up by it. The
// menus are children of the form and not of Toolbar1, so that lookup finds no menu entries.
void ExploringForm::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ExplorerButton &b : controller_.profile().toolbar) {
        QAction *a = Toolbar1->addAction(b.caption);
        a->setObjectName(b.key);
        // The lambda runs long after this loop, so it captures its own copy of the key.
        const QString key = b.key;
        connect(a, &QAction::triggered, this, [this, key] { toolbarCommand(key); });
        if (b.menuKeys.isEmpty())
            continue;
        auto *menu = new QMenu(this);
        menu->setObjectName(b.key + QStringLiteral("Menu"));
        for (int i = 0; i < b.menuKeys.size(); ++i) {
            // An empty key in the profile's list stands for a separator.
            if (b.menuKeys[i].isEmpty()) {
                menu->addSeparator();
                continue;
            }
            // value() gives an empty caption when the caption list is shorter than the key list,
            // where an index would run past the end.
            QAction *entry = menu->addAction(b.menuCaptions.value(i));
            entry->setObjectName(b.menuKeys[i]);
            const QString entryKey = b.menuKeys[i];
            connect(entry, &QAction::triggered, this, [this, entryKey] {
                static const QStringList modes{QStringLiteral("AsWeb"), QStringLiteral("LargeIcon"),
                                               QStringLiteral("smallIcon"), QStringLiteral("List"),
                                               QStringLiteral("Detail")};
                // The five view modes are handled here for every explorer; any other entry goes to
                // the explorer's own toolbarCommand.
                if (modes.contains(entryKey))
                    setViewMode(entryKey);
                else
                    toolbarCommand(entryKey);
            });
        }
        a->setMenu(menu);
        // The button keeps its own command, and only its arrow opens the menu.
        if (auto *tb = qobject_cast<QToolButton *>(Toolbar1->widgetForAction(a)))
            tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Both views sit on one model and one selection model, so switching between them keeps the current
// row, and code that needs the row can ask ListV alone.
void ExploringForm::buildList() {
    views_ = new QStackedWidget(this);
    ListV = new ReadOnSearchView<QTreeView>(views_);
    ListV->setObjectName(QStringLiteral("ListV"));
    ListV->setModel(&controller_.model());
    ListV->setRootIsDecorated(false);
    ListV->setUniformRowHeights(true); // long lists: no row is measured
    ListV->setItemsExpandable(false);
    ListV->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListV->setSelectionMode(QAbstractItemView::SingleSelection);
    ListV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListV->setContextMenuPolicy(Qt::CustomContextMenu);
    ListV->header()->setSectionsClickable(true);
    ListV->header()->setStretchLastSection(false);
    ListV->header()->setSectionResizeMode(QHeaderView::Interactive);
    connect(ListV->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { headerClicked(column); });
    connect(ListV, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            openRow(i.row());
    });
    connect(ListV, &QTreeView::customContextMenuRequested, this, [this] { showPopupMenu(); });
    // This connection must follow setModel, which gives the view a new selection model. It serves
    // the icon view too, since that view takes over the same selection model below.
    connect(ListV->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // When no row is current any more, the labels and the record code are left alone;
                // clearClicked and cancelClicked reset the code themselves.
                if (i.isValid())
                    rowSelected(i.row());
            });
    ListVIcons = new ReadOnSearchView<QListView>(views_);
    ListVIcons->setObjectName(QStringLiteral("ListVIcons"));
    ListVIcons->setModel(&controller_.model());
    // The model has to be set first: a selection model is accepted only for the view's own model,
    // and a later setModel would replace the shared one.
    ListVIcons->setSelectionModel(ListV->selectionModel());
    ListVIcons->setUniformItemSizes(true);
    ListVIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListVIcons->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListVIcons, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            openRow(i.row());
    });
    connect(ListVIcons, &QListView::customContextMenuRequested, this, [this] { showPopupMenu(); });
    views_->addWidget(ListV);
    views_->addWidget(ListVIcons);
}

void ExploringForm::buildSidePanel() {
    pct3 = new QFrame(this);
    pct3->setObjectName(QStringLiteral("pct3"));
    pct3->setFrameShape(QFrame::StyledPanel);
    pct3->setFixedWidth(180);
    auto *v = new QVBoxLayout(pct3);
    Anm = namedLabel(pct3, "Anm");
    lbl1_2 = namedLabel(pct3, "lbl1(2)");
    v->addWidget(Anm);
    v->addWidget(lbl1_2);
    for (int i = 0; i < 6; ++i) {
        lblV[i] = new QLabel(pct3);
        lblV[i]->setObjectName(QStringLiteral("lblV%1").arg(i + 1));
        lblV[i]->setWordWrap(true);
        v->addWidget(lblV[i]);
    }
    v->addStretch(1);
    pct3->hide(); // shown only while the list is narrowed ("As web page")
}

void ExploringForm::buildButtons() {
    BtnClear = namedButton(this, "BtnClear", QStringLiteral("Clear"), QStyle::SP_DialogResetButton);
    BtnSearch =
        namedButton(this, "BtnSearch", QStringLiteral("Search"), QStyle::SP_FileDialogContentsView);
    BtnDelete = namedButton(this, "BtnDelete", QStringLiteral("Delete"), QStyle::SP_TrashIcon);
    BtnCancel =
        namedButton(this, "BtnCancel", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    lbl1_1 = namedLabel(this, "lbl1(1)");
    Label1_0 = namedLabel(this, "Label1(0)");
    connect(BtnClear, &QPushButton::clicked, this, [this] { clearClicked(); });
    connect(BtnSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

// ---- Views ----

QString ExploringForm::heading() const {
    return lblHead->currentText();
}

// Changes the text only. The name need not be an entry of the box, because heading() reads the
// text and not the index.
void ExploringForm::setHeading(const QString &heading) {
    lblHead->setCurrentText(heading);
}

// Another explorer may have written the panel last, so this can differ from heading() until
// activated has run. Without a main window the result is empty.
QString ExploringForm::mirroredPanelText() const {
    if (controller_.profile().mirroredPanel == 0)
        return heading();
    MainWindowPort *main = rt().mainWindow;
    return main ? main->panelText(controller_.profile().mirroredPanel) : QString();
}

void ExploringForm::setMirroredPanelText(const QString &text) {
    if (controller_.profile().mirroredPanel == 0)
        return; // an explorer that mirrors no panel leaves the status bar alone
    if (MainWindowPort *main = rt().mainWindow)
        main->setPanelText(controller_.profile().mirroredPanel, text);
}

void ExploringForm::lblHead_Click() {
    const QString view = heading();
    setMirroredPanelText(view);
    lbl1_2->setText(view.isEmpty() ? QString() : view + QStringLiteral(" Detail"));
    // The caption names the view shown, whatever another explorer wrote in the shared panel.
    setWindowTitle(ExploringController::caption(view));
    Anm->setVisible(!view.isEmpty());
    // Goes through the virtual overload, so an explorer that sorts its list can act on the index;
    // the base version drops it.
    ShowListView(-1); // the default order of an explorer that orders its list
    Label1_0->setFixedWidth(lbl1_2->width());
}

void ExploringForm::pct2_Click() {
    controller_.toggleFilter();
    lblHead_Click();
}

void ExploringForm::ShowListView(int) {
    ShowListView();
}

// Both lists are disabled while the rows change. A listing that fails, or a view the controller
// does not list, returns early: the lists stay disabled and vsListHead keeps its former value.
void ExploringForm::ShowListView() {
    RunTimeState &s = rt();
    ListV->setEnabled(false);
    ListVIcons->setEnabled(false);
    for (QLabel *l : lblV)
        l->clear();
    lbl1_1->setText(QStringLiteral("All Records"));
    // The filter state is published before the listing starts, so code that runs during it already
    // sees the new value.
    s.vbListFiltered = controller_.filterOn();
    const QString view = heading();
    const platform::Db &db = controller_.profile().systemConnection ? s.voConSystem : s.voConData;
    ExplorerFill fill{db, s.vdEDATE, s.vsYEARID, s.vbExtCustomer, {}, {}};
    bool listed = false;
    try {
        listed = controller_.list(view, fill);
    } catch (const platform::UserError &e) {
        // A failing listing leaves the list empty, as the window always has.
        controller_.clearRows();
        listingFailed(view, e.message());
    }
    // Set before the early return, so the count follows the rows after a failed listing too.
    lbl1_3->setText(controller_.countText());
    if (!listed)
        return;
    const QIcon icon = [&] {
        // A heading without a known view gives image 0, which means rows without an icon.
        const ExplorerView *v = controller_.view(view);
        return explorerImage(this, v ? v->image : 0);
    }();
    controller_.model().setIcon(icon);
    applyColumnWidths();
    // The visibility rule is optional; without it the buttons stay as they are.
    if (const auto &shown = controller_.profile().buttonShown)
        for (const ExplorerButton &b : controller_.profile().toolbar)
            if (QAction *a = Toolbar1->findChild<QAction *>(b.key))
                a->setVisible(shown(view, b.key));
    // At this point the rows and column widths are ready, but the lists are still disabled and
    // vsListHead has not been updated. An override must not rely on either.
    afterListing(view);
    ListV->setEnabled(true);
    ListVIcons->setEnabled(true);
    // Written only after a successful listing. appendSavedRecord compares it with the heading to
    // decide whether the rows on screen belong to that view.
    s.vsListHead = view;
    setWindowTitle(ExploringController::caption(view));
    // Must come after the lists are enabled, since a disabled widget cannot take the focus.
    views_->currentWidget()->setFocus();
}

void ExploringForm::appendSavedRecord(const QString &view, qint64 key) {
    const RunTimeState &s = rt();
    if (heading() != s.vsListHead)
        return;
    ExplorerFill fill{s.voConData, s.vdEDATE, s.vsYEARID, s.vbExtCustomer, {}, {}};
    try {
        // The OR sets the top byte, which is alpha in Qt's ARGB layout, so 0x00FF00 becomes
        // 0xFF00FF00. The count label changes only when a row was really added.
        if (controller_.appendRecord(view, key, fill, 0xFF000000u | s.vlHighlightColour))
            lbl1_3->setText(controller_.countText());
    } catch (const platform::UserError &e) {
        platform::logIgnored(platform::logForms(), QStringLiteral("adding the saved record"),
                             e.message());
    }
}

// Widths are worked out from the width of the whole form, so showing the side panel does not
// shrink the columns. A width of zero or less hides its column, and a positive one shows it again
// if an earlier view had hidden it.
void ExploringForm::applyColumnWidths() {
    const std::vector<int> widths = controller_.columnWidths(width());
    QHeaderView *h = ListV->header();
    for (int c = 0; c < int(widths.size()); ++c) {
        h->setSectionHidden(c, widths[size_t(c)] <= 0);
        if (widths[size_t(c)] > 0)
            h->resizeSection(c, widths[size_t(c)]);
    }
}

void ExploringForm::setViewMode(const QString &key) {
    if (key == QLatin1String("AsWeb")) {
        // The flag starts False over a full-width list: the first choice widens (no change),
        // each later one narrows (side panel shown) or widens in turn.
        const bool narrow = rt().vbListFullWidth;
        pct3->setVisible(narrow);
        rt().vbListFullWidth = !narrow;
        return;
    }
    if (key == QLatin1String("Detail")) {
        views_->setCurrentWidget(ListV);
        return;
    }
    // Both icon modes and the plain list use this view. A key that is none of the known ones ends
    // up laid out like "smallIcon".
    views_->setCurrentWidget(ListVIcons);
    if (key == QLatin1String("LargeIcon")) {
        ListVIcons->setViewMode(QListView::IconMode);
        ListVIcons->setIconSize(QSize(32, 32));
    } else {
        ListVIcons->setViewMode(QListView::ListMode);
        ListVIcons->setIconSize(QSize(16, 16));
        // "List" fills a column downwards before starting the next, while small icons fill rows.
        // Wrapping is switched on because ListMode does not wrap by default.
        ListVIcons->setFlow(key == QLatin1String("List") ? QListView::TopToBottom
                                                         : QListView::LeftToRight);
        ListVIcons->setWrapping(true);
    }
}

void ExploringForm::showPopupMenu() {
    const auto &menuOf = controller_.profile().popupMenu;
    // The menu is chosen from the mirrored panel's text when the profile names a panel, not from
    // the view box. No function, or an empty name, means no menu.
    const QString menu = menuOf ? menuOf(mirroredPanelText()) : QString();
    if (menu.isEmpty())
        return;
    FormRegistry &forms = FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("frmSubMenu")))
        return; // the pop-up menus come with their own form
    // Called by name, so the form must offer ShowPopup as an invokable method taking one QString;
    // the compiler does not check this.
    if (QWidget *f = forms.form(QStringLiteral("frmSubMenu")))
        QMetaObject::invokeMethod(f, "ShowPopup", Q_ARG(QString, menu));
}

// ---- Rows ----

int ExploringForm::selectedRow() const {
    const QModelIndex i = ListV->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ExploringForm::selectRow(int row) {
    // The model is read in blocks, so a row further down has no valid index until it has been
    // fetched. A row past the end leaves the selection unchanged.
    controller_.model().fetchThrough(row);
    const QModelIndex i = controller_.model().index(row, 0);
    if (!i.isValid())
        return;
    ListV->setCurrentIndex(i);
    ListV->scrollTo(i);
}

// A row with cells "Acme" and "A01" and 250.00 in column 7 shows "Acme [A01 ]", then the balance
// heading, then the amount.
void ExploringForm::rowSelected(int row) {
    const TextTableModel &m = controller_.model();
    for (int i = 3; i < 6; ++i)
        lblV[i]->clear();
    lblV[0]->setText(m.cell(row, 0) + QStringLiteral(" [") + m.cell(row, 1) + QStringLiteral(" ]"));
    lblV[1]->clear();
    lblV[2]->clear();
    const QString balance = m.cell(row, 7);
    // Column 7 is the eighth, so lists with fewer columns show no balance. A single space in the
    // cell also means there is none.
    if (m.columnCount() > 7 && balance != QLatin1String(" ")) {
        lblV[1]->setText(QStringLiteral("      Balance Amount"));
        lblV[2]->setText(balance + QStringLiteral("     "));
    }
    // Going through double accepts key text such as "12.0" as 12. Text that is no number gives 0,
    // the value that clearing and cancelling also set.
    rt().vnRecordCode = qint64(controller_.keyOf(row).toDouble());
}

void ExploringForm::clearClicked() {
    // On an empty list nothing happens: the record code is kept and listCleared is not called.
    if (controller_.model().rowCount() == 0)
        return;
    controller_.clearRows();
    rt().vnRecordCode = 0;
    listCleared();
}

void ExploringForm::cancelClicked() {
    rt().vnRecordCode = 0;
    close();
}

void ExploringForm::headerClicked(int column) {
    controller_.headerClicked(column);
}

void ExploringForm::listingFailed(const QString &view, const QString &message) {
    platform::logIgnored(platform::logForms(), QStringLiteral("listing ") + view, message);
}

void ExploringForm::escape() {
    cancelClicked();
}

void ExploringForm::search() {
    // Set before the search form is fetched, so the form can read the kind as soon as it is built
    // or shown.
    rt().vsSearchKind = mirroredPanelText();
    QWidget *dialog = FormRegistry::instance().form(QStringLiteral("FSearch"));
    if (!dialog)
        return;
    if (auto *d = qobject_cast<QDialog *>(dialog))
        d->exec();
    else
        dialog->show();
}

// Panel 2 is emptied before the heading is written. In the opposite order, an explorer that
// mirrors panel 2 would lose its view name.
void ExploringForm::activated() {
    pct2->setFocus();
    if (MainWindowPort *main = rt().mainWindow)
        main->setPanelText(2, QString());
    setMirroredPanelText(heading());
}

// ---- Window events ----

void ExploringForm::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // The event arrives both on gaining and on losing activation; only the gain counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

void ExploringForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The resize() below can send a nested resize event, which the flag turns away. A minimized
    // window is not forced to the clamped size.
    if (clamping_ || isMinimized())
        return;
    const QSize held = controller_.clamped(size());
    if (held != size()) {
        clamping_ = true;
        resize(held);
        clamping_ = false;
        return;
    }
    // A resize widens the list again; the flag stays as it was.
    pct3->hide();
    // Before the first listing there are no columns to size.
    if (controller_.model().columnCount() > 0)
        applyColumnWidths();
}

// Returns true when the key has been used up. The bottom buttons have icons but no captions, hence
// no mnemonics of their own, so their Alt keys are handled here.
bool ExploringForm::windowKey(QKeyEvent *event) {
    // Esc with a drop-down open closes the drop-down only.
    if (event->key() == Qt::Key_Escape && QApplication::activePopupWidget())
        return false;
    if (event->key() == Qt::Key_Escape) {
        escape();
        return true;
    }
    if (event->modifiers() & Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            cancelClicked();
            return true;
        case Qt::Key_D:
            deleteRow();
            return true;
        case Qt::Key_S:
            search();
            return true;
        case Qt::Key_R:
            clearClicked();
            return true;
        // Other Alt combinations are passed on, so they keep their usual effect.
        default:
            return false;
        }
    }
    return false;
}

bool ExploringForm::eventFilter(QObject *watched, QEvent *event) {
    // The keys of an open drop-down (the view box's list, a button's menu) are its own.
    if (auto *w = qobject_cast<QWidget *>(watched);
        w && w->window()->windowType() == Qt::Popup && w->window() != window())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (windowKey(key))
            return true;
        // Space goes to the refresh button, except while a view name is typed.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
            watched != lblHead && watched != lblHead->lineEdit()) {
            // The key is swallowed and only the focus moves. Space therefore neither presses a
            // focused button nor joins a list's type-ahead.
            pct2->setFocus();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == ListV || watched == ListVIcons)) {
            if (const int row = selectedRow(); row >= 0)
                openRow(row);
            // Enter is used up even when no row is selected.
            return true;
        }
        if (enter && watched == pct2) {
            pct2_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Catches keys that reach the form itself, such as when no child has the focus; the event filter
// covers only the children.
void ExploringForm::keyPressEvent(QKeyEvent *event) {
    if (!windowKey(event))
        QWidget::keyPressEvent(event);
}

} // namespace tarvik::core::forms
