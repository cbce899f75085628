#pragma once

#include "Surface.h"

class QLineEdit;
class TextController;

// "Rename to:" and the field bound to the rename format. The field is always
// editable; typing changes only the text of the controller, so a change made
// during a run reaches the next run.
class FormatBar : public Surface
{
    Q_OBJECT
public:
    explicit FormatBar(TextController& format, QWidget* parent = nullptr);

    QLineEdit* field() const { return _field; }

private:
    QLineEdit* _field;
};
