#pragma once

// A company with its year, the customer 12, the self-billing BSP supplier 40 in the settings, and
// an empty folder window working on 10/May/2026 on a computer whose clock says 11/May/2026.
#include "core/session/MessageCatalogue.h"
#include "platform/Messages.h"
#include "support/BooksAgree.h"
#include "support/GalileoBookings.h"
#include "support/PostingFixture.h"
#include "travel/folder/FolderWindow.h"
#include "travel/import/retrieve/RetrieveStep.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>

namespace tarvik::test {

// The names the retrieve tests read the folder window's grids and the step's answers by.
namespace retrieve_names {
using platform::Answer;
using travel::import::retrieve::RetrieveResult;
namespace tc = travel::folder::ticketCol;
namespace pc = travel::folder::passCol;
namespace sc = travel::folder::segCol;
namespace hc = travel::folder::hotelCol;
} // namespace retrieve_names

class RetrieveFixture : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (IsSkipped())
            return;
        addParty(12, QStringLiteral("ACME"), QStringLiteral("Acme Travel"), 0, 2);
        addParty(40, QStringLiteral("BSP"), QStringLiteral("BSP UK"), 1, 3);
        company().exec(QStringLiteral("UPDATE File SET PRTYCODE = 40, PRTYNAME = 'BSP UK'"));
        company().exec(
            QStringLiteral("INSERT INTO QEL0002SUPP (PRTYCODE, SELFBILLING) VALUES (40, 'Yes')"));
        travel::folder::FolderWindowContext c;
        c.company = company();
        c.system = system();
        c.year = year;
        c.workingDate = QDate(2026, 5, 10);
        c.today = [] { return QDate(2026, 5, 11); };
        c.timeNow = [] { return QStringLiteral("10:15:00"); };
        c.checkRight = [](const QString &) { return true; };
        window = std::make_unique<travel::folder::FolderWindow>(c);
        step = std::make_unique<travel::import::retrieve::RetrieveStep>(*window);
    }

    qint64 stage(const galileo::Booking &booking) {
        return galileo::stage(company(), booking, [this] { return ++lastUpload_; });
    }

    // The list row of a staged Galileo booking, as FRetrieve hands it over.
    static travel::import::retrieve::ChosenUpload chosen(qint64 uploadNo,
                                                         const QString &locator = "ABC123",
                                                         const QString &date = "02/Jun/2026") {
        return {QStringLiteral("GALILEO"),
                QStringLiteral("JD"),
                locator,
                QString::number(uploadNo),
                date,
                QStringLiteral("MIR")};
    }

    QString message(qint64 id, const QString &p1 = {}) {
        return core::messageText(system(), id, QStringLiteral("EN"), p1);
    }

    // A stored folder carrying the record locator, with price lines marked as given.
    void storedFolder(const QString &folderNo, int status, const QVariant &uploadDate,
                      const QStringList &marks, const QString &locator = "ABC123") {
        company().exec(QStringLiteral("INSERT INTO FolderMaster (FOLDERNO, STATUS, UPLOADRCL, "
                                      "UPLOADDTE, PRTYCODE, CUSTOMERNAME) VALUES (?, ?, ?, ?, 12, "
                                      "'Acme Travel')"),
                       {folderNo, status, locator, uploadDate});
        int item = 0;
        for (const QString &mark : marks)
            company().exec(QStringLiteral("INSERT INTO FolderPriceDetails (FOLDERNO, ITEMNO, TYPE, "
                                          "PMCODE, INVOICED) VALUES (?, ?, 'Ticket', 1, ?)"),
                           {folderNo, ++item, mark});
    }

    // A grid's cells as expected: row, column, text.
    struct Cell {
        int row, col;
        const char *text;
    };
    static void expectCells(const core::STDGRID &grid, std::initializer_list<Cell> cells) {
        for (const Cell &c : cells)
            EXPECT_EQ(grid.Grd(c.row, c.col), c.text) << "row " << c.row << ", column " << c.col;
    }
    // The window's boxes as expected, by name.
    void expectBoxes(std::initializer_list<std::pair<const char *, QString>> expected) {
        for (const auto &[name, text] : expected)
            EXPECT_EQ(window->box(QString::fromLatin1(name)), text) << name;
    }

    std::unique_ptr<travel::folder::FolderWindow> window;
    std::unique_ptr<travel::import::retrieve::RetrieveStep> step;
    platform::ScriptedResponder boxes;

private:
    qint64 lastUpload_ = 0;
};

} // namespace tarvik::test
