/*
 * Edits one program user on top of the shared record form: password, validity dates and times,
 * language, default branch and a grid of roles. The overrides supply the record steps:
 * loadRecord() fills the boxes and the grid from the system connection, and entry() gathers them
 * again for both check() and store(). Changing the language id looks up its name at once, and
 * three pick lists offer roles, branches and languages. The user's flags have no control here, so
 * flags_ carries them from loading to saving.
 */
#include "company/forms/FUsers.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/RunTimeState.h"
#include "core/ui/ControlTargets.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"
#include "platform/Dates.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>

namespace tarvik::company::forms {

using core::rt;

namespace {

constexpr int roleIdColumn = 0;
constexpr int roleNameColumn = 1;
const QString dateFormat = QStringLiteral("dd/MMM/yyyy");
// Besides setting the display, this format parses the stored text in loadRecord() and writes it in
// entry(), so it has to fit the stored times too. Five past one in the afternoon is written as
// "01:05:00 PM".
const QString timeFormat = QStringLiteral("hh:mm:ss AP");
const QString timeoutFormat = QStringLiteral("hh:mm");

QLineEdit *userBox(QWidget *parent, const char *name, int maxLength) {
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(maxLength);
    return b;
}

// Works for date and time edits alike, since both take setDisplayFormat() from QDateTimeEdit.
template <typename Edit> Edit *timeBox(QWidget *parent, const char *name, const QString &format) {
    auto *b = new Edit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDisplayFormat(format);
    return b;
}

// Adding the box and the button to the row's layout makes the row their parent, in place of the
// page or form they were created on. The row itself gets its parent when the caller adds it to a
// form layout.
QWidget *boxWithButton(QWidget *box, QPushButton *button) {
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box, 1);
    h->addWidget(button);
    return row;
}

} // namespace

// The name box, tab widget, details layout, grid and binding are inherited, so this only extends
// them. The grid columns, connections and starting values are all in place before finishBuild() is
// called as the last step.
FUsers::FUsers(QWidget *parent)
    : AdminRecordForm(QStringLiteral("FUsers"), QStringLiteral("User Details"),
                      QStringLiteral("User Details"), parent) {
    txtCust->setMaxLength(25);
    QWidget *general = SSTab1->widget(0);
    TxtPass = userBox(general, "TxtPass", 20);
    TxtPass->setEchoMode(QLineEdit::Password);
    TxtPassconf = userBox(general, "TxtPassconf", 20);
    TxtPassconf->setEchoMode(QLineEdit::Password);
    DtpSDate = timeBox<QDateEdit>(general, "DtpSDate", dateFormat);
    DtpEDate = timeBox<QDateEdit>(general, "DtpEDate", dateFormat);
    DtpSTime = timeBox<QTimeEdit>(general, "DtpSTime", timeFormat);
    DtpETime = timeBox<QTimeEdit>(general, "DtpETime", timeFormat);
    DtpTimeout = timeBox<QTimeEdit>(general, "DtpTimeout", timeoutFormat);
    txtMessageID = userBox(general, "txtMessageID", 5);
    txtMessage = userBox(general, "txtMessage", 50);
    // Shows the language name found by lookupLanguage(); the user edits the id, not the name.
    txtMessage->setReadOnly(true);
    BtnMsgID = namedButton("BtnMsgID", QStringLiteral("..."));
    details->addRow(QStringLiteral("Password"), TxtPass);
    details->addRow(QStringLiteral("Confirm Password"), TxtPassconf);
    details->addRow(QStringLiteral("Start Date"), DtpSDate);
    details->addRow(QStringLiteral("Start Time"), DtpSTime);
    details->addRow(QStringLiteral("End Date"), DtpEDate);
    details->addRow(QStringLiteral("End Time"), DtpETime);
    details->addRow(QStringLiteral("Time Out"), DtpTimeout);
    details->addRow(QStringLiteral("Language"), boxWithButton(txtMessageID, BtnMsgID));
    details->addRow(QString(), txtMessage);

    auto *branchPage = new QWidget;
    auto *branchForm = new QFormLayout(branchPage);
    txtBRID = userBox(branchPage, "txtBRID", 10);
    txtBRID->setReadOnly(true); // filled by the branch picker
    BtnID = namedButton("BtnID", QStringLiteral("..."));
    branchForm->addRow(QStringLiteral("Default Branch"), boxWithButton(txtBRID, BtnID));
    SSTab1->addTab(branchPage, QStringLiteral("Default Branch"));
    SSTab1->addTab(new QWidget, QString()); // hidden on activation

    binding->SetAllObjects(GrdTrans, txtGrid, nullptr, nullptr, nullptr);
    binding->SetPickerButton(BtnHGrd);
    Gx.SetObjToArray({QString(), QStringLiteral("T")});
    Gx.SetMoveCols({roleNameColumn, -1});
    core::GridColumn &name = Gx.column(roleNameColumn);
    name.picker = core::GridPicker::Lookup;
    name.enterClicksPicker = core::GridColumn::EnterClicks::WhenEmpty;
    name.commitEachKeystroke = false;
    name.maxLength = 100;
    Gx.TheFormatString =
        padded(QStringLiteral("<Role ID"), 56) + u'|' + padded(QStringLiteral("<Role Name"), 152);
    Gx.TheResizes = {25, 70};

    connect(BtnID, &QPushButton::clicked, this, &FUsers::BtnID_Click);
    connect(BtnMsgID, &QPushButton::clicked, this, &FUsers::BtnMsgID_Click);
    // textChanged also fires when code sets the text, so loading a user fetches the language name
    // without a separate call.
    connect(txtMessageID, &QLineEdit::textChanged, this, [this] { lookupLanguage(); });
    clearTimes();
    finishBuild();
}

