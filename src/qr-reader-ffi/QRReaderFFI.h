#pragma once

#include "NativeLibrary.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

// What a read of one image gives back: the decoded text exactly as the native
// reader returned it (not trimmed), or the empty text with the reason why the
// read failed.
struct ReadResult
{
    QString text;
    QString error;
};

// Runs QR reads on worker threads in front of the native function
// read_qr_ffi, so that the UI thread never waits on a decode.
class QRReaderFFI
{
public:
    // Looks up read_qr_ffi on the calling thread. A missing library or symbol
    // does not throw: isLoaded() is then false and loadError() says why.
    QRReaderFFI();

    bool isLoaded() const { return _read_qr_ffi_func != nullptr; }
    // A sentence for the user naming the library file and where it was looked for.
    QString loadError() const { return _loadError; }

    // Starts a read of the image at path on a worker and returns at once. The
    // future always finishes, with the empty text when the read failed.
    QFuture<QString> read_qr(const QString& path, qint64 qrLimit) const;

    // The current worker thread's bridge, made on its first use in that thread.
    static QRReaderFFI& instance();

    // The worker's side of a read: converts the arguments, calls the native
    // function, and decodes its answer as strict UTF-8.
    static ReadResult read_qr_ffi(const QString& path, qint64 qrLimit);

private:
    static QString read_qr_isolate(const QString& path, qint64 qrLimit);

    NativeLibrary::ReadQrFfi _read_qr_ffi_func = nullptr;
    QString _loadError;

    static thread_local std::unique_ptr<QRReaderFFI> _instance;
};

// The way the rename run asks for a read; tests put a fake in its place.
using ReadQrFunction = std::function<QFuture<QString>(const QString& path, qint64 qrLimit)>;
