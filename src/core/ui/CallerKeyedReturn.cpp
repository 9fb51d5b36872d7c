/*
 * Carries a choice made in a pop-up back to the form that asked for it, following a table of rows
 * matched by form name and key. Sources produce a text, targets store one, guards test a
 * condition, and steps combine them; each is a closure run against a ReturnContext and also lists
 * the names it reaches, so a table can be inspected without running it. ReturnTable::run picks the
 * first matching row, runs its steps and then the form's closing steps. Work that cannot be done
 * is reported by throwing ReturnFailed, which run logs and handles by its policy.
 */
#include "core/ui/CallerKeyedReturn.h"

#include "core/session/RunTimeState.h"
#include "core/ui/Controls.h"
#include "core/ui/FormRegistry.h"
#include "platform/Dates.h"
#include "platform/Log.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace tarvik::core::inline ui {

// Throws rather than returning null, so a step can use the reference untested and a missing form
// counts as an ordinary failed step.
QWidget &ReturnContext::callerForm() const {
    if (!caller)
        throw ReturnFailed(QStringLiteral("caller form %1 is not loaded").arg(formName));
    return *caller;
}

// A column outside the chosen row reads as empty text, not as a failure.
QString ReturnContext::cell(int column) const {
    return column >= 0 && column < cells.size() ? cells.at(column) : QString();
}

QWidget *findCallerForm(const QString &formName) {
    // An empty name would otherwise match the first top-level widget that has no object name.
    if (formName.isEmpty())
        return nullptr;
    if (QWidget *w = FormRegistry::instance().loadedForm(formName))
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == formName)
            return w;
    return nullptr;
}

// Searches all nested children by object name. With a negative index the first match wins;
// otherwise the control's "Index" property must equal it, and a control without that property is
// passed over. The result is never null, since no match throws.
QWidget *callerControl(QWidget &form, const QString &name, int index) {
    const auto found = form.findChildren<QWidget *>(name);
    for (QWidget *w : found) {
        const QVariant element = w->property("Index");
        if (index < 0 || (element.isValid() && element.toInt() == index))
            return w;
    }
    throw ReturnFailed(QStringLiteral("%1 has no control %2").arg(form.objectName(), name));
}

QAbstractItemView *callerGrid(QWidget &form, const QString &name) {
    auto *grid = qobject_cast<QAbstractItemView *>(callerControl(form, name));
    // A view without a model is refused here, so callers can use model() directly.
    if (!grid || !grid->model())
        throw ReturnFailed(QStringLiteral("%1 is not a grid").arg(name));
    return grid;
}

QString controlText(const QWidget *control) {
    if (std::optional<QString> text = readControlText(control))
        return *text;
    throw ReturnFailed(QStringLiteral("%1 has no text").arg(control->objectName()));
}

// A refused write becomes ReturnFailed with the reason given, which ends up in the debug log of
// ReturnTable::run.
void setControlText(QWidget *control, const QString &text) {
    QString refusal;
    if (!writeControlText(control, text, TextWrite::Strict, &refusal))
        throw ReturnFailed(refusal);
}

QVariant invokeMember(QObject *form, const QString &member, const QVariantList &args) {
    QVariant result;
    QString refusal;
    if (!invokeByName(form, member, args, &result, &refusal))
        throw ReturnFailed(refusal);
    return result;
}

