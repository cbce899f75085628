#include "TextLabel.h"

#include "UIColors.h"

#include <QLabel>

QLabel* textLabel(const QString& text, int pixelSize, QWidget* parent)
{
    return asTextLabel(new QLabel(text, parent), pixelSize);
}

QLabel* asTextLabel(QLabel* label, int pixelSize)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, UIColors::color(UIColors::text));
    label->setPalette(palette);
    return label;
}
