// The folder window's header, notes, history and window commands.
#include "travel/folder/FolderWindow.h"

#include "core/lookups/CodeLookups.h"
#include "core/posting/OpenItems.h"
#include "core/session/MessageCatalogue.h"
#include "core/session/ProgramTitle.h"
#include "core/session/Rights.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "travel/folder/FolderQueries.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tarvik::travel::folder {

using platform::Money;

namespace {

// Closes each message put into txtNotesPrint, so the next one starts after a blank line.
const QString kNotesBreak = QStringLiteral("\r\n\r\n");
} // namespace

// The name is spliced into the SQL with arg(), since a table name cannot be bound as a parameter.
// Callers also build on it: CustnoATOLAddOthers appends CUST, which gives QEL0002CUST or
// CQEL0002CUST.
QString FolderWindow::partyTable() const {
    return context_.extCustomer ? QStringLiteral("CQEL0002") : QStringLiteral("QEL0002");
}

// Routes an edit by the exact box name; a name without a branch of its own goes to
// segmentBoxEdited. The customer boxes show why the depth matters: txtPartyUserCode writes
// txtPartyCode, whose handler writes txtPartyUserCode again. Nine nested calls run, at depths 0 to
// 8, and the tenth returns at once.
void FolderWindow::boxEdited(const QString &name) {
    // A handler's own writes run their handlers too, as the controls' Change events do; the
    // depth guards against a loop between two boxes.
    if (editDepth_ > 8)
        return;
    // Counted only after the depth test, so a refused call leaves the depth as it found it.
    ++editDepth_;
    if (name == QLatin1String("txtPartyUserCode"))
        txtPartyUserCode_Change();
    else if (name == QLatin1String("txtPartyCode"))
        txtPartyCode_Change();
    else if (name == QLatin1String("txtBookedBy(0)"))
        SelDefaultBranch(QStringLiteral("U"));
    else if (name == QLatin1String("txtBookedBy(1)") || name == QLatin1String("txtBookedBy(2)"))
        SelDefaultBranch(QStringLiteral("B"));
    else if (name == QLatin1String("txtArrivalPt"))
        txtArrivalPt_Change();
    else if (name == QLatin1String("txtTickNo"))
        txtTickNo_Change();
    else
        segmentBoxEdited(name);
    --editDepth_;
}

// ---- Customer ----

void FolderWindow::txtPartyUserCode_Change() {
    // The lookup writes the user code and the customer name through the two callbacks and returns
    // the party code. The address is not filled here: it follows from writing txtPartyCode, whose
    // own handler loads the party's row.
    const QString code =
        core::LookupParty(context_.company, context_.extCustomer, QStringLiteral("PRTYUSRCODE"),
                          box(QStringLiteral("txtPartyUserCode")),
                          core::LookupTarget::custom([this](const QString &t) {
                              setBox(QStringLiteral("txtPartyUserCode"), t);
                          }),
                          core::LookupTarget::custom([this](const QString &t) {
                              setBox(QStringLiteral("txtCustomerName"), t);
                          }),
                          QStringLiteral("C"));
    setBox(QStringLiteral("txtPartyCode"), code);
}

