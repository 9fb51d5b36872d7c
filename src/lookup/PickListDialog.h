#pragma once

#include "core/ui/FormBuilder.h"
#include "lookup/SubListModel.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvik::lookup {

// What the two "Select From...." dialogs share: the list grid GridSubList with its heading
// sort, highlight and type-ahead status box, the buttons, the state boxes, and the window keys
// (Alt+S chooses, Alt+C cancels, Alt+N new record, Esc closes without writing).
// Grid rows in the program's terms: row 0 is the heading row, lines start at row 1.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    QTableView *GridSubList = nullptr;
    QPushButton *Command3 = nullptr;
    QLineEdit *lblChr = nullptr;
    QPushButton *BtnFinish = nullptr;
    QPushButton *BtnCancel = nullptr;
    // State of one use; kept out of sight.
    QLineEdit *txtReturnFrm = nullptr;
    QLineEdit *txtReturnText = nullptr;
    QLineEdit *txtGrpId = nullptr;
    QLineEdit *TxtGrid1 = nullptr;

    // The number of grid rows, heading row included: more than 1 means at least one line.
    // Lines not yet read count too.
    int gridRows() const { return model_.totalRows() + 1; }
    int gridCols() const { return model_.columnCount(); }
    // The current line (1..), 0 when there is none.
    int currentRow() const;
    // Text of grid row `row` (0 = heading) and column `col`.
    QString textMatrix(int row, int col) const;
    // Makes a line current and the top line shown, and highlights it.
    void setCurrentLine(int row);
    int searchColumn() const { return model_.markerColumn(); }
    // The sort toggle the grid keeps in its tag: "True" or "False".
    QString sortToggle() const;
    SubListModel &model() { return model_; }

    // The heading click: sorts and moves the marker.
    void headingClicked(int column);

    // Unloads: closes without writing, empties the state boxes and the list.
    void unload();

protected:
    explicit PickListDialog(const QString &name, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Both run activated() when the list is shown or becomes the active window.
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Prepares list, heading and geometry for a fill.
    void prepareFill(int columns, const QString &format, qint64 height, qint64 width, qint64 top,
                     qint64 left);
    // Beside the field that has the focus (the one the list fills), else at the designed place
    // counted from the asking window; always whole on the screen.
    void placeBesideField(QPoint designed);
    void applyHeading(const QString &format);
    void showStatus();
    void typeAhead(const QString &searchText, bool onlyColumn0, bool searchColumnOnly);

    // Hooks of each dialog.
    virtual void choose() = 0;                  // BtnFinish and Alt+S
    virtual void newRecord() = 0;               // Command3 and Alt+N
    virtual bool listKey(QKeyEvent *event) = 0; // true: the key is used up
    virtual void lineClicked(int row) = 0;
    virtual void lineDoubleClicked(int row) = 0;
    virtual void activated() = 0;

    SubListModel model_;
    QString format_;

private:
    bool windowKey(QKeyEvent *event);
    // Keys that move past the lines a list read by its keys holds; true when used up.
    bool windowEdgeKey(QKeyEvent *event);
    bool positioning_ = false;
    // The last text looked for through the index, where, and the line it found.
    struct Typed {
        QString text;
        std::vector<int> columns;
        std::optional<QVariantList> found;
    };
    std::optional<Typed> typedBefore_;
};

using core::twipsToPixels;

} // namespace tarvik::lookup
