/*
 * Moves values between the box map, which is keyed by control name, and the headers, lookups and
 * messages around one sales document. Reads go through text(), lookups put names and labels back
 * into the map, and a focus request waits in focus_ until takeFocus() collects it. The loaded
 * document's id, number and party go into the header beside the box texts, so a save receives both
 * the loaded state and the entry.
 */
#include "trading/sales/SalesDocumentWindow.h"

#include "core/lookups/CodeLookups.h"
#include "core/session/ProgramTitle.h"
#include "core/session/RunTimeState.h"
#include "core/session/TextFormat.h"
#include "platform/Dates.h"
#include "platform/Messages.h"
#include "trading/common/DocumentMoney.h"
#include "trading/common/DocumentSave.h"

namespace tarvik::trading::sales {

void SalesDocumentWindow::readHeader(SalesDocumentHeader &h, int vrType) const {
    h.vrType = vrType;
    h.editing = mEditing;
    h.tranId = mTranId;
    h.loadedNo = mLoadedNo;
    h.loadedParty = mLoadedParty;
    h.invType = mInvType;
    h.number = text(QStringLiteral("txtInvNo"));
    h.date = platform::dates::parseDisplay(text(QStringLiteral("DtpBDate")));
    h.mode = cmMode;
    h.customer = core::leadingWhole(text(QStringLiteral("txtCustId")));
    h.customerName = text(QStringLiteral("txtCust"));
    h.address1 = text(QStringLiteral("txtCustAd1"));
    h.address2 = text(QStringLiteral("txtCustAd2"));
    h.address3 = text(QStringLiteral("txtCustAd3"));
    h.reference = text(QStringLiteral("txtRef"));
}

QString SalesDocumentWindow::customerOfUserCode(const platform::Db &db, bool extCustomer,
                                                const QString &userCodeBox) {
    QString name;
    const QString code = core::LookupParty(
        db, extCustomer, QStringLiteral("PRTYUSRCODE"), text(userCodeBox), {},
        core::LookupTarget::custom([&name](const QString &t) { name = t; }), QStringLiteral("C"));
    // Both boxes are written even when the lookup delivers no name, so an unknown code empties the
    // previous customer's name.
    boxes_[QStringLiteral("txtCust")] = name;
    boxes_[QStringLiteral("txtCust1")] = name;
    return code;
}

void SalesDocumentWindow::showLastChange(const platform::Db &system, const QDate &date,
                                         qint64 uid) {
    boxes_[QStringLiteral("labLastM")] =
        QStringLiteral("Last Modified : ") + platform::dates::toDisplay(date).toUpper();
    // Without a positive user id, an open system database or a matching row, labLUName keeps its
    // text; the date above is written regardless.
    if (uid > 0 && system.isOpen()) {
        const auto user =
            system.row(QStringLiteral("SELECT UName FROM USERS WHERE UID = ?"), {uid});
        if (user)
            boxes_[QStringLiteral("labLUName")] =
                QStringLiteral("User Name     : ") + user->text(QStringLiteral("UName"));
    }
}

bool SalesDocumentWindow::dateAccepted() {
    if (common::documentDateAccepted(text(QStringLiteral("DtpBDate"))))
        return true;
    focus(QStringLiteral("DtpBDate"));
    return false;
}

void SalesDocumentWindow::nothingLoaded() {
    mEditing = false;
    mTranId = 0;
    deleteEnabled = false;
    focus(QStringLiteral("txtInvNo"));
}

void SalesDocumentWindow::showRefusal(const SalesRefusal &refusal) {
    platform::Messages::show(
        refusal.message, refusal.morvaneTitle ? QStringLiteral("Morvane") : core::programTitle(),
        platform::Buttons::Ok,
        refusal.information ? platform::Icon::Information : platform::Icon::None);
    if (!refusal.focus.isEmpty())
        focus(refusal.focus);
}

// Row 0 is the heading and is ignored. Clicks on rows 3, 7 and 5 leave 3 as the start and 5 as the
// end; the start stays until vvRowFrom goes back to 0.
void SalesDocumentWindow::markRangeRow(int row) {
    if (row < 1)
        return;
    auto &rt = core::rt();
    if (rt.vvRowFrom == 0)
        rt.vvRowFrom = row;
    else
        rt.vnRowTo = row;
}

} // namespace tarvik::trading::sales
