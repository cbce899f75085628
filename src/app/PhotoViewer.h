#pragma once

#include "Surface.h"

class CheckButton;
class MyHomePageState;
class PhotoCanvas;
class QLabel;
class WindowActions;

// A look at one photo inside the window: the picture fitted to the area,
// decoded on a worker at the size shown, with the file's names and the value
// read from it. The arrow keys move through the list, Space closes (Esc goes
// through the window's shortcut).
class PhotoViewer : public Surface
{
    Q_OBJECT
public:
    PhotoViewer(const MyHomePageState& state, WindowActions& actions, QWidget* parent = nullptr);

    // Shows the state's current row, and decodes its photo when it is another.
    void refresh();

    PhotoCanvas* canvas() const { return _canvas; }
    QLabel* titleLabel() const { return _title; }
    QLabel* namesLabel() const { return _names; }
    QLabel* valueLabel() const { return _value; }
    CheckButton* useForIndexButton() const { return _useForIndex; }
    // The file the picture shown (or on its way) comes from.
    const QString& shownPath() const { return _path; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void decode(const QString& path);
    QSize fitSize() const;

    const MyHomePageState& _state;
    WindowActions& _actions;
    QLabel* _title;
    QLabel* _position;
    QLabel* _names;
    QLabel* _value;
    CheckButton* _useForIndex;
    PhotoCanvas* _canvas;
    QString _path;
    // The size the picture was decoded for; a larger area asks again.
    QSize _decodedFor;
    // Grows with every decode asked for; only the latest one's picture is shown.
    quint64 _decode = 0;
};
