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
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tarvik::travel::folder::forms {

namespace {

struct ServiceWidgets {
    FolderGrid grid;
    const char *combo;
    std::vector<std::pair<const char *, QList<int>>> buttons; // lookup buttons and their columns
};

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

// A double-click in a service grid's text editor opens the row's item dialog.
class EditorDoubleClick : public QObject {
public:
    EditorDoubleClick(QObject *parent, std::function<void()> open)
        : QObject(parent), open_(std::move(open)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            open_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> open_;
};

} // namespace

void FFolder::connectServiceGrids() {
    ServiceGrids &services = model_->services();
    for (const ServiceWidgets &w : kServiceWidgets) {
        core::forms::GridBinding *b = binding(w.grid);
        if (!b || !b->view())
            continue;
        QTableView *view = b->view();
        b->SetComboBox(core::namedChild<QComboBox>(view, QString::fromLatin1(w.combo)));
        for (const auto &[name, columns] : w.buttons) {
            auto *button =
                core::namedChild<QPushButton>(view, QString::fromLatin1(name), QStringLiteral("..."));
            button->setAutoDefault(false);
            b->SetPickerButton(button, columns);
        }
        const FolderGrid grid = w.grid;
        connect(view, &QTableView::clicked, this, [&services, grid] { services.gridClicked(grid); });
        if (auto *editor = qobject_cast<QLineEdit *>(b->editorWidget(core::GridEditor::Text)))
            editor->installEventFilter(new EditorDoubleClick(
                editor, [&services, grid] { services.editorDoubleClicked(grid); }));
    }
    services.openLookup = [this](const FolderLookup &list) { openLookup(list); };
    services.openItemDialog = [this](FolderGrid grid) { openServiceItemDialog(*model_, grid); };
    services.openInsuranceCalendar = [this] {
        QWidget *cmdDate = findChild<QWidget *>(QStringLiteral("cmdDate"));
        const QPoint at = cmdDate ? cmdDate->mapTo(this, QPoint(0, 0)) : QPoint();
        core::forms::ClassFormSeting::shared().SetMonthView(
            qint64(y() + at.y()) * 15 + 4850, qint64(x() + at.x()) * 15 - 1000, this,
            QStringLiteral("InsDate"));
    };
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
