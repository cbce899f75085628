#pragma once

#include <QObject>
#include <QString>

// An editable text that a line edit is bound to; setting it needs no state
// update, since the field follows textChanged by itself.
class TextController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& text() const { return _text; }
    void setText(const QString& text)
    {
        if (text == _text) return;
        _text = text;
        Q_EMIT textChanged(_text);
    }
    // Puts tail at the end, as typing it there would: a field shows it as an
    // edit of its own, which its Undo takes back.
    void append(const QString& tail)
    {
        if (tail.isEmpty()) return;
        _text += tail;
        Q_EMIT appended(tail);
        Q_EMIT textChanged(_text);
    }

Q_SIGNALS:
    // Before textChanged, for the text appended.
    void appended(const QString& tail);
    void textChanged(const QString& text);

private:
    QString _text;
};
