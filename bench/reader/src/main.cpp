// bench_reader: the QR reader library against independent baselines on the
// generated corpus (bench/reader/make_corpus.sh). Prints one table; never a test.
#include "Baselines.h"
#include "Isolated.h"
#include "Manifest.h"
#include "Report.h"

#if VELMORA_BENCH_HAS_LIBRARY
#include "QrReader.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using bench::CorpusFile;
using bench::Sample;

struct Method
{
    std::string name;
    bool cheap; // repeated --repeat times, the fastest run kept
    std::function<bool(const CorpusFile&)> applies;
    std::function<Sample(const CorpusFile&)> run;
    // The read itself, to time it in this process too; null for programs.
    std::function<bench::Reading(const CorpusFile&)> read;
};

// A method whose read runs in-process: timed both in a fresh child and here.
Method inProcess(std::string name, bool cheap, std::function<bool(const CorpusFile&)> applies,
    std::function<bench::Reading(const CorpusFile&)> read, int timeout)
{
    auto isolated = [=](const CorpusFile& f) { return bench::measureInProcess([&] { return read(f); }, timeout); };
    return { std::move(name), cheap, std::move(applies), isolated, read };
}

struct Options
{
    std::string corpus = "bench/corpus";
    std::set<std::string> methods;
    std::set<std::string> formats;
    std::set<std::string> groups;
    int maxPerGroup = 0;
    int repeat = 1;
    int timeoutSeconds = 120;
    std::string csv;
};

std::set<std::string> splitCommas(const std::string& s)
{
    std::set<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.insert(item);
    return out;
}

void usage()
{
    std::cerr << "usage: bench_reader [--corpus DIR] [--methods lib-1500,first-1500,lib-0,plain,zbarimg,floor-1500]\n"
                 "                    [--formats jpeg,png,...] [--groups shoot,bombs,...] [--max-per-format N]\n"
                 "                    [--repeat N]\n"
                 "                    [--timeout SECONDS] [--csv FILE]\n";
}

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--corpus")
            o.corpus = value();
        else if (a == "--methods")
            o.methods = splitCommas(value());
        else if (a == "--formats")
            o.formats = splitCommas(value());
        else if (a == "--groups")
            o.groups = splitCommas(value());
        else if (a == "--max-per-format")
            o.maxPerGroup = std::stoi(value());
        else if (a == "--repeat")
            o.repeat = std::max(1, std::stoi(value()));
        else if (a == "--timeout")
            o.timeoutSeconds = std::stoi(value());
        else if (a == "--csv")
            o.csv = value();
        else
            return false;
    }
    return true;
}

std::vector<Method> allMethods(int timeout)
{
    auto any = [](const CorpusFile&) { return true; };
    std::vector<Method> methods;
#if VELMORA_BENCH_HAS_LIBRARY
    auto library = [](int limit, bool closerLook) {
        return [=](const CorpusFile& f) {
            const qrreader::ReadOutcome outcome = qrreader::readQrStatusFromFile(f.path, limit, { closerLook });
            return bench::Reading { outcome.text, static_cast<int>(outcome.status) };
        };
    };
    methods.push_back(inProcess("lib-1500", true, any, library(1500, true), timeout));
    // The default mode without its closer look at small codes: what that look costs.
    methods.push_back(inProcess(
        "first-1500", true, [](const CorpusFile& f) { return f.format == "jpeg"; }, library(1500, false), timeout));
    methods.push_back(inProcess("lib-0", false, any, library(0, true), timeout));
#else
    std::cerr << "note: built without the QR reader library (no target qr_reader_core): baselines only\n";
#endif
    methods.push_back(inProcess(
        "plain", false, [](const CorpusFile& f) { return bench::plainPathSupports(f.format); },
        [](const CorpusFile& f) { return bench::Reading { bench::plainPath(f.path, f.format) }; }, timeout));
    methods.push_back({ "zbarimg", false, any,
        [=](const CorpusFile& f) { return bench::measureProgram(bench::zbarimgCommand(f.path), timeout); }, {} });
    methods.push_back(inProcess(
        "floor-1500", true, [](const CorpusFile& f) { return f.format == "jpeg"; },
        [](const CorpusFile& f) { return bench::Reading { bench::scaledDecodeFloor(f.path, 1500) }; }, timeout));
    return methods;
}

// Keeps the fastest of several runs: on a shared machine the slow ones
// measure the neighbours, not the reader.
Sample bestOf(const Method& m, const CorpusFile& f, int repeat)
{
    Sample best = m.run(f);
    for (int i = 1; i < repeat && best.completed; ++i) {
        Sample s = m.run(f);
        if (!s.completed) return s;
        best.peakKb = std::max(best.peakKb, s.peakKb);
        if (s.wallMs < best.wallMs) {
            s.peakKb = best.peakKb;
            best = s;
        }
    }
    return best;
}

// Reads the file once so every method finds it in the page cache.
void warm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) { }
}

