/*
 * Builds the folder options panel inside the details window and carries its values to and from the
 * folder window. Registration gives FDetails the builder under the frame's name; showing the panel
 * first fills it from the window's current options. OK reads the widgets back into a
 * FolderOptions, hands that to the folder window and unloads the details, while Cancel unloads
 * without reading. Filling and reading find the widgets by object name, so the names set in the
 * builder must match those used there.
 */
#include "travel/folder/forms/FrmHistory.h"

#include "core/forms/ClassFormSeting.h"
#include "core/ui/FormBuilder.h"
#include "lookup/FInvSubList.h"
#include "platform/Messages.h"
#include "travel/folder/forms/FDetails.h"
#include "travel/folder/forms/FFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik::travel::folder::forms {

namespace {

// The same key registers, finds and shows the frame.
const QString kFrame = QStringLiteral("FrmHistory");

// Gives nullptr when the frame is absent or holds no widget of that type and name. The fill and
// take functions use the result directly, so they need the frame to be built first.
template <typename W> W *part(const FDetails &details, const char *name) {
    QWidget *frame = details.frame(kFrame);
    return frame ? frame->findChild<W *>(QString::fromLatin1(name)) : nullptr;
}

// The details window owns the frame and the frame owns its widgets, so the pointers captured by
// the click handlers live as long as the connections do.
QWidget *buildFrmHistory(FDetails &details) {
    auto *frame = new QFrame(&details);
    frame->setFrameShape(QFrame::StyledPanel);
    // Returns the widget with its own type, so creating and naming fit in one expression.
    const auto named = []<typename W>(W *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto *txtOptdate = named(new QLineEdit(frame), "txtOptdate");
    auto *cmdOptDate = named(new QPushButton(QStringLiteral("..."), frame), "cmdOptDate");
    auto *txtMCID = named(new QLineEdit(frame), "txtMCID");
    auto *cmdMCID = named(new QPushButton(QStringLiteral("..."), frame), "cmdMCID");
    auto *chkTicketDelivered =
        named(new QCheckBox(QStringLiteral("Ticket Delivered"), frame), "chkTicketDelivered");
    auto *chkQuotesonly =
        named(new QCheckBox(QStringLiteral("Quotes only"), frame), "chkQuotesonly");
    auto *cmbReceipt = named(new QComboBox(frame), "cmbReceipt");
    cmbReceipt->addItems({QStringLiteral("Not Paid"), QStringLiteral("Partial"),
                          QStringLiteral("Fully Paid"), QStringLiteral("Advance")});
    // Shown only: the payments decide it.
    cmbReceipt->setEnabled(false);
    auto *cmdHisOK = named(new QPushButton(QStringLiteral("OK"), frame), "cmdHisOK");
    auto *cmdHisCancel = named(new QPushButton(QStringLiteral("Cancel"), frame), "cmdHisCancel");
    for (QPushButton *b : {cmdOptDate, cmdMCID, cmdHisOK, cmdHisCancel})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Option Date"), frame), 0, 0);
    grid->addWidget(txtOptdate, 0, 1);
    grid->addWidget(cmdOptDate, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Marketing Code"), frame), 1, 0);
    grid->addWidget(txtMCID, 1, 1);
    grid->addWidget(cmdMCID, 1, 2);
    grid->addWidget(chkTicketDelivered, 2, 1);
    grid->addWidget(chkQuotesonly, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Receipt"), frame), 4, 0);
    grid->addWidget(cmbReceipt, 4, 1);
    grid->addWidget(cmdHisOK, 5, 1);
    grid->addWidget(cmdHisCancel, 5, 2);

    // Pixels become twips at 15 to the pixel. With the details window at y 200 and a button 24
    // high, the top is 224 * 15 = 3360; with the window at x 100 and the box at x 110, the left is
    // 210 * 15 + 150 = 3300.
    QObject::connect(cmdOptDate, &QPushButton::clicked, &details,
                     [&details, cmdOptDate, txtOptdate] {
                         core::forms::ClassFormSeting::shared().SetMonthView(
                             qint64(details.y() + cmdOptDate->height()) * 15,
                             qint64(details.x() + txtOptdate->x()) * 15 + 150, &details,
                             QStringLiteral("txtOptdate"));
                     });
    QObject::connect(cmdMCID, &QPushButton::clicked, &details, [&details] {
        // An exception must not escape from a slot into Qt's event loop, so a UserError is shown
        // as a message and the panel stays open.
        try {
            lookup::showInvList(
                &details,
                lookup::LookupQuery(
                    QStringLiteral("SELECT MCNAME,MCID,MCID,MCID FROM MARKETINGCODE ORDER BY "
                                   "MCNAME")),
                QStringLiteral("<Marketing%1|<ID%2|")
                    .arg(QString(65, QLatin1Char(' ')), QString(28, QLatin1Char(' '))),
                QStringLiteral("SelectMarketingcode"), 4230, 2980, true);
        } catch (const platform::UserError &e) {
            platform::Messages::show(e.message(), QStringLiteral("Morvane"));
        }
    });
    QObject::connect(cmdHisOK, &QPushButton::clicked, &details, [&details] {
        // The options are read before unload, while the widgets are still there. With no folder
        // window the edits are dropped, yet the details still close.
        if (FolderWindow *window = folderWindowOf())
            window->cmdHisOK(takeFolderOptions(details));
        details.unload();
    });
    QObject::connect(cmdHisCancel, &QPushButton::clicked, &details,
                     [&details] { details.unload(); });
    return frame;
}

} // namespace

void registerFrmHistory() {
    FDetails::registerDetailsFrame(kFrame, buildFrmHistory);
}

// Needs the frame to exist in details; showFolderOptions checks this before calling.
void fillFolderOptions(FDetails &details, const FolderOptions &o) {
    part<QCheckBox>(details, "chkQuotesonly")->setChecked(o.quotesOnly);
    part<QCheckBox>(details, "chkQuotesonly")->setEnabled(o.quotesOnlyEnabled);
    part<QCheckBox>(details, "chkTicketDelivered")->setChecked(o.ticketDelivered);
    part<QLineEdit>(details, "txtOptdate")->setText(o.optionDate);
    // The combo is not editable, so this selects the entry with exactly this text. A text that is
    // not in the list leaves the selection as it was.
    part<QComboBox>(details, "cmbReceipt")->setCurrentText(o.receipt);
    part<QLineEdit>(details, "txtMCID")->setText(o.mcid);
}

// The receipt and quotesOnlyEnabled are not read back and keep the defaults of FolderOptions, so
// whoever receives the result must not take them as the user's choice.
FolderOptions takeFolderOptions(const FDetails &details) {
    FolderOptions o;
    o.quotesOnly = part<QCheckBox>(details, "chkQuotesonly")->isChecked();
    o.ticketDelivered = part<QCheckBox>(details, "chkTicketDelivered")->isChecked();
    o.optionDate = part<QLineEdit>(details, "txtOptdate")->text();
    o.mcid = part<QLineEdit>(details, "txtMCID")->text();
    return o;
}

void showFolderOptions(FolderWindow &window) {
    FDetails *details = FDetails::loaded();
    // Does nothing when no details window is loaded or it lacks this frame.
    if (!details || !details->frame(kFrame))
        return;
    // Filled before it is shown, so values from an earlier use do not appear.
    fillFolderOptions(*details, window.optionsForDetails());
    details->showFrame(kFrame);
}

} // namespace tarvik::travel::folder::forms
