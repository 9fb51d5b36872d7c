/*
 * Shows one passenger profile on three tabs and moves it between the screen and the database.
 * SelectDetails brings a stored profile in; gathered takes the boxes and the document grid out
 * again as one PassengerProfile, which BtnSave_Click checks, stores and then reloads. Both
 * directions share the column-to-box list of fieldBoxes, so a field is wired up in one place. The
 * record cycle (cycle_) says whether a stored profile is loaded and whether the inputs are open,
 * and the commands ask it before they act. BtnFinish_Click hands the number of a loaded profile to
 * the folder form that is open and closes this one.
 */
#include "travel/reference/forms/FPassenger.h"

#include "core/forms/frmSubMenu.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CallerKeyedReturn.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "travel/reference/forms/NumberBoxes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvik::travel::reference::forms {

using core::GridEditor;
using core::rt;
using platform::Buttons;
using platform::Icon;
using platform::Messages;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int docNoColumn = 0;
constexpr int descriptionColumn = 1;
constexpr int pathColumn = 2;
// Filled only by SelectDetails, with the profile number. A non-empty cell therefore marks a row
// that came from the database: its document number is read-only, and gathered reports the row as
// stored.
constexpr int sourceColumn = 3;
// The heading row counts too, so 10 rows leave rows 1 to 9 for documents.
constexpr int emptyDocumentRows = 10;
// The column of the folder's GrdPass into which BtnFinish_Click writes the profile number.
constexpr int folderProfileColumn = 7;

// The position of a code here is also the position of its box, its caption and its menu entry, so
// these lists must keep the same order. Mail has no fax and uses the first three codes only.
const QStringList telKinds{QStringLiteral("H"), QStringLiteral("O"), QStringLiteral("M"),
                           QStringLiteral("F")};
const QStringList telCaptions{QStringLiteral("Home No."), QStringLiteral("Office No."),
                              QStringLiteral("Mobile No."), QStringLiteral("Fax No.")};
const QStringList mailCaptions{QStringLiteral("Home ID"), QStringLiteral("Office ID"),
                               QStringLiteral("Mobile ID")};
// The pop-up menu entries each box ticks, by position in its group.
const QStringList entryKinds{QStringLiteral("Home"), QStringLiteral("Office"),
                             QStringLiteral("Mobile"), QStringLiteral("Fax")};

QPlainTextEdit *multiLineBox(QWidget *parent, const char *name) {
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Tab leaves the box instead of entering a tab character. Enter gets its own treatment in
    // eventFilter.
    box->setTabChangesFocus(true);
    box->setMaximumHeight(70);
    return box;
}

// A control array: boxes sharing one name, told apart by their Index.
QList<QLineEdit *> boxArray(const std::function<QLineEdit *()> &make, int count) {
    QList<QLineEdit *> boxes;
    for (int i = 0; i < count; ++i) {
        QLineEdit *box = make();
        box->setProperty("Index", i);
        boxes << box;
    }
    return boxes;
}

// The value of a box as the profile stores it: a tick box gives "Y" or an empty string, a list its
// shown text. A widget of another kind gives an empty string.
QString boxText(const QWidget *box) {
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (const auto *check = qobject_cast<const QCheckBox *>(box))
        return check->isChecked() ? QStringLiteral("Y") : QString();
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return combo->currentText();
    return {};
}

// The reverse of boxText. Only an exact "Y" ticks a box; "y", "N" or an empty value unticks it. A
// list that cannot be typed into keeps its present choice when the text matches no entry, so the
// form has to be cleared before it is filled.
void setBoxText(QWidget *box, const QString &text) {
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
    else if (auto *check = qobject_cast<QCheckBox *>(box))
        check->setChecked(text == u"Y");
    else if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->setCurrentText(text);
}

bool isEnter(int key) {
    // 13 is the plain carriage return code, which eventFilter passes to txtid_KeyDown in place of
    // a Qt key.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == 13;
}

// The stacked boxes of one group share a place; the chooser shows one of them.
QWidget *stackGroup(QWidget *parent, QLabel *label, const QList<QLineEdit *> &boxes,
                    QPushButton *chooser) {
    // Hidden boxes take no room in the row, so the one that showKind leaves visible gets the whole
    // stretch. Adding the widgets to this layout also makes them children of the new holder.
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    for (QLineEdit *b : boxes)
        row->addWidget(b, 1);
    row->addWidget(chooser);
    return w;
}

} // namespace

