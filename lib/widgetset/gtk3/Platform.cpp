// The program's platform: GTK 3 over X11.
#include "forms/Program.h"
#include "widgetset/gtk3/GtkWidgetSet.h"

std::unique_ptr<TWidgetSet> CreatePlatformWidgetSet() { return CreateGtkWidgetSet(); }
