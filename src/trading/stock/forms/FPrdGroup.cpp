/*
 * Enters and changes product groups in one window and keeps the state of the entry in its boxes:
 * hidden ones hold the group, parent and primary codes, and txtFind holds T for a loaded group or
 * F for a new one. FindPMGroup fills the boxes and keeps a stored copy, entry() turns the boxes
 * into a ProductGroup, and BtnFinish_Click checks that and saves it against the copy. After a save
 * the window is cleared for the next group.
 */
#include "trading/stock/forms/FPrdGroup.h"

#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/Guarded.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "trading/stock/forms/FormSteps.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace tarvik::trading::stock::forms {

using core::rt;
using platform::Messages;

namespace {

const QString GroupHeading =
    QStringLiteral("<Group Title                                                                  "
                   "|<Code                     |");

// A colour number is RGB as the colour dialog gives it: red in the low byte.
QColor colourOf(const QString &number) {
    // 33023 is 0x80FF, so red is 255, green 128 and blue 0. Blank or unreadable text converts to
    // 0, which is black.
    const qint64 n = number.trimmed().toLongLong();
    return QColor(int(n & 0xff), int((n >> 8) & 0xff), int((n >> 16) & 0xff));
}

} // namespace

FPrdGroup::FPrdGroup(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FPrdGroup"));
    setWindowTitle(QStringLiteral("Product Group Detail"));
    if (rt().mainWindow && rt().mainWindow->widget())
        setWindowIcon(rt().mainWindow->widget()->windowIcon());
    lblHead = core::namedChildAt<QLabel>(this, QStringLiteral("lblHead"), 120, 60, 4000, 300,
                                         QStringLiteral("Product Group"));
    core::namedChildAt<QLabel>(this, QStringLiteral("lblTitle"), 120, 480, 1500, 285,
                               QStringLiteral("Group Title"));
    txtAcGroup =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtAcGroup"), 1700, 480, 3200, 285);
    cmdH1 = core::namedChildAt<QPushButton>(this, QStringLiteral("cmdH1"), 4950, 480, 330, 285);
    cmdH1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    chkPrimary = core::namedChildAt<QCheckBox>(this, QStringLiteral("chkPrimary"), 1700, 840, 2000,
                                               285, QStringLiteral("Primary Group"));
    lblGroupUnder = core::namedChildAt<QLabel>(this, QStringLiteral("lblGroupUnder"), 120, 1200,
                                               1500, 285, QStringLiteral("Group Under"));
    txtSubGroup =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtSubGroup"), 1700, 1200, 3200, 285);
    txtSubGroup->setReadOnly(true);
    cmdH2 = core::namedChildAt<QPushButton>(this, QStringLiteral("cmdH2"), 4950, 1200, 330, 285);
    cmdH2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    core::namedChildAt<QLabel>(this, QStringLiteral("lblCategory"), 120, 1680, 3500, 285,
                               QStringLiteral("Category Colour && Category"));
    txtCataColour =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtCataColour"), 120, 2040, 1200, 285);
    Command1 =
        core::namedChildAt<QPushButton>(this, QStringLiteral("Command1"), 1350, 2040, 330, 285);
    txtCata = core::namedChildAt<QLineEdit>(this, QStringLiteral("txtCata"), 1700, 2040, 3200, 285);
    core::namedChildAt<QLabel>(this, QStringLiteral("lblSubTitle"), 120, 2400, 1500, 285,
                               QStringLiteral("Sub Title"));
    txtSubTitle =
        core::namedChildAt<QLineEdit>(this, QStringLiteral("txtSubTitle"), 1700, 2400, 3200, 285);
    txtAcGrpId = hiddenBox(this, "txtAcGrpId");
    txtSubGrpId = hiddenBox(this, "txtSubGrpId");
    txtPrimeGrpId = hiddenBox(this, "txtPrimeGrpId");
    txtFind = hiddenBox(this, "txtFind");
    BtnFinish = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnFinish"), 2500, 2880, 1200,
                                                400, QStringLiteral("&Finish"));
    BtnCancel = core::namedChildAt<QPushButton>(this, QStringLiteral("BtnCancel"), 3800, 2880, 1200,
                                                400, QStringLiteral("&Cancel"));
    Command2 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("&Finish"));
    Command3 =
        core::namedChild<QPushButton>(this, QStringLiteral("Command3"), QStringLiteral("&Cancel"));
    Command2->hide();
    Command3->hide();

    // Qt sends clicked for the user's clicks but not for setChecked, so code that sets the box has
    // to call showParent itself.
    connect(chkPrimary, &QCheckBox::clicked, this, [this] { chkPrimary_Click(); });
    connect(cmdH1, &QPushButton::clicked, this, [this] { cmdH1_Click(); });
    connect(cmdH2, &QPushButton::clicked, this, [this] { cmdH2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(BtnFinish, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { BtnFinish_Click(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { BtnCancel_Click(); });
    // Tied to the text rather than to a button, so the primary code follows the parent code
    // whoever writes it.
    connect(txtSubGrpId, &QLineEdit::textChanged, this, [this] { parentCodeChanged(); });
    txtSubGroup->installEventFilter(this);
    setFixedSize(core::twipsToPixels(5500), core::twipsToPixels(3500));

    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->clear();
    txtFind->setText(QStringLiteral("F"));
    copy_ = {};
    chkPrimary->setChecked(true);
    showParent();
    mBlank_ = false;
}

void FPrdGroup::showParent() {
    const bool under = !chkPrimary->isChecked();
    lblGroupUnder->setVisible(under);
    txtSubGroup->setVisible(under);
    cmdH2->setVisible(under);
}

void FPrdGroup::chkPrimary_Click() {
    showParent();
}

bool FPrdGroup::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtSubGroup && event->type() == QEvent::FocusIn && chkPrimary->isChecked()) {
        txtSubGroup->clear();
        txtSubGrpId->clear();
        txtPrimeGrpId->clear();
    }
    return QWidget::eventFilter(watched, event);
}

void FPrdGroup::parentCodeChanged() {
    // Emptied first, so that a failed lookup or a parent without a primary code leaves nothing of
    // the previous parent behind.
    txtPrimeGrpId->clear();
    core::runGuarded(this, [this] {
        if (const auto primary =
                primaryCodeOf(rt().voConData, txtSubGrpId->text().trimmed().toLongLong()))
            txtPrimeGrpId->setText(QString::number(*primary));
    });
}

void FPrdGroup::paintCategory(const QString &colour) {
    QPalette p = txtCata->palette();
    // Blank and 0 differ here: a blank colour paints white, 0 paints black.
    p.setColor(QPalette::Base, colour.trimmed().isEmpty() ? QColor(Qt::white) : colourOf(colour));
    txtCata->setPalette(p);
}

void FPrdGroup::clearWindow() {
    {
        // Without the blocker, clearing the parent code would run parentCodeChanged and its
        // database lookup. The loop empties the primary code as well, so nothing is missed.
        const QSignalBlocker block(txtSubGrpId);
        for (QLineEdit *box : findChildren<QLineEdit *>())
            box->clear();
    }
    txtFind->setText(QStringLiteral("F"));
    mBlank_ = true;
    paintCategory({});
    chkPrimary->setChecked(true);
    showParent();
    txtAcGroup->setFocus();
}

void FPrdGroup::FindPMGroup(double mPMCode) {
    txtCata->clear();
    txtSubTitle->clear();
    core::runGuarded(this, [&] {
        // The copy is read before the group. If someone else changes the group between the two
        // reads, the copy is the older one and the save can notice. The other way round, old
        // values on screen could be saved over the newer ones.
        platform::StoredCopy copy = groupCopy(rt().voConData, qint64(mPMCode));
        const auto g = loadGroup(rt().voConData, qint64(mPMCode));
        if (!g)
            return;
        // Only a group that was found replaces the copy and sets T; a missing one leaves both as
        // they were.
        copy_ = std::move(copy);
        txtFind->setText(QStringLiteral("T"));
        mBlank_ = false;
        txtAcGrpId->setText(QString::number(g->code));
        txtAcGroup->setText(g->title);
        txtSubTitle->setText(g->subTitle);
        chkPrimary->setChecked(g->primary);
        if (g->primary) {
            txtSubGroup->clear();
            txtSubGrpId->clear();
        } else {
            // Setting the code runs parentCodeChanged, which fills in the primary code.
            txtSubGrpId->setText(QString::number(g->parentCode));
            txtSubGroup->setText(g->parentTitle);
        }
        txtCata->setText(g->category);
        paintCategory(g->colour);
        txtCataColour->setText(g->colour);
    });
    showParent();
}

ProductGroup FPrdGroup::entry() const {
    ProductGroup g;
    // Code 0 marks a new group. With T and 12 in txtAcGrpId the code is 12; with F it is 0
    // whatever that box holds.
    g.code = txtFind->text() == QLatin1String("T") ? txtAcGrpId->text().trimmed().toLongLong() : 0;
    g.title = txtAcGroup->text();
    g.primary = chkPrimary->isChecked();
    g.parentTitle = txtSubGroup->text();
    g.parentCode = txtSubGrpId->text().trimmed().toLongLong();
    g.category = txtCata->text();
    g.colour = txtCataColour->text();
    g.subTitle = txtSubTitle->text();
    return g;
}

void FPrdGroup::BtnFinish_Click() {
    const ProductGroup g = entry();
    std::optional<StockRefusal> refusal;
    if (!core::runGuarded(this, [&] { refusal = checkGroup(rt().voConData, g); }))
        return;
    const auto refuse = [this](const StockRefusal &r) {
        Messages::show(r.message, core::programTitle(), platform::Buttons::Ok,
                       r.information ? platform::Icon::Information : platform::Icon::Critical,
                       this);
        // The refusal names the box by its object name, so renaming a box in the constructor would
        // lose the jump to it.
        if (auto *box = findChild<QWidget *>(r.focus))
            box->setFocus();
    };
    if (refusal) {
        refuse(*refusal);
        return;
    }
    // Marked as loaded but without a usable code: the window is cleared and saveGroup is not
    // called.
    if (txtFind->text() == QLatin1String("T") && g.code <= 0) {
        rt().vbRefreshOnActivate = true;
        mBlank_ = false;
        clearWindow();
        return;
    }
    bool saved = false;
    try {
        qint64 code = 0;
        // saveGroup runs inside saveUnchanged, which holds it to the copy taken at loading. The
        // code reaches txtAcGrpId only if no exception is thrown.
        platform::saveUnchanged(rt().voConData, copy_, [&] {
            code = saveGroup(rt().voConData, core::YearContext::fromRunTime(), g, rt().viUID,
                             rt().vdProgramDate);
        });
        txtAcGrpId->setText(QString::number(code));
        saved = true;
    } catch (const StockRefused &e) {
        // A refusal without a box to go to does not return: saved stays false, so the success
        // message is skipped but the window is still cleared. When a box is named, the entry stays
        // for correction.
        if (e.refusal().focus.isEmpty()) {
            // A primary group with groups under it: said, and the window is cleared.
            Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                           platform::Icon::None, this);
        } else {
            refuse(e.refusal());
            return;
        }
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), core::programTitle(), platform::Buttons::Ok,
                       platform::Icon::Critical, this);
        return;
    }
    rt().vbRefreshOnActivate = true;
    if (saved) {
        // The product list, when open, shows the group at once.
        core::refreshOpenList(QStringLiteral("FInvOthers"));
        Messages::inform(QStringLiteral("Saved Successfully"), core::familyTitle(), this);
    }
    mBlank_ = false;
    clearWindow();
}

