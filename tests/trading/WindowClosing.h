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

// Esc in a grid cell whose text was typed over takes the typing back and leaves the window open,
// asking nothing.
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
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(editor->isVisible());
    const QString before = editor->text();
    QTest::keyClicks(editor, QStringLiteral("12"));
    ASSERT_NE(editor->text(), before);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), before);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(grid->currentIndex(), cell);
    EXPECT_TRUE(responder.texts().isEmpty()) << responder.lastText().toStdString();
    EXPECT_EQ(forms.loadedForm(name), form);
}

} // namespace tarvik::test
