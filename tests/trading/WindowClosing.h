#pragma once

#include "core/ui/FormRegistry.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace tarvik::test {

// How a document window is closed: by its Cancel button or by Esc in one of its boxes.
struct WindowClosing {
    const char *form;
    const char *cancelButton;
    const char *box; // the box that takes the Esc
    const char *question;
    bool byEsc;
};

inline std::string closingName(const testing::TestParamInfo<WindowClosing> &info) {
    return std::string(info.param.form) + (info.param.byEsc ? "ByEsc" : "ByCancel");
}

// Opens the window afresh, closes it as `how` says and answers Yes: the window asks its question
// with No as the default button, leaves the registry and is deleted once its handler has returned.
inline void expectClosesOnYes(const WindowClosing &how, platform::ScriptedResponder &responder) {
    auto &forms = core::FormRegistry::instance();
    const QString name = QString::fromLatin1(how.form);
    QPointer<QWidget> form = forms.form(name);
    ASSERT_TRUE(form);
    form->show();
    responder.queue(platform::Answer::Yes);
    if (how.byEsc) {
        auto *box = form->findChild<QLineEdit *>(QString::fromLatin1(how.box));
        ASSERT_TRUE(box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        auto *cancel = form->findChild<QPushButton *>(QString::fromLatin1(how.cancelButton));
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    EXPECT_EQ(responder.lastText(), QString::fromLatin1(how.question));
    // The question throws the document away: Enter answers No.
    ASSERT_FALSE(responder.records().empty());
    EXPECT_EQ(responder.records().back().defaultAnswer, platform::Answer::No);
    EXPECT_EQ(forms.loadedForm(name), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// Esc in a grid cell's editor, untouched (opened by a click) or typed over (opened again by F2 on
// the cell, still current), takes back that cell only and leaves the window open, asking nothing.
inline void expectEscInAnEditedCellKeepsTheWindow(const WindowClosing &how,
                                                  platform::ScriptedResponder &responder) {
    auto &forms = core::FormRegistry::instance();
    const QString name = QString::fromLatin1(how.form);
    QWidget *form = forms.form(name);
    ASSERT_TRUE(form);
    form->show();
    auto *grid = form->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    auto *editor = form->findChild<QLineEdit *>(QStringLiteral("txtGrid"));
    ASSERT_TRUE(grid && editor);
    const QModelIndex cell = grid->model()->index(0, 1);
    for (const char *typed : {"", "12"}) {
        SCOPED_TRACE(typed);
        if (grid->currentIndex() == cell)
            QTest::keyClick(grid, Qt::Key_F2);
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(cell).center());
        ASSERT_TRUE(editor->isVisible());
        const QString before = editor->text();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), before);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(grid->currentIndex(), cell);
        EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
        EXPECT_EQ(forms.loadedForm(name), form);
    }
}

// The title bar's X, as the window system gives it, asks the question Cancel asks on a blank
// window: No keeps the window with what was typed; Yes unloads it, so the next opening is blank.
inline void expectTitleBarCloseAsksAsCancel(const WindowClosing &how,
                                            platform::ScriptedResponder &responder) {
    auto &forms = core::FormRegistry::instance();
    const QString name = QString::fromLatin1(how.form);
    QWidget *form = forms.form(name);
    ASSERT_TRUE(form);
    form->show();
    ASSERT_TRUE(form->windowHandle());
    auto *grid = form->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    auto *editor = form->findChild<QLineEdit *>(QStringLiteral("txtGrid"));
    ASSERT_TRUE(grid && editor);
    const QModelIndex cell = grid->model()->index(0, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("12"));
    const QString typed = editor->text();
    ASSERT_FALSE(typed.isEmpty());

    responder.clear();
    responder.queue(platform::Answer::No);
    form->windowHandle()->close();
    EXPECT_EQ(responder.lastText(), QString::fromLatin1(how.question));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(forms.loadedForm(name), form);
    EXPECT_EQ(editor->text(), typed);

    responder.queue(platform::Answer::Yes);
    QPointer<QWidget> closed = form;
    form->windowHandle()->close();
    EXPECT_EQ(forms.loadedForm(name), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    QWidget *again = forms.form(name);
    ASSERT_TRUE(again);
    again->show();
    auto *view = again->findChild<QTableView *>(QStringLiteral("GrdTrans"));
    auto *reopened = again->findChild<QLineEdit *>(QStringLiteral("txtGrid"));
    ASSERT_TRUE(view && reopened);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QString());
    EXPECT_FALSE(reopened->isVisible() && !reopened->text().isEmpty());
}

} // namespace tarvik::test