// Loads the party behind the internal code and fills name, user code and address from it. With an
// unknown code it stops before any write, so those boxes keep their contents and neither charges
// nor group messages are added.
void FolderWindow::txtPartyCode_Change() {
    const qint64 code = core::leadingWhole(box(QStringLiteral("txtPartyCode")));
    const auto party = context_.company.row(
        QStringLiteral("SELECT * FROM %1 WHERE PRTYCODE = ?").arg(partyTable()), {code});
    if (!party)
        return;
    setBox(QStringLiteral("txtCustomerName"), party->text(QStringLiteral("PRTYNAME")));
    setBox(QStringLiteral("txtPartyUserCode"), party->text(QStringLiteral("PRTYUSRCODE")));
    const QString type = party->text(QStringLiteral("ActiveAddrType"));
    // A null address type counts as business. An empty but non-null type does not start with B and
    // therefore picks the personal columns, the ones ending in P.
    const bool business =
        party->isNull(QStringLiteral("ActiveAddrType")) || type.startsWith(QLatin1Char('B'));
    QStringList lines =
        business ? QStringList{"PRTYADD1", "PRTYADD2", "PRTYADD3", "PRTYADD4", "PRTYPOSTALB"}
                 : QStringList{"PRTYADD1P", "PRTYADD2P", "PRTYADD3P", "PRTYADD4P", "PRTYPOSTALP"};
    // Phone, e-mail and fax columns follow whichever address was chosen.
    lines << QStringList{"PRTYPHONE", "PRTYPHONEH", "PRTYPHONEM", "PRTYPHONEP",
                         "PRTYEMAIL", "PRTYEMAILP", "PRTYEMAILO", "PRTYFAX"};
    // The first column is taken as it is; later ones are added only when filled, so gaps leave no
    // blank lines. With "12 High St", an empty second line and "Leeds", the box gets two lines.
    QString address = party->text(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = party->text(lines.at(i));
        if (!line.isEmpty())
            address += QStringLiteral("\r\n") + line;
    }
    setBox(QStringLiteral("txtAddress"), address);
    // Only a folder in status Open gets the extra charges; changing the customer in another status
    // leaves GrdOthers alone.
    if (status_ == int(FolderStatus::Open))
        CustnoATOLAddOthers(code);
    CustGroupCannedMessage(code);
}

// Turns the typed user code into the internal code, among customers only (PRTYCUSTORSUPP = 0, as
// in customerLookup). Writing txtPartyCode then starts the loading of the name and address;
// without a match nothing is written.
void FolderWindow::FindCustomer() {
    const QVariant code = context_.company.scalar(
        QStringLiteral("SELECT PRTYCODE FROM %1 WHERE PRTYUSRCODE = ? AND PRTYCUSTORSUPP = 0")
            .arg(partyTable()),
        {box(QStringLiteral("txtPartyUserCode"))});
    if (code.isValid() && !code.isNull())
        setBox(QStringLiteral("txtPartyCode"), platform::toText(code));
}

