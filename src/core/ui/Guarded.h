#pragma once

#include "platform/Messages.h"

#include <QString>
#include <functional>

class QWidget;

namespace tarvik::core::inline ui {

// Runs a form's step: a UserError (a refusal or a database error) is shown in one box titled
// with the program title (or `title`) and gives false; a step that went through gives true and,
// when `success` is not empty, says so. Nothing else is caught.
bool runGuarded(QWidget *parent, const std::function<void()> &step, const QString &success = {},
                platform::Icon icon = platform::Icon::Information, const QString &title = {});

} // namespace tarvik::core::ui
