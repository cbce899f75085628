#include "FormatGenerators.h"

#include "FlatButton.h"
#include "UIColors.h"

#include <QHBoxLayout>

FlatButton* formatButton(const QString& label, const QString& formatter,
    const std::function<void(const QString&)>& insertFormatter, QWidget* parent)
{
    auto* button = new FlatButton(parent);
    button->setText(label);
    button->setAccessibleName(label);
    button->setAccessibleDescription(QStringLiteral("Inserts %1 into the format").arg(formatter));
    button->setForeground(UIColors::text);
    button->setBackground(UIColors::gray3);
    button->setCornerRadius(6);
    button->setFontPixelSize(12);
    button->setPadding(QMargins(12, 7, 12, 7));
    QObject::connect(
        button, &QAbstractButton::clicked, button, [insertFormatter, formatter] { insertFormatter(formatter); });
    return button;
}

FormatGenerators::FormatGenerators(const std::function<void(const QString&)>& insertFormatter, QWidget* parent)
    : Surface(UIColors::gray4, parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 8);
    layout->setSpacing(8);
    const std::pair<QString, QString> formatters[] = {
        { QStringLiteral("QR Data"), QStringLiteral("{qr}") },
        { QStringLiteral("File Name"), QStringLiteral("{file-name}") },
        { QStringLiteral("File Number"), QStringLiteral("{file-number}") },
    };
    for (const auto& [label, formatter] : formatters) {
        if (formatButtonInset() > 0) layout->addSpacing(formatButtonInset());
        _buttons.append(formatButton(label, formatter, insertFormatter, this));
        layout->addWidget(_buttons.last());
    }
    layout->addStretch(1);
}
