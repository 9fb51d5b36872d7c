/*
 * Describes a document explorer to its ExploringForm base as a profile: the views with their
 * columns, pictures and readers, and the toolbar with its drop-down menus. Two paths then lead to
 * another form, both ending in runOpening: a listed row through openRow and a toolbar key through
 * toolbarCommand. The keys are looked up in the same command tables that the toolbar was built
 * from.
 */
#include "trading/stock/forms/FInvoiceList.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "platform/Messages.h"
#include "trading/stock/DocumentExplorer.h"
#include "trading/stock/forms/ExplorerOpenings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::trading::stock::forms {

using core::rt;

namespace {

core::ExplorerProfile documentProfile() {
    core::ExplorerProfile p;
    p.formName = QStringLiteral("FInvoiceList");
    p.mirroredPanel = 0;
    p.keyColumn = 6;
    p.comboViews = documentSelectorItems();
    for (const QString &name : documentViewNames()) {
        // Return is tested before Purchase because a name can hold both: "Purchase Return" gets
        // 16, not 15. A name that matches none of the tests gets 13.
        const int image = name.contains(u"Return")     ? 16
                          : name.contains(u"Purchase") ? 15
                          : name == u"Service"         ? 14
                                                       : 13;
        p.comboImages.push_back(image);
        // The document views run to a year of invoices: they are read as they show.
        p.views.push_back(explorerView(name, image, documentColumns(name), QString(),
                                       readDocumentView,
                                       documentViewInBlocks(name) ? ViewCounter(countDocumentView)
                                                                  : ViewCounter()));
    }
    for (const ExplorerCommand &c : documentToolbar()) {
        core::ExplorerButton button{c.key, c.caption, {}, {}};
        if (c.key == u"Return") {
            for (const ExplorerCommand &entry : returnMenu()) {
                button.menuKeys << entry.key;
                button.menuCaptions << entry.caption;
            }
        } else if (c.key == u"View") {
            button.menuKeys = documentViewMenuKeys();
            button.menuCaptions = documentViewMenuCaptions();
        }
        p.toolbar.push_back(std::move(button));
    }
    return p;
}

// Looks in the toolbar first, then in the return menu. Null means the key is in neither table, and
// toolbarCommand then does nothing.
const ExplorerCommand *commandOf(const QString &key) {
    for (const std::vector<ExplorerCommand> *table : {&documentToolbar(), &returnMenu()})
        for (const ExplorerCommand &c : *table)
            if (c.key == key)
                return &c;
    return nullptr;
}

} // namespace

FInvoiceList::FInvoiceList(QWidget *parent)
    : ExploringForm(QStringLiteral("FInvoiceList"), documentProfile(), parent) {
    lblHead->setCurrentIndex(0);
    lblHead->lineEdit()->selectAll();
    setWindowTitle(core::ExploringController::caption(heading()));
    rt().vbListFullWidth = false;
    rt().vbEditRecord = false;
    setMFlag(true);
    BtnSearch->hide();
}

void FInvoiceList::afterListing(const QString &) {
    BtnDelete->hide();
    BtnSearch->hide();
}

void FInvoiceList::listingFailed(const QString &, const QString &message) {
    platform::Messages::show(message, core::programTitle(), platform::Buttons::Ok,
                             platform::Icon::Critical, this);
}

void FInvoiceList::openRow(int row) {
    const core::TextTableModel &m = controller().model();
    // The row may come straight from the selection, so a number outside the list, such as -1, is
    // ignored.
    if (row < 0 || row >= m.rowCount())
        return;
    QStringList cells;
    for (int c = 0; c < m.columnCount(); ++c)
        cells << m.cell(row, c);
    runOpening(openDocumentRow(rt().voConData, controller().listedView(), cells, rt().vsYEARID));
}

void FInvoiceList::toolbarCommand(const QString &key) {
    if (key == u"SmallIcon" || key == u"Details") {
        setViewMode(key == u"SmallIcon" ? QStringLiteral("smallIcon") : QStringLiteral("Detail"));
        return;
    }
    const ExplorerCommand *c = commandOf(key);
    if (!c)
        return;
    if (!c->listHeading) // the return menu
        for (int i = 3; i < 6; ++i)
            lblV[i]->clear();
    if (c->opening.isEmpty() && c->heading.isEmpty())
        return; // the drop-down buttons themselves
    // The rights are asked before the heading is changed, so a refused command leaves the current
    // heading and list standing.
    if (!rightsAllowed(c->rights))
        return;
    // A return menu entry that has a heading changes it without listing anew; a command with
    // listHeading shows its list before its form is opened.
    if (!c->heading.isEmpty()) {
        setHeading(c->heading);
        if (c->listHeading)
            ShowListView();
    }
    runOpening(c->opening);
}

} // namespace tarvik::trading::stock::forms
