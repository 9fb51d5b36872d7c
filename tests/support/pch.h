#pragma once
#include <QtCore>
#include <QtSql>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
