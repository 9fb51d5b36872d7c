#pragma once

#include "core/forms/GridBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QKeyEvent;

namespace tarvik::trading::common::forms {

// The widgets of a trading document over its window model. Controls carry the model's box names;
// a typed box goes to the model, and after each model step the form shows the model again and
// gives the focus to the control the model named.
class DocumentForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The calendar, calculator and lookup returns run these again after writing the line editor.
    Q_INVOKABLE void GrdTrans_EnterCell();
    Q_INVOKABLE void GrdTrans_LeaveCell();

protected:
    // The title bar's X asks what Cancel asks on a blank window; Yes unloads the window, so the
    // next opening starts blank. An unload closes without asking.
    void closeEvent(QCloseEvent *event) override;
    virtual bool exitConfirmed() = 0;

    // The model's side: what it shows beyond the boxes, the control it asks to focus, a typed box.
    virtual void showModel() = 0;
    virtual QString takeFocus() = 0;
    virtual void writeBox(const QString &name, const QString &text) = 0;

    // Shows the model; what the widgets signal meanwhile does not go back to it.
    void push();
    bool pushing() const { return pushing_ > 0; }
    void applyFocus();
    // The model's state, then its focus.
    void refresh();
    // A model step, then the model's state and focus.
    void act(const std::function<void()> &step);
    // A box the user typed in: the model takes it, then the form shows the model.
    void boxChanged(const QString &name, const QString &text);
    // The model's texts into the line edits and labels of those names; "lab(0)" is the label "lab".
    void showBoxes(const QMap<QString, QString> &boxes);
    // When the model focuses this box, its first `length` characters are selected (-1: all).
    void selectOnFocus(QLineEdit *box, int length);

    // Named line edits and labels; a label made already is kept.
    void addBoxes(std::span<const char *const> names);
    void addLabels(std::span<const char *const> names);
    QLineEdit *box(const char *name) const;
    QLabel *label(const char *name) const;
    // The label of that name, made with the caption when there is none yet.
    QLabel *captionLabel(const char *name, const QString &caption);
    // Command buttons captioned after their names ("BtnSave": "&Save"), made in the order given,
    // which the focus follows.
    void addCommandButtons(std::initializer_list<std::pair<QPushButton **, const char *>> buttons);
    // The buttons at the window's foot, right-aligned, none taking Enter as the default.
    static QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons,
                                  QCheckBox *before = nullptr);

    // The line grid over the model's grid; the form shows what the grid's editing changed.
    void bindGrid(core::STDGRID &grid, QTableView *view, QLineEdit *editor,
                  QComboBox *list = nullptr);
    // The same after a cell's edit is finished, and after lines are taken out.
    void showAfterFinish(core::STDGRID &grid);
    void showAfterRowsRemoved(core::STDGRID &grid);

    // Every named line edit but the grid's editor (and those inside `except`) sends its edits to
    // boxChanged.
    void connectBoxes(const QWidget *except = nullptr);
    // The form sees the keys and focus changes of every widget on it.
    void watchChildren();

    // The month view under `button`, level with `box`; the chosen date goes to `target`.
    void openCalendar(const QWidget *button, const QWidget *box, const QString &target);
    // The shared pick lists; the chosen row comes back through the return key.
    void pickList(const QString &sql, const QString &heading, const QString &key,
                  qint64 top = 3000);
    void pickCustomer(const QString &key);
    void pickSupplier(const QString &key);
    void pickTax(const QString &key);
    // The tax list for "SelectTax", else the profit centres.
    void pickTaxOrProfitCentre(const QString &key);
    void pickProfitCentre(const QString &key, int nameWidth = 75, int idWidth = 27);
    // The accounts of groups 12 and 15, for the document's extra account lines.
    void pickAdditionalAccount(qint64 top);

    core::forms::GridBinding *binding_ = nullptr;

private:
    int pushing_ = 0;
    QLineEdit *gridEditor_ = nullptr;
    QLineEdit *selectedBox_ = nullptr;
    int selectedLength_ = -1;
};

// A document form over its own window model, which answers the focus and takes the typed boxes.
template <typename Model> class WindowForm : public DocumentForm {
public:
    using DocumentForm::DocumentForm;

    Model &window() { return *model_; }

protected:
    QString takeFocus() override { return model_->takeFocus(); }
    void writeBox(const QString &name, const QString &text) override {
        model_->setText(name, text);
    }

    bool exitConfirmed() override { return model_->exitConfirmed(); }

    std::unique_ptr<Model> model_;
};

// A pick list's column heading: each caption padded to its width, closed by '|'.
QString pickHeading(const char *first, int firstWidth, const char *second, int secondWidth);

// A read-only table over a model the window owns.
QTableView *listView(QWidget *parent, const QString &name, QAbstractItemModel *model);

// Enter or the keypad's Enter.
bool isEnter(const QKeyEvent *key);
// A typed character the amount filter refuses for this box (Enter is never refused).
bool refusedByNumberBox(const QLineEdit *box, const QKeyEvent *key);

// Header fields three to a row: caption, field and an optional button beside it.
class FieldRows {
public:
    explicit FieldRows(QGridLayout *grid) : grid_(grid) {}
    void put(QWidget *caption, QWidget *field, QWidget *extra = nullptr);
    QGridLayout *grid() const { return grid_; }

private:
    QGridLayout *grid_;
    int row_ = 0;
};

// Fields one to a row under their captions.
class CaptionRows {
public:
    explicit CaptionRows(QGridLayout *grid) : grid_(grid) {}
    void put(const QString &caption, QWidget *field);
    // A caption label of the form's own beside the field.
    void put(QLabel *caption, QWidget *field);

private:
    QGridLayout *grid_;
    int row_ = 0;
};

} // namespace tarvik::trading::common::forms
