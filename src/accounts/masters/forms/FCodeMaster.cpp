/*
 * Runs four small code masters through one window class whose differences come from a
 * CodeMasterKind. An id typed or picked goes to SelectDetails, which fills the boxes from the
 * table or leaves them for a new entry. The record cycle then governs edit, save and delete, while
 * loadedId_ tells the save which row it replaces. The kind also decides the database, the pick
 * list and whether the profit centre box shows. registerCodeMasters makes the four windows
 * available by form name.
 */
#include "accounts/masters/forms/FCodeMaster.h"

#include "core/session/RunTimeState.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvik::accounts::masters::forms {

using core::padded;
using core::rt;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a two-column grid format: both captions are padded to a width and closed by a bar, so the
// padding sets how wide the pick list's columns are.
QString pickListHeading(const char *name, int nameWidth, int idWidth) {
    return padded(name, nameWidth) + u'|' + padded("<ID", idWidth) + u'|';
}

} // namespace

std::optional<core::RecordRefusal>
refusalOf(const std::function<std::optional<accounts::masters::RecordRefusal>()> &check) {
    // The table checks and the record cycle use two different RecordRefusal types, so the message
    // and focus are copied across. A database error names no box to focus. Exceptions other than
    // UserError pass through to the caller.
    try {
        if (const auto r = check())
            return core::RecordRefusal{r->message, r->focus};
        return std::nullopt;
    } catch (const platform::UserError &e) {
        return core::RecordRefusal{e.message(), QString(), platform::Icon::Critical};
    }
}

const CodeMasterKind &branchMaster() {
    // The kind is a function-local static, built on the first call and kept until the program
    // ends. FCodeMaster stores a reference to it, so a temporary kind would leave its windows with
    // a dangling one.
    static const CodeMasterKind k{u"FBranch"_s,
                                  u"Branch Master"_s,
                                  u"Branch ID"_s,
                                  u"Branch Name"_s,
                                  u"txtBrname"_s,
                                  &branchCodes(),
                                  pickListHeading("<Branch Name", 79, 23),
                                  u"SelectBranch"_s,
                                  true};
    return k;
}

const CodeMasterKind &profitCentreMaster() {
    static const CodeMasterKind k{u"FProfitcentre"_s,
                                  u"Profit Centre Master"_s,
                                  u"ID"_s,
                                  u"Profit Centre Name"_s,
                                  u"txtPcname"_s,
                                  &profitCentreCodes(),
                                  pickListHeading("<Profit Centre Name", 75, 27),
                                  u"SelectProCentre"_s,
                                  true};
    return k;
}

const CodeMasterKind &marketingCodeMaster() {
    static const CodeMasterKind k{u"FMarketingcode"_s,
                                  u"Marketing Code Master"_s,
                                  u"ID"_s,
                                  u"Marketing"_s,
                                  u"txtBrname"_s,
                                  &marketingCodes(),
                                  pickListHeading("<Marketing", 75, 31),
                                  u"SelectMarketingcode"_s,
                                  false};
    // The last field is false here, so Cancel takes no shortcut out of the window while a folder
    // is open.
    return k;
}

const CodeMasterKind &businessAreaMaster() {
    static const CodeMasterKind k{u"FBusinessarea"_s,
                                  u"Business Area Master"_s,
                                  u"ID"_s,
                                  u"Business Area"_s,
                                  u"txtBrname"_s,
                                  &businessAreaCodes(),
                                  pickListHeading("<Business Area", 79, 23),
                                  u"SelectBusinessarea"_s,
                                  false};
    return k;
}