FPassenger::FPassenger(QWidget *parent)
    : core::ReferenceDialog(QStringLiteral("FPassenger"), QStringLiteral("Passenger Master"),
                            parent) {
    sstPassenger = new QTabWidget(this);
    sstPassenger->setObjectName(QStringLiteral("sstPassenger"));
    auto *personal = new QWidget(sstPassenger);
    auto *travel = new QWidget(sstPassenger);
    auto *docs = new QWidget(sstPassenger);
    // Other methods address the tabs by position: 0 is shown when the form opens, and 2, the
    // documents, is tested by BtnEdit_Click and brought up by showDocumentRefusal. A new tab in
    // between would shift them.
    sstPassenger->addTab(personal, QStringLiteral("Personal/Company Info"));
    sstPassenger->addTab(travel, QStringLiteral("Travel Related Info"));
    sstPassenger->addTab(docs, QStringLiteral("Documents"));

    txtID = textBox("txtID");
    installDigitFilter(txtID);
    cycle_ = std::make_unique<core::RecordCycle>(this, txtID);
    cycle_->setKeyFixedOnEdit(true); // a stored profile keeps its number while edited
    BtnID = button("BtnID", QStringLiteral("..."));
    txtTitle = textBox("txtTitle");
    txtFN = textBox("txtFN");
    txtLN = textBox("txtLN");
    txtAdd = multiLineBox(personal, "txtAdd");
    txtTel = boxArray([this] { return textBox("txtTel"); }, 4);
    txtEmail = boxArray([this] { return textBox("txtEmail"); }, 3);
    txtCN = textBox("txtCN");
    txtAdd1 = multiLineBox(personal, "txtAdd1");
    txtTel1 = boxArray([this] { return textBox("txtTel1"); }, 4);
    txtEmail1 = boxArray([this] { return textBox("txtEmail1"); }, 3);
    txtEmpNo = textBox("txtEmpNo");
    txtCC = textBox("txtCC");
    txtCP = textBox("txtCP");
    txtNotes = multiLineBox(personal, "txtNotes");
    const auto label = [](QWidget *p, const char *name) {
        auto *l = new QLabel(p);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblTel = label(personal, "lblTel");
    lblEmail = label(personal, "lblEmail");
    lblTel1 = label(personal, "lblTel1");
    lblEmail1 = label(personal, "lblEmail1");
    CmdPhone = button("CmdPhone", QStringLiteral("6"));
    CmdEmail = button("CmdEmail", QStringLiteral("6"));
    CmdPhone1 = button("CmdPhone1", QStringLiteral("6"));
    CmdEmail1 = button("CmdEmail1", QStringLiteral("6"));

    auto *p = new QGridLayout(personal);
    int r = 0;
    // Places a caption and its widget side by side in the current row without moving on; the
    // caller advances r. Two calls can so share a row: "First Name" takes columns 0 and 1, "Last
    // Name" with col 2 takes columns 2 and 3.
    const auto add = [&](const char *caption, QWidget *w, int col = 0) {
        p->addWidget(new QLabel(QString::fromLatin1(caption), personal), r, col);
        p->addWidget(w, r, col + 1);
    };
    add("ID", txtID);
    p->addWidget(BtnID, r++, 2);
    add("Title", txtTitle);
    ++r;
    add("First Name", txtFN);
    add("Last Name", txtLN, 2);
    ++r;
    p->addWidget(new QLabel(QStringLiteral("Contact Info"), personal), r++, 0);
    add("Address", txtAdd);
    ++r;
    add("Telephone", stackGroup(personal, lblTel, txtTel, CmdPhone));
    add("Email", stackGroup(personal, lblEmail, txtEmail, CmdEmail), 2);
    ++r;
    p->addWidget(new QLabel(QStringLiteral("Company Information"), personal), r++, 0);
    add("Company Name", txtCN);
    ++r;
    add("Address", txtAdd1);
    ++r;
    add("Telephone", stackGroup(personal, lblTel1, txtTel1, CmdPhone1));
    add("Email", stackGroup(personal, lblEmail1, txtEmail1, CmdEmail1), 2);
    ++r;
    add("Employee No.", txtEmpNo);
    add("Cost Centre", txtCC, 2);
    ++r;
    add("Company Pay", txtCP);
    ++r;
    add("Notes", txtNotes);

    cmbMeal = new QComboBox(travel);
    cmbMeal->setObjectName(QStringLiteral("cmbMeal"));
    cmbMeal->addItems(mealChoices());
    chkSmoking = new QCheckBox(QStringLiteral("Smoking"), travel);
    chkSmoking->setObjectName(QStringLiteral("chkSmoking"));
    chkSeat = new QCheckBox(QStringLiteral("Seat Preference"), travel);
    chkSeat->setObjectName(QStringLiteral("chkSeat"));
    txtAMI = multiLineBox(travel, "txtAMI");
    txtOth = multiLineBox(travel, "txtOth");
    txtHRP = multiLineBox(travel, "txtHRP");
    txtRP = multiLineBox(travel, "txtRP");
    auto *t = new QGridLayout(travel);
    t->addWidget(chkSmoking, 0, 0);
    t->addWidget(chkSeat, 0, 1);
    t->addWidget(new QLabel(QStringLiteral("Meal"), travel), 1, 0);
    t->addWidget(cmbMeal, 1, 1);
    // Rows 0 and 1 are taken by the tick boxes and the meal, so the four multi-line boxes fill
    // rows 2 to 5.
    int tr = 2;
    for (const auto &[caption, box] :
         {std::pair{"Air Miles Information", txtAMI}, std::pair{"Others", txtOth},
          std::pair{"Hotel Reward Points", txtHRP},
          std::pair{"Restrictions And Preferences.", txtRP}}) {
        t->addWidget(new QLabel(QString::fromLatin1(caption), travel), tr, 0);
        t->addWidget(box, tr++, 1);
    }

    mshDoc = new QTableView(docs);
    mshDoc->setObjectName(QStringLiteral("mshDoc"));
    mshDoc->setMinimumSize(560, 220);
    txtGrd = textBox("txtGrd");
    BtnHGrd = button("BtnHGrd", QStringLiteral("..."));
    cmdDisplay = button("cmdDisplay", QStringLiteral("Display"));
    auto *d = new QVBoxLayout(docs);
    d->addWidget(mshDoc, 1);
    d->addWidget(cmdDisplay, 0, Qt::AlignRight);

    BtnNew = button("BtnNew", QStringLiteral("New"));
    BtnEdit = button("BtnEdit", QStringLiteral("Edit"));
    BtnSave = button("BtnSave", QStringLiteral("Save"));
    BtnDelete = button("BtnDelete", QStringLiteral("Delete"));
    BtnFinish = button("BtnFinish", QStringLiteral("Finish"));
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstPassenger, 1);
    layout->addLayout(buttonRow({BtnNew, BtnEdit, BtnSave, BtnDelete, BtnFinish, BtnCancel}));

    binding = new core::forms::GridBinding(Gx, this);
    binding->SetAllObjects(mshDoc, txtGrd, BtnHGrd, nullptr, nullptr);
    // One entry for each column, in the order of the column constants. The source column gets an
    // empty kind here and -1 among the move columns, as it is filled by loading and not by the
    // user.
    Gx.SetObjToArray({QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("B"), QString()});
    Gx.SetMoveCols({docNoColumn, descriptionColumn, pathColumn, -1});
    // A stored document keeps its number; a cell left with an empty editor keeps its text.
    Gx.column(docNoColumn).readOnlyWhen = [this](int row) {
        return !Gx.Grd(row, sourceColumn).isEmpty();
    };
    // Typed text reaches these cells when the editor is left, not key by key. That keeps the old
    // text in the cell for BeforeFinish to fall back on, and it is why commitGrid must run before
    // the grid is read.
    for (int c : {docNoColumn, descriptionColumn})
        Gx.column(c).commitEachKeystroke = false;
    Gx.Delete = core::STDGRID::DeletePolicy::KeepRowCount;
    Gx.DeleteTestColumn = docNoColumn;
    Gx.DeleteMovesTo = docNoColumn;
    Gx.TheFormatString = QStringLiteral("<Doc. No.").leftJustified(18) + u'|' +
                         QStringLiteral(" Doc. Description").leftJustified(53) + u'|' +
                         QStringLiteral(" Path").leftJustified(103) + u'|' +
                         QStringLiteral(" Source Doc.").leftJustified(12);
    // The four shares add up to 100, so a change to one needs a matching change in another.
    Gx.TheResizes = {12, 33, 45, 10};
    // A disabled number box means the profile is only being shown, so no cell editor may start.
    // BtnCancel_Click reads the same sign.
    Gx.BeforeStart = [this](GridEditor, int, int, bool &freeze) { freeze = !txtID->isEnabled(); };
    Gx.BeforeFinish = [this](GridEditor kind, int row, int col, QVariant &value, bool &) {
        if (kind == GridEditor::Text && value.toString().isEmpty())
            value = Gx.Grd(row, col);
    };
    // The button in the path column leads to the file chooser, whose result goes into the current
    // row.
    Gx.WhenAction = [this](GridEditor, int, int) { BtnHGrd_Click(); };

    // The dialog starts from the path already in the cell and returns an empty string when it is
    // cancelled. BtnHGrd_Click and cmdDisplay_Click both test their function for being set before
    // they call it.
    chooseFile = [this](const QString &path) {
        return QFileDialog::getOpenFileName(this, QString(), path);
    };
    openDocument = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    // eventFilter looks widgets up in this list, so a new multi-line box must be added here to get
    // the Enter handling.
    multiLine_ = {txtAdd, txtAdd1, txtNotes, txtAMI, txtOth, txtHRP, txtRP};
    for (QWidget *w : multiLine_)
        w->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{mshDoc, txtGrd, txtID})
        w->installEventFilter(this);

    // Keeps the pop-up menu in step with the boxes: the entry name is the menu plus the kind, so
    // the third box of txtTel drives "mnuTelMobile". textChanged also fires when code sets the
    // text, so loading and clearing a profile update the ticks as typing does.
    const auto tick = [this](const QList<QLineEdit *> &boxes, const QString &menu) {
        for (int i = 0; i < boxes.size(); ++i)
            connect(boxes[i], &QLineEdit::textChanged, this,
                    [this, entry = menu + entryKinds.at(i)](const QString &text) {
                        tickMenuEntry(entry, text);
                    });
    };
    tick(txtTel, QStringLiteral("mnuTel"));
    tick(txtEmail, QStringLiteral("mnuMail"));
    tick(txtTel1, QStringLiteral("mnuCTel"));
    tick(txtEmail1, QStringLiteral("mnuCMail"));
    // The menu form is looked up at each click and called by name, so ShowPopup must stay
    // invokable with one QString. While that form is not registered the button does nothing.
    const auto popup = [this](QPushButton *button, const QString &menu) {
        connect(button, &QPushButton::clicked, this, [menu] {
            if (core::FormRegistry::instance().isRegistered(QStringLiteral("frmSubMenu")))
                if (QWidget *f = core::FormRegistry::instance().form(QStringLiteral("frmSubMenu")))
                    QMetaObject::invokeMethod(f, "ShowPopup", Q_ARG(QString, menu));
        });
    };
    popup(CmdPhone, QStringLiteral("mnuTel"));
    popup(CmdEmail, QStringLiteral("mnuMail"));
    popup(CmdPhone1, QStringLiteral("mnuCTel"));
    popup(CmdEmail1, QStringLiteral("mnuCMail"));

    connect(BtnID, &QPushButton::clicked, this, &FPassenger::BtnID_Click);
    connect(cmdDisplay, &QPushButton::clicked, this, &FPassenger::cmdDisplay_Click);
    connect(BtnNew, &QPushButton::clicked, this, &FPassenger::BtnNew_Click);
    connect(BtnEdit, &QPushButton::clicked, this, &FPassenger::BtnEdit_Click);
    connect(BtnSave, &QPushButton::clicked, this, &FPassenger::BtnSave_Click);
    connect(BtnDelete, &QPushButton::clicked, this, &FPassenger::BtnDelete_Click);
    connect(BtnFinish, &QPushButton::clicked, this, &FPassenger::BtnFinish_Click);
    connect(BtnCancel, &QPushButton::clicked, this, &FPassenger::BtnCancel_Click);

    // Until a kind is chosen all boxes of a group would stand side by side under an empty label,
    // so each group starts on its home box.
    selTel(QStringLiteral("H"));
    selMail(QStringLiteral("H"));
    selTel1(QStringLiteral("H"));
    selMail1(QStringLiteral("H"));
    opening();
}

