#pragma once
// The few headers most tests use.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>
