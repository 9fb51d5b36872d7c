/*
 * Creates and changes account groups, either primary ones with a group type or subgroups placed
 * under a parent. The widgets themselves hold the entry, including hidden boxes for the ids and
 * for the mark that a stored group is shown. fmDisplayAcGroup fills them from the database and
 * keeps a copy of the row; entry gathers them into one value, which BtnFinish_Click checks and
 * saves. fmClearAcGroup brings everything back to a new primary group, and runs at the start,
 * after a save and on the first Cancel over a shown group.
 */
#include "accounts/masters/forms/FAccGroup.h"

#include "core/grid/KeyFilters.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FSubList.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace tarvik::accounts::masters::forms {

using core::rt;
using platform::Messages;

namespace {

// Keeps a value as text in a named child that the user does not see. Being line edits, these boxes
// are also emptied by the loop in fmClearAcGroup.
QLineEdit *hiddenBox(QWidget *form, const char *name) {
    auto *box = core::namedChild<QLineEdit>(form, QString::fromLatin1(name));
    box->hide();
    return box;
}

} // namespace

FAccGroup::FAccGroup(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FAccGroup"));
    setWindowTitle(QStringLiteral("A/c Group"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    core::namedChildAt<QLabel>(this, QStringLiteral("lblHeading"), 120, 60, 5000, 300,
                               QStringLiteral("A/c Group Creation"));
    core::namedChildAt<QLabel>(this, QStringLiteral("lblCode"), 120, 480, 1500, 285,
                               QStringLiteral("A/c Group Code"));
    txtAcGroupCode =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtAcGroupCode"), 1800, 480, 2000, 285);
    cmdH2Grd =
        core::namedChildAt<QPushButton>(this, QStringLiteral("cmdH2Grd"), 3850, 480, 330, 285);
    cmdH2Grd->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdH2Grd->setToolTip(QStringLiteral("Select A/C Group"));
    core::namedChildAt<QLabel>(this, QStringLiteral("lblTitle"), 120, 840, 1500, 285,
                               QStringLiteral("A/c Group Title"));
    txtAcGroup =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtAcGroup"), 1800, 840, 3400, 285);
    chkPrimary = core::namedChildAt<QCheckBox>(this, QStringLiteral("chkPrimary"), 1800, 1200, 2000,
                                               285, QStringLiteral("Primary Group"));
    Label1 = core::namedChildAt<QLabel>(this, QStringLiteral("Label1"), 120, 1560, 1500, 285,
                                        QStringLiteral("Group Type"));
    cmbPrimary =
        core::namedChildAt<QComboBox>(this, QStringLiteral("cmbPrimary"), 1800, 1560, 2400, 285);
    // Sits at the same place as cmbPrimary; chkPrimary_Click shows one of the two and hides the
    // other.
    txtSubGroup =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtSubGroup"), 1800, 1560, 3000, 285);
    // The parent is identified by the number in txtSubGrpId, so a name typed here would no longer
    // agree with it.
    txtSubGroup->setReadOnly(true);
    Command1 =
        core::namedChildAt<QPushButton>(this, QStringLiteral("Command1"), 4850, 1560, 330, 285);
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    fme1GP = core::namedChildAt<QFrame>(this, QStringLiteral("fme1GP"), 120, 1920, 5100, 600);
    auto *gp = new QHBoxLayout(fme1GP);
    gp->addWidget(new QLabel(QStringLiteral("Whether Its Affect Gross profit or Not"), fme1GP));
    OptYes =
        core::namedChild<QRadioButton>(fme1GP, QStringLiteral("OptYes"), QStringLiteral("Yes"));
    OptNo = core::namedChild<QRadioButton>(fme1GP, QStringLiteral("OptNo"), QStringLiteral("No"));
    gp->addWidget(OptYes);
    gp->addWidget(OptNo);
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 2700, 2700, 1200,
                                                400, QStringLiteral("&Finish"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 4000, 2700, 1200,
                                                400, QStringLiteral("&Cancel"));
    // The second pair carries the same captions and does the same.
    Command2 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Finish"));
    Command3 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Cancel"));
    Command2->hide();
    Command3->hide();
    txtAcGrpId = hiddenBox(this, "txtAcGrpId");
    txtSubGrpId = hiddenBox(this, "txtSubGrpId");
    txtSubPrimeGrpId = hiddenBox(this, "txtSubPrimeGrpId");
    txtFind = hiddenBox(this, "txtFind");

    // clicked is emitted for the user's action but not for setChecked, so code that sets the box
    // has to call chkPrimary_Click itself.
    connect(chkPrimary, &QCheckBox::clicked, this, [this] { chkPrimary_Click(); });
    // Unlike clicked, this signal also comes when code changes the index, so filling or clearing
    // the combo updates the frame too.
    connect(cmbPrimary, &QComboBox::currentIndexChanged, this,
            [this] { updateGrossProfitFrame(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdH2Grd, &QPushButton::clicked, this, [this] { cmdH2Grd_Click(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    // textEdited is not emitted by setText, so writing the filtered text back does not start the
    // handler again.
    connect(txtAcGroupCode, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Codes: the characters the special-character filter refuses are dropped.
        QString kept;
        // The filter is given the text kept so far, not the whole input, so each character is
        // judged as if typed after the accepted ones.
        for (const QChar c : text)
            if (core::SpecialCharKeyFilter(c.unicode(), kept) != 0)
                kept += c;
        // setText moves the cursor to the end, so the box is left alone when nothing was dropped
        // and editing in the middle of a code goes on undisturbed.
        if (kept != text)
            txtAcGroupCode->setText(kept);
    });
    setFixedSize(core::twipsToPixels(5400), core::twipsToPixels(3300));
    fmClearAcGroup();
}

void FAccGroup::fmClearAcGroup() {
    editable_ = true;
    copy_ = {};
    // Takes in the hidden boxes as well, so the ids of the last group go too. It has to run before
    // txtFind is set to F below, or that mark would be wiped.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    cmbPrimary->clear();
    cmbPrimary->addItems(GroupTypes);
    // Adding items to an empty combo selects the first one; -1 takes that back, so a new group
    // starts with no type chosen.
    cmbPrimary->setCurrentIndex(-1);
    shown_ = false;
    txtFind->setText(QStringLiteral("F"));
    chkPrimary->setChecked(true);
    chkPrimary_Click();
    fme1GP->hide();
    OptNo->setChecked(true);
}

// Switches the row below the check box between the type list of a primary group and the parent box
// with its pick button. The label follows, and entry passes its text on as typeCaption.
void FAccGroup::chkPrimary_Click() {
    const bool primary = chkPrimary->isChecked();
    cmbPrimary->setVisible(primary);
    txtSubGroup->setVisible(!primary);
    Command1->setVisible(!primary);
    Label1->setText(primary ? QStringLiteral("Group Type") : QStringLiteral("Under "));
    updateGrossProfitFrame();
}

// Index 2 is stored type 3: types 3 and 4 show the frame, types 1 and 2 hide it, and so does an
// empty choice with index -1. A subgroup never shows it, whatever the combo holds.
void FAccGroup::updateGrossProfitFrame() {
    // The gross-profit question is asked for expense and income groups only.
    fme1GP->setVisible(chkPrimary->isChecked() && cmbPrimary->currentIndex() >= 2);
}

// Shows a stored group for change. If the read fails or the group does not exist, it returns
// before touching any box, so what was on screen stays.
void FAccGroup::fmDisplayAcGroup(qint64 GroupCode) {
    std::optional<AccountGroup> g;
    platform::StoredCopy copy;
    if (!core::runGuarded(
            this,
            [&] {
                // Read before the group itself: a change made between the two reads then leaves an
                // outdated copy, which no longer matches at the save.
                copy = accountGroupCopy(rt().voConData, GroupCode);
                g = readAccountGroup(rt().voConData, GroupCode);
            },
            {}, platform::Icon::Critical))
        return;
    if (!g)
        return;
    copy_ = std::move(copy);
    // A system group is displayed like any other, but goes to the check marked as not editable.
    editable_ = !g->system;
    txtFind->setText(QStringLiteral("T"));
    shown_ = true;
    txtAcGrpId->setText(QString::number(g->code));
    txtAcGroupCode->setText(g->userCode);
    txtAcGroup->setText(g->name);
    chkPrimary->setChecked(g->isPrimary());
    chkPrimary_Click();
    if (g->isPrimary()) {
        cmbPrimary->clear();
        cmbPrimary->addItems(GroupTypes);
        // Stored types count from 1 and the combo from 0: type 4 selects index 3, while a type
        // outside 1 to 4, such as 0, selects nothing.
        cmbPrimary->setCurrentIndex(g->type >= 1 && g->type <= 4 ? g->type - 1 : -1);
    } else {
        txtSubGrpId->setText(QString::number(g->parent));
        const auto parentGroup = readAccountGroup(rt().voConData, g->parent);
        // A parent that is not found leaves the name empty, while its number stays in txtSubGrpId.
        txtSubGroup->setText(parentGroup ? parentGroup->name : QString());
    }
    txtSubPrimeGrpId->setText(QString::number(g->prime));
    (g->grossProfit ? OptYes : OptNo)->setChecked(true);
}

AccountGroupEntry FAccGroup::entry() const {
    AccountGroupEntry e;
    // An empty box converts to 0, so a new group has the id 0; the same holds for parentId when no
    // parent was picked.
    e.groupId = txtAcGrpId->text().trimmed().toLongLong();
    // Taken from the hidden mark in txtFind, not from shown_; the two are set together when a
    // group is shown or cleared and must stay in step.
    e.shown = txtFind->text() == QLatin1String("T");
    e.editable = editable_;
    e.code = txtAcGroupCode->text();
    e.title = txtAcGroup->text();
    e.primary = chkPrimary->isChecked();
    e.typeIndex = cmbPrimary->currentIndex();
    e.typeCaption = Label1->text();
    e.parentId = txtSubGrpId->text().trimmed().toLongLong();
    e.parentTitle = txtSubGroup->text();
    e.grossProfit = OptYes->isChecked();
    return e;
}

void FAccGroup::BtnFinish_Click() {
    const core::RunTimeState &s = rt();
    // Read once, so the values that pass the check are exactly those that are saved.
    const AccountGroupEntry e = entry();
    try {
        if (const auto refusal = checkAccountGroup(s.voConData, e)) {
            Messages::inform(refusal->message, core::programTitle(), this);
            // Some refusals drop the whole entry and start again at the title. The others keep it
            // and move to the widget whose object name the refusal gives; if there is none by that
            // name, the focus stays where it was.
            if (refusal->reset) {
                fmClearAcGroup();
                txtAcGroup->setFocus();
            } else if (auto *w = findChild<QWidget *>(refusal->focus)) {
                w->setFocus();
            }
            return;
        }
        platform::StoredCopy none;
        // A new group has no stored row to compare with and passes an empty copy; a shown one
        // passes the copy taken when it was displayed.
        platform::saveUnchanged(s.voConData, e.shown ? copy_ : none, [&] {
            saveAccountGroup(s.voConData, {s.vsYEARID, s.vdSDATE, s.vdEDATE, {}}, e);
        });
    } catch (const platform::UserError &e2) {
        // Nothing was stored; the entry stays for another try.
        Messages::show(e2.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return;
    }
    fmClearAcGroup();
    txtAcGroupCode->setFocus();
}

void FAccGroup::BtnCancel_Click() {
    // Over a shown group, Cancel clears the form and stays open. Only without one does it ask, and
    // close on yes.
    if (shown_) {
        fmClearAcGroup();
        txtAcGroupCode->setFocus();
        return;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      QStringLiteral("Morvane"), this))
        close();
}

// Both pick buttons open the same list and differ in the return key and the height. The left edge
// comes from txtAcGroup in either case, and the anchor gives only the top: at y 100 that is 100 *
// 15 + 2375 = 3875.
void FAccGroup::openGroupList(const QString &returnKey, QWidget *anchor) {
    const qint64 left = qint64(txtAcGroup->x()) * 15 + 1650;
    const qint64 top = qint64(anchor->y()) * 15 + 2375;
    lookup::showSubList(this, GroupPickSql, {}, GroupPickHeading, returnKey, top, left);
}

void FAccGroup::Command1_Click() {
    openGroupList(QStringLiteral("SelectGRP"), txtSubGroup);
}

void FAccGroup::cmdH2Grd_Click() {
    openGroupList(QStringLiteral("SelectGRP_EDIT"), cmdH2Grd);
}

void FAccGroup::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        BtnCancel_Click();
        return;
    }
    // Tests for Alt among the modifiers, so Alt+C and Alt+F also work with Shift held. Other keys
    // go on to QWidget.
    if (event->modifiers() & Qt::AltModifier) {
        if (event->key() == Qt::Key_C) {
            BtnCancel_Click();
            return;
        }
        if (event->key() == Qt::Key_F) {
            BtnFinish_Click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarvik::accounts::masters::forms
