#include "HeifPicture.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>
#include <vector>

namespace HeifPicture {

namespace {

struct ContextFree
{
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

bool largeEnough(const heif_image_handle* handle, const QSize& fit)
{
    return heif_image_handle_get_width(handle) >= fit.width() || heif_image_handle_get_height(handle) >= fit.height();
}

// The smallest thumbnail that still fills fit, else the picture itself.
Handle chosen(Handle primary, const QSize& fit)
{
    const int count = heif_image_handle_get_number_of_thumbnails(primary.get());
    if (count <= 0) return primary;
    std::vector<heif_item_id> ids(count);
    heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), ids.data(), count);
    Handle best;
    for (const heif_item_id id : ids) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary.get(), id, &thumbnail).code != heif_error_Ok) continue;
        Handle candidate(thumbnail);
        if (!largeEnough(candidate.get(), fit)) continue;
        if (!best || heif_image_handle_get_width(candidate.get()) < heif_image_handle_get_width(best.get()))
            best = std::move(candidate);
    }
    return best ? std::move(best) : std::move(primary);
}

} // namespace

QImage decode(const QString& path, const QSize& fit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    uchar* bytes = size > 0 ? file.map(0, size) : nullptr;
    if (!bytes) return {};
    Context context(heif_context_alloc());
    heif_image_handle* primary = nullptr;
    if (!context
        || heif_context_read_from_memory_without_copy(context.get(), bytes, size_t(size), nullptr).code != heif_error_Ok
        || heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return {};
    const Handle handle = chosen(Handle(primary), fit);
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    const Image image(decoded);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) return {};
    const QImage view(pixels, width, height, stride, QImage::Format_RGBA8888);
    // The view borrows libheif's pixels: a scaled copy outlives them.
    if (fit.isValid() && (width > fit.width() || height > fit.height()))
        return view.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return view.copy();
}

} // namespace HeifPicture
