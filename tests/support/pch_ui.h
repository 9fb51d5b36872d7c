#pragma once
#include "pch.h"
#include <QtGui>
#include <QtWidgets>
