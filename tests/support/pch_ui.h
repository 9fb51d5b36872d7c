#pragma once
#include "pch.h"
#include <QWidget>
