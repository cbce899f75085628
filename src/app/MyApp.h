#pragma once

#include <memory>

class QApplication;
class QWidget;

// The application root: sets the title, theme and locale of the application
// and makes its one window.
class MyApp
{
public:
    std::unique_ptr<QWidget> build(QApplication& application) const;
};