// The child widgets are deleted by the QWidget base, after this class's own members are gone. A
// signal sent at that stage would run a handler on destroyed members, so the connections from the
// children to this form are cut here first.
FPassenger::~FPassenger() {
    // Boxes losing the focus while the window goes must not reach it.
    for (QWidget *w : findChildren<QWidget *>())
        w->disconnect(this);
}

// The one list that ties profile columns to boxes, used by gathered to read and by SelectDetails
// to fill. A column missing here would be neither shown nor gathered. Documents are not part of
// it; they live in the grid.
std::vector<FPassenger::FieldBox> FPassenger::fieldBoxes() const {
    std::vector<FieldBox> boxes{{QStringLiteral("Title"), txtTitle},
                                {QStringLiteral("FirstName"), txtFN},
                                {QStringLiteral("LastName"), txtLN},
                                {QStringLiteral("PAddress"), txtAdd}};
    // Pairs the columns with the boxes by position, so there must not be more columns than boxes,
    // and their order must be home, office, mobile, fax.
    const auto group = [&](const QStringList &columns, const QList<QLineEdit *> &array) {
        for (int i = 0; i < columns.size(); ++i)
            boxes.push_back({columns.at(i), array.at(i)});
    };
    group({QStringLiteral("PHTel"), QStringLiteral("POTel"), QStringLiteral("PMTel"),
           QStringLiteral("PFTel")},
          txtTel);
    group({QStringLiteral("PHMail"), QStringLiteral("POMail"), QStringLiteral("PMMail")}, txtEmail);
    boxes.push_back({QStringLiteral("CName"), txtCN});
    boxes.push_back({QStringLiteral("CAddress"), txtAdd1});
    group({QStringLiteral("CHTel"), QStringLiteral("COTel"), QStringLiteral("CMTel"),
           QStringLiteral("CFTel")},
          txtTel1);
    group({QStringLiteral("CHMail"), QStringLiteral("COMail"), QStringLiteral("CMMail")},
          txtEmail1);
    // The first pair spells out its type because the boxes are of different classes; the others
    // convert to it as QWidget pointers.
    for (const auto &[column, box] : {std::pair<const char *, QWidget *>{"EmpNo", txtEmpNo},
                                      {"CC", txtCC},
                                      {"CPay", txtCP},
                                      {"Notes", txtNotes},
                                      {"Smoking", chkSmoking},
                                      {"Seat", chkSeat},
                                      {"Meal", cmbMeal},
                                      {"AMI", txtAMI},
                                      {"Others", txtOth},
                                      {"HRP", txtHRP},
                                      {"RandP", txtRP}})
        boxes.push_back({QString::fromLatin1(column), box});
    return boxes;
}

