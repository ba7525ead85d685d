// Precompiled for the widget test programs: the plain test set plus the Qt classes they drive.
#pragma once

#include "test_pch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QWidget>
