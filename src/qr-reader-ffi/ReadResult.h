#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>

// How a read of one image ended. Only Read carries the reader's answer; every
// other status means the image was never looked at, or its answer is lost.
enum class ReadStatus {
    // The reader answered: text is the code's text, empty when it saw none.
    Read,
    // The QR reader library is not there or lacks read_qr_ffi.
    LibraryMissing,
    // The file is gone, cannot be opened or is not a file.
    FileUnreadable,
    // The reader failed without an answer: a null result, an exception, a
    // worker that could not run, a status this build does not know.
    ReaderFailed,
    // The reader's answer is not valid UTF-8.
    InvalidUtf8,
    // A QR code is in the picture, but what it says could not be decoded.
    CodeUnreadable,
    // The file is no picture the reader decodes.
    UnsupportedImage,
    // A picture, but damaged or cut short, and what could be decoded held no code.
    ImageDamaged,
    // More pixels, bytes or memory than the reader takes.
    TooLarge,
    // No code could be read, but the picture looks like a photo of a card:
    // its code too blurred, too small, washed out, covered or cut off.
    LooksLikeCard,
};

// What a read of one image gives back: the decoded text exactly as the native
// reader returned it (not trimmed), or why there is none.
struct ReadResult
{
    ReadStatus status = ReadStatus::Read;
    QString text;
    // Why the read failed, in words for the user; empty for Read.
    QString error;
    // For Read, when the picture shows more than one code: the others, as
    // the reader returned them, each differing from text and one another.
    QStringList otherCodes;

    bool ok() const { return status == ReadStatus::Read; }

    static ReadResult answer(QString text, QStringList otherCodes = {})
    {
        return { ReadStatus::Read, std::move(text), {}, std::move(otherCodes) };
    }
    static ReadResult failure(ReadStatus status, QString error) { return { status, {}, std::move(error), {} }; }
};

// The way the rename run asks for a read; tests put a fake in its place.
using ReadQrFunction = std::function<QFuture<ReadResult>(const QString& path, qint64 qrLimit)>;
