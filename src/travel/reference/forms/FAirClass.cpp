/*
 * Edits the class list of one airline in a small grid and replaces the list as a whole on save.
 * The airline's id sits in the Tag of txtAir and steers everything: the pick list sets it, Read
 * loads its classes, and Save and Delete act on it. mode_ decides whether cells open; an airline
 * with classes comes up in View and has to be switched to Edit, one without starts in New. A
 * finished save or delete, like a first Cancel, ends in Clear, which drops the id, the rows and
 * the stored copy together.
 */
#include "travel/reference/forms/FAirClass.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "travel/reference/FlightClasses.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;

namespace {

// The grid: 0 the row number, 1 the class (text box), 2 the name (combo as a typing field).
constexpr int classColumn = 1;
constexpr int nameColumn = 2;
// Ten grid rows with the heading in row 0, so nine are free for classes.
constexpr int emptyGridRows = 10;

QPushButton *airClassButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a text field could click one
    // of them; with this off, Enter stays with the field being edited.
    b->setAutoDefault(false);
    return b;
}

} // namespace

FAirClass::FAirClass(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAirClass"));
    setWindowTitle(QStringLiteral("Airways Class Master"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());

    txtAir = new QLineEdit(this);
    txtAir->setObjectName(QStringLiteral("txtAir"));
    txtAir->setReadOnly(true); // the airline comes from the pick list, which also sets the Tag
    cmdAir = airClassButton(this, "cmdAir", QStringLiteral("..."));
    MSH = new QTableView(this);
    MSH->setObjectName(QStringLiteral("MSH"));
    MSH->setMinimumSize(424, 220);
    TT = new QLineEdit(this);
    TT->setObjectName(QStringLiteral("TT"));
    CC = new QComboBox(this);
    CC->setObjectName(QStringLiteral("CC"));
    // This has to come before the length limit: QComboBox::lineEdit() returns null until the combo
    // is editable.
    CC->setEditable(true);
    CC->lineEdit()->setMaxLength(100);
    BtnNew = airClassButton(this, "BtnNew", QStringLiteral("New"));
    BtnEdit = airClassButton(this, "BtnEdit", QStringLiteral("Edit"));
    BtnSave = airClassButton(this, "BtnSave", QStringLiteral("Save"));
    BtnDelete = airClassButton(this, "BtnDelete", QStringLiteral("Delete"));
    BtnCancel = airClassButton(this, "BtnCancel", QStringLiteral("Cancel"));

    auto *airline = new QHBoxLayout;
    airline->addWidget(new QLabel(QStringLiteral("Airways"), this));
    airline->addWidget(txtAir, 1);
    airline->addWidget(cmdAir);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(airline);
    layout->addWidget(MSH, 1);
    layout->addLayout(buttons);

    // The controller with its settings, then the grid emptied for a new airline.
    binding = new core::forms::GridBinding(Gx, this);
    binding->SetAllObjects(MSH, TT, nullptr, CC, nullptr);
    Gx.SetMoveCols({classColumn, nameColumn, -1});
    Gx.SetObjToArray({QString(), QStringLiteral("T"), QStringLiteral("L")});
    Gx.column(classColumn).maxLength = 10;
    Gx.column(nameColumn).comboIsList = false;
    Gx.TheFormatString = QStringLiteral("<No|<Class|<Name");
    Gx.TheIDRow = classColumn;
    Gx.TheResizes = {15, 35, 50};
    Gx.BeforeStart = [this](GridEditor o, int r, int c, bool &f) { Gx_BeforeStart(o, r, c, f); };
    Gx.BeforeFinish = [this](GridEditor o, int r, int c, QVariant &v, bool &f) {
        Gx_BeforeFinish(o, r, c, v, f);
    };
    Gx.WhenFinish = [this](GridEditor o, int r, int c, bool &f) { Gx_WhenFinish(o, r, c, f); };

    connect(cmdAir, &QPushButton::clicked, this, &FAirClass::cmdAir_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FAirClass::Clear);
    connect(BtnEdit, &QPushButton::clicked, this, &FAirClass::EditForm);
    connect(BtnSave, &QPushButton::clicked, this, &FAirClass::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FAirClass::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FAirClass::BtnCancel_Click);
    // Last, because Clear works through the grid binding and the settings made above, such as the
    // heading and the widths.
    Clear();
}

QString FAirClass::airId() const {
    return txtAir->property("Tag").toString();
}

void FAirClass::setAirId(const QString &id) {
    txtAir->setProperty("Tag", id);
}

// The editors are hidden before the mode changes, so a cell opened under the old mode does not
// stay open under the new one.
void FAirClass::setMode(const QString &mode) {
    HideIt();
    mode_ = mode;
}

void FAirClass::ViewForm() {
    setMode(QStringLiteral("View"));
}

void FAirClass::NewForm() {
    setMode(QStringLiteral("New"));
}

void FAirClass::EditForm() {
    setMode(QStringLiteral("Edit"));
}

void FAirClass::HideIt() {
    Gx.HideAll();
}

void FAirClass::Clear() {
    HideIt();
    txtAir->clear();
    setAirId(QString());
    // The copy belongs to the airline just dropped and must not serve for the next one's save.
    copy_ = {};
    Gx.cells().clearTexts();
    Gx.cells().setRows(emptyGridRows);
    MSH->setEnabled(true);
    txtAir->setEnabled(true);
    Gx.DoFString();
    Gx.DoSLNO();
    Gx.DoResize();
    NewForm();
}

bool FAirClass::Read(const QString &ID) {
    // The id "-1" stands for the airline already held in the Tag; any other text is taken as the
    // id itself.
    const QString id = ID == u"-1" ? airId() : ID;
    HideIt();
    // Both reads go into locals, so a failed read leaves the grid texts, the id and the stored
    // copy as they were.
    std::vector<FlightClassRow> rows;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            copy = flightClassCopy(rt().voConData, id);
            rows = readFlightClasses(rt().voConData, id);
        }))
        return true;
    copy_ = std::move(copy);
    Gx.cells().clearTexts();
    for (const FlightClassRow &r : rows) {
        Gx.AddOptional(r.gridRow);
        Gx.setGrd(r.gridRow, 0, QString::number(r.gridRow));
        Gx.setGrd(r.gridRow, classColumn, r.classType);
        Gx.setGrd(r.gridRow, nameColumn, r.name);
    }
    if (Gx.Rows() <= emptyGridRows)
        Gx.cells().setRows(emptyGridRows);
    setAirId(id);
    Gx.DoFString();
    Gx.DoSLNO();
    Gx.DoResize();
    if (Gx.iCount() == 0)
        NewForm();
    else
        ViewForm();
    return true;
}

