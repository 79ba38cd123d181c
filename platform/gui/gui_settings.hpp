// Per-user profile settings under the organisation key set at start.
#pragma once

#include <memory>

#include <QSettings>

std::unique_ptr<QSettings> gui_open_settings();