namespace {

// One key press to deliver; text stays empty for keys that type nothing, such as HOME.
struct KeyStroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// Turns a key string into strokes: "+", "^" and "%" add Shift, Ctrl and Alt to the next key, and a
// name in braces is a special key. "+{TAB}" gives one stroke, Tab with Shift; "^a" gives A with
// Ctrl.
std::vector<KeyStroke> parseKeys(const QString &keys) {
    static const std::map<QString, std::pair<int, QString>> named = {
        {QStringLiteral("ENTER"), {Qt::Key_Return, QStringLiteral("\r")}},
        {QStringLiteral("TAB"), {Qt::Key_Tab, QStringLiteral("\t")}},
        {QStringLiteral("BREAK"), {Qt::Key_Pause, QString()}},
        {QStringLiteral("HOME"), {Qt::Key_Home, QString()}},
        {QStringLiteral("END"), {Qt::Key_End, QString()}},
        {QStringLiteral("ESC"), {Qt::Key_Escape, QString()}},
    };
    std::vector<KeyStroke> out;
    Qt::KeyboardModifiers mods;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == u'+') {
            mods |= Qt::ShiftModifier;
            continue;
        }
        if (c == u'^') {
            mods |= Qt::ControlModifier;
            continue;
        }
        if (c == u'%') {
            mods |= Qt::AltModifier;
            continue;
        }
        if (c == u'{') {
            const int end = keys.indexOf(u'}', i + 1);
            // A brace that is never closed falls through and is sent as an ordinary character.
            if (end > i) {
                const auto it = named.find(keys.mid(i + 1, end - i - 1).toUpper());
                // An unknown name in braces sends nothing, but still uses up the modifiers
                // collected before it.
                if (it != named.end())
                    out.push_back({it->second.first, mods, it->second.second});
                i = end;
                mods = {};
                continue;
            }
        }
        // Qt's letter key codes are the upper-case characters, so "a" needs the code of "A" while
        // its text keeps the typed case.
        out.push_back({int(c.toUpper().unicode()), mods, QString(c)});
        mods = {};
    }
    return out;
}

// Looks for the widget that would get real typing: the application's focus widget, then the active
// window's, then the fallback's. A window with no focus widget receives the key itself.
QWidget *keyTarget(QWidget *fallback) {
    if (QWidget *w = QApplication::focusWidget())
        return w;
    if (QWidget *a = QApplication::activeWindow())
        return a->focusWidget() ? a->focusWidget() : a;
    if (fallback)
        return fallback->focusWidget() ? fallback->focusWidget() : fallback;
    return nullptr;
}

void deliver(const std::vector<KeyStroke> &strokes, QWidget *fallback) {
    for (const KeyStroke &s : strokes) {
        // Looked up again for every stroke, and once more for the release, because a Tab may move
        // the focus and an Enter may close the window. A pointer kept from before the press could
        // be dangling.
        QWidget *target = keyTarget(fallback);
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
        QApplication::sendEvent(target, &press);
        if (QWidget *still = keyTarget(fallback)) {
            QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
            QApplication::sendEvent(still, &release);
        }
    }
}

} // namespace

void sendKeys(const QString &keys, QWidget *fallback) {
    const auto strokes = parseKeys(keys);
    // A string containing {BREAK} is delivered whole before sendKeys returns. Any other string
    // waits for the event loop, so the handler now running finishes first.
    if (keys.contains(QStringLiteral("{BREAK}"), Qt::CaseInsensitive)) {
        deliver(strokes, fallback);
        return;
    }
    // The fallback may be destroyed before the timer fires; the guarded pointer then turns null
    // and keyTarget does without it.
    QPointer<QWidget> guardFallback(fallback);
    QTimer::singleShot(0, qApp, [strokes, guardFallback] { deliver(strokes, guardFallback); });
}

