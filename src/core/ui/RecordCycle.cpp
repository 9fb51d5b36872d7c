/*
 * Drives a form through showing, editing, saving and deleting one record at a time. Its state is
 * loaded_, which separates replacing from adding, and the enabled state of the key box, which
 * stands for open inputs. newRecord and edit open the inputs, showStored closes them, and a save
 * that went through ends in showStored. A copy given beforehand through keepCopy or followCopy
 * makes save write through saveUnchanged. A refusal or user error during the write becomes a
 * message box and leaves loaded_ and the inputs as they were.
 */
#include "core/ui/RecordCycle.h"

#include "core/ui/FormControls.h"
#include "core/ui/InputFilters.h"
#include "core/ui/UserRights.h"
#include "platform/Messages.h"

#include <QLineEdit>
#include <utility>

namespace tarvik::core::inline ui {

using platform::Buttons;
using platform::Icon;
using platform::Messages;

RecordCycle::RecordCycle(QWidget *form, QLineEdit *keyBox, QString title)
    : form_(form), keyBox_(keyBox), title_(std::move(title)) {}

bool RecordCycle::inputsOpen() const {
    return keyBox_ && keyBox_->isEnabled();
}

void RecordCycle::keepCopy(const platform::Db &db, platform::StoredCopy copy) {
    copyDb_ = db;
    copy_ = std::move(copy);
}

void RecordCycle::followCopy(const platform::Db &db,
                             std::function<std::vector<platform::StoredCopy::Part>()> written) {
    copyDb_ = db;
    written_ = std::move(written);
}

void RecordCycle::clear() {
    core::ClearAllTextBoxes(form_);
    loaded_ = false;
    copy_ = {};
}

void RecordCycle::openInputs(bool open) {
    core::SetControlsEnabled(form_, open, QString());
    // Lifts the read-only state edit may have put on the key, so a new record after an edit can
    // take a typed key.
    if (keyBox_)
        keyBox_->setReadOnly(false);
}

void RecordCycle::newRecord(QWidget *focus) {
    clear();
    openInputs(true);
    // Comes after openInputs because focusOn passes over a disabled widget.
    focusOn(focus ? focus : keyBox_.data());
}

void RecordCycle::showStored(QWidget *focus) {
    loaded_ = true;
    openInputs(false);
    focusOn(focus);
}

void RecordCycle::edit(QWidget *focus) {
    openInputs(true);
    // Set after openInputs, which would lift it again. The key box stays enabled, so inputsOpen
    // still lets the save through.
    if (keyBox_ && loaded_ && keyFixedOnEdit_)
        keyBox_->setReadOnly(true);
    focusOn(focus);
}

bool RecordCycle::save(const std::function<std::optional<RecordRefusal>()> &check,
                       const std::function<void()> &write, const QString &moduleId,
                       const QString &success) {
    if (!moduleId.isEmpty() && !core::CheckUserRights(moduleId))
        return false;
    if (!inputsOpen())
        return false;
    if (const auto refusal = check ? check() : std::nullopt) {
        refuse(*refusal);
        return false;
    }
    // Taken out before the write, so a save that fails uses it up too and a retry needs followCopy
    // again.
    const auto written = std::exchange(written_, {});
    try {
        if (!loaded_)
            copy_ = {}; // a new record writes over nothing
        // With followCopy's parts even a new record goes through saveUnchanged; without them a
        // loaded record is guarded by its kept copy, and anything else is written plainly.
        if (copyDb_ && written)
            platform::saveUnchanged(*copyDb_, copy_, write, written);
        else if (loaded_ && copyDb_ && !copy_.isEmpty())
            platform::saveUnchanged(*copyDb_, copy_, write);
        else
            write();
    } catch (const RecordRefused &e) {
        // Caught ahead of UserError because it also names the box to focus.
        refuse(e.refusal());
        return false;
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), title_, Buttons::Ok, Icon::Critical, form_);
        return false;
    }
    showStored();
    if (!success.isEmpty())
        say(success);
    return true;
}

bool RecordCycle::remove(const std::function<void()> &erase, const QString &moduleId,
                         const QString &question) {
    if (!moduleId.isEmpty() && !core::CheckUserRights(moduleId))
        return false;
    if (!loaded_)
        return false;
    if (!Messages::yes(question, title_, form_))
        return false;
    try {
        erase();
    } catch (const platform::UserError &e) {
        Messages::show(e.message(), title_, Buttons::Ok, Icon::Critical, form_);
        return false;
    }
    clear();
    // clear leaves the inputs as they were, so after showStored they are still closed and the
    // focus is not moved.
    if (inputsOpen())
        focusOn(keyBox_);
    return true;
}

void RecordCycle::refuse(const RecordRefusal &refusal) {
    showRefusal(form_, refusal, title_);
}

void RecordCycle::say(const QString &text) {
    Messages::inform(text, title_, form_);
}

void RecordCycle::focusOn(QWidget *w) {
    if (w && w->isEnabled())
        w->setFocus();
}

void showRefusal(QWidget *form, const RecordRefusal &refusal, const QString &title) {
    Messages::show(refusal.message, title, Buttons::Ok, refusal.icon, form);
    QWidget *box =
        form && !refusal.control.isEmpty() ? form->findChild<QWidget *>(refusal.control) : nullptr;
    if (box && box->isEnabled())
        box->setFocus();
}

} // namespace tarvik::core::inline ui
