/*
 * Drives the ATOL window through its own widgets and checks the result in the grid, the message
 * boxes and the company database. The steps form one chain: a figure typed into the shared editor
 * is recalculated, saved under a version and read back, so a changed step affects the expectations
 * after it.
 */
#include "TravelReportsFixture.h"
#include "reports/travel/forms/FAtol.h"
#include "support/BooksAgree.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::reports::travel;
using platform::Answer;

namespace {

using AtolWindowTest = test::TravelReportsTest;

TEST_F(AtolWindowTest, EditorsMoveAndRecalculateAndTheSaveChecksItsVersion) {
    TARVIK_REQUIRE_DATABASE();
    // The reply has to be queued before the window is built and shown, because the question comes
    // up during that.
    responder.queue(Answer::No); // no actual figures at load
    forms::FAtol w;
    w.show();
    EXPECT_EQ(responder.lastText(), "Do you want to Update ATOL?");
    QTableWidget *grid = w.gridView(0);
    QLineEdit *editor = w.editor(0);

    grid->setCurrentCell(AtolGrid::Current, 1);
    editor->setText(QStringLiteral("100"));
    QTest::keyClick(editor, Qt::Key_Down);
    editor->setText(QStringLiteral("-20"));
    // Leaving the cell is enough to commit the editor's text, with no Enter. Current 100 and
    // Change -20 then give New 80.
    grid->setCurrentCell(AtolGrid::Change, 4);
    EXPECT_EQ(w.grid(0).cell(AtolGrid::New, 1), "80");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->currentRow(), int(AtolGrid::PassCurrent));
    EXPECT_EQ(grid->currentColumn(), 1);
    editor->setText(QStringLiteral("0"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.grid(0).cell(AtolGrid::PassCurrent, 1), "");

    w.BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "Please enter the Version");
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM ATOLHEADER").toInt(), 0);

    w.txtVer->setText(QStringLiteral("3"));
    w.txtLH->setText(QStringLiteral("Bob's Tours"));
    w.BtnSave_Click();
    EXPECT_EQ(responder.lastText(), "ATOL Saved Successfully");
    EXPECT_EQ(responder.lastTitle(), "Tarvik");
    EXPECT_EQ(company().scalar("SELECT COUNT(*) FROM ATOLDETAIL WHERE VERSION = 3").toInt(), 16);

    // Another version shows only its own figures.
    grid->setCurrentCell(AtolGrid::Current, 2);
    editor->setText(QStringLiteral("55"));
    // Moving off the cell commits 55 without saving it, so the reload of version 3 must drop it
    // and show 0 in column 2.
    grid->setCurrentCell(AtolGrid::Current, 3);
    w.SelectDetails(3);
    EXPECT_EQ(w.grid(0).cell(AtolGrid::Current, 2), "0");
    EXPECT_EQ(w.grid(0).cell(AtolGrid::Current, 1), "100");
    EXPECT_EQ(w.grid(0).cell(AtolGrid::Current, 5), "100");
    EXPECT_EQ(w.txtLH->text(), "Bob's Tours");
    test::expectBooksAgree(company(), year);
}

} // namespace
