#pragma once

#include "core/session/ProgramTitle.h"
#include "core/session/RecordRefusal.h"
#include "platform/StoredCopy.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace tarvik::core::inline ui {

// The record cycle of the reference windows: one record at a time; a new record with its
// inputs open, a stored record shown read-only until Edit; Save acts only while the key box is
// enabled, checks, writes through the store (delete and insert in one transaction) and shows the
// record stored.
//
//     RecordCycle cycle(this, txtPID);
//     cycle.newRecord();          // boxes emptied, inputs open, focus on the key box
//     cycle.showStored(btnPID);   // after a load: inputs read-only
//     cycle.edit(txtPName);       // inputs open again
//     cycle.save([&] { return checkProject(p); },
//                [&] { saveProject(db, p, cycle.loaded(), uid, today); },
//                QStringLiteral("01.15.03.03"));
//
// A window that loads a stored record hands the cycle its copy (keepCopy, read before the record
// itself); the save then writes only while the stored rows are still those it loaded, else it
// says another user changed the record and keeps the typed boxes (StoredCopy).
//
// Inputs are opened and closed with the core's SetControlsEnabled (buttons stay usable) and
// boxes emptied with ClearAllTextBoxes. Every box shows its messages with the information icon
// under the family title unless the window gives another.
class RecordCycle {
public:
    // keyBox: the box of the record's key; while it is disabled a save does nothing.
    RecordCycle(QWidget *form, QLineEdit *keyBox, QString title = core::familyTitle());

    // A stored record is on the window: a save replaces it (a save of a new one adds it).
    bool loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }
    // The inputs are open (new record or Edit): the key box is enabled.
    bool inputsOpen() const;
    // Edit of a stored record keeps its key: the key box stays enabled but read-only, so the
    // save replaces that record and never another. Off unless the window asks for it.
    void setKeyFixedOnEdit(bool fixed) { keyFixedOnEdit_ = fixed; }

    // The stored rows of the record being shown, read before the record itself: a save checks
    // them and writes only while they are unchanged. Dropped by clear and newRecord.
    void keepCopy(const platform::Db &db, platform::StoredCopy copy);
    // For the next save only: the parts of the record under the key that save writes (a new
    // record, a changed key). The save then reads its copy there, so the window's following save
    // is checked against the row it wrote.
    void followCopy(const platform::Db &db,
                    std::function<std::vector<platform::StoredCopy::Part>()> written);

    // Every text box emptied, loaded false; the inputs keep their state.
    void clear();
    // clear, the inputs open, the focus on `focus` (the key box when none is given).
    void newRecord(QWidget *focus = nullptr);
    // A record was read into the boxes: loaded, inputs read-only, the focus on `focus`.
    void showStored(QWidget *focus = nullptr);
    // The inputs open for a change of the record shown; the focus on `focus`.
    void edit(QWidget *focus = nullptr);
    // Opens or closes every input of the window.
    void openInputs(bool open);

    // The save: the right (when given; refused: nothing more), nothing unless the inputs are
    // open, the check's first refusal (its message, the focus on its box, nothing written),
    // then `write` (a loaded record with its copy kept: inside saveUnchanged). A RecordRefused from
    // the write is shown like a check's refusal; any other UserError is shown as it is. Either way
    // the window keeps its state and boxes. A write that went through: loaded, inputs read-only,
    // `success` shown ("Saved Successfully" by default; none when empty). True when written.
    bool save(const std::function<std::optional<RecordRefusal>()> &check,
              const std::function<void()> &write, const QString &moduleId = {},
              const QString &success = QStringLiteral("Saved Successfully"));
    // The delete: the right (when given), nothing unless a record is loaded, the question
    // (Yes and No; No: nothing), then `erase`; gone: clear and the focus on the key box when it
    // is enabled. True when deleted.
    bool remove(const std::function<void()> &erase, const QString &moduleId = {},
                const QString &question = QStringLiteral("Are you sure you want to Delete?"));

    // Shows a refusal with the window's title and moves the focus to its box.
    void refuse(const RecordRefusal &refusal);
    // An information box with the window's title.
    void say(const QString &text);

private:
    void focusOn(QWidget *w);

    QPointer<QWidget> form_;
    QPointer<QLineEdit> keyBox_;
    QString title_;
    bool loaded_ = false;
    bool keyFixedOnEdit_ = false;
    std::optional<platform::Db> copyDb_;
    platform::StoredCopy copy_;
    std::function<std::vector<platform::StoredCopy::Part>()> written_;
};

// Shows a refusal (its icon, `title`) and moves the focus to its box, found on `form` by name;
// for windows that check without the whole cycle.
void showRefusal(QWidget *form, const RecordRefusal &refusal,
                 const QString &title = core::familyTitle());

} // namespace tarvik::core::inline ui
