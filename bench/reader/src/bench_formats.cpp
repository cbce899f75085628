// bench_formats: the reader on the camera formats' corpus (make_camera_formats.py)
// in both modes, beside what it reads in their place: the embedded JPEG read
// as a JPEG file of its own (CR3, DNG, the NEF LibRaw cannot read), or
// libheif's own decode of the picture chosen (HEIF, AVIF), which the
// reader's own decode without the search (decode ms) compares with, both from
// the file's bytes in memory. Medians over
// --repeat reads in this process, after one read that warms the caches and
// the allocator. camera_formats.sh pins it to one core and measures each
// read's peak memory in a process of its own.
//   bench_formats [--corpus DIR] [--repeat N] [--kinds heic,avif,...]
#include "Isolated.h"
#include "QrReader.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Entry
{
    std::string file, kind, text, reference;
};

std::vector<Entry> readManifest(const std::string& corpus)
{
    std::ifstream in(corpus + "/manifest.tsv");
    std::vector<Entry> entries;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Entry e;
        std::getline(fields, e.file, '\t'), std::getline(fields, e.kind, '\t');
        std::getline(fields, e.text, '\t'), std::getline(fields, e.reference, '\t');
        e.file = corpus + "/" + e.file;
        if (!e.reference.empty()) e.reference = corpus + "/" + e.reference;
        entries.push_back(e);
    }
    return entries;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// libheif's decode of the picture the reader chooses: the thumbnail that
// reaches the limit, else the primary picture, in its own colours.
void heifDecode(const std::vector<uint8_t>& bytes, int limit)
{
    heif_context* context = heif_context_alloc();
    heif_context_set_max_decoding_threads(context, 0);
    heif_image_handle* primary = nullptr;
    if (heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr).code == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &primary).code == heif_error_Ok) {
        heif_image_handle* chosen = primary;
        heif_item_id id = 0;
        heif_image_handle* thumbnail = nullptr;
        if (limit > 0 && heif_image_handle_get_list_of_thumbnail_IDs(primary, &id, 1) == 1
            && heif_image_handle_get_thumbnail(primary, id, &thumbnail).code == heif_error_Ok
            && std::max(heif_image_handle_get_width(thumbnail), heif_image_handle_get_height(thumbnail)) >= limit)
            chosen = thumbnail;
        heif_image* image = nullptr;
        heif_decode_image(chosen, &image, heif_colorspace_undefined, heif_chroma_undefined, nullptr);
        heif_image_release(image);
        if (thumbnail) heif_image_handle_release(thumbnail);
        heif_image_handle_release(primary);
    }
    heif_context_free(context);
}

struct Row
{
    int files = 0, withCode = 0, found = 0;
    std::vector<double> ms, firstMs, decodeMs, referenceMs;
};
} // namespace

int main(int argc, char** argv)
{
    std::string corpus = "bench/corpus/formats";
    int repeat = 5;
    std::string kinds; // empty: all
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--corpus") corpus = argv[i + 1];
        if (option == "--repeat") repeat = std::max(1, std::atoi(argv[i + 1]));
        if (option == "--kinds") kinds = "," + std::string(argv[i + 1]) + ",";
    }
    const std::vector<Entry> entries = readManifest(corpus);
    if (entries.empty()) {
        std::fprintf(stderr, "no manifest in %s: run bench/reader/make_camera_formats.sh\n", corpus.c_str());
        return 2;
    }
    std::map<std::pair<std::string, int>, Row> rows;
    for (const Entry& e : entries) {
        if (!kinds.empty() && kinds.find("," + e.kind + ",") == std::string::npos) continue;
        std::ifstream in(e.file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        for (const int limit : { 1500, 0 }) {
            Row& row = rows[{ e.kind, limit }];
            const auto readFile = [&] { return qrreader::readQrStatusFromFile(e.file, limit); };
            qrreader::ReadOutcome outcome = readFile(); // warms the caches and the allocator
            std::vector<double> times, references;
            for (int r = 0; r < repeat; ++r)
                times.push_back(bench::timeHere([&] { outcome = readFile(); }).wallMs);
            const bool heif = e.kind.rfind("heic", 0) == 0 || e.kind == "avif";
            if (heif || !e.reference.empty()) {
                const auto reference = [&] {
                    if (heif)
                        heifDecode(bytes, limit);
                    else
                        qrreader::readQrStatusFromFile(e.reference, limit);
                };
                reference();
                for (int r = 0; r < repeat; ++r)
                    references.push_back(bench::timeHere(reference).wallMs);
                row.referenceMs.push_back(median(references));
            }
            // The first look alone: a closer look at the full-size picture can
            // find codes the reference (a JPEG the size of the preview) cannot.
            std::vector<double> firsts;
            for (int r = 0; r < repeat; ++r)
                firsts.push_back(bench::timeHere([&] {
                    qrreader::readQrStatusFromFile(e.file, limit, { .closerLook = false });
                }).wallMs);
            row.firstMs.push_back(median(firsts));
            std::vector<double> decodes;
            for (int r = 0; r <= repeat; ++r) // the first warms up
                decodes.push_back(
                    bench::timeHere([&] { qrreader::decodeForSearch(bytes.data(), bytes.size(), limit); }).wallMs);
            decodes.erase(decodes.begin());
            row.decodeMs.push_back(median(decodes));
            row.files += 1;
            row.withCode += !e.text.empty();
            row.found += outcome.status == qrreader::ReadStatus::Found && outcome.text == e.text;
            row.ms.push_back(median(times));
            std::printf(
                "%-16s %-5d %-20s %8.1f ms  first %8.1f ms  decode %8.1f ms  reference %8.1f ms  status %d %s\n",
                e.kind.c_str(), limit, e.file.substr(corpus.size() + 1).c_str(), median(times), median(firsts),
                median(decodes), median(references), int(outcome.status), outcome.text.c_str());
            std::fflush(stdout);
        }
    }
    // first/ref: the first look against the reference (a JPEG file read
    // whole, or libheif's decode); decode/ref: the reader's decode alone
    // against the reference (for HEIF and AVIF, libheif's decode).
    std::printf("\n%-16s %-5s %5s %7s %9s %9s %9s %9s %9s %9s\n", "kind", "limit", "files", "found", "ms", "first ms",
        "decode ms", "ref ms", "first/ref", "dec/ref");
    for (const auto& [key, row] : rows) {
        const double reference = median(row.referenceMs);
        char found[32];
        std::snprintf(found, sizeof found, "%d/%d", row.found, row.withCode);
        const auto ratio = [&](double ms) { return reference > 0 ? ms / reference : 0.0; };
        std::printf("%-16s %-5d %5d %7s %9.1f %9.1f %9.1f %9.1f %9.2f %9.2f\n", key.first.c_str(), key.second,
            row.files, found, median(row.ms), median(row.firstMs), median(row.decodeMs), reference,
            ratio(median(row.firstMs)), ratio(median(row.decodeMs)));
    }
    return 0;
}