void postKeyTo(QWidget *control, int key, Qt::KeyboardModifiers modifiers) {
    if (!control)
        return;
    QWidget *target = control->focusWidget() ? control->focusWidget() : control;
    // postEvent takes ownership of the events, so they must be allocated on the heap. Both go to
    // the widget chosen now, even if the press moves the focus.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

// Normalises a number's text: "12.50" becomes "12.5".
QString valueText(const QString &text) {
    return QString::number(leadingNumber(text), 'g', 15);
}

namespace {
using Names = ReachedNames;
// Concatenates the lists in order and keeps duplicates.
Names joined(std::initializer_list<const Names *> parts) {
    Names all;
    for (const Names *p : parts)
        all.insert(all.end(), p->begin(), p->end());
    return all;
}
} // namespace

// ---- Sources ----
namespace src {
Source cell(int column) {
    return [column](const ReturnContext &c) { return c.cell(column); };
}
// Counts from the last column of the chosen row: with last column 4, offset 0 reads column 4 and
// offset -1 reads column 3.
Source key(int offset) {
    return [offset](const ReturnContext &c) { return c.cell(c.lastColumn() + offset); };
}
// The wrapper passes on the inner source's names, so a control read through it still shows up in
// reachedNames. The same holds for trimmed and fixed2.
Source valueOf(Source s) {
    Names reaches = s.reaches();
    return {[s](const ReturnContext &c) { return valueText(s(c)); }, std::move(reaches)};
}
Source literal(const QString &text) {
    return [text](const ReturnContext &) { return text; };
}
Source popupValue() {
    return [](const ReturnContext &c) { return c.value; };
}
Source trimmed(Source s) {
    Names reaches = s.reaches();
    return {[s](const ReturnContext &c) { return s(c).trimmed(); }, std::move(reaches)};
}
Source fixed2(Source s) {
    Names reaches = s.reaches();
    return {[s](const ReturnContext &c) { return QString::number(leadingNumber(s(c)), 'f', 2); },
            std::move(reaches)};
}
// The date is read when the step runs, not when the table is built.
Source programDate() {
    return [](const ReturnContext &) { return platform::dates::toDisplay(rt().vdProgramDate); };
}
Source controlTextOf(const QString &control) {
    return {[control](const ReturnContext &c) {
                return controlText(callerControl(c.callerForm(), control));
            },
            {ReachedName::control(control)}};
}
} // namespace src

// ---- Targets ----
namespace to {
Target text(const QString &control, int index) {
    return {[control, index](ReturnContext &c, const QString &v) {
                QWidget *w = callerControl(c.callerForm(), control, index);
                setControlText(w, v);
                // Remembered for focusWritten, and set after the write, so a refused text leaves
                // the earlier control in place.
                c.lastWritten = w;
            },
            {ReachedName::control(control, index)}};
}
Target tag(const QString &control, int index) {
    return {[control, index](ReturnContext &c, const QString &v) {
                callerControl(c.callerForm(), control, index)->setProperty("Tag", v);
            },
            {ReachedName::control(control, index)}};
}
namespace {
void writeCell(ReturnContext &c, const QString &grid, int column, bool fromLast, const QString &v) {
    QAbstractItemView *g = callerGrid(c.callerForm(), grid);
    // The value goes into the grid's current row, so without a current cell there is nowhere to
    // write.
    const QModelIndex current = g->currentIndex();
    if (!current.isValid())
        throw ReturnFailed(QStringLiteral("%1 has no current row").arg(grid));
    QAbstractItemModel *m = g->model();
    // Counting from the end, 0 is the last column: in a grid of 6 columns an offset of -1 gives 6
    // - 1 - 1 = 4.
    const int col = fromLast ? m->columnCount() - 1 + column : column;
    if (col < 0 || col >= m->columnCount())
        throw ReturnFailed(QStringLiteral("%1 has no column %2").arg(grid).arg(col));
    if (!m->setData(m->index(current.row(), col), v, Qt::EditRole))
        throw ReturnFailed(QStringLiteral("%1 refused column %2").arg(grid).arg(col));
}
} // namespace
Target cell(const QString &grid, int column) {
    return {[grid, column](ReturnContext &c, const QString &v) {
                writeCell(c, grid, column, false, v);
            },
            {ReachedName::grid(grid)}};
}
Target cellFromLast(const QString &grid, int lastOffset) {
    return {[grid, lastOffset](ReturnContext &c, const QString &v) {
                writeCell(c, grid, lastOffset, true, v);
            },
            {ReachedName::grid(grid)}};
}
// The key is itself the name of the control to fill, known when the step runs. The reached name is
// therefore a placeholder without a name, which reachedNames replaces with the keys of the row.
Target keyBox() {
    return {[](ReturnContext &c, const QString &v) { text(c.key)(c, v); },
            {{ReachedName::Kind::KeyControl, {}}}};
}
Target keyBoxTag() {
    return {[](ReturnContext &c, const QString &v) { tag(c.key)(c, v); },
            {{ReachedName::Kind::KeyControl, {}}}};
}
Target appendText(const QString &control) {
    return {[control](ReturnContext &c, const QString &v) {
                QWidget *w = callerControl(c.callerForm(), control);
                setControlText(w, controlText(w) + v);
                c.lastWritten = w;
            },
            {ReachedName::control(control)}};
}
// Writes into the pop-up and leaves lastWritten alone, so a later focusWritten still goes to the
// control written in the caller.
Target popupControl(const QString &name) {
    return {[name](ReturnContext &c, const QString &v) {
                if (!c.popup)
                    throw ReturnFailed(QStringLiteral("no pop-up"));
                setControlText(callerControl(*c.popup, name), v);
            },
            {{ReachedName::Kind::PopupControl, name}}};
}
} // namespace to

// ---- Steps ----
namespace step {
namespace {
void focusControl(QWidget *w) {
    // Qt would quietly ignore or postpone a focus request to such a control; failing here lets the
    // run policy decide.
    if (!w->isVisible() || !w->isEnabled())
        throw ReturnFailed(QStringLiteral("%1 cannot take the focus").arg(w->objectName()));
    // The pop-up may still be the active window, and a widget gets the keyboard focus in the
    // active window.
    w->window()->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}
} // namespace
Step write(Target target, Source source) {
    Names reaches = joined({&target.reaches(), &source.reaches()});
    // The source is read before the target is called, so a source that fails leaves the target
    // unchanged.
    return {[target, source](ReturnContext &c) { target(c, source(c)); }, std::move(reaches)};
}
Step close() {
    return [](ReturnContext &c) {
        if (c.closed)
            return;
        // Set before the callback, so a second close step, or one reached from within the
        // callback, does nothing.
        c.closed = true;
        if (c.closePopup)
            c.closePopup();
    };
}
Step focus(const QString &control) {
    return {[control](ReturnContext &c) { focusControl(callerControl(c.callerForm(), control)); },
            {ReachedName::control(control)}};
}
// A hidden control is skipped without failing. With needsEnabled a disabled one is skipped too;
// without it, a visible but disabled control makes the step fail in focusControl.
Step focusIfVisible(const QString &control, bool needsEnabled) {
    return {[control, needsEnabled](ReturnContext &c) {
                QWidget *w = callerControl(c.callerForm(), control);
                if (w->isVisible() && (!needsEnabled || w->isEnabled()))
                    focusControl(w);
            },
            {ReachedName::control(control)}};
}
// Needs an earlier step in the same context that wrote through text, keyBox or appendText; tags
// and grid cells are not remembered.
Step focusWritten() {
    return [](ReturnContext &c) {
        if (!c.lastWritten)
            throw ReturnFailed(QStringLiteral("nothing was written"));
        focusControl(c.lastWritten);
    };
}
Step send(const QString &keys) {
    // Unless the string holds {BREAK}, the keys arrive once control is back in the event loop, not
    // between this step and the next.
    return [keys](ReturnContext &c) { sendKeys(keys, c.caller); };
}
// Moves the current cell sideways within its row, with the form's own handlers around the move:
// the leave handler still sees the old cell and the enter handler sees the new one. With columns
// 1, column 2 becomes column 3.
Step refire(const QString &grid, int columns) {
    const QString leave = grid + QStringLiteral("_LeaveCell");
    const QString enter = grid + QStringLiteral("_EnterCell");
    return {
        [grid, columns, leave, enter](ReturnContext &c) {
            QWidget &form = c.callerForm();
            invokeMember(&form, leave);
            QAbstractItemView *g = callerGrid(form, grid);
            // Read after the leave handler has run, since that handler may have moved the current
            // cell.
            const QModelIndex cur = g->currentIndex();
            if (!cur.isValid())
                throw ReturnFailed(QStringLiteral("%1 has no current row").arg(grid));
            g->setCurrentIndex(g->model()->index(cur.row(), cur.column() + columns));
            invokeMember(&form, enter);
        },
        {ReachedName::member(leave, 0), ReachedName::grid(grid), ReachedName::member(enter, 0)}};
}
Step enterIn(const QString &control) {
    // The key-down handler is optional (see below), so only the control is a contract.
    return {[control](ReturnContext &c) {
                QWidget &form = c.callerForm();
                const QString handler = control + QStringLiteral("_KeyDown");
                // The lookup needs the exact two-int signature, known to Qt's meta-object; a
                // handler declared otherwise counts as absent and the key event is used.
                if (form.metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                        (handler + QStringLiteral("(int,int)")).toLatin1())) >= 0) {
                    invokeMember(&form, handler, {13, 0});
                    return;
                }
                // A form that handles its keys in an event filter gets a real Enter instead.
                QWidget *w = callerControl(form, control);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"));
                // Sent, not posted, so the form has handled the key before the next step starts.
                QApplication::sendEvent(w, &press);
            },
            {ReachedName::control(control)}};
}
// Argument sources are evaluated when the step runs, and all of them before the call, so if one
// fails the member is not invoked. The member is listed with its argument count.
Step run(const QString &member, std::vector<Source> args) {
    Names reaches{ReachedName::member(member, int(args.size()))};
    for (const Source &s : args)
        reaches.insert(reaches.end(), s.reaches().begin(), s.reaches().end());
    return {[member, args](ReturnContext &c) {
                QVariantList values;
                for (const Source &s : args)
                    values << s(c);
                invokeMember(&c.callerForm(), member, values);
            },
            std::move(reaches)};
}
Step hide(const QString &control) {
    return {[control](ReturnContext &c) { callerControl(c.callerForm(), control)->hide(); },
            {ReachedName::control(control)}};
}
// The property name is kept as a pointer, not copied, so it must outlive the step; a string
// literal does.
Step setProperty(const QString &control, const char *property, const QVariant &value) {
    return {[control, property, value](ReturnContext &c) {
                callerControl(c.callerForm(), control)->setProperty(property, value);
            },
            {ReachedName::control(control)}};
}
// The names of both branches are listed, because which one runs is not known until then.
Step when(Guard guard, std::vector<Step> then, std::vector<Step> otherwise) {
    Names reaches = guard.reaches();
    for (const auto *steps : {&then, &otherwise})
        for (const Step &s : *steps)
            reaches.insert(reaches.end(), s.reaches().begin(), s.reaches().end());
    return {[guard, then, otherwise](ReturnContext &c) {
                // The guard is evaluated once, so steps that change the tested control do not
                // switch branches. If it cannot be read the whole step fails, unlike a row guard,
                // which then counts as false.
                for (const Step &s : guard(c) ? then : otherwise)
                    s(c);
            },
            std::move(reaches)};
}
// The names are taken as given; nothing compares them with what the function touches.
Step custom(std::function<void(ReturnContext &)> fn, ReachedNames reaches) {
    return {std::move(fn), std::move(reaches)};
}
} // namespace step

