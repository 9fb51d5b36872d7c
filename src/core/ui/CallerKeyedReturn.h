#pragma once

#include "core/session/TextFormat.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace tarvik::core::inline ui {

// CallerKeyedReturn: a pop-up (lookup list, calendar, calculator) never hands a value back; it
// writes its result into the caller itself, following a table of rows keyed by (caller form
// name, LookupReturnKey), both compared exactly, case included.
//
// How a pop-up reaches its caller:
//  - the form: FormRegistry's loaded default instance of that name, else a top-level widget whose
//    objectName is the name;
//  - a control: a descendant whose objectName is its given name; an element of a control array
//    (txtBookedBy(0)): objectName = the array's name plus a dynamic property "Index" = element;
//  - a control's Tag: its dynamic property "Tag" (text);
//  - a grid: a QAbstractItemView (QTableWidget, QTableView); "row" is its current index's row;
//  - members and handlers: Q_INVOKABLE methods named as the program names them
//    (GrdTrans_LeaveCell(), GrdTrans_EnterCell(), txtGridPay_KeyDown(int keyCode, int shift),
//    DISPLAYReprsentative(qint64) ...); arguments are converted to the parameter types.
// A step that cannot be done (no caller, no control, a hidden or disabled focus target, a grid
// without a current row, a missing member) throws ReturnFailed.

class ReturnFailed : public std::runtime_error {
public:
    explicit ReturnFailed(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// One pop-up's return in flight.
struct ReturnContext {
    QString formName;
    QString key;
    QPointer<QWidget> caller;
    QPointer<QWidget> popup;
    QStringList cells; // the chosen row of a list (c0 .. key)
    QString value;     // the result text of the calendar or calculator
    bool closed = false;
    std::function<void()> closePopup;
    QPointer<QWidget> lastWritten; // "focus the box written"

    QWidget &callerForm() const;
    // Column i of the chosen row; "" past its end.
    QString cell(int column) const;
    int lastColumn() const { return int(cells.size()) - 1; }
};

// A name a return step reaches, recorded when the step is built so that the rows can be checked
// against the real forms without running them.
struct ReachedName {
    enum class Kind {
        Control,      // a control of the caller (index >= 0: element of a control array)
        Grid,         // a grid of the caller
        Member,       // a Q_INVOKABLE member of the caller (arguments -1: any count)
        KeyControl,   // the caller's control named by the return key itself
        PopupControl, // a control of the pop-up
    };
    Kind kind = Kind::Control;
    QString name;
    int index = -1;
    int arguments = -1;

    static ReachedName control(const QString &name, int index = -1) {
        return {Kind::Control, name, index};
    }
    static ReachedName grid(const QString &name) { return {Kind::Grid, name}; }
    static ReachedName member(const QString &name, int arguments = -1) {
        return {Kind::Member, name, -1, arguments};
    }
    friend bool operator==(const ReachedName &, const ReachedName &) = default;
};
using ReachedNames = std::vector<ReachedName>;

// A function of a return row together with the names it reaches. A plain lambda converts to it
// (reaching nothing that can be checked).
template <typename Signature> class Reaching;
template <typename R, typename... Args> class Reaching<R(Args...)> {
public:
    Reaching() = default;
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Reaching> && std::is_invocable_r_v<R, F &, Args...>)
        Reaching(F fn, ReachedNames reaches = {})
        : fn_(std::move(fn)), reaches_(std::move(reaches)) {}

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return bool(fn_); }
    const ReachedNames &reaches() const { return reaches_; }

private:
    std::function<R(Args...)> fn_;
    ReachedNames reaches_;
};

using Source = Reaching<QString(const ReturnContext &)>;
using Target = Reaching<void(ReturnContext &, const QString &)>;
using Step = Reaching<void(ReturnContext &)>;
using Guard = Reaching<bool(const ReturnContext &)>;

