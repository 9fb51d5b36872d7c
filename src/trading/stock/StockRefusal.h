#pragma once

#include "platform/Errors.h"

#include <QString>

namespace tarvik::trading::stock {

// The first check a product, group or code save fails, as data: the message exactly as shown,
// the box that takes the focus, the wizard page to show (-1: stay) and whether the message
// carries the information icon and the title "Morvane" rather than the program title.
struct StockRefusal {
    QString message;
    QString focus;
    int page = -1;
    bool information = false;
};

// A refusal found inside a save's transaction, after rolling back: nothing was written.
class StockRefused : public platform::UserError {
public:
    explicit StockRefused(StockRefusal refusal)
        : UserError(refusal.message), refusal_(std::move(refusal)) {}
    const StockRefusal &refusal() const { return refusal_; }

private:
    StockRefusal refusal_;
};

} // namespace tarvik::trading::stock