void FAirClass::cmdAir_Click() {
    const QString heading = QStringLiteral("<AirName") + QString(64, u' ') +
                            QStringLiteral("|<AirID") + QString(60, u' ');
    lookup::showInvList(this, lookup::LookupQuery(airlinePickSql()), heading,
                        QStringLiteral("txtAir"), 4500, 3350);
    // A cancelled pick reloads the airline loaded before.
    Read(airId());
}

// ---- The controller's events ----

void FAirClass::Gx_BeforeStart(GridEditor, int, int, bool &Freeze) {
    // New and Edit both let cells open; only View blocks them. Without an airline nothing opens
    // either, since the rows would have no id to be saved under.
    Freeze = mode_ == u"View" || airId().isEmpty();
}

void FAirClass::Gx_BeforeFinish(GridEditor, int Row, int Col, QVariant &Value, bool &Freeze) {
    if (Col != classColumn)
        return;
    // Upper case is applied before the test and goes into the grid: y typed in row 3 while row 1
    // holds Y becomes Y, is found there and the entry is refused.
    Value = Value.toString().toUpper();
    if (Duplicate(Value.toString(), Row)) {
        Messages::show(QStringLiteral("Class already exists"), core::programTitle(), Buttons::Ok,
                       Icon::Critical, this);
        Freeze = true;
    }
}