// Copies the charges of QELTOVU into GrdOthers for a customer whose ATOL field is blank. It runs
// only when the EnableTOVU setting is a non-zero number. Charges already in the grid are skipped,
// so choosing the same customer again does not double them.
void FolderWindow::CustnoATOLAddOthers(qint64 partyCode) {
    if (core::leadingWhole(core::GetFileSetting(context_.company, QStringLiteral("EnableTOVU"))) ==
        0)
        return;
    const auto atol = context_.company.row(
        QStringLiteral("SELECT ATOL FROM %1CUST WHERE PRTYCODE = ?").arg(partyTable()),
        {partyCode});
    // A customer without a row in the CUST table is treated like one with an ATOL number: no
    // charges.
    if (!atol || !atol->text(QStringLiteral("ATOL")).trimmed().isEmpty())
        return;
    // Left joins keep a charge whose product or supplier has no master row; it then simply lacks
    // that name.
    const auto charges = context_.company.rows(
        QStringLiteral("SELECT t.PMCODE, t.UNIT, t.QTY, t.PRATE, t.SRATE, t.PRTYCODE, "
                       "p.PMNAME AS PMNAME, s.PRTYNAME AS PRTYNAME FROM QELTOVU t "
                       "LEFT JOIN %1 s ON t.PRTYCODE = s.PRTYCODE "
                       "LEFT JOIN QEL0004 p ON t.PMCODE = p.PMCODE")
            .arg(partyTable()));
    // A row is taken as soon as it has either a code or a name, so a line typed with a name alone
    // is not overwritten.
    const auto isFree = [&](int r) {
        return GrdOthers.Grd(r, othersCol::Code).isEmpty() && GrdOthers.Grd(r, 1).isEmpty();
    };
    // Scans the grid afresh for each charge, so rows added earlier in this same run count too. The
    // same product from a different supplier is a different charge.
    const auto alreadyThere = [&](const QString &product, const QString &supplier) {
        for (int r = 1; r < GrdOthers.Rows(); ++r) {
            if (GrdOthers.Grd(r, othersCol::Code) == product && GrdOthers.Grd(r, 11) == supplier)
                return true;
        }
        return false;
    };
    // Kept outside the loop: the search for the next charge goes on from the row just filled
    // instead of starting at the top.
    int row = 1;
    bool added = false;
    for (const platform::Row &charge : charges) {
        const QString product = charge.text(QStringLiteral("PMCODE"));
        const QString supplier = charge.text(QStringLiteral("PRTYCODE"));
        if (alreadyThere(product, supplier))
            continue;
        // The row has to exist before isFree reads it, here and after each step down. The search
        // ends at the latest on a newly added row, which is empty.
        GrdOthers.AddOptional(row);
        while (!isFree(row)) {
            ++row;
            GrdOthers.AddOptional(row);
        }
        // Only the whole part of the quantity is used.
        const Money quantity =
            Money::fromWhole(core::leadingWhole(charge.text(QStringLiteral("QTY"))));
        const Money buyRate = charge.money(QStringLiteral("PRATE"));
        // Both factors are held in scaled units, so the quantity is divided back to a plain number
        // first; otherwise the total would be too large by the factor Scale. A rate of 12.50 with
        // quantity 3 gives 37.50.
        const Money buy = Money::fromUnits(buyRate.units() * (quantity.units() / Money::Scale));
        const Money sell = Money::fromUnits(charge.money(QStringLiteral("SRATE")).units() *
                                            (quantity.units() / Money::Scale));
        GrdOthers.setGrd(row, othersCol::Code, product);
        GrdOthers.setGrd(row, 1, charge.text(QStringLiteral("PMNAME")));
        GrdOthers.setGrd(row, 2, charge.text(QStringLiteral("UNIT")));
        GrdOthers.setGrd(row, 3, QString::number(quantity.units() / Money::Scale));
        // Column 4 keeps the rate for one unit, while Amount and column 8 take the buying total
        // and column 15 the selling total.
        GrdOthers.setGrd(row, 4, buyRate.toString(2));
        GrdOthers.setGrd(row, 5, QStringLiteral("0"));
        GrdOthers.setGrd(row, othersCol::Amount, buy.toString(2));
        GrdOthers.setGrd(row, 7, QStringLiteral("1"));
        GrdOthers.setGrd(row, 8, buy.toString(2));
        GrdOthers.setGrd(row, 9, charge.text(QStringLiteral("PRTYNAME")));
        // The supplier's code, not its name, goes here because alreadyThere compares this column.
        GrdOthers.setGrd(row, 11, supplier);
        GrdOthers.setGrd(row, 12, QStringLiteral("0"));
        GrdOthers.setGrd(row, 15, sell.toString(2));
        // Row indexes start at 0, so Rows() is one past the last row and this call grows the grid
        // by one. It happens from row 8 on: at row 7 the test is 8 > 8 and fails.
        if (row + 1 > 8)
            GrdOthers.AddOptional(GrdOthers.Rows());
        added = true;
    }
    // The section is switched on even when every charge was already in the grid and nothing was
    // added.
    if (added || !charges.empty())
        setChkItinerary(7, true);
    if (chkItinerary(7))
        SelectPricingDetails();
}

