#include "QRReaderFFI.h"

#include "ReaderPool.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>

Q_LOGGING_CATEGORY(lcReader, "velmora.reader")

// The system loader keeps one copy of the library per process, so one lookup
// serves every bridge, on every thread.
static const NativeLibrary::Lookup& libraryLookup()
{
    static const NativeLibrary::Lookup lookup = NativeLibrary::findReadQrFfi();
    return lookup;
}

QRReaderFFI::QRReaderFFI()
{
    const NativeLibrary::Lookup& lookup = libraryLookup();
    _read_qr_ffi_func = lookup.function;
    if (!lookup.error.isEmpty()) {
        _loadError = QStringLiteral("The QR reader library %1 could not be used. It was looked for in %2: %3.")
                         .arg(lookup.fileName, lookup.location, lookup.error);
        qCWarning(lcReader).noquote() << _loadError;
    }
}

thread_local std::unique_ptr<QRReaderFFI> QRReaderFFI::_instance;

QRReaderFFI& QRReaderFFI::instance()
{
    if (!_instance) _instance = std::make_unique<QRReaderFFI>();
    return *_instance;
}

QFuture<ReadResult> QRReaderFFI::read_qr(const QString& path, qint64 qrLimit) const
{
    // The worker gets copies of its arguments and nothing of this object.
    return QtConcurrent::run(ReaderPool::pool(), &QRReaderFFI::read_qr_isolate, path, qrLimit);
}

ReadResult QRReaderFFI::read_qr_isolate(const QString& path, qint64 qrLimit)
{
    ReadResult result;
    try {
        result = read_qr_ffi(path, qrLimit);
    } catch (const std::exception& e) {
        result = ReadResult::failure(ReadStatus::ReaderFailed, QString::fromUtf8(e.what()));
    } catch (...) {
        result = ReadResult::failure(ReadStatus::ReaderFailed, QStringLiteral("the reader failed"));
    }
    if (!result.ok()) qCWarning(lcReader).noquote() << "Reading" << path << "failed:" << result.error;
    return result;
}

// The native reader answers "" both for an image without a code and for a
// file it could not read; the bridge tells the second apart where it can.
static QString whyUnreadable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return {};
}

ReadResult QRReaderFFI::read_qr_ffi(const QString& path, qint64 qrLimit)
{
    const QByteArray pathArgument = path.toUtf8();
    const QByteArray limitArgument = QByteArray::number(qrLimit);

    const QRReaderFFI& bridge = instance();
    if (!bridge.isLoaded()) return ReadResult::failure(ReadStatus::LibraryMissing, bridge.loadError());

    const char* answer = bridge._read_qr_ffi_func(pathArgument.constData(), limitArgument.constData());
    if (!answer) return ReadResult::failure(ReadStatus::ReaderFailed, QStringLiteral("the reader returned no result"));

    QStringDecoder strictUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = strictUtf8.decode(QByteArrayView(answer, qsizetype(std::strlen(answer))));
    if (strictUtf8.hasError())
        return ReadResult::failure(ReadStatus::InvalidUtf8, QStringLiteral("the reader's answer is not valid UTF-8"));
    if (text.isEmpty()) {
        if (const QString why = whyUnreadable(path); !why.isEmpty())
            return ReadResult::failure(ReadStatus::FileUnreadable, why);
    }
    return ReadResult::answer(std::move(text));
}
