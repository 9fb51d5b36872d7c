#include "core/ui/InputFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarvik::core;

namespace {

TEST(KeyFilters, KeepOrRefuseAsTheirTablesSay) {
    enum Filter { Numeric, Digit, Special };
    struct Case {
        Filter filter;
        int key;
        const char *text;
        bool kept;
    };
    const Case cases[] = {
        {Numeric, '7', "", true},     {Numeric, '.', "12", true},   {Numeric, '.', "12.5", false},
        {Numeric, '-', "12.5", true}, {Numeric, '>', "12.5", true}, {Numeric, 'a', "", false},
        {Numeric, ' ', "", false},    {Numeric, 13, "", true},      {Numeric, 8, "1.2", true},
        {Numeric, 3, "", true},       {Numeric, 22, "", true},      {Numeric, 24, "", true},
        {Numeric, 26, "", true},      {Numeric, 1, "", false},      {Numeric, ',', "", false},
        {Digit, '0', "", true},       {Digit, '9', "x", true},      {Digit, 8, "", true},
        {Digit, '.', "", false},      {Digit, '-', "", false},      {Digit, 13, "", false},
        {Special, '\'', "", false},   {Special, '*', "", false},    {Special, '"', "", false},
        {Special, '?', "", false},    {Special, ',', "", false},    {Special, ':', "", false},
        {Special, ';', "", false},    {Special, '[', "", false},    {Special, ']', "", false},
        {Special, '{', "", false},    {Special, '}', "", false},    {Special, '|', "", false},
        {Special, '`', "", false},    {Special, 'a', "", true},     {Special, '5', "", true},
        {Special, ' ', "", true},     {Special, '-', "", true},     {Special, '/', "", true},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const int got = c.filter == Numeric ? NumericKeyFilter(c.key, text)
                        : c.filter == Digit ? DigitKeyFilter(c.key, text)
                                            : SpecialCharKeyFilter(c.key, text);
        EXPECT_EQ(got, c.kept ? c.key : 0) << "filter " << c.filter << " key " << c.key;
    }
}

TEST(ArrowKeyToTab, MovesTheFocus) {
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    form.show();
    QApplication::setActiveWindow(&form);
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);
    ArrowKeyToTab(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), second);
    ArrowKeyToTab(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), second);
    ArrowKeyToTab(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST(ClearTextBoxes, ClearsAllOrOnlyThoseTaggedCR) {
    QWidget form;
    auto *plain = new QLineEdit(QStringLiteral("a"), &form);
    auto *cr = new QLineEdit(QStringLiteral("b"), &form);
    cr->setProperty("Tag", QStringLiteral("CR"));
    auto *lower = new QLineEdit(QStringLiteral("c"), &form);
    lower->setProperty("Tag", QStringLiteral("cr"));
    auto *memo = new QPlainTextEdit(QStringLiteral("d"), &form);
    memo->setProperty("Tag", QStringLiteral("CR"));
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->addItem(QStringLiteral("Travel"));
    auto *spin = new QSpinBox(&form);
    spin->setValue(5);

    ClearCrTextBoxes(&form);
    EXPECT_EQ(plain->text(), QStringLiteral("a"));
    EXPECT_EQ(cr->text(), QString());
    EXPECT_EQ(lower->text(), QStringLiteral("c"));
    EXPECT_EQ(memo->toPlainText(), QString());

    ClearAllTextBoxes(&form);
    EXPECT_EQ(plain->text(), QString());
    EXPECT_EQ(lower->text(), QString());
    EXPECT_EQ(combo->currentText(), QStringLiteral("Travel"));
    EXPECT_EQ(spin->value(), 5);
    ClearAllTextBoxes(nullptr);
}

} // namespace
