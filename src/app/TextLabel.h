#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label in the palette's text colour at the given size in units.
QLabel* textLabel(const QString& text, int pixelSize, QWidget* parent);
// Gives label the same look; returns it.
QLabel* asTextLabel(QLabel* label, int pixelSize);
