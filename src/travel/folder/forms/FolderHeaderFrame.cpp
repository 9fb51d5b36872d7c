// The folder header: customer, booked by, travel date, destination, profile buttons, notes and
// the itinerary check boxes.
#include "travel/folder/forms/FFolder.h"

#include "core/session/CompanionPrograms.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "core/ui/CommandSteps.h"
#include "core/ui/Commands.h"
#include "core/ui/FormBuilder.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/UserRights.h"
#include "core/ui/WindowUtilities.h"
#include "lookup/FInvSubList.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvik::travel::folder::forms {

using core::rt;

namespace {

// The order gives each check box its Index, which is not the tab number. The air grids take two
// tabs, so Hotel is box 1 here but entry 2 of kItineraryGrids.
const char *const kItineraryBoxes[] = {"Air",    "Hotel",     "Car",    "Tour",     "Rail",
                                       "Cruise", "Insurance", "Others", "Transfers"};
// Each position matches a case of cmdCustAddress_Click, so captions and cases must be reordered
// together.
const char *const kProfileCaptions[] = {"Client Profile", "Country Profile", "World Embassy Search",
                                        "City Guide"};

// The embassy finder is the agency's choice of site, kept in the settings file.
QString embassySearchAddress() {
    // The setting is asked for at each click, and the address given here serves when the file has
    // no entry.
    return platform::ReadIni(platform::settingsFile(), QStringLiteral("Folder"),
                             QStringLiteral("EmbassySearch"),
                             QStringLiteral("https://www.embassypages.com/"));
}

// Makes one member of a control array. All members share the object name, so only the Index
// property tells them apart when they are searched for by name.
template <typename W> W *element(QWidget *parent, const char *name, int index) {
    W *w = core::namedChild<W>(parent, QString::fromLatin1(name));
    w->setProperty("Index", index);
    return w;
}

} // namespace

// Opens a web address with the hourglass shown meanwhile.
void openWebAddress(const QString &address) {
    // Qt stacks override cursors, so each set needs exactly one restore or the hourglass would
    // stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    core::OpenUrl(address);
    QApplication::restoreOverrideCursor();
}

