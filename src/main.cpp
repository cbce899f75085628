#include "app/MyApp.h"
#include "concurrency/HeapTuning.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    keepReadBuffersInHeap();
    QApplication application(argc, argv);
    const std::unique_ptr<QWidget> window = MyApp().build(application);
    window->show();
    return application.exec();
}
