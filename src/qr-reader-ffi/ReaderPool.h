#pragma once

class QThreadPool;

namespace ReaderPool {

// The threads that QR reads run on, one per core: decoding is CPU-bound, and
// a separate pool keeps reads from starving Qt's global pool.
QThreadPool* pool();

} // namespace ReaderPool