// ---- Reaching the caller ----
// The caller form by name (see above); nullptr when it is not loaded.
QWidget *findCallerForm(const QString &formName);
// Control `name` of the form (index >= 0: element of a control array); throws ReturnFailed.
QWidget *callerControl(QWidget &form, const QString &name, int index = -1);
QAbstractItemView *callerGrid(QWidget &form, const QString &name);
// The Text of a text box, combo box, label, button, date box or plain text box (Controls.h,
// strict); throws ReturnFailed for a control that holds no text or refuses the text.
QString controlText(const QWidget *control);
void setControlText(QWidget *control, const QString &text);
// Runs a Q_INVOKABLE member by name; throws ReturnFailed when the form has none that takes the
// arguments.
QVariant invokeMember(QObject *form, const QString &member, const QVariantList &args = {});
// Queues keystrokes written the way the program writes them ("{ENTER}", "{TAB}", " {ENTER}",
// "{BREAK}") to the focused control of the active window. "{BREAK}" is delivered at once.
void sendKeys(const QString &keys, QWidget *fallback = nullptr);
// Queues one key, pressed and released, to a control (its form's focused control when it is a
// form); nothing when the control is gone by then.
void postKeyTo(QWidget *control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// "The value of" a text: the number its text begins with, as plain number text ("0012" -> "12",
// "" -> "0", "17.50" -> "17.5").
QString valueText(const QString &text);

// ---- Sources ----
namespace src {
Source cell(int column);
Source key(int offset = 0); // key(-1) is key-1
Source valueOf(Source s);
Source literal(const QString &text);
Source popupValue();
Source trimmed(Source s);
Source fixed2(Source s); // the number formatted "0.00"
Source programDate();    // vdProgramDate as "dd/mmm/yyyy"
Source controlTextOf(const QString &control);
} // namespace src

// ---- Targets ----
namespace to {
Target text(const QString &control, int index = -1);
Target tag(const QString &control, int index = -1);
// Grid cell of the current row; column >= 0 is absolute, lastOffset <= 0 counts from the last
// column (0 = last, -1 = last-1).
Target cell(const QString &grid, int column);
Target cellFromLast(const QString &grid, int lastOffset);
Target keyBox(); // the text box whose name is the return key
Target keyBoxTag();
Target appendText(const QString &control); // its own text + the value
Target popupControl(const QString &name);  // a control of the pop-up itself
} // namespace to

// ---- Steps ----
namespace step {
Step write(Target target, Source source);
Step close();
Step focus(const QString &control);
// Moves the focus only when the control is visible (and enabled when asked).
Step focusIfVisible(const QString &control, bool needsEnabled = false);
Step focusWritten();
Step send(const QString &keys);
// G_LeaveCell, current column + columns, G_EnterCell.
Step refire(const QString &grid = QStringLiteral("GrdTrans"), int columns = 1);
// The key-down handler of X with Enter (13) and shift 0.
Step enterIn(const QString &control);
Step run(const QString &member, std::vector<Source> args = {});
Step hide(const QString &control);
Step setProperty(const QString &control, const char *property, const QVariant &value);
Step when(Guard guard, std::vector<Step> then, std::vector<Step> otherwise = {});
// A step of its own; `reaches` names what it touches on the caller, for the contract check.
Step custom(std::function<void(ReturnContext &)> fn, ReachedNames reaches = {});
} // namespace step

namespace guard {
Guard controlTextIs(const QString &control, const QString &text);
Guard keyIs(const QString &text);
} // namespace guard

enum class FailurePolicy {
    StopAtFirstFailure, // the lookup lists: the rest of the row does not run
    IgnoreEachFailure,  // calendar and calculator: every step on its own
};

// The rows of one pop-up's return table. Each caller subsystem adds its own rows when its form
// is built; within a form the rows are tried in the order they were added.
class ReturnTable {
public:
    struct Row {
        QString form;
        QStringList keys; // empty: any key
        Guard guard;      // optional extra condition (a tab page, a register)
        std::vector<Step> steps;
    };
    enum class Outcome { NoBlock, NoRow, Done, Failed };

    void add(const QString &form, const QStringList &keys, std::vector<Step> steps);
    void add(const QStringList &forms, const QStringList &keys, const std::vector<Step> &steps);
    void addAnyKey(const QString &form, std::vector<Step> steps);
    void addGuarded(const QString &form, const QStringList &keys, Guard guard,
                    std::vector<Step> steps);
    // The block's closing steps: after the row, and also when no row of the block matched.
    void setClosing(const QString &form, std::vector<Step> steps);

    bool hasBlock(const QString &form) const;
    const Row *find(const ReturnContext &ctx) const;
    bool holds(const ReturnContext &ctx) const { return find(ctx) != nullptr; }
    // Runs the matching row and the block's closing steps.
    Outcome run(ReturnContext &ctx, FailurePolicy policy) const;
    void clear();
    int rowCount() const { return int(rows_.size()); }

    // The caller forms that have rows or closing steps, in the order they were first added.
    QStringList forms() const;
    // Every name the rows and closing steps of a form reach; a key control is given once per key
    // of its row (none for a row that takes any key).
    ReachedNames reachedNames(const QString &form) const;

private:
    std::vector<Row> rows_;
    std::vector<std::pair<QString, std::vector<Step>>> closing_;
};

// Fills the context with the caller form found by name.
ReturnContext makeReturnContext(const QString &formName, const QString &key, QWidget *popup);

} // namespace tarvik::core::ui