// Derives the booking details downwards: "U" goes from the user to the branch and its profit
// centre, "B" from the branch to the profit centre. Any other source does nothing. boxEdited
// passes "B" for the third box too, though the branch is still read from the second.
void FolderWindow::SelDefaultBranch(const QString &source) {
    if (source == QLatin1String("U")) {
        const QString user = box(QStringLiteral("txtBookedBy(0)")).trimmed();
        // An emptied user box leaves the branch and profit centre as they are; only a name that is
        // looked up replaces them.
        if (user.isEmpty())
            return;
        const auto branch = context_.system.row(
            QStringLiteral("SELECT BRANCH.BRID, PROFITCENTRE.PCID FROM (USERS LEFT JOIN BRANCH ON "
                           "USERS.BRID = BRANCH.BRID) LEFT JOIN PROFITCENTRE ON BRANCH.PCID = "
                           "PROFITCENTRE.PCID WHERE USERS.UNAME = ?"),
            {user});
        // Cleared before the result is looked at, so a user who is not found does not keep the
        // previous user's branch and profit centre.
        setBox(QStringLiteral("txtBookedBy(1)"), {});
        setBox(QStringLiteral("txtCC"), {});
        if (branch) {
            // This write runs the "B" branch through boxEdited as well, which works out txtCC from
            // the same branch.
            setBox(QStringLiteral("txtBookedBy(1)"), branch->text(QStringLiteral("BRID")));
            setBox(QStringLiteral("txtCC"), branch->text(QStringLiteral("PCID")));
        }
    } else if (source == QLatin1String("B")) {
        const QString branchId = box(QStringLiteral("txtBookedBy(1)")).trimmed();
        if (branchId.isEmpty())
            return;
        const auto centre = context_.system.row(
            QStringLiteral("SELECT PROFITCENTRE.PCID FROM BRANCH LEFT JOIN PROFITCENTRE ON "
                           "BRANCH.PCID = PROFITCENTRE.PCID WHERE BRANCH.BRID = ?"),
            {branchId});
        setBox(QStringLiteral("txtCC"), {});
        if (centre)
            setBox(QStringLiteral("txtCC"), centre->text(QStringLiteral("PCID")));
    }
}

// Stores the branch now in the box as the named user's default. False means the right was missing
// and nothing was written; true means the update was issued, not that a user row matched. The name
// comparison is exact, so a difference in case or a trailing blank already counts as another user.
bool FolderWindow::cmdBook_DefaultBranch() {
    const QString user = box(QStringLiteral("txtBookedBy(0)"));
    const QString own = platform::toText(context_.system.scalar(
        QStringLiteral("SELECT UNAME FROM USERS WHERE UID = ?"), {context_.userId}));
    // Another user's default branch is an administrative change.
    if (user != own && !checkRight(QStringLiteral("01.12.01.12")))
        return false;
    context_.system.exec(QStringLiteral("UPDATE USERS SET BRID = ? WHERE UNAME = ?"),
                         {box(QStringLiteral("txtBookedBy(1)")).trimmed(), user});
    return true;
}

// ---- Arrival point ----

void FolderWindow::txtArrivalPt_Change() {
    const QString cityId = box(QStringLiteral("txtArrivalPt")).trimmed();
    // The sort decides which row counts when several cities share one id.
    const auto city = context_.company.row(
        QStringLiteral("SELECT * FROM CityCodes WHERE CITYID = ? ORDER BY CITYCODE"), {cityId});
    // All eight boxes are emptied first, so an unknown or half-typed id shows nothing of the city
    // before it.
    setBox(QStringLiteral("txtDestination"), {});
    for (int i = 0; i <= 6; ++i)
        setBox(arrayName(QStringLiteral("txtCityInfo"), i), {});
    if (city) {
        const QString name = city->text(QStringLiteral("CITYNAME"));
        setBox(QStringLiteral("txtDestination"), name);
        setBox(QStringLiteral("txtCityInfo(0)"), name);
        // Boxes 1 to 5 take DESCRIPTION1 to DESCRIPTION5; box 0 has the name and box 6 the URL.
        for (int i = 1; i <= 5; ++i)
            setBox(arrayName(QStringLiteral("txtCityInfo"), i),
                   city->text(QStringLiteral("DESCRIPTION%1").arg(i)));
        setBox(QStringLiteral("txtCityInfo(6)"), city->text(QStringLiteral("URL")));
    }
    DestinationCannedMessage(cityId);
}

