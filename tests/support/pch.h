#pragma once
// The third-party headers most tests include, directly or through the database and fixture
// headers. Matchers (gmock) stay out: one test uses them, and each test unit loads the whole
// precompiled header.
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>
