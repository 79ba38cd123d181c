// One QApplication for the GUI tests, on the offscreen platform unless
// the environment names another (the screenshot test runs under Xvfb).
#pragma once

#include <QApplication>

QApplication& gui_test_app();
