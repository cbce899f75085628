// Turns the samples into the table: per format and method, speed, detection
// rate and memory, then the targets checked against them.
#pragma once

#include "Isolated.h"
#include "Manifest.h"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

struct Outcome
{
    const CorpusFile* file = nullptr;
    std::string method;
    Sample sample;
};

// Files whose smallest module is at least this wide at 1500 px count as
// "readable at the default limit".
constexpr double kReadableModulePx = 3.0;

void printTable(std::ostream& out, const std::vector<std::string>& methods, const std::vector<Outcome>& outcomes);

// How the library's reads ended, per table row: one column per status.
void printStatuses(std::ostream& out, const std::vector<std::string>& methods, const std::vector<Outcome>& outcomes);

// The decompression bombs one by one: status, time and peak memory of one
// read in each mode.
void printBombs(std::ostream& out, const std::vector<Outcome>& outcomes);

void printTargets(std::ostream& out, const std::vector<Outcome>& outcomes);

// One line per measurement, for a closer look in a spreadsheet.
void writeCsv(const std::string& path, const std::vector<Outcome>& outcomes);

} // namespace bench
