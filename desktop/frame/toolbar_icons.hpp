// The toolbar's button pictures (15 by 16 pixels), drawn here.
#pragma once

#include <QIcon>

QIcon ToolbarIcon(int id);