PassengerProfile FPassenger::gathered() const {
    PassengerProfile p;
    p.ppid = leadingWholeNumber(txtID->text());
    // Hidden telephone and mail boxes are read as well, so all kinds are stored and not only the
    // one on show.
    for (const FieldBox &f : fieldBoxes())
        p.fields.insert(f.column, boxText(f.box));
    // Row 0 is the heading. Blank rows are passed on too, each with its grid row, so that a
    // refusal can name the row to return to.
    for (int r = 1; r < Gx.Rows(); ++r)
        p.documents.push_back({r, Gx.Grd(r, docNoColumn), Gx.Grd(r, descriptionColumn),
                               Gx.Grd(r, pathColumn), !Gx.Grd(r, sourceColumn).isEmpty()});
    return p;
}

// ---- Clearing and the new profile ----

void FPassenger::ClearText() {
    cycle_->clear();
    // SelectDetails has to set this flag after calling ClearText, or it would be lost again.
    recordShown_ = false;
    chkSmoking->setChecked(false);
    chkSeat->setChecked(false);
    // Back to the first choice, so that the meal of the previous profile does not remain when the
    // next one holds a text the list lacks.
    cmbMeal->setCurrentIndex(0);
    Gx.HideAll();
}

void FPassenger::ClearGrid() {
    // An open cell editor is hidden before the cells under it are emptied. The source column is
    // emptied with the rest, so no row still counts as stored, and a grid that had grown for a
    // long profile returns to its starting size.
    Gx.HideAll();
    Gx.cells().clearTexts();
    Gx.cells().setRows(emptyDocumentRows);
    Gx.DoFString();
    Gx.DoResize();
}

