#pragma once

#include "reports/travel/AtolReturn.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvik::reports::travel::forms {

// "Application for Variation of an ATOL": one version of the return, its header and the four
// category grids. Each grid is edited through its floating editor; the totals, percentages and
// averages follow every change.
class FAtol : public QWidget {
    Q_OBJECT
public:
    explicit FAtol(QWidget *parent = nullptr);

    // Loads a stored version; the grids are laid out afresh first and all four recalculated.
    Q_INVOKABLE void SelectDetails(qlonglong version);
    // Clears a grid (0 to 3, tab order) and writes its fixed texts.
    void InitGrid(int tab);
    // The actual figures of the open year's calendar quarters into the four grids.
    void ComputeQuarterActuals();

    void BtnSave_Click();
    void BtnCancel_Click();

    const AtolGrid &grid(int tab) const { return grids_[tab]; }
    QTableWidget *gridView(int tab) const { return views_[tab]; }
    QLineEdit *editor(int tab) const { return editors_[tab]; }

    QTabWidget *SSTab2 = nullptr;
    QTabWidget *sstAtol = nullptr;
    QLineEdit *txtVer = nullptr;
    QLineEdit *txtLH = nullptr;
    QLineEdit *txtAL = nullptr;
    QLineEdit *txtVal = nullptr;
    QLineEdit *dtpDate = nullptr;
    QPushButton *Command2 = nullptr;
    QPlainTextEdit *txtLicence = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    // The floating editor of a grid over its current cell, holding the cell's text.
    void OpenCellEditor(int tab);
    // The editor's value back into its cell, the grid recalculated, the editor hidden.
    void CloseCellEditor(int tab);
    void PlaceEditorOnCell(int tab);
    bool EditorKeyDown(int tab, int key);
    void showGrid(int tab);
    void showAverages(int tab, const AtolGrid::Averages &averages);
    void moveTo(int tab, int row, int col);
    void sstAtol_Click(int tab);

    std::array<AtolGrid, 4> grids_;
    std::array<QTableWidget *, 4> views_{};
    std::array<QLineEdit *, 4> editors_{};
    std::array<QLabel *, 4> currentAverage_{};
    std::array<QLabel *, 4> newAverage_{};
    std::array<std::pair<int, int>, 4> cell_{};
    std::array<bool, 4> editing_{};
    bool enterMovesFocus_ = true;
    bool loaded_ = false;
    bool moving_ = false;
};

} // namespace tarvik::reports::travel::forms
