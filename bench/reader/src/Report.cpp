/*
 * Turns the list of outcomes into text tables, a list of met or missed targets and a CSV file. The
 * main table and most targets first fold the outcomes into Stats per group and method and take
 * medians, maxima and rates from those; the status and bomb tables and the card targets walk the
 * outcomes themselves, because they need single files. Files are told apart by the address of
 * their CorpusFile, so outcomes of one photo must point to the same object. No state outlives a
 * call.
 */
#include "Report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace bench {

namespace {

// The counters cover every outcome, the vectors just the completed ones, so a vector can be
// shorter than files. The steady vectors can be shorter still, as they take only reads that have a
// steady time.
struct Stats
{
    int files = 0;
    int codes = 0;
    int found = 0;
    int readable = 0; // codes with module >= kReadableModulePx
    int readableFound = 0;
    int wrong = 0; // a text other than the expected one (also on photos without a code)
    int failed = 0; // crash, timeout
    std::vector<double> wallMs; // in a fresh child
    std::vector<double> cpuMs;
    std::vector<double> steadyMs; // in the bench's long-lived process
    std::vector<double> steadyCpuMs;
    std::vector<double> steadyNoCodeMs; // photos without a code: most of a real shoot
    std::vector<double> peakMb;

    bool hasSteady() const { return !steadyMs.empty(); }
    // The time a target is judged on: the steady state where there is one.
    const std::vector<double>& timeMs() const { return hasSteady() ? steadyMs : wallMs; }
    // Switches on the same test as timeMs(), so a wall time and a CPU time taken together are both
    // steady or both cold.
    const std::vector<double>& timeCpuMs() const { return hasSteady() ? steadyCpuMs : cpuMs; }

    // Both rates are 0 when there is nothing to count, which keeps a group of photos without codes
    // from dividing by zero.
    double rate() const { return codes ? 100.0 * found / codes : 0; }
    double readableRate() const { return readable ? 100.0 * readableFound / readable : 0; }
};

// Interpolates between the two nearest ranks, with p from 0 to 1. For { 10, 20, 30, 40 } and p =
// 0.9, pos is 2.7 and lo is 2, so the result is 30 + 10 * 0.7 = 37. The vector is taken by value
// because it gets sorted, and the caller's order must stay.
double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = p * (v.size() - 1);
    const size_t lo = static_cast<size_t>(pos);
    // With p = 1 or a single value lo is already the last index; the clamp keeps hi inside the
    // vector.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - lo);
}

double median(const std::vector<double>& v)
{
    return percentile(v, 0.5);
}