void FPassenger::proposeNumber() {
    // A result of zero or less leaves the box empty rather than showing it as a number. An error
    // in the lookup is dealt with by runGuarded, and the form still opens.
    core::runGuarded(this, [&] {
        const qint64 next = proposedProfileNumber(rt().voConData, core::YearContext::fromRunTime());
        txtID->setText(next > 0 ? QString::number(next) : QString());
    });
}

// With automatic codes the number cannot be typed; Enter in the box still loads.
void FPassenger::keepNumberLocked() {
    // Called after each step that opens the inputs, in opening, SelectDetails and BtnEdit_Click,
    // so that the lock is the last word on the number box.
    if (rt().vbAutoCode)
        txtID->setReadOnly(true);
}

void FPassenger::opening() {
    // The common start for the constructor and the New button. The number is proposed last,
    // because clearing the form would wipe it.
    sstPassenger->setCurrentIndex(0);
    ClearText();
    ClearGrid();
    cycle_->openInputs(true);
    keepNumberLocked();
    enterFlag_ = false;
    proposeNumber();
}

void FPassenger::BtnNew_Click() {
    opening();
    core::forms::SetFocusIfAble(txtTitle);
}

// ---- Telephone and mail groups ----

void FPassenger::showKind(const QList<QLineEdit *> &boxes, QLabel *label, const QStringList &kinds,
                          const QStringList &captions, const QString &kind) {
    // The code's position picks the box and the caption: "M" is at 2, so boxes[2] is shown under
    // "Mobile No.". An unknown code changes nothing. The other boxes are only hidden and keep
    // their text.
    const qsizetype shown = kinds.indexOf(kind);
    if (shown < 0 || shown >= boxes.size())
        return;
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setVisible(i == shown);
    label->setText(captions.at(shown));
    core::forms::SetFocusIfAble(boxes[shown]);
}

