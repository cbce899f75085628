/*
 * Measures reads in forked children and brings the results back over pipes as raw bytes. The
 * one-shot measurements fork a child per call, drain its pipe to the end of the stream and only
 * then reap it, while a Worker keeps one child alive and trades an item number for a Timing on
 * each request. Parent and child are the same program image, so numbers and structs cross the pipe
 * without any encoding.
 */
#include "Isolated.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

double msOf(const timeval& tv)
{
    return tv.tv_sec * 1000.0 + tv.tv_usec / 1000.0;
}

// RUSAGE_SELF covers all threads of this process but not its children, so the difference of two
// calls is what the process itself spent in between.
double cpuMsNow()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return msOf(ru.ru_utime) + msOf(ru.ru_stime);
}

// Used in the children only, where a failed write can do no more than end the process with status
// 3. One write() may take fewer bytes than asked, hence the loop.
void writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) _exit(3);
        p += n;
        size -= static_cast<size_t>(n);
    }
}

std::string readAll(int fd)
{
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// The request that ends a Worker's child.
constexpr size_t kStop = SIZE_MAX;

// Exactly `size` bytes, or false at the end of the stream or on an error.
bool readExactly(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Waits for the child; records its peak memory and, when a signal ended it, why.
// Returns its exit status, or -1 when it did not exit normally.
int reap(pid_t pid, Sample& sample, rusage& ru)
{
    int status = 0;
    // An interrupted wait starts over; ru receives this child's usage.
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) { }
    sample.peakKb = ru.ru_maxrss;
    if (WIFSIGNALED(status)) {
        // Overrides a flag set earlier: a child can deliver its whole result and still be killed
        // before it exits.
        sample.completed = false;
        sample.failure = WTERMSIG(status) == SIGALRM ? "timeout" : std::string("signal ") + strsignal(WTERMSIG(status));
        return -1;
    }
    return WEXITSTATUS(status);
}

// pid stays -1 when the pipe or the fork failed, which callers test before they reap.
struct ChildRun
{
    pid_t pid = -1;
    std::string output; // all the child wrote to its pipe
};

// Forks a child that runs body(pipe's write end) and exits; collects what it
// wrote. A child still running after timeoutSeconds gets SIGALRM.
ChildRun runChild(int timeoutSeconds, const std::function<void(int)>& body)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    run.pid = fork();
    if (run.pid == 0) {
        close(fds[0]);
        // A pending alarm survives execvp(), so the limit also holds for an outside program.
        alarm(static_cast<unsigned>(timeoutSeconds));
        body(fds[1]);
        // _exit() skips the stdio flush, so output buffered before the fork is not written a
        // second time by the child.
        _exit(0);
    }
    // The parent's copy of the write end has to go first, or readAll() would never see the end of
    // the stream.
    close(fds[1]);
    // Drained before reaping: a child with more output than the pipe holds would block in write()
    // while the parent waited for its exit.
    if (run.pid > 0) run.output = readAll(fds[0]);
    close(fds[0]);
    return run;
}

} // namespace

Timing timeHere(const std::function<void()>& read)
{
    const double cpu0 = cpuMsNow();
    const auto t0 = std::chrono::steady_clock::now();
    read();
    const auto t1 = std::chrono::steady_clock::now();
    return { std::chrono::duration<double, std::milli>(t1 - t0).count(), cpuMsNow() - cpu0 };
}

Worker::Worker(std::function<void(size_t item)> body)
{
    // A worker that died must not take the bench with it on the next request.
    std::signal(SIGPIPE, SIG_IGN);
    int requests[2], replies[2];
    if (pipe(requests) != 0) return;
    if (pipe(replies) != 0) {
        close(requests[0]);
        close(requests[1]);
        return;
    }
    _pid = fork();
    if (_pid == 0) {
        close(requests[1]);
        close(replies[0]);
        size_t item = 0;
        while (readExactly(requests[0], &item, sizeof item) && item != kStop) {
            const Timing timing = timeHere([&] { body(item); });
            writeAll(replies[1], &timing, sizeof timing);
        }
        _exit(0);
    }
    close(requests[0]);
    close(replies[1]);
    _requests = requests[1];
    _replies = replies[0];
    if (_pid < 0) {
        close(_requests);
        close(_replies);
        // -1 in both marks a worker without a child: time() answers nullopt and the destructor
        // closes nothing.
        _requests = _replies = -1;
    }
}