namespace guard {
// The comparison is exact, including case and spaces.
Guard controlTextIs(const QString &control, const QString &text) {
    return {[control, text](const ReturnContext &c) {
                return controlText(callerControl(c.callerForm(), control)) == text;
            },
            {ReachedName::control(control)}};
}
Guard keyIs(const QString &text) {
    return [text](const ReturnContext &c) { return c.cell(c.lastColumn()) == text; };
}
} // namespace guard

// Rows keep the order in which they are added and find takes the first match, so a guarded or
// specific row has to be added before a general one for the same form.
void ReturnTable::add(const QString &form, const QStringList &keys, std::vector<Step> steps) {
    rows_.push_back({form, keys, {}, std::move(steps)});
}

void ReturnTable::add(const QStringList &forms, const QStringList &keys,
                      const std::vector<Step> &steps) {
    for (const QString &f : forms)
        add(f, keys, steps);
}

void ReturnTable::addAnyKey(const QString &form, std::vector<Step> steps) {
    // An empty key list is what find treats as matching every non-empty key.
    rows_.push_back({form, {}, {}, std::move(steps)});
}

void ReturnTable::addGuarded(const QString &form, const QStringList &keys, Guard guard,
                             std::vector<Step> steps) {
    rows_.push_back({form, keys, std::move(guard), std::move(steps)});
}