void FPassenger::selTel(const QString &kind) {
    showKind(txtTel, lblTel, telKinds, telCaptions, kind);
}

void FPassenger::selTel1(const QString &kind) {
    showKind(txtTel1, lblTel1, telKinds, telCaptions, kind);
}

void FPassenger::selMail(const QString &kind) {
    // With the list cut to three codes, "F" is not found and showKind ignores it.
    showKind(txtEmail, lblEmail, telKinds.mid(0, 3), mailCaptions, kind);
}

void FPassenger::selMail1(const QString &kind) {
    showKind(txtEmail1, lblEmail1, telKinds.mid(0, 3), mailCaptions, kind);
}

void FPassenger::tickMenuEntry(const QString &entry, const QString &text) {
    // Text made of blanks alone counts as empty and clears the tick. Without the menu form, or
    // without an entry of that name, nothing happens.
    auto &forms = core::FormRegistry::instance();
    if (!forms.isRegistered(QStringLiteral("frmSubMenu")))
        return;
    if (auto *menus =
            qobject_cast<core::forms::frmSubMenu *>(forms.form(QStringLiteral("frmSubMenu"))))
        if (QAction *a = menus->entry(entry))
            a->setChecked(!text.trimmed().isEmpty());
}

// ---- Loading ----

void FPassenger::txtid_KeyDown(int keyCode, int) {
    if (isEnter(keyCode))
        SelectDetails(txtID->text());
}

void FPassenger::SelectDetails(const QString &number) {
    // Both reads finish before anything on screen is touched, so a database error leaves the form
    // as it was. After that there are two outcomes: an unknown number opens an empty profile for
    // entry, a known one is shown as stored.
    const qint64 ppid = leadingWholeNumber(number);
    std::optional<PassengerProfile> profile;
    platform::StoredCopy copy;
    if (!core::runGuarded(this, [&] {
            copy = passengerProfileCopy(rt().voConData, ppid);
            profile = readPassengerProfile(rt().voConData, ppid);
        }))
        return;
    enterFlag_ = false;
    if (!profile) {
        // A number not stored starts a new profile under it: nothing of the one shown stays,
        // its documents included.
        const QString typed = txtID->text();
        // The typed text is set aside first because clearing the form empties the number box as
        // well.
        ClearText();
        ClearGrid();
        txtID->setText(typed);
        cycle_->openInputs(true);
        keepNumberLocked();
        return;
    }
    ClearText();
    recordShown_ = true;
    txtID->setText(QString::number(profile->ppid));
    for (const FieldBox &f : fieldBoxes())
        setBoxText(f.box, profile->field(f.column));
    ClearGrid();
    // One row more than the documents, for the heading. Three documents give max(10, 4) and the
    // grid keeps its 10 rows; twelve give max(10, 13) and it grows to 13.
    Gx.cells().setRows(std::max(Gx.Rows(), int(profile->documents.size()) + 1));
    // Each document returns to its own grid row, and the number in the source column marks it as
    // stored, which locks its document number.
    for (const PassengerDocument &doc : profile->documents) {
        Gx.setGrd(doc.gridRow, docNoColumn, doc.docNo);
        Gx.setGrd(doc.gridRow, descriptionColumn, doc.description);
        Gx.setGrd(doc.gridRow, pathColumn, doc.path);
        Gx.setGrd(doc.gridRow, sourceColumn, QString::number(profile->ppid));
    }
    // The copy read together with the profile is handed over only now, since ClearText above
    // resets the cycle.
    cycle_->keepCopy(rt().voConData, std::move(copy));
    cycle_->showStored(BtnID);
}

