#pragma once
// The few headers most form files use; a header that changes often never goes here.
#include "pch_logic.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