double maxOf(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// A failed run still counts in files and, when the photo has a code, in codes, so a crash lowers
// the rate and does not drop out of it. It adds no times and no peak.
void add(Stats& s, const Outcome& o)
{
    const CorpusFile& f = *o.file;
    ++s.files;
    const bool hit = o.sample.completed && !f.expected.empty() && o.sample.text == f.expected;
    if (!f.expected.empty()) {
        ++s.codes;
        s.found += hit;
        if (f.modulePx1500 >= kReadableModulePx) {
            ++s.readable;
            s.readableFound += hit;
        }
    }
    // An empty answer on a photo with a code is a miss, not a wrong text. On a photo without one,
    // expected is empty and so any text at all is wrong.
    if (o.sample.completed && !o.sample.text.empty() && o.sample.text != f.expected) ++s.wrong;
    if (!o.sample.completed) {
        ++s.failed;
        return;
    }
    s.wallMs.push_back(o.sample.wallMs);
    s.cpuMs.push_back(o.sample.cpuMs);
    // Zero stands for "not measured"; pushing it would pull the steady median down and make
    // hasSteady() true.
    if (o.sample.steadyMs > 0) {
        s.steadyMs.push_back(o.sample.steadyMs);
        s.steadyCpuMs.push_back(o.sample.steadyCpuMs);
        if (f.expected.empty()) s.steadyNoCodeMs.push_back(o.sample.steadyMs);
    }
    s.peakMb.push_back(o.sample.peakKb / 1024.0);
}

// Stats per (group, method); group "all" covers the whole corpus.
std::map<std::pair<std::string, std::string>, Stats> collect(const std::vector<Outcome>& outcomes)
{
    std::map<std::pair<std::string, std::string>, Stats> stats;
    for (const auto& o : outcomes) {
        // operator[] creates an empty Stats the first time a pair turns up. Each outcome is added
        // twice, to its own group and to "all", so the whole-corpus figures weigh every file alike
        // and not every group.
        add(stats[{ o.file->group, o.method }], o);
        add(stats[{ "all", o.method }], o);
    }
    return stats;
}

// Takes the size from the first file of the group: 6000 x 4000 in "jpeg" gives "jpeg 24MP". Other
// files of the group may differ in size. A group without outcomes keeps its bare name.
std::string groupLabel(const std::string& group, const std::vector<Outcome>& outcomes)
{
    for (const auto& o : outcomes)
        if (o.file->group == group) {
            // The height is cast before the multiplication, so the pixel count of a very large
            // picture cannot overflow an int.
            const double mp = o.file->width * static_cast<double>(o.file->height) / 1e6;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %.0fMP", group.c_str(), mp);
            return buf;
        }
    return group;
}

// The statuses as read_qr_status_ffi numbers them (QR_READ_*).
constexpr const char* kStatusNames[]
    = { "found", "no code", "unreadable", "file", "unsupported", "damaged", "too large" };
// Has to equal the number of names above: it bounds the index in statusName() and sizes the
// counters of printStatuses(), whose header is printed from the names.
constexpr int kStatuses = 7;

// The baselines' -1 falls outside the range and prints as a dash.
std::string statusName(int status)
{
    return status >= 0 && status < kStatuses ? kStatusNames[status] : "-";
}

// Picks the methods that get a row in the status table, by the prefix of their name.
bool isLibrary(const std::string& method)
{
    return method.rfind("lib-", 0) == 0 || method.rfind("first-", 0) == 0;
}

// Keeps the order of first appearance, so the tables follow the outcomes; iterating the map of
// collect() would sort the groups by name.
std::vector<std::string> groupsOf(const std::vector<Outcome>& outcomes)
{
    std::vector<std::string> groups;
    for (const auto& o : outcomes)
        if (std::find(groups.begin(), groups.end(), o.file->group) == groups.end()) groups.push_back(o.file->group);
    return groups;
}

double sum(const std::vector<double>& v)
{
    double total = 0;
    for (double x : v)
        total += x;
    return total;
}

} // namespace