// Starting values: today for both dates and midnight for the three times, which the timeout box
// shows as 00:00.
void FUsers::clearTimes() {
    const QDate today = QDate::currentDate();
    DtpSDate->setDate(today);
    DtpEDate->setDate(today);
    DtpSTime->setTime(QTime(0, 0));
    DtpETime->setTime(QTime(0, 0));
    DtpTimeout->setTime(QTime(0, 0));
}

// loadRecord() does not write to the password boxes, so text typed for one user would stay in them
// for the next one if it were not emptied here.
void FUsers::clearRecord() {
    TxtPass->clear();
    TxtPassconf->clear();
}

// The lookup gets the name box as its target and returns the language id, which is kept in the
// "Tag" property of the id box. The id box's text is left alone, because setting it here could
// fire textChanged and enter this method again. A blank id, or one of spaces only, just clears the
// name.
void FUsers::lookupLanguage() {
    const QString id = txtMessageID->text().trimmed();
    if (id.isEmpty()) {
        txtMessage->clear();
        return;
    }
    const QString lid = core::LookupLanguage(rt().voConSystem, QStringLiteral("LID"), id,
                                             core::LookupTarget(), core::controlTarget(txtMessage));
    txtMessageID->setProperty("Tag", lid);
}

qint64 FUsers::proposedId() {
    return nextUserId(rt().voConSystem);
}

platform::StoredCopy FUsers::copyOf(qint64 id) {
    return userCopy(rt().voConSystem, id);
}

// Returns false before any box is touched when there is no user with this id. Otherwise the boxes,
// the flags and the role rows are all replaced by the stored ones, while the password boxes are
// left out.
bool FUsers::loadRecord(qint64 id) {
    const auto user = loadUser(rt().voConSystem, id);
    if (!user)
        return false;
    txtCust->setText(user->name);
    // An invalid stored date is not written, so the box keeps the date it already shows.
    if (user->startDate.isValid())
        DtpSDate->setDate(user->startDate);
    if (user->endDate.isValid())
        DtpEDate->setDate(user->endDate);
    DtpSTime->setTime(QTime::fromString(user->startTime, timeFormat));
    DtpETime->setTime(QTime::fromString(user->endTime, timeFormat));
    DtpTimeout->setTime(QTime::fromString(user->timeout, timeoutFormat));
    // If this changes the text, lookupLanguage() runs at once and fills in the language name.
    txtMessageID->setText(user->language);
    flags_ = user->flags;
    txtBRID->setText(user->branch);
    const auto roles = userRoles(rt().voConSystem, id);
    // Row 0 is kept for the headings, so the grid needs one row more than there are roles: three
    // roles give four rows, with the roles in rows 1 to 3.
    setGridRows(int(roles.size()) + 1);
    int row = 1;
    for (const RoleName &r : roles) {
        Gx.setGrd(row, roleIdColumn, QString::number(r.rid));
        Gx.setGrd(row, roleNameColumn, r.role);
        ++row;
    }
    return true;
}