// Works in two steps: the first Cancel clears the window, and the next one, with mBlank_ set by
// clearWindow, asks whether to close. A newly opened window starts with mBlank_ false and so goes
// through both.
void FPrdGroup::BtnCancel_Click() {
    if (!mBlank_) {
        clearWindow();
        return;
    }
    if (Messages::yes(QStringLiteral("Are you sure you want to Exit this Form"),
                      QStringLiteral("Morvane"), this))
        close();
}

void FPrdGroup::openGroupList(const QString &sql, const QVariantList &params,
                              const QString &returnKey, QWidget *anchor) {
    core::runGuarded(this, [&] {
        // Widget positions are in pixels and are multiplied by 15 before the offsets are added: an
        // anchor at y 32 gives 32 × 15 + 3875 = 4355. The left edge comes from txtAcGroup for both
        // buttons, so both lists open at the same one.
        lookup::showInvList(this, lookup::LookupQuery(sql, params), GroupHeading, returnKey,
                            qint64(anchor->y()) * 15 + 3875, qint64(txtAcGroup->x()) * 15 + 1650);
    });
}

void FPrdGroup::cmdH1_Click() {
    openGroupList(QStringLiteral("SELECT PGRROUP,PGRCODE,PGRROUP,PGRCODE FROM QEL0016"), {},
                  QStringLiteral("SelectPGRP_EDIT"), cmdH1);
}

void FPrdGroup::cmdH2_Click() {
    // The code is bound twice, so parentPickSql must hold two placeholders. It is 0 while the
    // group is new.
    const qint64 code = entry().code;
    openGroupList(parentPickSql(), {code, code}, QStringLiteral("SelectPgrGRP"), cmdH2);
}

void FPrdGroup::Command1_Click() {
    const QColor chosen = QColorDialog::getColor(colourOf(txtCataColour->text()), this);
    // A cancelled dialog leaves the colour as it was.
    if (!chosen.isValid())
        return;
    // Packs the colour the way colourOf unpacks it, red lowest: red 255, green 128 and blue 0 give
    // 255 + 128 × 256 = 33023.
    const qint64 number = chosen.red() | (chosen.green() << 8) | (qint64(chosen.blue()) << 16);
    txtCataColour->setText(QString::number(number));
    paintCategory(txtCataColour->text());
}

// windowKey gets the two-step Cancel as its callback; keys it declines go on to QWidget.
void FPrdGroup::keyPressEvent(QKeyEvent *event) {
    if (!windowKey(this, event, [this] { BtnCancel_Click(); }))
        QWidget::keyPressEvent(event);
}

} // namespace tarvik::trading::stock::forms
