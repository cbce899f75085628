#pragma once

#include <QPalette>

class QWidget;

// The window's colours for what opens over it: dialogs, menus, message
// boxes. Made from the palette of the sections, so that nothing light
// flashes up over the dark window.
namespace DarkPalette {

QPalette palette();
// Gives widget the dark palette; its children follow it.
void apply(QWidget* widget);

} // namespace DarkPalette