// Times every in-process read again, keeping the fastest of `passes` per file.
// Each method reads in a long-lived child of its own (a Worker): after the
// first files its allocator and libraries are warm, as in an application
// reading a folder with that method, and no method inherits a heap that
// another has grown. (A fresh child per read instead faults in every page it
// touches, which on a virtual machine can cost more than the decode.) The
// methods take turns on each file, so a busy spell slows all of them alike;
// whoever reads a file first finds its bytes in no CPU cache, so the first
// turn rotates from file to file and from pass to pass. A pass goes over all
// files before repeating one. Reads that failed in their child are not
// repeated here.
void steadyPasses(const std::vector<Method>& methods, std::vector<bench::Outcome>& outcomes, int passes)
{
    std::map<std::string, std::unique_ptr<bench::Worker>> workers;
    for (const Method& m : methods)
        if (m.read)
            workers[m.name] = std::make_unique<bench::Worker>(
                [&outcomes, read = m.read](size_t i) { (void)read(*outcomes[i].file); });
    // The outcomes of one file are consecutive.
    std::vector<std::vector<size_t>> perFile;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (i == 0 || outcomes[i].file != outcomes[i - 1].file) perFile.emplace_back();
        if (workers.count(outcomes[i].method) && outcomes[i].sample.completed) perFile.back().push_back(i);
    }
    for (int pass = 0; pass < passes; ++pass) {
        std::cerr << "steady state, pass " << pass + 1 << "/" << passes << '\n';
        for (size_t f = 0; f < perFile.size(); ++f) {
            const std::vector<size_t>& turns = perFile[f];
            for (size_t k = 0; k < turns.size(); ++k) {
                bench::Outcome& o = outcomes[turns[(f + size_t(pass) + k) % turns.size()]];
                const std::optional<bench::Timing> t = workers[o.method]->time(size_t(&o - outcomes.data()));
                if (t && (o.sample.steadyMs == 0 || t->wallMs < o.sample.steadyMs)) {
                    o.sample.steadyMs = t->wallMs;
                    o.sample.steadyCpuMs = t->cpuMs;
                }
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    try {
        if (!parse(argc, argv, opt)) {
            usage();
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        usage();
        return 2;
    }
    std::vector<CorpusFile> files;
    try {
        files = bench::readManifest(opt.corpus);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }

    std::vector<Method> methods;
    for (auto& m : allMethods(opt.timeoutSeconds))
        if (opt.methods.empty() || opt.methods.count(m.name)) methods.push_back(std::move(m));
    std::vector<std::string> methodNames;
    for (const auto& m : methods)
        methodNames.push_back(m.name);

    std::vector<const CorpusFile*> chosen;
    std::map<std::string, int> perGroup;
    for (const auto& f : files)
        if ((opt.formats.empty() || opt.formats.count(f.format)) && (opt.groups.empty() || opt.groups.count(f.group))
            && (opt.maxPerGroup == 0 || perGroup[f.group]++ < opt.maxPerGroup))
            chosen.push_back(&f);

    const Sample idle = bench::measureInProcess([] { return bench::Reading(); }, 10);
    double load[1] = { 0 };
    getloadavg(load, 1);
    std::cout << "bench_reader: " << chosen.size() << " files from " << opt.corpus << ", fastest of " << opt.repeat
              << " for lib-1500/floor; a child doing nothing peaks at " << idle.peakKb / 1024.0
              << " MB; load average at start " << load[0] << " on " << sysconf(_SC_NPROCESSORS_ONLN) << " cores\n";

    std::vector<bench::Outcome> outcomes;
    size_t n = 0;
    for (const CorpusFile* f : chosen) {
        ++n;
        warm(f->path);
        std::cerr << "[" << n << "/" << chosen.size() << "] " << f->name;
        // Methods take turns on each file, so a busy spell on the machine
        // slows all of them alike.
        for (const auto& m : methods) {
            if (!m.applies(*f)) continue;
            const Sample s = bestOf(m, *f, m.cheap ? opt.repeat : 1);
            std::cerr << "  " << m.name << " " << static_cast<int>(s.wallMs) << "ms";
            if (!s.completed)
                std::cerr << " " << s.failure;
            else if (s.text != f->expected && m.name.rfind("floor", 0) != 0)
                std::cerr << (s.text.empty() ? " miss" : " WRONG");
            outcomes.push_back({ f, m.name, s });
        }
        std::cerr << '\n';
    }
    steadyPasses(methods, outcomes, opt.repeat);
    getloadavg(load, 1);
    std::cout << "load average at the end " << load[0] << "\n\n";
    bench::printTable(std::cout, methodNames, outcomes);
    bench::printStatuses(std::cout, methodNames, outcomes);
    bench::printBombs(std::cout, outcomes);
    bench::printTargets(std::cout, outcomes);
    if (!opt.csv.empty()) bench::writeCsv(opt.csv, outcomes);
    return 0;
}
