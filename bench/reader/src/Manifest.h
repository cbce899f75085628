// The corpus's ground truth, as make_corpus.py writes it (manifest.tsv).
#pragma once

#include <string>
#include <vector>

namespace bench {

struct CorpusFile
{
    std::string path; // absolute
    std::string name; // as in the manifest, relative to the corpus folder
    std::string format;
    std::string group; // the table row: the format, RAW split by preview size
    std::string expected; // empty: the photo has no code
    double modulePx1500 = 0; // smallest module width once the long side is 1500 px
    int width = 0;
    int height = 0;
    std::string variant;
};

// Throws std::runtime_error when the manifest is missing or malformed.
std::vector<CorpusFile> readManifest(const std::string& corpusDir);

} // namespace bench
