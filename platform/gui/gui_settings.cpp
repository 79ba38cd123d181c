/*
 * Opens the user's native settings store under the names gui_application_start sets, so that must
 * run first.
 */
#include "gui_settings.hpp"

#include <QCoreApplication>

std::unique_ptr<QSettings> gui_open_settings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QCoreApplication::organizationName(),
                                       QCoreApplication::applicationName());
}
