#pragma once

#include "Surface.h"

class QLabel;
class TextController;

// A slim line under the format field that warns, before a run, of a format
// that would rename nothing. Hidden while there is nothing to say; it follows
// the format as it is typed, as the field does.
class FormatHintBar : public Surface
{
    Q_OBJECT
public:
    explicit FormatHintBar(TextController& format, QWidget* parent = nullptr);

    QLabel* hintLabel() const { return _hint; }

private:
    void showHintFor(const QString& format);

    QLabel* _hint;
};
