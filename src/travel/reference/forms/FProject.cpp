/*
 * Shows one project in a dialog and carries it between the boxes and the project table, with the
 * record cycle holding the state that says whether a stored project is loaded. An id typed with
 * Enter or picked from the list goes through SelectDetails, which reads the row, fills the boxes
 * and gives the cycle a copy of what was read. Saving runs the other way: the boxes are gathered
 * into a Project, checked, then written, with that copy guarding the row. New and Edit test the
 * user's rights here, while Save and Delete hand their right codes to the cycle.
 */
#include "travel/reference/forms/FProject.h"

#include "core/forms/ClassFormSeting.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "core/ui/UserRights.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"
#include "travel/reference/Projects.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::rt;
namespace dates = platform::dates;

namespace {

// The boxes' dates: "" for none, nothing for a text that is no date.
std::optional<QDate> dateIn(const QLineEdit *box) {
    const QString text = box->text().trimmed();
    // A blank box gives a filled optional holding a null date, which the save accepts as "no
    // date"; only an empty optional makes it refuse.
    if (text.isEmpty())
        return QDate();
    const QDate d = dates::parseDisplay(text);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString shown(const QDate &d) {
    return d.isValid() ? dates::toDisplay(d) : QString();
}

} // namespace

FProject::FProject(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FProject"), QStringLiteral("Project Master"), parent),
      cycle_(this, nullptr) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("Project"));
    txtPID = textBox("txtPID", 20);
    core::upperCaseTyping(txtPID);
    btnPID = button("btnPID", QStringLiteral("..."));
    txtPName = textBox("txtPName", 100);
    txtSponsor = textBox("txtSponsor", 100);
    txtClient = textBox("txtClient", 100);
    txtSDate = textBox("txtSDate", 11);
    cmdSDate = button("cmdSDate", QStringLiteral("..."));
    txtEDate = textBox("txtEDate", 11);
    cmdEDate = button("cmdEDate", QStringLiteral("..."));
    BtnNew = button("BtnNew", QStringLiteral("&New"));
    BtnEdit = button("BtnEdit", QStringLiteral("&Edit"));
    BtnSave = button("BtnSave", QStringLiteral("&Save"));
    BtnDelete = button("BtnDelete", QStringLiteral("&Delete"));
    BtnCancel = button("BtnCancel", QStringLiteral("&Cancel"));
    // The initialiser list ran before txtPID existed, so the cycle is built again here with the
    // real key box. Options must be set after this line, or they would go to the object being
    // replaced.
    cycle_ = core::RecordCycle(this, txtPID);
    cycle_.setKeyFixedOnEdit(true);

    auto *fields = new QFormLayout(page);
    const auto withButton = [](QLineEdit *box, QPushButton *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(b);
        return row;
    };
    fields->addRow(QStringLiteral("Project ID"), withButton(txtPID, btnPID));
    fields->addRow(QStringLiteral("Project Descrption"), txtPName);
    fields->addRow(QStringLiteral("Sponsor"), txtSponsor);
    fields->addRow(QStringLiteral("Client"), txtClient);
    fields->addRow(QStringLiteral("Start Date"), withButton(txtSDate, cmdSDate));
    fields->addRow(QStringLiteral("End Date"), withButton(txtEDate, cmdEDate));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    connect(btnPID, &QPushButton::clicked, this, &FProject::btnPID_Click);
    connect(cmdSDate, &QPushButton::clicked, this, &FProject::cmdSDate_Click);
    connect(cmdEDate, &QPushButton::clicked, this, &FProject::cmdEDate_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FProject::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FProject::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FProject::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FProject::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FProject::BtnCancel_Click);
    ClearText();
}

void FProject::ClearText() {
    cycle_.clear();
}

// Both reads share one guard, so if either fails the window keeps what it showed before.
void FProject::SelectDetails(const QString &id) {
    std::optional<Project> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            // The copy is read before the project: a change landing between the two reads leaves
            // the copy older than the boxes, not newer.
            copy = projectCopy(rt().voConData, id);
            found = loadProject(rt().voConData, id);
        }))
        return;
    if (!found) {
        // An unknown id is not an error. The typed text is taken out before clearing and put back,
        // so the user can correct it or go on with it.
        const QString typed = txtPID->text();
        ClearText();
        txtPID->setText(typed);
        return;
    }
    ClearText();
    txtPID->setText(found->pid);
    txtPName->setText(found->name);
    txtSponsor->setText(found->sponsor);
    txtClient->setText(found->client);
    txtSDate->setText(shown(found->start));
    txtEDate->setText(shown(found->end));
    cycle_.keepCopy(rt().voConData, std::move(copy));
    cycle_.showStored(btnPID);
}

