// One measurement in a child process of its own, so that each read starts
// from the same memory state and its peak resident size is its own; and the
// same read timed in the bench's own process.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// What one read answered: the text, and the library's status beside it
// (-1 for the baselines, which have none).
struct Reading
{
    std::string text;
    int status = -1;
};

struct Sample
{
    bool completed = false; // false: crashed, was killed or timed out
    std::string text; // what the reader returned (its first code)
    int status = -1; // the library's status (QR_READ_*), -1 for the baselines
    double wallMs = 0;
    double cpuMs = 0; // user + system time of the measured part
    long peakKb = 0; // the child's peak resident set (ru_maxrss)
    std::string failure; // why it did not complete
    // The same read in the bench's own long-lived process, after it has read
    // the other files: the steady state of an application that reads a folder
    // on a few long-lived threads. Zero when not measured (zbarimg).
    double steadyMs = 0;
    double steadyCpuMs = 0;
};

// Times read() in this process: wall and user+system time of the call.
struct Timing
{
    double wallMs = 0;
    double cpuMs = 0;
};
Timing timeHere(const std::function<void()>& read);

// A long-lived child process that times reads on request: one per method, so
// that each method's heap is its own (an application reads with one method)
// while the methods still take turns file by file.
class Worker
{
public:
    // Forks the child; body(item) is what it runs for each request.
    explicit Worker(std::function<void(size_t item)> body);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Times read(item) in the child; nullopt once the child has died.
    std::optional<Timing> time(size_t item);

private:
    int _pid = -1;
    int _requests = -1;
    int _replies = -1;
};

// Runs read() in a forked child; times only the call itself.
Sample measureInProcess(const std::function<Reading()>& read, int timeoutSeconds);

// Runs a program; times it from fork to exit and returns the first line of
// its standard output as the text (standard error is discarded).
Sample measureProgram(const std::vector<std::string>& argv, int timeoutSeconds);

} // namespace bench