// A form has one closing list: setting it again replaces the earlier steps instead of adding to
// them.
void ReturnTable::setClosing(const QString &form, std::vector<Step> steps) {
    for (auto &entry : closing_)
        if (entry.first == form) {
            entry.second = std::move(steps);
            return;
        }
    closing_.emplace_back(form, std::move(steps));
}

bool ReturnTable::hasBlock(const QString &form) const {
    for (const Row &r : rows_)
        if (r.form == form)
            return true;
    for (const auto &entry : closing_)
        if (entry.first == form)
            return true;
    return false;
}

const ReturnTable::Row *ReturnTable::find(const ReturnContext &ctx) const {
    // Without a key not even an any-key row matches, though run still performs the closing steps.
    if (ctx.key.isEmpty())
        return nullptr;
    for (const Row &r : rows_) {
        if (r.form != ctx.formName)
            continue;
        if (!r.keys.isEmpty() && !r.keys.contains(ctx.key, Qt::CaseSensitive))
            continue;
        // A row added without a guard has an empty one and applies unconditionally.
        if (r.guard) {
            try {
                if (!r.guard(ctx))
                    continue;
            } catch (const ReturnFailed &e) {
                // A condition that cannot be read (its control is missing) does not hold.
                qCDebug(platform::logUi)
                    << "return row guard of" << r.form << "not read:" << e.what();
                continue;
            }
        }
        return &r;
    }
    return nullptr;
}