// Refreshes only the destination name, without touching the city information or the notes. The
// result tells whether the id box is empty, not whether the city was found.
bool FolderWindow::txtArrivalPt_LostFocus() {
    const QString cityId = box(QStringLiteral("txtArrivalPt")).trimmed();
    const QVariant name = context_.company.scalar(
        QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE CITYID = ? ORDER BY CITYCODE"),
        {cityId});
    setBox(QStringLiteral("txtDestination"), platform::toText(name));
    return cityId.isEmpty();
}

// An unknown id comes back unchanged, so the caller has something to show in any case.
QString FolderWindow::FindCityNameFromID(const QString &cityId) const {
    const auto row = context_.company.row(
        QStringLiteral("SELECT CITYNAME FROM CityCodes WHERE CITYID = ? ORDER BY CITYCODE"),
        {cityId});
    return row ? row->text(QStringLiteral("CITYNAME")) : cityId;
}

// ---- Pick lists and their returns ----

FolderLookup FolderWindow::customerLookup() const {
    // The code is selected twice so that it also stands at position 3, where SelectCust reads it.
    // Changing the column order means changing that method too.
    return {QStringLiteral("SELECT PRTYNAME,PRTYUSRCODE,PRTYCODE,PRTYCODE FROM %1 WHERE "
                           "PRTYCUSTORSUPP=0 ORDER BY PRTYNAME")
                .arg(partyTable()),
            QStringLiteral("<Customer Name%1|<Code%2|")
                .arg(QString(57, QLatin1Char(' ')), QString(31, QLatin1Char(' '))),
            QStringLiteral("SelectCust"), false};
}

// The index is that of the txtBookedBy box to fill, and anything but 0 or 1 gives the business
// areas. The column order is tied to the return methods: SelectUsers takes the first column, the
// name, while SelectBranch and SelectBusinessarea take the last, the id.
FolderLookup FolderWindow::bookLookup(int index) const {
    switch (index) {
    case 0:
        return {QStringLiteral("SELECT UNAME,UID,UID,UID FROM USERS"),
                QStringLiteral("<User Name%1|<Id%2|")
                    .arg(QString(61, QLatin1Char(' ')), QString(31, QLatin1Char(' '))),
                QStringLiteral("SelectUsers"),
                true,
                3350,
                4500};
    case 1:
        return {QStringLiteral("SELECT BRNAME,BRID,BRID,BRID FROM BRANCH ORDER BY BRNAME"),
                QStringLiteral("<Branch Name%1|<ID%2|")
                    .arg(QString(67, QLatin1Char(' ')), QString(20, QLatin1Char(' '))),
                QStringLiteral("SelectBranch"),
                true,
                3350,
                4500};
    default:
        return {QStringLiteral("SELECT BANAME,BAID,BAID,BAID FROM BUSINESSAREA ORDER BY BANAME"),
                QStringLiteral("<Business Area%1|<ID%2|")
                    .arg(QString(65, QLatin1Char(' ')), QString(20, QLatin1Char(' '))),
                QStringLiteral("SelectBusinessarea"),
                true,
                3350,
                4500};
    }
}

FolderLookup FolderWindow::cityLookup() const {
    return {QStringLiteral("SELECT CITYNAME,CITYID,CITYCODE,CITYCODE FROM CityCodes"),
            QStringLiteral("<City Name%1|<Id%2|")
                .arg(QString(57, QLatin1Char(' ')), QString(31, QLatin1Char(' '))),
            QStringLiteral("SelectDest"), false};
}

// MESSAGE stands third because SelectCanMes reads position 2; the text itself travels with the
// pick and needs no second query.
FolderLookup FolderWindow::cannedMessageLookup() const {
    return {QStringLiteral("SELECT MSGDESCR,MSGID,MESSAGE,MSGID FROM CMES001 ORDER BY MSGDESCR"),
            QStringLiteral("<Description%1|<ID%2|")
                .arg(QString(59, QLatin1Char(' ')), QString(32, QLatin1Char(' '))),
            QStringLiteral("SelectCanMes"),
            false,
            1000,
            2000};
}