Worker::~Worker()
{
    // Workers forked later hold this pipe's write end too, so closing it
    // would not end the child: it is told to stop.
    if (_requests >= 0) {
        const size_t stop = kStop;
        (void)write(_requests, &stop, sizeof stop); // a dead child needs no telling
        close(_requests);
    }
    if (_replies >= 0) close(_replies);
    if (_pid > 0) {
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) { }
    }
}

std::optional<Timing> Worker::time(size_t item)
{
    if (_requests < 0) return std::nullopt;
    Timing timing;
    if (write(_requests, &item, sizeof item) != static_cast<ssize_t>(sizeof item)
        || !readExactly(_replies, &timing, sizeof timing)) {
        // Makes the failure permanent: later calls stop at the first check, and the destructor
        // sends no stop request.
        close(_requests);
        _requests = -1;
        return std::nullopt;
    }
    return timing;
}

Sample measureInProcess(const std::function<Reading()>& read, int timeoutSeconds)
{
    Sample sample;
    const ChildRun run = runChild(timeoutSeconds, [&](int fd) {
        Reading reading;
        const Timing timing = timeHere([&] {
            try {
                reading = read();
            } catch (...) {
                // Nothing has been written yet, so the parent sees too short an output and learns
                // the reason from status 2.
                _exit(2);
            }
        });
        const double times[2] = { timing.wallMs, timing.cpuMs };
        // The fixed part, both times and then the status, goes first; the text runs to the end of
        // the stream and so needs no length.
        writeAll(fd, times, sizeof times);
        writeAll(fd, &reading.status, sizeof reading.status);
        writeAll(fd, reading.text.data(), reading.text.size());
    });
    if (run.pid < 0) {
        sample.failure = "fork";
        return sample;
    }
    double times[2] = { 0, 0 };
    if (run.output.size() >= sizeof times + sizeof sample.status) {
        std::memcpy(times, run.output.data(), sizeof times);
        std::memcpy(&sample.status, run.output.data() + sizeof times, sizeof sample.status);
        sample.completed = true;
        sample.wallMs = times[0];
        sample.cpuMs = times[1];
        sample.text = run.output.substr(sizeof times + sizeof sample.status);
    } else {
        sample.failure = "no result";
    }
    rusage ru {};
    // Reaped last, so that a signal or an exception replaces the vaguer "no result".
    if (reap(run.pid, sample, ru) == 2) sample.failure = "exception";
    return sample;
}

Sample measureProgram(const std::vector<std::string>& argv, int timeoutSeconds)
{
    Sample sample;
    const auto t0 = std::chrono::steady_clock::now();
    const ChildRun run = runChild(timeoutSeconds, [&](int fd) {
        dup2(fd, STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp() failed; 127 is also the shell's status for a command it
        // cannot find.
        _exit(127);
    });
    if (run.pid < 0) {
        sample.failure = "fork";
        return sample;
    }
    sample.completed = true;
    rusage ru {};
    // Other non-zero statuses still count as completed: zbarimg exits with one when it finds no
    // code.
    if (reap(run.pid, sample, ru) == 127) {
        sample.completed = false;
        sample.failure = argv[0] + " not found";
    }
    sample.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    sample.cpuMs = msOf(ru.ru_utime) + msOf(ru.ru_stime);
    // Without a newline find() gives npos, and substr() then takes the whole output.
    sample.text = run.output.substr(0, run.output.find('\n'));
    return sample;
}

} // namespace bench