ReturnTable::Outcome ReturnTable::run(ReturnContext &ctx, FailurePolicy policy) const {
    // A form the table does not know gives NoBlock, which lets the caller tell it from a known
    // form with no matching row.
    if (!hasBlock(ctx.formName))
        return Outcome::NoBlock;
    const Row *row = find(ctx);
    // Row steps and closing steps are joined into one local list, so closing steps also run when
    // no row matched.
    std::vector<Step> steps;
    if (row)
        steps = row->steps;
    for (const auto &entry : closing_)
        if (entry.first == ctx.formName)
            steps.insert(steps.end(), entry.second.begin(), entry.second.end());
    for (const Step &s : steps) {
        try {
            s(ctx);
        } catch (const ReturnFailed &e) {
            // A step that cannot be done ends the row (or is skipped); other errors, a database
            // error among them, reach the caller.
            qCDebug(platform::logUi)
                << "return step of" << ctx.formName << ctx.key << "not done:" << e.what();
            // Stopping here also drops the closing steps that remain. Under the other policy the
            // loop goes on and the result can still be Done although steps failed.
            if (policy == FailurePolicy::StopAtFirstFailure)
                return Outcome::Failed;
        }
    }
    return row ? Outcome::Done : Outcome::NoRow;
}

// Lists each form once, in order of first appearance, including those that have just closing
// steps.
QStringList ReturnTable::forms() const {
    QStringList names;
    for (const Row &r : rows_)
        if (!names.contains(r.form))
            names << r.form;
    for (const auto &entry : closing_)
        if (!names.contains(entry.first))
            names << entry.first;
    return names;
}

// Collects what the form's rows, guards and closing steps would touch, without running them. Names
// may repeat.
ReachedNames ReturnTable::reachedNames(const QString &form) const {
    ReachedNames names;
    auto addSteps = [&names](const std::vector<Step> &steps, const QStringList &keys) {
        for (const Step &s : steps)
            for (const ReachedName &n : s.reaches()) {
                if (n.kind != ReachedName::Kind::KeyControl) {
                    names.push_back(n);
                    continue;
                }
                // A placeholder becomes one control name per key: a keyBox step in a row with keys
                // A and B yields A and B. Any-key rows and closing steps have no keys, so there it
                // yields nothing.
                for (const QString &key : keys)
                    names.push_back(ReachedName::control(key));
            }
    };
    for (const Row &r : rows_) {
        if (r.form != form)
            continue;
        if (r.guard)
            names.insert(names.end(), r.guard.reaches().begin(), r.guard.reaches().end());
        addSteps(r.steps, r.keys);
    }
    for (const auto &entry : closing_)
        if (entry.first == form)
            addSteps(entry.second, {});
    return names;
}

void ReturnTable::clear() {
    rows_.clear();
    closing_.clear();
}

// Fills in what is known when the pop-up opens; value, cells and closePopup stay at their defaults
// for the user of the context to set. A caller form that is not found leaves caller null, which is
// noticed when a step asks for callerForm.
ReturnContext makeReturnContext(const QString &formName, const QString &key, QWidget *popup) {
    ReturnContext c;
    c.formName = formName;
    c.key = key;
    c.caller = findCallerForm(formName);
    c.popup = popup;
    return c;
}

} // namespace tarvik::core::ui