// Writing the code runs txtPartyCode_Change, which loads the address and sets the name again from
// the table. value() gives an empty text for a position the row does not have, so a short row is
// not read out of range.
void FolderWindow::SelectCust(const QStringList &row) {
    setBox(QStringLiteral("txtCustomerName"), row.value(0));
    setBox(QStringLiteral("txtPartyCode"), QString::number(core::leadingWhole(row.value(3))));
    emit focusRequested(QStringLiteral("txtPO"));
}

void FolderWindow::SelectUsers(const QStringList &row) {
    setBox(QStringLiteral("txtBookedBy(0)"), row.value(0));
}

// The empty case is tested because last() must not be called on an empty list.
void FolderWindow::SelectBranch(const QStringList &row) {
    setBox(QStringLiteral("txtBookedBy(1)"), row.isEmpty() ? QString() : row.last());
}

void FolderWindow::SelectBusinessarea(const QStringList &row) {
    setBox(QStringLiteral("txtBookedBy(2)"), row.isEmpty() ? QString() : row.last());
}

// The id goes first: its handler empties txtDestination and looks the city up again, so a name
// written before it would be lost.
void FolderWindow::SelectDest(const QStringList &row) {
    setBox(QStringLiteral("txtArrivalPt"), row.value(1));
    setBox(QStringLiteral("txtDestination"), row.value(0));
    emit focusRequested(QStringLiteral("DtpDate"));
}

// A message picked by hand is added even when the notes already contain it.
void FolderWindow::SelectCanMes(const QStringList &row) {
    appendNotes(row.value(2), false);
}

// ---- Canned messages ----

void FolderWindow::appendNotes(const QString &message, bool onlyWhenMissing) {
    // The test is a plain text search, so a message that is part of a longer one counts as
    // present. Empty messages bypass it because every text contains the empty one.
    const QString notes = box(QStringLiteral("txtNotesPrint"));
    if (onlyWhenMissing && !message.isEmpty() && notes.contains(message))
        return;
    setBox(QStringLiteral("txtNotesPrint"), notes + message + kNotesBreak);
}

// Adds the messages marked as default in the order of their ids; running it again adds none whose
// text is still in the notes.
void FolderWindow::DefaultCannedMessage() {
    for (const platform::Row &m : context_.company.rows(
             QStringLiteral("SELECT MESSAGE FROM CMES001 WHERE DFAULT = 1 ORDER BY MSGID")))
        appendNotes(m.text(QStringLiteral("MESSAGE")), true);
}

void FolderWindow::appendCannedMessages(int type, const QString &condition) {
    for (const QString &message : cannedMessages(context_.company, type, condition))
        appendNotes(message, true);
}

// Type 1 selects the messages tied to an airline, type 2 those tied to a destination.
void FolderWindow::AirlineCannedMessage(const QString &airlineCode) {
    appendCannedMessages(1, airlineCode);
}

void FolderWindow::DestinationCannedMessage(const QString &cityCode) {
    appendCannedMessages(2, cityCode);
}

// ---- History and options ----