void printTable(std::ostream& out, const std::vector<std::string>& methods, const std::vector<Outcome>& outcomes)
{
    const auto stats = collect(outcomes);
    std::vector<std::string> groups = groupsOf(outcomes);
    groups.push_back("all");

    char line[256];
    // The column widths are repeated in the row formats below, for the text cells and the timed
    // cells alike; a change here has to be made there too.
    std::snprintf(line, sizeof line, "%-16s %-10s %5s %5s %5s %6s %8s %5s %4s %9s %7s %8s %7s %7s %7s\n", "format",
        "method", "files", "codes", "found", "rate%", "rate%>=3", "wrong", "fail", "steady ms", "p90 ms", "no-code",
        "cpu ms", "cold ms", "peak MB");
    // The rule is one character shorter than the header string, which ends in a newline.
    out << line << std::string(std::string(line).size() - 1, '-') << '\n';
    // Turns a figure into text first, because a dash and a number cannot share one %f conversion.
    // An empty v means there was no data, which the 0 from median() would hide.
    auto orDash = [](char* buf, size_t size, const char* format, const std::vector<double>& v, double value) {
        if (v.empty())
            std::snprintf(buf, size, "%s", "-");
        else
            std::snprintf(buf, size, format, value);
    };
    for (const auto& group : groups) {
        const std::string label = group == "all" ? "all (whole)" : groupLabel(group, outcomes);
        for (const auto& method : methods) {
            const auto it = stats.find({ group, method });
            // A method that was not run on this group gets no row.
            if (it == stats.end()) continue;
            const Stats& s = it->second;
            // The whole corpus mixes formats and sizes, so its row leaves the time cells blank and
            // gives just the counts and the peak.
            const bool timed = group != "all";
            if (method.rfind("floor", 0) == 0) // decodes only; nothing to detect
                std::snprintf(line, sizeof line, "%-16s %-10s %5d %5s %5s %6s %8s %5s %4d ", label.c_str(),
                    method.c_str(), s.files, "-", "-", "-", "-", "-", s.failed);
            else
                std::snprintf(line, sizeof line, "%-16s %-10s %5d %5d %5d %6.1f %8.1f %5d %4d ", label.c_str(),
                    method.c_str(), s.files, s.codes, s.found, s.rate(), s.readableRate(), s.wrong, s.failed);
            out << line;
            if (timed) {
                char steady[16], p90[16], noCode[16], cpu[16];
                orDash(steady, sizeof steady, "%.1f", s.steadyMs, median(s.steadyMs));
                orDash(p90, sizeof p90, "%.1f", s.steadyMs, percentile(s.steadyMs, 0.9));
                orDash(noCode, sizeof noCode, "%.1f", s.steadyNoCodeMs, median(s.steadyNoCodeMs));
                orDash(cpu, sizeof cpu, "%.1f", s.steadyCpuMs, median(s.steadyCpuMs));
                // Cold time and peak have no dash: when no run completed, median() and maxOf()
                // give 0 and the row shows 0.0.
                std::snprintf(line, sizeof line, "%9s %7s %8s %7s %7.1f %7.1f\n", steady, p90, noCode, cpu,
                    median(s.wallMs), maxOf(s.peakMb));
            } else {
                std::snprintf(line, sizeof line, "%9s %7s %8s %7s %7s %7.1f\n", "", "", "", "", "", maxOf(s.peakMb));
            }
            out << line;
        }
        out << '\n';
    }
    out << "rate%: codes read with the right text; rate%>=3: the same over codes whose smallest module is at\n"
           "least 3 px at 1500 px; wrong: a different text (also on photos without a code).\n"
           "steady ms/p90/cpu: wall time (median, 90th percentile) and user+system time of one read in the\n"
           "bench's long-lived process, fastest of the passes, as an application reads a folder; no-code: the\n"
           "steady median over photos without a code. cold ms: the median read in a fresh child process, which\n"
           "first faults in every page it touches. peak MB: the largest resident size of one read's child.\n"
           "The floor only decodes (it finds nothing by design). zbarimg runs as a program per file, so it has\n"
           "only a cold time, program start included.\n";
}

void printStatuses(std::ostream& out, const std::vector<std::string>& methods, const std::vector<Outcome>& outcomes)
{
    char line[256];
    out << "\nHow the library's reads ended (read_qr_status_ffi's status), files per status\n";
    std::snprintf(line, sizeof line, "%-16s %-10s", "format", "method");
    out << line;
    for (const char* name : kStatusNames) {
        std::snprintf(line, sizeof line, " %11s", name);
        out << line;
    }
    out << '\n';
    for (const auto& group : groupsOf(outcomes)) {
        for (const auto& method : methods) {
            if (!isLibrary(method)) continue;
            // The braces set every counter to zero for each new row.
            std::array<int, kStatuses> counts {};
            int files = 0;
            for (const auto& o : outcomes)
                if (o.file->group == group && o.method == method && o.sample.completed) {
                    ++files;
                    // A status outside the table goes into no column, yet the file has been
                    // counted, so its row is still printed.
                    if (o.sample.status >= 0 && o.sample.status < kStatuses) ++counts[size_t(o.sample.status)];
                }
            if (files == 0) continue;
            std::snprintf(line, sizeof line, "%-16s %-10s", groupLabel(group, outcomes).c_str(), method.c_str());
            out << line;
            for (int count : counts) {
                std::snprintf(line, sizeof line, " %11d", count);
                out << line;
            }
            out << '\n';
        }
    }
}