// The cycle starts without a key box because txtID does not exist yet; it is replaced below once
// the boxes are made. Nothing may use cycle_ before then.
FCodeMaster::FCodeMaster(const CodeMasterKind &kind, QWidget *parent)
    : ReferenceDialog(kind.formName, kind.caption, parent), kind_(kind), cycle_(this, nullptr) {
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *page = new QWidget;
    SSTab1->addTab(page, u"General"_s);
    txtID = textBox("txtID", 10);
    nameBox = textBox(kind.nameBox.toLatin1().constData(), 50);
    txtPCID = textBox("txtPCID", 10);
    // The profit centre can only come from its pick list, not from typing.
    txtPCID->setReadOnly(true);
    cmdPCID = button("cmdPCID", u"..."_s);
    BtnID = button("BtnID", u"..."_s);
    BtnNew = button("BtnNew", u"New"_s);
    BtnEdit = button("BtnEdit", u"Edit"_s);
    BtnSave = button("BtnSave", u"&Save"_s);
    BtnDelete = button("BtnDelete", u"&Delete"_s);
    BtnCancel = button("BtnCancel", u"&Cancel"_s);
    cycle_ = core::RecordCycle(this, txtID);
    cycle_.setKeyFixedOnEdit(true);

    auto *fields = new QFormLayout(page);
    fields->addRow(kind.idLabel, withButton(txtID, BtnID));
    fields->addRow(kind.nameLabel, nameBox);
    lblPCID = new QLabel(u"Profit Centre"_s, page);
    fields->addRow(lblPCID, withButton(txtPCID, cmdPCID));
    // The marketing-code and business-area masters carry the box hidden and without function.
    const bool pc = kind.table->profitCentre;
    for (QWidget *w : std::initializer_list<QWidget *>{lblPCID, txtPCID, cmdPCID})
        w->setVisible(pc);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnCancel}));

    connect(BtnID, &QPushButton::clicked, this, &FCodeMaster::BtnID_Click);
    connect(cmdPCID, &QPushButton::clicked, this, &FCodeMaster::cmdPCID_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FCodeMaster::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FCodeMaster::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FCodeMaster::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FCodeMaster::BtnDelete_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FCodeMaster::BtnCancel_Click);
    // This comes last because it clears the boxes and opens them for input, which needs the
    // widgets and the final cycle_ in place.
    startOver();
}

const platform::Db &FCodeMaster::db() const {
    // Reads, saves and deletes all go through this choice, so a kind's rows stay in one database.
    return kind_.table->systemTable ? rt().voConSystem : rt().voConData;
}

void FCodeMaster::startOver() {
    SSTab1->setCurrentIndex(0);
    ClearText();
    cycle_.openInputs(true);
}

void FCodeMaster::ClearText() {
    cycle_.clear();
    loadedId_.clear();
    shown_ = false;
}

void FCodeMaster::SelectDetails(const QString &id) {
    std::optional<CodeRow> found;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            // The copy is read before the row. If another user changes the row between the two
            // reads, the copy is the older one and the later save can notice the difference.
            copy = codeCopy(db(), *kind_.table, id);
            found = loadCode(db(), *kind_.table, id);
        }))
        return;
    if (!found) {
        // An unknown id is a new entry: the typed id and the other boxes stay for Save to add.
        cycle_.setLoaded(false);
        // Without this, the id of a row shown earlier would remain while a new one is being typed.
        loadedId_.clear();
        return;
    }
    // Clearing has to come before the boxes are filled, since it also resets loadedId_ and shown_.
    ClearText();
    txtID->setText(found->id);
    nameBox->setText(found->name);
    txtPCID->setText(found->pcid);
    loadedId_ = found->id;
    shown_ = true;
    cycle_.keepCopy(db(), std::move(copy));
    cycle_.showStored(BtnID->isVisible() ? BtnID : nullptr);
}

void FCodeMaster::txtid_KeyDown(int keyCode, int) {
    if (keyCode == 13 || keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter)
        SelectDetails(txtID->text().trimmed());
}

bool FCodeMaster::enterPressed(QWidget *focused) {
    // A locked id belongs to the row being edited: Enter only moves on.
    if (focused == txtID && !txtID->isReadOnly())
        txtid_KeyDown(13, 0);
    return false;
}

