#pragma once

#include "platform/Errors.h"
#include "platform/Messages.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarvik::core::inline session {

// Why a record of a record window is not saved: the message, the box that takes the focus
// (its objectName; "" for none) and the icon of the box. Checks return it as data; a store that
// finds the refusal only inside its transaction throws it as RecordRefused, after rolling back.
struct RecordRefusal {
    QString message;
    QString control;
    platform::Icon icon = platform::Icon::Information;

    friend bool operator==(const RecordRefusal &, const RecordRefusal &) = default;
};

class RecordRefused : public platform::UserError {
public:
    explicit RecordRefused(RecordRefusal refusal)
        : UserError(refusal.message), refusal_(std::move(refusal)) {}
    const RecordRefusal &refusal() const { return refusal_; }

private:
    RecordRefusal refusal_;
};

// A value that must not be blank after trimming, the message when it is and the box it is in.
struct RequiredValue {
    QString value;
    QString message;
    QString control;
};

// The first required value that is blank, in the order given; nothing when all are filled.
std::optional<RecordRefusal> firstBlank(const std::vector<RequiredValue> &required);

} // namespace tarvik::core::inline session