void FPassenger::BtnID_Click() {
    const QString heading = QStringLiteral("<Name").leftJustified(81) + u'|' +
                            QStringLiteral("<ID").leftJustified(27) + u'|';
    // When nothing is picked the profile on screen stays untouched. A pick arrives in txtID, from
    // where it is loaded like a typed number.
    if (!pickFromList(passengerPickSql(), heading, 4500, 3350, QStringLiteral("txtID")))
        return;
    SelectDetails(txtID->text());
    core::forms::SetFocusIfAble(txtTitle);
}

// ---- Commands ----

void FPassenger::BtnEdit_Click() {
    cycle_->edit(txtTitle);
    keepNumberLocked();
    enterFlag_ = false;
    // Editing starts on the description and not on the number, because the number of a stored
    // document is read-only.
    if (sstPassenger->currentIndex() == 2)
        Gx.StartEdit(1, descriptionColumn);
}

void FPassenger::commitGrid() {
    // Takes over text still in the open cell editor. Without this, a save would miss the last cell
    // typed.
    if (Gx.editor().visible)
        binding->LeaveCell();
}

// A refused document: the documents tab, the editor on the row's number.
void FPassenger::showDocumentRefusal(const ProfileRefusal &refusal) {
    // The tab is brought up and any open editor is closed before the new one starts, so the editor
    // appears on a visible grid and no typed text is dropped.
    Messages::inform(refusal.message, refusal.title, this);
    sstPassenger->setCurrentIndex(2);
    commitGrid();
    Gx.StartEdit(refusal.gridRow, docNoColumn);
}

void FPassenger::BtnSave_Click() {
    if (!cycle_->inputsOpen())
        return; // a profile only viewed
    // Must come before gathered, which reads the cells and not the editor. The profile taken here
    // is the very one that is both checked and stored.
    commitGrid();
    const PassengerProfile profile = gathered();
    const bool stored = cycle_->loaded();
    std::optional<ProfileRefusal> refusal;
    if (!core::runGuarded(
            this, [&] { refusal = checkPassengerProfile(rt().voConData, profile, stored); }))
        return;
    // A refused document is handled before the cycle's save, because a RecordRefusal names a box
    // and has no place for a grid row. The other refusals go through the cycle below.
    if (refusal && refusal->focus == ProfileFocus::DocumentNumber) {
        showDocumentRefusal(*refusal);
        return;
    }
    cycle_->save(
        [&]() -> std::optional<core::RecordRefusal> {
            if (!refusal)
                return std::nullopt;
            // A refusal that concerns neither name falls to the number box.
            const QString box = refusal->focus == ProfileFocus::FirstName  ? u"txtFN"_s
                                : refusal->focus == ProfileFocus::LastName ? u"txtLN"_s
                                                                           : u"txtID"_s;
            return core::RecordRefusal{refusal->message, box, Icon::Information};
        },
        [&] {
            // The number returned by the save is the one to show; it goes into the box first,
            // since the reload reads it from there.
            const qint64 ppid =
                savePassengerProfile(rt().voConData, core::YearContext::fromRunTime(), profile,
                                     stored, rt().viUID, QDate::currentDate());
            // Shown as stored: the documents now keep their numbers.
            txtID->setText(QString::number(ppid));
            SelectDetails(txtID->text());
        });
}

void FPassenger::BtnDelete_Click() {
    const qint64 ppid = leadingWholeNumber(txtID->text());
    // The form moves on to a new profile only when the removal went through; otherwise the profile
    // stays on screen.
    if (cycle_->remove([&] { deletePassengerProfile(rt().voConData, ppid); }))
        BtnNew_Click();
}

void FPassenger::BtnCancel_Click() {
    // Opened over a folder on a profile it shows: straight back to the folder.
    if (rt().vbFolderOpen && !txtID->isEnabled()) {
        closeForm();
        return;
    }
    // With a stored profile on screen, the first Cancel only clears it to a new one. The next
    // Cancel finds no record shown and asks whether to leave.
    if (recordShown_) {
        BtnNew_Click();
        recordShown_ = false;
        return;
    }
    askToExit(QStringLiteral("Are you sure you want to Exit this Form"));
}