std::optional<AlertOpening> FolderWindow::GrdHistory_DblClick(int row) const {
    // No alert opens from the header, from a row without a serial number or from a "System" entry.
    if (row < 1 || row >= GrdHistory.Rows() || GrdHistory.Grd(row, historyCol::SlNo).isEmpty() ||
        GrdHistory.Grd(row, historyCol::Status) == QLatin1String("System"))
        return std::nullopt;
    AlertOpening a;
    a.messageId = core::leadingWhole(GrdHistory.Grd(row, historyCol::Id));
    const QString date = GrdHistory.Grd(row, historyCol::AlertDate);
    // A row without a date opens with today's, and one without a status as "Open" further down.
    a.date = date.trimmed().isEmpty() ? platform::dates::toDisplay(today()) : date;
    a.time = GrdHistory.Grd(row, historyCol::AlertTime);
    a.action = GrdHistory.Grd(row, historyCol::Action);
    a.actionId = GrdHistory.Grd(row, historyCol::ActionId);
    a.details = GrdHistory.Grd(row, historyCol::Details);
    a.assigned = GrdHistory.Grd(row, historyCol::Assigned);
    const QString status = GrdHistory.Grd(row, historyCol::Status).trimmed();
    a.status = status.isEmpty() ? QStringLiteral("Open") : status;
    return a;
}

// 1 January 1900 stands for "no option date" and is shown as an empty text; cmdHisOK turns an
// empty text back into that date. Both sides must keep to the same value.
FolderOptions FolderWindow::optionsForDetails() const {
    FolderOptions o;
    o.quotesOnly = Quotesonly != 0;
    o.quotesOnlyEnabled = status_ == int(FolderStatus::Open) || status_ == int(FolderStatus::Saved);
    o.ticketDelivered = TicketDelivered != 0;
    o.optionDate = !Optdate.isValid() || Optdate == QDate(1900, 1, 1)
                       ? QString()
                       : platform::dates::toDisplay(Optdate);
    o.receipt = core::GetFolderPaymentStatus(context_.company, box(QStringLiteral("txtFolder")));
    o.mcid = MCID;
    return o;
}

// Takes the options back into the window's fields. An option date that cannot be read is stored
// like an empty one, as 1 January 1900.
void FolderWindow::cmdHisOK(const FolderOptions &options) {
    Quotesonly = options.quotesOnly ? 1 : 0;
    TicketDelivered = options.ticketDelivered ? 1 : 0;
    const QDate date = platform::dates::parseDisplay(options.optionDate.trimmed());
    Optdate = options.optionDate.trimmed().isEmpty() || !date.isValid() ? QDate(1900, 1, 1) : date;
    MCID = options.mcid;
    emit stateChanged();
}

// ---- Window commands ----

QString FolderWindow::contentsSnapshot() const {
    // Flattens boxes, grids and itinerary switches into one text so that two states can be
    // compared. Input kept elsewhere, such as the options set by cmdHisOK, is not part of it.
    QStringList parts;
    QStringList names = boxes_.keys();
    // The same contents must give the same text, whatever order the keys come in.
    names.sort();
    for (const QString &name : std::as_const(names))
        parts << name << boxes_.value(name);
    for (int g = 0; g < kFolderGridCount; ++g) {
        const core::GridCells &cells = grid(FolderGrid(g)).cells();
        for (int r = 0; r < cells.Rows(); ++r)
            for (int c = 0; c < cells.Cols(); ++c)
                parts << cells.text(r, c);
    }
    for (bool shown : itinerary_)
        parts << (shown ? QStringLiteral("1") : QStringLiteral("0"));
    // The separator keeps neighbouring cells apart: without it "ab" and "c" would read the same as
    // "a" and "bc". A control character is used because it is hardly ever typed.
    return parts.join(QChar(0x1f));
}

// Works only while loadedContents_ was itself made by contentsSnapshot(); any change to the order
// or the parts there applies to both sides.
bool FolderWindow::hasUnsavedChanges() const {
    return contentsSnapshot() != loadedContents_;
}

// Asks only in the case where BtnCancel_Click does not, namely when mCancelFol is set outside
// refund mode, so the user never gets the question twice.
FolderWindow::CancelOutcome FolderWindow::escapePressed() {
    // Esc is easily pressed once too often: a stored folder's changes go only when the user says.
    const bool discards = mCancelFol && !refundMode() && hasUnsavedChanges();
    if (discards && !platform::Messages::confirmDiscard(
                        core::messageText(context_.system, 1, context_.languageId),
                        core::programTitle(), platform::Icon::Question))
        return CancelOutcome::Nothing;
    return BtnCancel_Click();
}

