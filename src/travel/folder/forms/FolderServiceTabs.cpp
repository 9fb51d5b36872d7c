// The car, tour, rail, cruise, transfers, insurance and others grids: their lookup buttons, the
// status, payment-method and unit combos, the insurance calendar button, and the item dialog
// opened from a car, tour or rail row. The rules live in ServiceGrids.
#include "travel/folder/forms/FFolder.h"

#include "core/forms/ClassFormSeting.h"
#include "core/forms/GridBinding.h"
#include "core/ui/FormBuilder.h"
#include "travel/folder/ServiceGrids.h"
#include "travel/folder/forms/FItemDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tarvik::travel::folder::forms {

namespace {

// A row ties one grid to its status or unit combo and its lookup buttons. The strings serve as
// widget object names, and each column list goes unchanged to SetPickerButton.
struct ServiceWidgets {
    FolderGrid grid;
    const char *combo;
    std::vector<std::pair<const char *, QList<int>>> buttons; // lookup buttons and their columns
};

// connectServiceGrids walks every row, while serviceWidgetsOf stops at the first match, so keep
// one row per grid. The insurance row has a button for column 1, one for column 2 and cmdDate for
// columns 4 and 5. The name cmdDate is searched for again when the calendar opens, so rename it in
// both places.
const ServiceWidgets kServiceWidgets[] = {
    {FolderGrid::GrdCar, "cmbCarStatus", {{"BtnH2Car", {0}}}},
    {FolderGrid::GrdTour, "cmbTourStatus", {{"BtnH2Tour", {0, 9}}}},
    {FolderGrid::GrdRail, "cmbRailStatus", {{"BtnH2Rail", {0, 10}}}},
    {FolderGrid::GrdCruise, "cmbCruiseStatus", {{"BtnH2Cruise", {0, 10}}}},
    {FolderGrid::GrdTransfers, "cmbTransfersStatus", {{"BtnH2Transfers", {0, 10}}}},
    {FolderGrid::GrdInsurance,
     "cmbInsurance",
     {{"BtnH2Ins", {1}}, {"cmdH2Type", {2}}, {"cmdDate", {4, 5}}}},
    {FolderGrid::GrdOthers, "cmbOtherUnit", {{"BtnH2Others", {1, 7, 9}}}},
};

// The service grids' own input on their editors, seen before the grid binding: a double-click
// opens the row's item dialog, the arrows follow the grid's rules, refused keys stop here.
class ServiceEditorInput : public QObject {
public:
    ServiceEditorInput(QObject *parent, ServiceGrids &services, FolderGrid grid)
        : QObject(parent), services_(services), grid_(grid) {}

protected:
    // Returning true ends the event here; false lets it go on to the editor and any other filters.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLineEdit *>(watched)) {
            services_.editorDoubleClicked(grid_);
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return services_.editorKey(grid_, key->key());
        default:
            break;
        }
        // A cell filled by its pick list, or a locked policy, loses nothing to Backspace either.
        if (key->key() == Qt::Key_Backspace && qobject_cast<QLineEdit *>(watched))
            return services_.filterKey(grid_, 8) == 0;
        // Only a single printable character is put to filterKey, and 0 means refused. Any other
        // result lets the original key through unchanged. Ctrl and Alt combinations skip the test,
        // so shortcuts such as Ctrl+C still reach the editor.
        const QString text = key->text();
        if (qobject_cast<QLineEdit *>(watched) && text.size() == 1 && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return services_.filterKey(grid_, text.at(0).unicode()) == 0;
        return QObject::eventFilter(watched, event);
    }

private:
    ServiceGrids &services_;
    FolderGrid grid_;
};

// The pointer refers to the static table, so callers may keep it but do not own it. A grid without
// a row gives nullptr.
const ServiceWidgets *serviceWidgetsOf(FolderGrid grid) {
    for (const ServiceWidgets &w : kServiceWidgets)
        if (w.grid == grid)
            return &w;
    return nullptr;
}

} // namespace

void FFolder::connectServiceGrids() {
    ServiceGrids &services = model_->services();
    for (const ServiceWidgets &w : kServiceWidgets) {
        core::forms::GridBinding *b = binding(w.grid);
        if (!b || !b->view())
            continue;
        QTableView *view = b->view();
        // Captures of services by reference stay valid after this method returns, because they
        // refer to the model's object and not to a local copy.
        for (const auto &[name, columns] : w.buttons) {
            auto *button = core::namedChild<QPushButton>(view, QString::fromLatin1(name),
                                                         QStringLiteral("..."));
            button->setAutoDefault(false);
            b->SetPickerButton(button, columns);
        }
        const FolderGrid grid = w.grid;
        connect(view, &QTableView::clicked, this,
                [&services, grid] { services.gridClicked(grid); });
        // The view owns the filter. Qt runs the filter installed last first, so installing it
        // after the binding has made its editors puts it ahead of the filters already there.
        auto *input = new ServiceEditorInput(view, services, grid);
        relay(input);
        for (auto kind : {core::GridEditor::Text, core::GridEditor::Combo})
            if (QWidget *editor = b->editorWidget(kind))
                editor->installEventFilter(input);
    }
    // ServiceGrids reaches the window only through these three callbacks here. They capture this
    // window, so they must not be called after it is gone.
    services.openLookup = [this](const FolderLookup &list) { openLookup(list); };
    services.openItemDialog = [this](FolderGrid grid) { openServiceItemDialog(*model_, grid); };
    services.openInsuranceCalendar = [this] {
        QWidget *cmdDate = findChild<QWidget *>(QStringLiteral("cmdDate"));
        // Pixels become twips at 15 to the pixel. With the window at y 100 and the button 200
        // below its top, the top is 300 * 15 + 4850 = 9350. If the button is not found the offset
        // is 0,0 and the window's own position is used.
        const QPoint at = cmdDate ? cmdDate->mapTo(this, QPoint(0, 0)) : QPoint();
        core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + at.y()) * 15 + 4850,
                                                            qint64(x() + at.x()) * 15 - 1000, this,
                                                            QStringLiteral("InsDate"));
    };
}

// Gives nullptr for a grid that has no row in kServiceWidgets, so callers must test the result.
QComboBox *FFolder::serviceGridCombo(QTableView *view, FolderGrid grid) {
    const ServiceWidgets *w = serviceWidgetsOf(grid);
    return w ? core::namedChild<QComboBox>(view, QString::fromLatin1(w->combo)) : nullptr;
}

void FFolder::txtGrdCar_Change() {
    model_->services().txtGrdCar_Change();
}

void FFolder::txtGrdTour_Change() {
    model_->services().txtGrdTour_Change();
}

void FFolder::txtGrdRail_Change() {
    model_->services().txtGrdRail_Change();
}

void FFolder::GrdRail_LeaveCell() {
    model_->services().GrdRail_LeaveCell();
}

} // namespace tarvik::travel::folder::forms