// Works in two passes: first every control is created and stored in its member, then the grid
// places them row by row. The page is returned without a parent, so the caller must place it.
// connectHeader uses these members and may run only afterwards.
QWidget *FFolder::buildHeader() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("fmeHeader"));
    const auto box = [page](const char *name) {
        return core::namedChild<QLineEdit>(page, QString::fromLatin1(name));
    };
    const auto button = [page](const char *name, const char *caption = "...") {
        auto *b = core::namedChild<QPushButton>(page, QString::fromLatin1(name),
                                                QString::fromLatin1(caption));
        b->setAutoDefault(false);
        return b;
    };
    txtPartyUserCode = box("txtPartyUserCode");
    txtPartyCode = box("txtPartyCode");
    // The party code is kept in a hidden box outside the grid; cmdCustAddress_Click reads it to
    // open the customer's record.
    txtPartyCode->hide();
    txtCustomerName = box("txtCustomerName");
    cmdH2Cust = button("cmdH2Cust");
    txtAddress = core::namedChild<QPlainTextEdit>(page, QStringLiteral("txtAddress"));
    txtPO = box("txtPO");
    txtCC = box("txtCC");
    for (int i = 0; i < 3; ++i)
        txtBookedBy.push_back(element<QLineEdit>(page, "txtBookedBy", i));
    for (int i = 0; i < 4; ++i) {
        auto *b = element<QPushButton>(page, "cmdBook", i);
        // Button 2 is marked differently because it opens no list: it sets the default branch.
        b->setText(i == 2 ? QStringLiteral("D") : QStringLiteral("..."));
        b->setAutoDefault(false);
        cmdBook.push_back(b);
    }
    DtpDate = core::namedChild<QDateEdit>(page, QStringLiteral("DtpDate"));
    DtpDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    DtpDate->setCalendarPopup(true);
    txtArrivalPt = box("txtArrivalPt");
    txtDestination = box("txtDestination");
    cmdH2Arr = button("cmdH2Arr");
    // Seven lines, 0 to 6. The last holds the city guide's web address and gets its own treatment
    // in connectHeader and cmdCustAddress_Click.
    for (int i = 0; i <= 6; ++i)
        txtCityInfo.push_back(element<QLineEdit>(page, "txtCityInfo", i));
    for (int i = 0; i < 4; ++i) {
        auto *b = element<QPushButton>(page, "cmdCustAddress", i);
        b->setText(QString::fromLatin1(kProfileCaptions[i]));
        b->setAutoDefault(false);
        cmdCustAddress.push_back(b);
    }
    txtNoofPass = box("txtNoofPass");
    txtNotes = core::namedChild<QPlainTextEdit>(page, QStringLiteral("txtNotes"));
    txtNotesPrint = core::namedChild<QPlainTextEdit>(page, QStringLiteral("txtNotesPrint"));
    for (int i = 0; i < 9; ++i) {
        auto *c = element<QCheckBox>(page, "chkItinerary", i);
        c->setText(QString::fromLatin1(kItineraryBoxes[i]));
        chkItinerary.push_back(c);
    }
    for (int i = 0; i < 3; ++i) {
        auto *b = element<QPushButton>(page, "cmdAlert", i);
        b->setText(i == 0   ? QStringLiteral("Set Alert")
                   : i == 1 ? QStringLiteral("Options")
                            : QStringLiteral("Message"));
        b->setAutoDefault(false);
        cmdAlert.push_back(b);
    }
    labBArea = core::namedChild<QLabel>(page, QStringLiteral("lab"), QStringLiteral(" B. Area"));
    labBArea->setProperty("Index", 77);

    auto *grid = new QGridLayout(page);
    int row = 0;
    // Puts a caption in column 0 and its widgets side by side in column 1, then moves to the next
    // row. Rows added by hand below keep the same pattern: the caption uses row, the field row++.
    const auto line = [&](const char *caption, std::initializer_list<QWidget *> widgets) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), page), row, 0);
        auto *h = new QHBoxLayout;
        for (QWidget *w : widgets)
            h->addWidget(w);
        grid->addLayout(h, row++, 1);
    };
    line(" Customer Name", {txtPartyUserCode, txtCustomerName, cmdH2Cust, cmdCustAddress[0]});
    grid->addWidget(new QLabel(QStringLiteral(" Customer Address"), page), row, 0);
    grid->addWidget(txtAddress, row++, 1);
    line(" Your Ref:", {txtPO});
    line(" Booked By", {txtBookedBy[0], cmdBook[0]});
    // Buttons and boxes do not pair by index throughout. cmdBook[1] and cmdBook[2] both belong to
    // txtBookedBy[1], while txtBookedBy[2] goes with cmdBook[3].
    line(" Branch ID", {txtBookedBy[1], cmdBook[1], cmdBook[2], new QLabel(" Profit Centre ID"),
                        txtCC, labBArea, txtBookedBy[2], cmdBook[3]});
    line("Travel Date", {DtpDate});
    line(" Destination", {txtArrivalPt, cmdH2Arr, txtDestination, cmdCustAddress[1],
                          cmdCustAddress[2], cmdCustAddress[3]});
    grid->addWidget(new QLabel(QStringLiteral(" City Information"), page), row, 0);
    auto *city = new QVBoxLayout;
    for (QLineEdit *info : txtCityInfo) {
        // These lines only display what is known of the city, so typing is blocked while text can
        // still be selected and copied.
        info->setReadOnly(true);
        city->addWidget(info);
    }
    grid->addLayout(city, row++, 1);
    line(" No of Pass.", {txtNoofPass});
    auto *ticks = new QHBoxLayout;
    for (QCheckBox *c : chkItinerary)
        ticks->addWidget(c);
    grid->addLayout(ticks, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Notes Not To Be Printed"), page), row, 0);
    grid->addWidget(txtNotes, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Notes To Be Printed"), page), row, 0);
    grid->addWidget(txtNotesPrint, row++, 1);
    line("", {cmdAlert[0], cmdAlert[1], cmdAlert[2]});
    return page;
}

// Wires the controls to the model and to the lists it describes. Must run once, after buildHeader
// and with model_ set, since the pointers are used unchecked and a second run would open each list
// twice.
void FFolder::connectHeader() {
    // Enter only moves on to the search button and does not press it; with an empty code the focus
    // stays.
    connect(txtPartyUserCode, &QLineEdit::returnPressed, this, [this] {
        if (!txtPartyUserCode->text().isEmpty())
            cmdH2Cust->setFocus();
    });
    connect(cmdH2Cust, &QPushButton::clicked, this,
            [this] { openLookup(model_->customerLookup()); });
    connect(cmdH2Arr, &QPushButton::clicked, this, [this] { openLookup(model_->cityLookup()); });
    // Index 2 is left out because it has no lookup and is connected separately below.
    for (int i : {0, 1, 3})
        connect(cmdBook[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { openLookup(model_->bookLookup(i)); });
    connect(cmdBook[2], &QPushButton::clicked, this, [this] { model_->cmdBook_DefaultBranch(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdCustAddress[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdCustAddress_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(cmdAlert[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdAlert_Click(i); });
    // Letters of a city code are typed in upper case; the number of passengers takes digits.
    connect(txtArrivalPt, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited reports typing but not setText, so the correction does not call this handler
        // again. setText moves the caret to the end, hence the restore: typing "l" before "HR"
        // leaves it at 1, not 3.
        if (text != text.toUpper()) {
            const int caret = txtArrivalPt->cursorPosition();
            txtArrivalPt->setText(text.toUpper());
            txtArrivalPt->setCursorPosition(caret);
        }
    });
    connect(txtArrivalPt, &QLineEdit::editingFinished, this, [this] {
        // The model is told first, even when the window is hidden. The visibility test then keeps
        // a list from popping up when the box loses focus because the window is closing.
        if (model_->txtArrivalPt_LostFocus() && isVisible())
            openLookup(model_->cityLookup());
    });
    // The pattern also accepts an empty box, so the number can be deleted and typed anew.
    txtNoofPass->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtNoofPass));
    // The city guide address opens when clicked (FFolder::eventFilter).
    connect(txtCityInfo[6], &QLineEdit::textChanged, this, [this](const QString &text) {
        // The hand cursor and tooltip appear only when there is an address to open; an empty line
        // keeps the ordinary text cursor.
        txtCityInfo[6]->setToolTip(text);
        txtCityInfo[6]->setCursor(text.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    });
}

void FFolder::openLookup(const FolderLookup &l) {
    // Beside the box the list fills, under its button; the fixed places come in twips.
    const qint64 top = l.top != 0 ? l.top : qint64(y() + height() / 3) * 15;
    const qint64 left = l.left != 0 ? l.left : qint64(x() + 100) * 15;
    try {
        lookup::showInvList(this, lookup::LookupQuery(l.sql), l.heading, l.returnKey, top, left,
                            l.modal);
    } catch (const platform::UserError &e) {
        // A failed query ends in a message and the folder window stays usable.
        platform::Messages::show(e.message(), QStringLiteral("Morvane"));
    }
}

// Runs the four profile buttons by index: customer record, city record, embassy search and city
// guide. Any other index is ignored.
void FFolder::cmdCustAddress_Click(int Index) {
    auto &forms = core::FormRegistry::instance();
    switch (Index) {
    case 0: {
        // Without a customer name the click does nothing, and the right to open the record is not
        // even asked for.
        if (txtCustomerName->text().isEmpty() || !core::mayOpenRecord(QStringLiteral("Customer")))
            return;
        // When customers are kept in the companion program, it is launched and the record window's
        // registers stay untouched.
        if (rt().vbExtCustomer) {
            core::LaunchCustomerApp(0, QStringLiteral("0"));
            return;
        }
        if (!forms.isRegistered(QStringLiteral("FRecord")))
            return;
        // The record window reads the code when it loads; one still open is closed first, as
        // its closing clears the registers set here.
        forms.unloadForm(QStringLiteral("FRecord"));
        if (rt().mainWindow)
            rt().mainWindow->setPanelText(4, QStringLiteral("Customer"));
        // The code and edit flag must be in place before the window is shown, because it takes
        // them from there while loading.
        rt().vnRecordCode = core::leadingWhole(txtPartyCode->text().trimmed());
        rt().vbEditRecord = true;
        if (QWidget *record = core::showRegisteredForm(QStringLiteral("FRecord")))
            core::selectTab(record, QStringLiteral("STab"), 2);
        return;
    }
    case 1: {
        if (!forms.isRegistered(QStringLiteral("FCity")))
            return;
        // The city code is written and Enter (13) replayed while the window is not yet shown here,
        // so its own key handler looks the city up as if it had been typed.
        QWidget *city = forms.form(QStringLiteral("FCity"));
        core::writeText(city, QStringLiteral("txtID"), txtArrivalPt->text());
        core::callMember(city, QStringLiteral("txtid_KeyDown"), {13, 0});
        core::showRegisteredForm(QStringLiteral("FCity"), true);
        // The city may have been edited meanwhile.
        model_->txtArrivalPt_Change();
        return;
    }
    case 2:
        openWebAddress(embassySearchAddress());
        return;
    case 3:
        // A line of blanks counts as no address, and spaces around a real one are removed before
        // it is opened.
        if (!txtCityInfo[6]->text().trimmed().isEmpty())
            openWebAddress(txtCityInfo[6]->text().trimmed());
        return;
    default:
        return;
    }
}

} // namespace tarvik::travel::folder::forms