void printBombs(std::ostream& out, const std::vector<Outcome>& outcomes)
{
    std::vector<const CorpusFile*> files;
    // The outcomes name a file once per method; the search keeps one entry for each, in order of
    // first appearance.
    for (const auto& o : outcomes)
        if (o.file->group == "bombs" && std::find(files.begin(), files.end(), o.file) == files.end())
            files.push_back(o.file);
    if (files.empty()) return;
    char line[256];
    out << "\nDecompression bombs and oversized files: one read in a fresh child (cold ms, peak MB)\n";
    std::snprintf(line, sizeof line, "%-30s %8s %6s | %-11s %8s %8s %8s | %-11s %8s %8s %8s\n", "file", "file MB", "MP",
        "1500 status", "ms", "cpu ms", "peak MB", "0 status", "ms", "cpu ms", "peak MB");
    out << line;
    for (const CorpusFile* f : files) {
        const Sample* fast = nullptr;
        const Sample* full = nullptr;
        for (const auto& o : outcomes)
            if (o.file == f) {
                // These point into outcomes, which does not change here. A method that was not run
                // leaves its pointer null, and the row then shows a dash and zeros.
                if (o.method == "lib-1500") fast = &o.sample;
                if (o.method == "lib-0") full = &o.sample;
            }
        std::error_code error;
        const double fileMb = double(std::filesystem::file_size(f->path, error)) / (1024 * 1024);
        // Gives a dash when the method was not run, the named status when the read completed, and
        // otherwise the reason it failed, such as "timeout".
        auto status = [](const Sample* s) {
            return !s ? std::string("-") : s->completed ? statusName(s->status) : s->failure;
        };
        std::snprintf(line, sizeof line, "%-30s %8.1f %6.1f | %-11s %8.1f %8.1f %8.1f | %-11s %8.1f %8.1f %8.1f\n",
            f->name.c_str(), fileMb, f->width * double(f->height) / 1e6, status(fast).c_str(), fast ? fast->wallMs : 0,
            fast ? fast->cpuMs : 0, fast ? fast->peakKb / 1024.0 : 0, status(full).c_str(), full ? full->wallMs : 0,
            full ? full->cpuMs : 0, full ? full->peakKb / 1024.0 : 0);
        out << line;
    }
}

