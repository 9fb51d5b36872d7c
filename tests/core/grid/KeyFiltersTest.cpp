/*
 * Runs the three key filters over one table of keys. A filter gets the key and the text already in
 * the box, and returns the key to keep it or 0 to refuse it.
 */
#include "core/grid/KeyFilters.h"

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
    // Numeric looks at the text for the point only: '.' is kept after "12" but refused after
    // "12.5", while '-' is kept whatever stands there. It also lets the control codes 3, 8, 13,
    // 22, 24 and 26 through but not 1, whereas Digit takes 8 and refuses 13.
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
        // Comparing with the key itself also proves that a kept key comes back unchanged.
        EXPECT_EQ(got, c.kept ? c.key : 0) << "filter " << c.filter << " key " << c.key;
    }
}

} // namespace