bool FProject::enterPressed(QWidget *focused) {
    // A read-only id belongs to the project being edited: Enter only moves on.
    if (focused == txtPID && !txtPID->isReadOnly())
        SelectDetails(txtPID->text());
    return false;
}

void FProject::btnPID_Click() {
    const QString heading = QStringLiteral("<Project Descrption") + QString(51, u' ') +
                            QStringLiteral("|<ID") + QString(31, u' ') + u'|';
    // The list puts the chosen id into txtPID by its object name, so the box is read again below.
    // The position is computed from the box, y first: a y of 40 gives 40 * 15 + 4500 = 5100.
    if (!lookup::showInvList(this, lookup::LookupQuery(projectPickSql()), heading,
                             QStringLiteral("txtPID"), qint64(txtPID->y()) * 15 + 4500,
                             qint64(txtPID->x()) * 15 + 3350))
        return;
    SelectDetails(txtPID->text());
    if (txtPName->isEnabled())
        txtPName->setFocus();
}

void FProject::pickDate(QLineEdit *box) {
    if (!box->isEnabled())
        return;
    // The calendar gets the box by object name. Its position adds the window's and the box's own
    // offsets before scaling: a window y of 100 and a box y of 60 give 160 * 15 + 100 = 2500.
    core::forms::ClassFormSeting::shared().SetMonthView(qint64(y() + box->y()) * 15 + 100,
                                                        qint64(x() + box->x()) * 15 - 500, this,
                                                        box->objectName());
    core::sendKeys(QStringLiteral("{TAB}"), this);
}

void FProject::cmdSDate_Click() {
    pickDate(txtSDate);
}

void FProject::cmdEDate_Click() {
    pickDate(txtEDate);
}

void FProject::BtnNew_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.15.03.01")))
        return;
    cycle_.newRecord();
}

void FProject::BtnEdit_Click() {
    if (!core::CheckUserRights(QStringLiteral("01.15.03.02")))
        return;
    cycle_.edit(txtPName);
}

void FProject::BtnSave_Click() {
    Project p{txtPID->text(), txtPName->text(), txtSponsor->text(), txtClient->text(), {}, {}};
    // Besides checking, this fills the two dates of p, which start out null, so it has to run
    // before the write that uses p.
    const auto check = [&]() -> std::optional<core::RecordRefusal> {
        if (auto refusal = checkProject(p))
            return refusal;
        // Start comes before end, so with both texts unreadable the refusal names txtSDate.
        for (auto [box, date] : {std::pair{txtSDate, &p.start}, std::pair{txtEDate, &p.end}}) {
            const auto d = dateIn(box);
            if (!d)
                return core::RecordRefusal{QStringLiteral("Invalid Date"), box->objectName()};
            *date = *d;
        }
        return std::nullopt;
    };
    // Taken before the save, which may itself change the loaded state; saveProject needs to know
    // whether the window held a stored project beforehand.
    const bool stored = cycle_.loaded();
    // The window stays on the project it wrote: its next save is checked against that row.
    cycle_.followCopy(rt().voConData, [&] { return projectParts(p.pid); });
    if (!cycle_.save(
            check,
            [&] { saveProject(rt().voConData, p, stored, rt().viUID, QDate::currentDate()); },
            QStringLiteral("01.15.03.03")))
        return;
    // Reached only after a successful save. The box takes the id without outer blanks, so " AB1 "
    // becomes "AB1" and later loads or deletes use that form.
    txtPID->setText(p.pid.trimmed());
}

void FProject::BtnDelete_Click() {
    cycle_.remove([&] { deleteProject(rt().voConData, txtPID->text()); },
                  QStringLiteral("01.15.03.04"));
}

void FProject::BtnCancel_Click() {
    askToExit();
}

void registerProjectForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FProject"),
                                                [] { return new FProject(); });
}

} // namespace tarvik::travel::reference::forms