void FCodeMaster::BtnID_Click() {
    const qint64 top = qint64(txtID->y()) * 15 + 4500;
    const qint64 left = qint64(txtID->x()) * 15 + 3350;
    // A cancelled pick leaves the window as it was. After a choice the id is taken from txtID, so
    // the list must have written it there before SelectDetails runs.
    if (!pickFromList(codePickSql(*kind_.table), kind_.heading, top, left, kind_.returnKey))
        return;
    SelectDetails(txtID->text().trimmed());
    if (nameBox->isEnabled())
        nameBox->setFocus();
}

void FCodeMaster::cmdPCID_Click() {
    if (!kind_.table->profitCentre)
        return;
    const qint64 top = qint64(txtPCID->y()) * 15 + 4500;
    const qint64 left = qint64(txtPCID->x()) * 15 + 3350;
    // The list borrows the profit centre master's heading and table, so both windows show the same
    // pick list.
    pickFromList(codePickSql(profitCentreCodes()), profitCentreMaster().heading, top, left,
                 u"SelectProCentre"_s);
}

void FCodeMaster::BtnNew_Click() {
    SSTab1->setCurrentIndex(0);
    ClearText();
    cycle_.newRecord(txtID);
}

void FCodeMaster::BtnEdit_Click() {
    cycle_.edit(nameBox);
}

void FCodeMaster::BtnSave_Click() {
    const CodeRow row{txtID->text(), nameBox->text(), txtPCID->text()};
    // An empty loaded id means an addition. If B01 was loaded, B01 is passed and that row is
    // replaced; if B01 was unknown, loaded() is false and an empty string is passed.
    const QString loaded = cycle_.loaded() ? loadedId_ : QString();
    const auto check = [&]() -> std::optional<core::RecordRefusal> {
        return refusalOf([&] { return checkCode(db(), *kind_.table, row, loaded); });
    };
    const auto write = [&] {
        try {
            saveCode(db(), *kind_.table, row, loaded, rt().viUID, QDate::currentDate());
        } catch (const CodeRefused &e) {
            // The cycle deals in its own refusal type, so a refusal raised during the write is
            // translated and keeps its message and focus box.
            throw core::RecordRefused({e.refusal().message, e.refusal().focus});
        }
    };
    // The window stays on the row it wrote: its next save is checked against that row.
    cycle_.followCopy(db(), [&] { return codeParts(*kind_.table, row.id); });
    if (!cycle_.save(check, write))
        return;
    // The row holds the id as typed; the trimmed form is kept so that the next save names the same
    // row.
    loadedId_ = row.id.trimmed();
    txtID->setText(loadedId_);
}

void FCodeMaster::BtnDelete_Click() {
    const QString id = txtID->text().trimmed();
    // The boxes are emptied for a new record only when the removal went through; otherwise the
    // record stays on screen.
    if (cycle_.remove([&] { deleteCode(db(), *kind_.table, id); }))
        BtnNew_Click();
}

void FCodeMaster::BtnCancel_Click() {
    // Three outcomes in order: close at once when a folder is open and the id box is disabled,
    // drop a shown record and start a new one, or ask before leaving. With a record shown and no
    // folder open, it takes a second Cancel to reach the question.
    if (kind_.closesFromFolder && rt().vbFolderOpen && !txtID->isEnabled()) {
        closeForm();
        return;
    }
    if (shown_) {
        BtnNew_Click();
        shown_ = false;
        return;
    }
    askToExit(u"Are you sure you want to Exit this Form"_s);
}

QLineEdit *amountBox(QWidget *parent, const QString &name) {
    auto *box = new core::NumericBox(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

void registerCodeMasters() {
    auto &forms = core::FormRegistry::instance();
    // The lambda copies the pointer k, not the loop's reference to it. The kinds are statics, so
    // the pointer still holds when a form is created much later.
    for (const CodeMasterKind *k :
         {&branchMaster(), &profitCentreMaster(), &marketingCodeMaster(), &businessAreaMaster()})
        forms.registerForm(k->formName, [k] { return new FCodeMaster(*k); });
}

} // namespace tarvik::accounts::masters::forms
