#pragma once

#include "core/grid/STDGRID.h"
#include "platform/Db.h"
#include "trading/sales/SalesDocumentStore.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <utility>

namespace tarvik::trading::sales {

// What the stock and the manual sales windows keep alike: the boxes and labels by control name,
// the loaded document's state, the line and account grids, and the header a save gathers. Each
// window's own handlers (setText, the kinds, the lines) stay in the window.
class SalesDocumentWindow {
public:
    // ---- Boxes and labels by control name ----
    QString text(const QString &control) const { return boxes_.value(control); }
    const QMap<QString, QString> &boxes() const { return boxes_; }
    int cmMode = 1; // 0 Cash, 1 Credit
    int tab = 0;    // StabGen
    bool deleteEnabled = false;
    // "Save/Print": a saved invoice prints.
    bool chkSavePrint = false;
    // The control the window wants focused after the last call; taken once.
    QString takeFocus() { return std::exchange(focus_, QString()); }

    // ---- Form variables ----
    bool mBlank = true;
    bool mEditing = false;
    qint64 mTranId = 0;
    QString mLoadedNo;
    qint64 mLoadedParty = 0;
    int mInvType = 0;
    int mAccountRow = 1;

    // ---- Grids ----
    core::STDGRID GrdTrans;
    core::GridCells GrdAdd, GrdAdditional;

protected:
    // The loaded document's state and the header boxes, as the save checks and writes them.
    void readHeader(SalesDocumentHeader &header, int vrType) const;
    // The customer whose user code stands in `userCodeBox`: its name into txtCust and txtCust1;
    // its code (empty for none) returned.
    QString customerOfUserCode(const platform::Db &db, bool extCustomer,
                               const QString &userCodeBox);
    // labLastM and labLUName: the date of the last change and, from the system database, the
    // name of the user who made it.
    void showLastChange(const platform::Db &system, const QDate &date, qint64 uid);
    // The date box's two checks, each showing its own message; false leaves the focus on it.
    bool dateAccepted();
    // A number that loads no document leaves the window on a new one of the kind.
    void nothingLoaded();
    // The refusal's message under its title, and the focus it names.
    void showRefusal(const SalesRefusal &refusal);
    // A click on a data row marks the value dialog's range: the first click its start, any
    // later one its end.
    static void markRangeRow(int row);
    void focus(const QString &control) { focus_ = control; }

    QMap<QString, QString> boxes_;
    QString focus_;
};

} // namespace tarvik::trading::sales
