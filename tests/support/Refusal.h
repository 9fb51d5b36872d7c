#pragma once

#include "platform/Errors.h"

#include <QString>

namespace tarvik::test {

// The message of the refusal (UserError) a save throws; "" when it throws none:
//
//     EXPECT_EQ(test::refusalOf([&] { saveProduct(db, year, p, saver); }), "Name is too long...");
template <class Save> QString refusalOf(Save &&save) {
    try {
        save();
    } catch (const platform::UserError &e) {
        return e.message();
    }
    return {};
}

} // namespace tarvik::test