// Takes the boxes as they stand, without trimming or checking; dates and times go out as text.
// Whoever receives the entry has to deal with blank fields.
UserEntry FUsers::entry() const {
    UserEntry e;
    e.id = txtInvNo->text();
    e.name = txtCust->text();
    e.password = TxtPass->text();
    e.confirmation = TxtPassconf->text();
    e.startDate = platform::dates::toDisplay(DtpSDate->date());
    e.endDate = platform::dates::toDisplay(DtpEDate->date());
    e.startTime = DtpSTime->time().toString(timeFormat);
    e.endTime = DtpETime->time().toString(timeFormat);
    e.timeout = DtpTimeout->time().toString(timeoutFormat);
    e.branch = txtBRID->text();
    e.language = txtMessageID->text();
    // Starts below the heading row and adds the id cell of each row, so a row without a role puts
    // an empty string in the list.
    for (int r = 1; r < Gx.Rows(); ++r)
        e.roleIds << Gx.Grd(r, roleIdColumn);
    // Passed through unchanged, since nothing on this form shows or edits the flags.
    e.flags = flags_;
    return e;
}

// Hands back the refusal found by checkUser(), or an empty optional when there is none. The entry
// is built anew here and again in store(), so each call works on the boxes as they are at that
// moment.
std::optional<CompanyCheck> FUsers::check() {
    std::optional<CompanyCheck> refusal;
    core::runGuarded(this, [&] { refusal = checkUser(rt().voConSystem, entry(), loadedId()); });
    return refusal;
}

void FUsers::store() {
    saveUser(rt().voConSystem, entry(), loadedId());
}

void FUsers::remove(qint64 id) {
    deleteUser(rt().voConSystem, id);
}

// The query has the same shape as in the other two pickers: the name first, then the id three
// times, with heading texts for the name and one id only. Keep this order when changing a query,
// as the headings follow it.
void FUsers::pickRow() {
    lookup::showInvList(
        this,
        lookup::LookupQuery(QStringLiteral("SELECT Role, RID, RID, RID FROM ROLES ORDER BY RID")),
        padded(QStringLiteral("<Role Name"), 69) + u'|' + padded(QStringLiteral("<Role ID"), 40) +
            u'|',
        QStringLiteral("Roles"), 1370 + 2000, 50 + 1500, false);
}

// The vertical position is passed before the horizontal one, each as the box's coordinate plus a
// fixed offset.
void FUsers::BtnID_Click() {
    lookup::showInvList(this,
                        lookup::LookupQuery(QStringLiteral(
                            "SELECT BRNAME, BRID, BRID, BRID FROM BRANCH ORDER BY BRID")),
                        padded(QStringLiteral("<Branch Name"), 79) + u'|' +
                            padded(QStringLiteral("<ID"), 23) + u'|',
                        QStringLiteral("SelectBranch"), txtBRID->y() + 4000, txtBRID->x() + 3350);
}

void FUsers::BtnMsgID_Click() {
    lookup::showInvList(
        this,
        lookup::LookupQuery(
            QStringLiteral("SELECT LNAME, LID, LID, LID FROM Languages ORDER BY LID")),
        padded(QStringLiteral("<Language"), 65) + u'|' + padded(QStringLiteral("<ID"), 41) + u'|',
        QStringLiteral("SelectLanguage"), txtMessageID->y() + 2190, txtMessageID->x() + 1320);
    // Puts the focus in the id box, from where enterIn() can take Enter on to the role grid.
    txtMessageID->setFocus();
}

// Returning true means the key was dealt with here. That happens only in the language box with an
// id in it, where editing moves to the name cell of the first role row; in every other case false
// leaves the key to the caller.
bool FUsers::enterIn(QWidget *w) {
    if (w != txtMessageID || txtMessageID->text().trimmed().isEmpty())
        return false;
    Gx.StartEdit(1, roleNameColumn);
    return true;
}

} // namespace tarvik::company::forms
