#include "ReaderPool.h"

#include <QThread>
#include <QThreadPool>

namespace ReaderPool {

QThreadPool* pool()
{
    static QThreadPool* readers = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        // Keep the threads (and their bridge instances) warm during a run.
        p->setExpiryTimeout(60'000);
        return p;
    }();
    return readers;
}

} // namespace ReaderPool