void FPassenger::BtnFinish_Click() {
    // Only a stored profile can be handed over, so on a new or unsaved one the button does
    // nothing.
    if (!cycle_->loaded())
        return;
    // The folder takes the number as a pick from its list would give it.
    core::ReturnContext folder =
        core::makeReturnContext(QStringLiteral("FFolder"), QStringLiteral("PassPro"), this);
    const QString number = txtID->text();
    try {
        // Three steps in order: the number into the folder's grid cell, the same number into the
        // editor over that cell, then the picker button hidden. Without an open folder they are
        // skipped and the form just closes.
        if (folder.caller)
            for (const core::Step &s :
                 {core::step::write(core::to::cell(QStringLiteral("GrdPass"), folderProfileColumn),
                                    core::src::literal(number)),
                  core::step::write(core::to::text(QStringLiteral("txtGridPass")),
                                    core::src::literal(number)),
                  core::step::hide(QStringLiteral("BtnHPass"))})
                s(folder);
    } catch (const core::ReturnFailed &e) {
        // A step that fails leaves this form open with its profile, so the user can try again.
        Messages::show(QString::fromStdString(e.what()), core::programTitle(), Buttons::Ok,
                       Icon::Exclamation, this);
        return;
    }
    closeForm();
    if (!folder.caller)
        return;
    // The focus goes to the folder only once this form is closed. If its cell editor is showing,
    // Enter is played in it, so the folder takes the number as though it had been typed.
    try {
        QWidget *editor = core::callerControl(*folder.caller, QStringLiteral("txtGridPass"));
        if (editor->isVisible()) {
            editor->setFocus();
            core::step::enterIn(QStringLiteral("txtGridPass"))(folder);
        }
    } catch (const core::ReturnFailed &e) {
        Messages::show(QString::fromStdString(e.what()), core::programTitle(), Buttons::Ok,
                       Icon::Exclamation, this);
    }
}

// ---- Documents ----

void FPassenger::ufPositionBox() {
    binding->gridChanged();
}

void FPassenger::ufPositionBtn() {
    binding->gridChanged();
}

void FPassenger::BtnHGrd_Click() {
    const int row = Gx.Row();
    // An empty answer, from a cancelled dialog or an unset chooser, keeps the path already in the
    // cell.
    const QString chosen = chooseFile ? chooseFile(Gx.Grd(row, pathColumn)) : QString();
    if (!chosen.isEmpty())
        Gx.setGrd(row, pathColumn, chosen);
}

void FPassenger::cmdDisplay_Click() {
    // A blank path is passed over silently. A file of a kind that is not openable, an unset opener
    // and a failed opening all end in the same message; the kind is tested first, so a refused
    // file never reaches the opener.
    const QString path = Gx.Grd(Gx.Row(), pathColumn).trimmed();
    if (path.isEmpty())
        return;
    // Only a document is opened: a program or script is never started from here.
    if (!isOpenableDocument(path) || !openDocument || !openDocument(QUrl::fromLocalFile(path)))
        Messages::inform(QStringLiteral("Not associated with any application"),
                         core::programTitle(), this);
}

// ---- Keys ----

bool FPassenger::eventFilter(QObject *watched, QEvent *event) {
    auto *w = qobject_cast<QWidget *>(watched);
    // Enter in the number box loads the profile and is consumed here, so the dialog does not act
    // on it as well.
    if (w == txtID && event->type() == QEvent::KeyPress &&
        isEnter(static_cast<QKeyEvent *>(event)->key())) {
        txtid_KeyDown(13, 0);
        return true;
    }
    // enterFlag_ records that the user is at work inside a widget. Entering the grid or typing in
    // its editor sets it; leaving the grid or a multi-line box resets it, so the next multi-line
    // box starts afresh.
    if (w == mshDoc && event->type() == QEvent::FocusIn)
        enterFlag_ = true;
    if (w == txtGrd && event->type() == QEvent::KeyPress)
        enterFlag_ = true;
    if ((w == mshDoc || multiLine_.contains(w)) && event->type() == QEvent::FocusOut)
        enterFlag_ = false;
    if (multiLine_.contains(w) && event->type() == QEvent::KeyPress) {
        // Enter as the first key in a multi-line box moves on; after any other key it breaks
        // the line.
        if (isEnter(static_cast<QKeyEvent *>(event)->key()) && !enterFlag_) {
            // For example, Enter straight after arriving in txtNotes goes to the next widget,
            // while "a" followed by Enter starts a second line, because the "a" has set the flag.
            focusNextChild();
            return true;
        }
        enterFlag_ = true;
    }
    return core::ReferenceDialog::eventFilter(watched, event);
}

void registerPassengerForm() {
    // The name given here is the one other forms use to open this form through the registry; a new
    // instance is built without a parent.
    core::FormRegistry::instance().registerForm(QStringLiteral("FPassenger"),
                                                [] { return new FPassenger(); });
}

} // namespace tarvik::travel::reference::forms