// Prints a line for each target whose methods have results. One that lacks them is left out, not
// reported as missed, so a partial run gives a shorter list.
void printTargets(std::ostream& out, const std::vector<Outcome>& outcomes)
{
    const auto stats = collect(outcomes);
    // Null also when every run of the pair failed: the medians would then be 0, and a ratio built
    // on them would mean nothing.
    auto get = [&](const std::string& group, const std::string& method) -> const Stats* {
        const auto it = stats.find({ group, method });
        return it == stats.end() || it->second.wallMs.empty() ? nullptr : &it->second;
    };
    char line[256];
    // Writes into the shared line buffer, while detail has a buffer of its own, because it is the
    // source of this very snprintf().
    auto verdict = [&](const char* what, bool ok, const char* detail) {
        std::snprintf(line, sizeof line, "  [%s] %-58s %s\n", ok ? "met " : "MISS", what, detail);
        out << line;
    };
    char detail[160];
    out << "\nTargets\n";
    const Stats* lib = get("jpeg", "lib-1500");
    const Stats* floor = get("jpeg", "floor-1500");
    const Stats* plain = get("jpeg", "plain");
    const Stats* zbar = get("jpeg", "zbarimg");
    // Speed is judged on wall time and, because a shared machine inflates wall
    // time, on CPU time too (the readers measured here are single-threaded,
    // zbarimg's ImageMagick may not be).
    // Judged on the steady state (zbarimg has only its per-program time); the
    // cold ratio, every read in a fresh process, is shown beside it.
    auto ratio = [](const Stats* a, const Stats* b) {
        // First the wall ratio, then the CPU ratio. timeMs() is chosen for each side by itself, so
        // a steady time can be set against a per-program time.
        return std::pair { median(a->timeMs()) / median(b->timeMs()), median(a->timeCpuMs()) / median(b->timeCpuMs()) };
    };
    // Judges a divided by b. With atMost the ratio may not exceed the bound (library over floor,
    // 1.25); without it the ratio has to reach the bound, so the slower method is passed first.
    // Plain at 400 ms and the library at 80 ms give 5.00, which meets 4.
    auto speed = [&](const char* what, const Stats* a, const Stats* b, bool atMost, double bound, const char* unit) {
        const auto r = ratio(a, b);
        const double cold = median(a->wallMs) / median(b->wallMs);
        const bool wallOk = atMost ? r.first <= bound : r.first >= bound;
        const bool cpuOk = atMost ? r.second <= bound : r.second >= bound;
        // Both clocks have to pass for "met". When just one does, the line is a miss and the
        // detail says which clock passed.
        std::snprintf(detail, sizeof detail, "wall %.2f%s, cpu %.2f%s (cold %.2f)%s", r.first, unit, r.second, unit,
            cold, wallOk == cpuOk ? "" : (cpuOk ? "  (met on cpu time)" : "  (met on wall time)"));
        verdict(what, wallOk && cpuOk, detail);
    };
    if (lib && floor) speed("24 MP JPEG, default mode <= 1.25x the scaled-decode floor", lib, floor, true, 1.25, "x");
    if (lib && plain) {
        speed("24 MP JPEG, default mode >= 4x faster than the plain path", plain, lib, false, 4, "x");
        // This rate counts only codes with modules of at least kReadableModulePx, so smaller codes
        // that either method reads do not affect the verdict.
        std::snprintf(detail, sizeof detail, "%.1f%% vs plain %.1f%% (%d codes)", lib->readableRate(),
            plain->readableRate(), lib->readable);
        verdict("24 MP JPEG, default rate >= plain on modules >= 3 px", lib->readableRate() >= plain->readableRate(),
            detail);
    }
    if (lib && zbar) speed("24 MP JPEG, default mode >= 20x faster than zbarimg", zbar, lib, false, 20, "x");
    const Stats* acc = get("all", "lib-0");
    const Stats* allPlain = get("all", "plain");
    const Stats* allZbar = get("all", "zbarimg");
    if (acc && (allPlain || allZbar)) {
        // One baseline is enough to judge by; an absent one enters the maximum as 0 and so cannot
        // raise the bar.
        const double best = std::max(allPlain ? allPlain->rate() : 0.0, allZbar ? allZbar->rate() : 0.0);
        std::snprintf(detail, sizeof detail, "%.1f%% vs best %.1f%% (plain %.1f%%, zbarimg %.1f%%)", acc->rate(), best,
            allPlain ? allPlain->rate() : 0.0, allZbar ? allZbar->rate() : 0.0);
        verdict("Maximize Accuracy rate >= best of plain, zbarimg (whole)", acc->rate() >= best, detail);
    }
    for (const char* method : { "lib-1500", "lib-0" }) {
        if (const Stats* s = get("jpeg", method)) {
            // Takes the largest and not the median, since a memory limit has to hold for each
            // read.
            std::snprintf(detail, sizeof detail, "%.1f MB (largest of %zu reads)", maxOf(s->peakMb), s->peakMb.size());
            const std::string what = std::string("peak memory of one 24 MP read < 150 MB (") + method + ")";
            verdict(what.c_str(), maxOf(s->peakMb) < 150, detail);
        }
    }
    // The shoot (a card every tenth photo, a third of them small) and the
    // small cards alone: every card Maximize Accuracy finds.
    for (const char* group : { "shoot", "small-cards" }) {
        // Sets of files and not counts, because the question below is which cards were found, not
        // how many.
        std::set<const CorpusFile*> foundByDefault, foundByFirstLook, foundByAccuracy;
        int cards = 0;
        for (const auto& o : outcomes) {
            if (o.file->group != group || o.file->expected.empty()) continue;
            const bool hit = o.sample.completed && o.sample.text == o.file->expected;
            if (o.method == "lib-1500" && hit) foundByDefault.insert(o.file);
            if (o.method == "first-1500" && hit) foundByFirstLook.insert(o.file);
            // Cards are counted on this method's outcomes alone, so a photo is not counted again
            // for the other methods. If it was not run, cards stays 0 and the group is skipped.
            if (o.method == "lib-0") {
                ++cards;
                if (hit) foundByAccuracy.insert(o.file);
            }
        }
        if (cards == 0) continue;
        int missed = 0;
        // Only a card that Maximize Accuracy found can be missed. If it finds 18 and the default
        // mode 17, one of them outside those 18, missed is 2 and not 1. Cards that neither finds
        // do not count.
        for (const CorpusFile* f : foundByAccuracy)
            missed += foundByDefault.count(f) == 0;
        std::snprintf(detail, sizeof detail, "Maximize Accuracy %zu of %d cards; default %zu (first look alone %zu)",
            foundByAccuracy.size(), cards, foundByDefault.size(), foundByFirstLook.size());
        const std::string what = std::string(group) + ": the default mode finds every card Maximize Accuracy finds";
        verdict(what.c_str(), missed == 0, detail);
    }
    if (const Stats* after = get("shoot", "lib-1500")) {
        // The ratio below divides steady sums, so both methods need steady times; without them the
        // line is left out.
        if (const Stats* before = get("shoot", "first-1500"); before && after->hasSteady() && before->hasSteady()) {
            // Sums the whole shoot because a median would not show extra time spent on a minority
            // of the photos.
            const double ratio = sum(after->steadyMs) / sum(before->steadyMs);
            std::snprintf(detail, sizeof detail, "%.0f ms vs %.0f ms for the whole shoot: %.3fx (cold %.3fx)",
                sum(after->steadyMs), sum(before->steadyMs), ratio, sum(after->wallMs) / sum(before->wallMs));
            verdict("shoot: the default mode <= 1.2x its first look alone", ratio <= 1.2, detail);
        }
    }
    // The bound belongs to the method: 64 MB for the default mode, 300 MB for limit 0. It is
    // compared as a double and cut to an int just for the text.
    for (const auto& [method, bound] : { std::pair { "lib-1500", 64.0 }, std::pair { "lib-0", 300.0 } }) {
        if (const Stats* s = get("bombs", method)) {
            std::snprintf(detail, sizeof detail, "largest %.1f MB over %zu files", maxOf(s->peakMb), s->peakMb.size());
            const std::string what = std::string("bombs: peak memory of one read < ") + std::to_string(int(bound))
                + " MB (" + method + ")";
            verdict(what.c_str(), maxOf(s->peakMb) < bound, detail);
        }
    }
    if (const Stats* s = get("bombs", "lib-0")) {
        // A fresh child per read, as the peak memory is measured; on CPU time
        // too, because a shared machine inflates wall time.
        const bool wallOk = maxOf(s->wallMs) < 3000, cpuOk = maxOf(s->cpuMs) < 3000;
        std::snprintf(detail, sizeof detail, "slowest: wall %.0f ms, cpu %.0f ms, in a fresh child%s", maxOf(s->wallMs),
            maxOf(s->cpuMs), wallOk == cpuOk ? "" : (cpuOk ? "  (met on cpu time)" : "  (met on wall time)"));
        verdict("bombs: every read at limit 0 answers within 3 s", wallOk && cpuOk, detail);
    }
    if (const Stats* raw = get("raw-preview", "lib-1500")) {
        // Taken from the steady times where there are any, with the cold maximum shown beside
        // them. As the maximum is judged, a single slow file misses the target.
        const double wall = maxOf(raw->timeMs()), cpu = maxOf(raw->timeCpuMs());
        std::snprintf(detail, sizeof detail, "slowest: wall %.1f ms, cpu %.1f ms (cold: slowest %.1f ms)", wall, cpu,
            maxOf(raw->wallMs));
        verdict("RAW from the embedded preview < 100 ms", wall < 100 && cpu < 100, detail);
    }
}

