/*
 * Binds the widgets of a folder panel to typed members by window and name, so that two windows can
 * share one reading of the panel. The window is passed in once and handed to each control;
 * folderChoice then collects their contents on demand and stores nothing itself.
 */
#pragma once

#include "reports/common/forms/ReportPanel.h"
#include "reports/travel/FolderReport.h"

class QCheckBox;
class QComboBox;
class QTabWidget;

namespace tarvik::reports::travel::forms {

using common::forms::Control;

// The folder panel's controls, the same in both travel report windows (the centre's folder
// reports and the second window's folder query), and the choice they give at OK: dates (both or
// neither), folder, product and customer ranges, branch, status and cancelled folders.
class FolderPanelControls {
public:
    explicit FolderPanelControls(QWidget *window) : window_(window) {}
    FolderChoice folderChoice() const;

private:
    // Must stay declared above the controls: members are initialised in declaration order, and the
    // initialisers below read window_. Moved under them, it would reach them uninitialised.
    QWidget *window_;

public:
    Control<QFrame> frFolder{window_, "frFolder"};
    Control<QTabWidget> SSTab1{window_, "SSTab1"};
    // These strings also appear as targets in the pick and date return rows of both windows, with
    // the same uneven spelling (txtFProFrom but txtFproTo). Rename a box in all those places
    // together.
    Control<QLineEdit> txtDateFrom{window_, "txtDateFrom"};
    Control<QLineEdit> txtdateto{window_, "txtdateto"};
    Control<QPushButton> BtnHDatefrom{window_, "BtnHDatefrom"};
    Control<QPushButton> BtnHDateto{window_, "BtnHDateto"};
    Control<QLineEdit> TXTFOLDERNOFROM{window_, "TXTFOLDERNOFROM"};
    Control<QLineEdit> TXTFOLDERNOTO{window_, "TXTFOLDERNOTO"};
    Control<QPushButton> BtnH2FNo1{window_, "BtnH2FNo1"};
    Control<QPushButton> BtnH2FNo2{window_, "BtnH2FNo2"};
    Control<QLineEdit> txtFProFrom{window_, "txtFProFrom"};
    Control<QLineEdit> txtFproTo{window_, "txtFproTo"};
    // The code boxes hold what a pick returned beside the name; folderChoice reads them through
    // codeOf, as numbers.
    Control<QLineEdit> txtFProCodeFrom{window_, "txtFProCodeFrom"};
    Control<QLineEdit> txtFproCodeTo{window_, "txtFproCodeTo"};
    Control<QPushButton> BtnH2Prod1{window_, "BtnH2Prod1"};
    Control<QPushButton> BtnH2Prod2{window_, "BtnH2Prod2"};
    Control<QLineEdit> txtFcustFrom{window_, "txtFcustFrom"};
    Control<QLineEdit> txtFCustTo{window_, "txtFCustTo"};
    Control<QLineEdit> txtFcustCodeFrom{window_, "txtFcustCodeFrom"};
    Control<QLineEdit> txtFCustCodeTo{window_, "txtFCustCodeTo"};
    Control<QPushButton> BtnH2Cust1{window_, "BtnH2Cust1"};
    Control<QPushButton> BtnH2Cust2{window_, "BtnH2Cust2"};
    Control<QLineEdit> txtFBRIDFrom{window_, "txtFBRIDFrom"};
    Control<QPushButton> cmdFBRIDFrom{window_, "cmdFBRIDFrom"};
    Control<QCheckBox> chkFCanclled{window_, "chkFCanclled"};
    Control<QPushButton> BtnUser{window_, "BtnUser"};
    Control<QPushButton> BtnUser1{window_, "BtnUser1"};
    Control<QComboBox> cmbStatus{window_, "cmbStatus"};
    Control<QPushButton> cmdFOk{window_, "cmdFOk"};
    Control<QPushButton> cmdFCancel{window_, "cmdFCancel"};
    // Two boxes share one name and differ by index: 0 gives userFrom and 1 gives userTo.
    Control<QLineEdit> txtFilter[2] = {{window_, "txtFilter", 0}, {window_, "txtFilter", 1}};
};

} // namespace tarvik::reports::travel::forms
