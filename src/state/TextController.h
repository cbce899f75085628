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

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString _text;
};
