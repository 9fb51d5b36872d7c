#pragma once
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtTest>
#include <QtWidgets>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