// One row per outcome, without any folding, so the tables can be worked out again from it. Failed
// runs are included, with 0 under completed and the reason in the last column.
void writeCsv(const std::string& path, const std::vector<Outcome>& outcomes)
{
    std::ofstream out(path);
    out << "file,group,method,expected,got,status,module_px_1500,completed,wall_ms,cpu_ms,steady_ms,steady_cpu_ms,"
           "peak_kb,failure\n";
    // Usual CSV quoting: the field is wrapped in quotes and each quote inside is doubled, so a"b
    // becomes "a""b". A code's text may hold commas or line breaks and still stays one field.
    auto quoted = [](const std::string& s) {
        std::string q = "\"";
        for (char c : s)
            q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    // The fields have to keep the order of the header line. Just the expected and the read text
    // are quoted; the other fields are written as they are.
    for (const auto& o : outcomes)
        out << o.file->name << ',' << o.file->group << ',' << o.method << ',' << quoted(o.file->expected) << ','
            << quoted(o.sample.text) << ',' << statusName(o.sample.status) << ',' << o.file->modulePx1500 << ','
            << o.sample.completed << ',' << o.sample.wallMs << ',' << o.sample.cpuMs << ',' << o.sample.steadyMs << ','
            << o.sample.steadyCpuMs << ',' << o.sample.peakKb << ',' << o.sample.failure << '\n';
}

} // namespace bench
