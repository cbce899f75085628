/*
 * Turns manifest.tsv into a list of records. The header line maps column names to positions, and
 * each later line is split at tabs and read by name, so column order and extra columns do not
 * matter. A missing column, a short row or a number that cannot be parsed throws, so the caller
 * gets the whole list or none.
 */
#include "Manifest.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    // getline() yields nothing after a final tab: "a\tb\t" would give two fields. The empty third
    // is added here, or a row with a blank last column would count as short.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Goes from special to general, and the first match wins: a JPEG whose variant starts with "shoot"
// is grouped as "shoot", not "jpeg".
std::string groupOf(const std::string& format, const std::string& variant)
{
    // Sets read for their own figures, whatever their formats.
    if (variant.rfind("shoot", 0) == 0) return "shoot";
    if (variant.rfind("bomb", 0) == 0) return "bombs";
    if (variant.rfind("small card", 0) == 0) return "small-cards";
    // A camera JPEG whose preview covers the limit is read from the preview.
    if (format == "jpeg") return variant.find("preview") != std::string::npos ? "jpeg-preview" : "jpeg";
    if (format != "raw") return format;
    // A RAW whose preview already covers the limit is read differently from
    // one that needs the sensor data decoded.
    return variant.find("1920") != std::string::npos ? "raw-preview" : "raw-sensor";
}

} // namespace

std::vector<CorpusFile> readManifest(const std::string& corpusDir)
{
    const std::string manifestPath = corpusDir + "/manifest.tsv";
    std::ifstream in(manifestPath);
    if (!in) throw std::runtime_error("cannot open " + manifestPath + " (run bench/reader/make_corpus.sh)");
    std::string line;
    std::getline(in, line);
    std::map<std::string, size_t> column;
    const auto header = splitTabs(line);
    for (size_t i = 0; i < header.size(); ++i)
        column[header[i]] = i;
    // The lookups below use operator[], which would insert position 0 for an absent name and read
    // the wrong field without a word.
    for (const char* required : { "file", "format", "text", "module_px_1500", "width", "height", "variant" })
        if (!column.count(required)) throw std::runtime_error(manifestPath + ": no column " + required);

    std::vector<CorpusFile> files;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto f = splitTabs(line);
        if (f.size() < header.size()) throw std::runtime_error(manifestPath + ": short row: " + line);
        CorpusFile file;
        file.name = f[column["file"]];
        file.path = corpusDir + "/" + file.name;
        file.format = f[column["format"]];
        file.expected = f[column["text"]];
        file.modulePx1500 = std::stod(f[column["module_px_1500"]]);
        file.width = std::stoi(f[column["width"]]);
        file.height = std::stoi(f[column["height"]]);
        file.variant = f[column["variant"]];
        file.group = groupOf(file.format, file.variant);
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace bench