// The result tells the caller what to do with the window. Without mCancelFol, outside refund mode,
// the user is asked and the window may close. Otherwise a window opened from an alert ends the
// program, and any other is reset for a new folder.
FolderWindow::CancelOutcome FolderWindow::BtnCancel_Click() {
    if (!mCancelFol && !refundMode()) {
        const bool discard = platform::Messages::confirmDiscard(
            core::messageText(context_.system, 1, context_.languageId), core::programTitle(),
            platform::Icon::Question);
        return discard ? CancelOutcome::CloseWindow : CancelOutcome::Nothing;
    }
    if (FromAlertOpen)
        return CancelOutcome::EndProgram;
    txtReCan.clear();
    temp.clear();
    SetFolderForm(); // status Open: every input enabled again
    emit focusRequested(QStringLiteral("txtFolder"));
    return CancelOutcome::NewFolder;
}

// Reloads the folder on screen when vbReloadFolder was set elsewhere. The number is saved first
// because it is needed again after SetFolderForm has reset the window, and the flag is dropped so
// that the next activation does not load again.
void FolderWindow::Form_Activate() {
    auto &state = core::rt();
    if (state.vbReloadFolder) {
        rememberedFolder_ = box(QStringLiteral("txtFolder"));
        SetFolderForm();
        fnSelectFolderDetails(rememberedFolder_);
        state.vbReloadFolder = false;
    }
    state.vbFolderOpen = true;
}

// Loads the searched folder without checking that it exists, unlike txtFolder_Enter. The focus
// returns to txtFolder whether or not something was loaded, provided that box is enabled.
void FolderWindow::txtFolderSearch_Enter() {
    const QString number = box(QStringLiteral("txtFolderSearch"));
    if (!number.isEmpty() && mayOpenFolders()) {
        ClearGrid();
        fnSelectFolderDetails(number);
    }
    if (isInputEnabled(QStringLiteral("txtFolder")))
        emit focusRequested(QStringLiteral("txtFolder"));
}

// True means a stored folder was loaded. An empty or unknown number gives false before the right
// to open folders is even checked.
bool FolderWindow::txtFolder_Enter() {
    const QString number = box(QStringLiteral("txtFolder")).trimmed();
    if (number.isEmpty() ||
        !context_.company.row(
            QStringLiteral("SELECT FOLDERNO FROM FolderMaster WHERE FOLDERNO = ?"), {number}))
        return false;
    if (!mayOpenFolders())
        return false;
    // The grids are emptied before loading so that no rows of the previous folder remain among the
    // new ones.
    ClearGrid();
    fnSelectFolderDetails(number);
    return true;
}

QString FolderWindow::helpTopicPath(const QString &programFolder) const {
    // The language id becomes a folder name in the path, so only plain letters are accepted; dots
    // or slashes would lead to another folder.
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    if (!letters.match(context_.languageId).hasMatch())
        return {};
    QString topic;
    // This flag outranks the selected tab.
    if (vbItineraryUnfocused) {
        topic = QStringLiteral("New Item2.htm");
    } else {
        switch (selectedTab(FolderTabs::SSItinerary)) {
        case 0:
            topic = QStringLiteral("Air Segment.htm");
            break;
        case 1:
            topic = QStringLiteral("Air Ticket Tab..htm");
            break;
        case 2:
            topic = QStringLiteral("Hotel booking.htm");
            break;
        case 3:
            topic = QStringLiteral("Car booking.htm");
            break;
        // The remaining tabs have no help topic.
        default:
            return {};
        }
    }
    // Language "EN" on the first tab gives Help/EN/Air Segment.htm below the program folder. If
    // there is no such file the result is empty, so a path that is returned did exist at that
    // moment.
    const QString path =
        QDir(programFolder).filePath(QStringLiteral("Help/%1/%2").arg(context_.languageId, topic));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace tarvik::travel::folder