void FAirClass::Gx_WhenFinish(GridEditor, int, int Col, bool &) {
    if (Col == nameColumn)
        Gx.DoSLNO();
}

// ---- Checks ----

bool FAirClass::Duplicate(const QString &code, int row) const {
    const QString wanted = code.toUpper();
    // Starts below the heading row. The row under test is skipped, so entering its own class again
    // is no clash, and blank rows never match one another.
    for (int r = 1; r < Gx.Rows(); ++r) {
        const QString cls = Gx.Grd(r, classColumn);
        if (r != row && !cls.isEmpty() && cls.toUpper() == wanted)
            return true;
    }
    return false;
}

bool FAirClass::DuplicateALL() const {
    for (int r = 1; r < Gx.Rows(); ++r)
        if (!Gx.Grd(r, classColumn).isEmpty() && Duplicate(Gx.Grd(r, classColumn), r))
            return true;
    return false;
}

namespace {
std::vector<FlightClassRow> gridClassRows(const core::STDGRID &g) {
    std::vector<FlightClassRow> rows;
    // Blank rows go along too, and each row keeps its grid number, so that a refusal can name the
    // row it concerns.
    for (int r = 1; r < g.Rows(); ++r)
        rows.push_back({r, g.Grd(r, classColumn), g.Grd(r, nameColumn)});
    return rows;
}
} // namespace

bool FAirClass::Check() {
    const auto refusal = checkFlightClasses(airId(), gridClassRows(Gx));
    if (!refusal)
        return true;
    Messages::show(refusal->message, core::programTitle(), Buttons::Ok, refusal->icon, this);
    // A refusal tied to a row opens that row's name cell for correction; one with row 0 only shows
    // its message.
    if (refusal->gridRow > 0)
        Gx.StartEdit(refusal->gridRow, nameColumn);
    return false;
}

// ---- Commands ----

bool FAirClass::Save() {
    return core::runGuarded(this, [&] {
        platform::saveUnchanged(rt().voConData, copy_, [&] {
            replaceFlightClasses(rt().voConData, airId(), gridClassRows(Gx));
        });
    });
}

bool FAirClass::Delete() {
    return core::runGuarded(this, [&] { deleteFlightClasses(rt().voConData, airId()); });
}

void FAirClass::BtnSave_Click() {
    // Save runs only after Check has passed; when either fails the grid keeps what was typed, as
    // Clear is not reached.
    if (!Check() || !Save())
        return;
    Messages::inform(QStringLiteral("Data Saved Succesfully"), core::programTitle(), this);
    Clear();
}

void FAirClass::BtnDelete_Click() {
    // Without an airline there is nothing of this form's to delete.
    if (airId().isEmpty()) {
        Messages::show(QStringLiteral("Please Select Airways"), core::programTitle(), Buttons::Ok,
                       Icon::Exclamation, this);
        return;
    }
    if (!Messages::yes(QStringLiteral("Do You Wish To Delete ?"),
                       QStringLiteral("Confirm Delete ?"), this))
        return;
    if (!Delete())
        return;
    Messages::inform(QStringLiteral("Data Deleted Succesfully"), core::programTitle(), this);
    Clear();
}

void FAirClass::BtnCancel_Click() {
    // With an airline chosen Cancel only empties the form; the question about leaving comes when
    // none is set.
    if (!airId().isEmpty()) {
        Clear();
        return;
    }
    // The base class's reject is called by name, as the form's own override would come back here
    // and ask again.
    if (Messages::yes(QStringLiteral("Do you wish to exit ?"), core::programTitle(), this))
        QDialog::reject();
}

// QDialog sends Escape and the window's close button here, so both take the same two steps as the
// Cancel button.
void FAirClass::reject() {
    BtnCancel_Click();
}

void registerAirClassForm() {
    core::FormRegistry::instance().registerForm(QStringLiteral("FAirClass"),
                                                [] { return new FAirClass(); });
}

} // namespace tarvik::travel::reference::forms
