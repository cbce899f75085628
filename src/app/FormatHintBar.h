#pragma once

#include "Surface.h"

#include <memory>

class MyHomePageState;
class QLabel;
class RosterFields;

// Two slim lines under the format field, following the format as it is
// typed: a warning of a format that would rename nothing or holds a token
// that is none (hidden while there is nothing to say), and an example of the
// name the format gives the first loaded file, or a sample file, for a card
// of the roster loaded when the format names the roster's fields.
class FormatHintBar : public Surface
{
    Q_OBJECT
public:
    explicit FormatHintBar(const MyHomePageState& state, QWidget* parent = nullptr);

    // The first loaded file or the roster may have changed.
    void refresh();

    QLabel* hintLabel() const { return _hint; }
    QLabel* exampleLabel() const { return _example; }

private:
    void showHintFor(const QString& format);
    void showExample();

    const MyHomePageState& _state;
    QLabel* _warningMark;
    QLabel* _hint;
    QLabel* _example;
    // What the example was made of, so that an update that changes none of
    // them leaves it alone; the file is never empty once it is made.
    QString _exampleFormat;
    QString _exampleFile;
    std::shared_ptr<const RosterFields> _exampleRoster;
};
