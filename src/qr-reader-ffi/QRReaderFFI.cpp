#include "QRReaderFFI.h"

#include "ReaderPool.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <optional>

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
    _readQrStatusFunc = lookup.statusFunction;
    _readQrCodesFunc = lookup.codesFunction;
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

// The native reader's text answer, decoded strictly: a malformed sequence is
// an error, not a replacement character.
static std::optional<QString> strictUtf8(const char* bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes, qsizetype(std::strlen(bytes))));
    if (decoder.hasError()) return std::nullopt;
    return text;
}

static ReadResult noResult()
{
    return ReadResult::failure(ReadStatus::ReaderFailed, QStringLiteral("the reader returned no result"));
}

static ReadResult invalidUtf8()
{
    return ReadResult::failure(ReadStatus::InvalidUtf8, QStringLiteral("the reader's answer is not valid UTF-8"));
}

// What a status of the library means to the application. A status this
// build does not know counts as a failed read: never as "no code".
static ReadStatus statusOf(int status)
{
    switch (status) {
    case QR_READ_FOUND:
    case QR_READ_NO_CODE:
        return ReadStatus::Read;
    case QR_READ_CODE_UNREADABLE:
        return ReadStatus::CodeUnreadable;
    case QR_READ_FILE_UNREADABLE:
        return ReadStatus::FileUnreadable;
    case QR_READ_UNSUPPORTED_IMAGE:
        return ReadStatus::UnsupportedImage;
    case QR_READ_IMAGE_DAMAGED:
        return ReadStatus::ImageDamaged;
    case QR_READ_TOO_LARGE:
        return ReadStatus::TooLarge;
    case QR_READ_LOOKS_LIKE_CARD:
        return ReadStatus::LooksLikeCard;
    default:
        return ReadStatus::ReaderFailed;
    }
}

static ReadResult failureOf(int status, const char* reasonBytes)
{
    QString reason = strictUtf8(reasonBytes).value_or(QString());
    if (reason.isEmpty()) reason = QStringLiteral("the reader gave status %1").arg(status);
    return ReadResult::failure(statusOf(status), reason);
}

static ReadResult withStatus(const qr_read_result& answer)
{
    if (!answer.text || !answer.reason) return noResult();
    if (statusOf(answer.status) != ReadStatus::Read) return failureOf(answer.status, answer.reason);
    const std::optional<QString> text = strictUtf8(answer.text);
    return text ? ReadResult::answer(*text) : invalidUtf8();
}

// A picture shows a handful of codes at most; a count beyond this is no answer.
static constexpr int mostCodes = 64;

static ReadResult withCodes(const qr_read_codes& answer)
{
    if (!answer.texts || !answer.reason || answer.count < 0 || answer.count > mostCodes) return noResult();
    if (statusOf(answer.status) != ReadStatus::Read) return failureOf(answer.status, answer.reason);
    if (answer.status == QR_READ_NO_CODE) return ReadResult::answer({});
    if (answer.count == 0) return noResult();
    QStringList texts;
    for (int i = 0; i < answer.count; ++i) {
        if (!answer.texts[i]) return noResult();
        const std::optional<QString> text = strictUtf8(answer.texts[i]);
        if (!text) return invalidUtf8();
        texts.append(*text);
    }
    const QString first = texts.takeFirst();
    return ReadResult::answer(first, texts);
}

// A library without the status answers "" both for an image without a code
// and for a file it could not read; the bridge tells the second apart where
// it can.
static QString whyUnreadable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return {};
}

static ReadResult textOnly(const char* answer, const QString& path)
{
    if (!answer) return noResult();
    const std::optional<QString> text = strictUtf8(answer);
    if (!text) return invalidUtf8();
    if (text->isEmpty()) {
        if (const QString why = whyUnreadable(path); !why.isEmpty())
            return ReadResult::failure(ReadStatus::FileUnreadable, why);
    }
    return ReadResult::answer(*text);
}

ReadResult QRReaderFFI::read_qr_ffi(const QString& path, qint64 qrLimit)
{
    const QByteArray pathArgument = path.toUtf8();
    const QByteArray limitArgument = QByteArray::number(qrLimit);

    const QRReaderFFI& bridge = instance();
    if (!bridge.isLoaded()) return ReadResult::failure(ReadStatus::LibraryMissing, bridge.loadError());
    if (bridge._readQrCodesFunc)
        return withCodes(bridge._readQrCodesFunc(pathArgument.constData(), limitArgument.constData()));
    if (bridge._readQrStatusFunc)
        return withStatus(bridge._readQrStatusFunc(pathArgument.constData(), limitArgument.constData()));
    return textOnly(bridge._read_qr_ffi_func(pathArgument.constData(), limitArgument.constData()), path);
}
