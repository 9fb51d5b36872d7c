#pragma once

#include "platform/SheetReader.h"

#include <QDialog>
#include <functional>
#include <optional>

class QFileDialog;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvik::company::forms {

// "Workshop": the developer workbench's one-off data tools on the open company and on a chosen
// .xls workbook. A tool's button stays disabled while it runs.
class FWorkshop : public QDialog {
    Q_OBJECT
public:
    explicit FWorkshop(QWidget *parent = nullptr);

    void cmdUpload_Click();
    void cmdPreview_Click();
    void Command6_Click();
    void Command9_Click();
    void Command4_Click();
    void Command3_Click();
    void Command7_Click();
    void Command1_Click();
    void Command8_Click();

    QLineEdit *txtUpload = nullptr;
    QFileDialog *cdgDoc = nullptr;
    QTableWidget *GrdExcel = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command5 = nullptr;

private:
    // Runs a tool with its button disabled and its caption put back afterwards.
    void runTool(QPushButton *button, const std::function<void()> &tool);
    // Sheet1 of the workbook in txtUpload; false (its error shown) when it cannot be read.
    std::optional<platform::Sheet> readSheet1();
    void gridCell(int row, int column, const QString &text);
};

} // namespace tarvik::company::forms
