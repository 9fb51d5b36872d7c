#pragma once
// Widget tests drive forms through Qt Test and find most of these controls by name.
#include "pch.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
