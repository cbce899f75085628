// The state's loading operations. Placeholder bodies until loading lands.
#include "app/MyHomePageState.h"

void MyHomePageState::_browseFiles() { }
void MyHomePageState::_browseDirectory() { }
void MyHomePageState::_handleFileDrop(const QList<QUrl>&) { }
void MyHomePageState::_closeFiles()
{
    setState([this] { files.clear(); });
}
