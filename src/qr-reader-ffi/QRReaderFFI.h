#pragma once

#include "NativeLibrary.h"
#include "ReadResult.h"

#include <QFuture>
#include <QString>

#include <memory>

// Runs QR reads on worker threads in front of the native function
// read_qr_ffi, so that the UI thread never waits on a decode.
class QRReaderFFI
{
public:
    // Binds read_qr_ffi. The library is looked up once per process, by the
    // first bridge made. A missing library or symbol does not throw:
    // isLoaded() is then false and loadError() says why.
    QRReaderFFI();

    bool isLoaded() const { return _read_qr_ffi_func != nullptr; }
    // A sentence for the user naming the library file and where it was looked for.
    QString loadError() const { return _loadError; }

    // Starts a read of the image at path on a worker and returns at once. The
    // future always finishes with a result, a failed read included.
    QFuture<ReadResult> read_qr(const QString& path, qint64 qrLimit) const;

    // The current worker thread's bridge, made on its first use in that thread.
    static QRReaderFFI& instance();

    // The worker's side of a read: converts the arguments, calls the native
    // function through the worker's bridge (read_qr_codes_ffi where the
    // library has it, else read_qr_status_ffi, else read_qr_ffi), and decodes its answer as strict
    // UTF-8. Named after the native function it calls, which it never
    // reaches by name: only through the looked-up pointers.
    static ReadResult read_qr_ffi(const QString& path, qint64 qrLimit);

private:
    // The entry of a read on its worker; never throws.
    static ReadResult read_qr_isolate(const QString& path, qint64 qrLimit);

    NativeLibrary::ReadQrFfi _read_qr_ffi_func = nullptr;
    // The same read with its status, where the library has it.
    NativeLibrary::ReadQrStatusFfi _readQrStatusFunc = nullptr;
    // The same read with every code the picture shows, where the library has it.
    NativeLibrary::ReadQrCodesFfi _readQrCodesFunc = nullptr;
    QString _loadError;

    static thread_local std::unique_ptr<QRReaderFFI> _instance;
};
