// flumen-simserver: the stand-in test server, or with --rallyhub the stand-in
// Rallyhub with its wireless endpoints.
//
// Its options are in kUsage below.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "flumen/logging/Logger.h"
#include "SimServer.h"

namespace {

constexpr const char* kAddress = "127.0.0.1";

// These defaults stand for options not given. Port 0 lets the system pick a free port, which the
// ready line then reports.
struct Options {
    unsigned port = 0;
    Corvane::Logging::LogLevel logLevel = Corvane::Logging::WARNING;
    Flumen::Sim::SimRole role = Flumen::Sim::SimRole::TestServer;
};

constexpr const char* kUsage =
    "usage: flumen-simserver [--rallyhub] [--port N] [--log-level LEVEL]\n"
    "\n"
    "A stand-in test server to run programs against. It listens on 127.0.0.1\n"
    "only, prints \"listening on 127.0.0.1:<port>\" as its first line, and runs\n"
    "until SIGINT (Ctrl-C) or SIGTERM.\n"
    "\n"
    "options:\n"
    "  --rallyhub         be a stand-in Rallyhub with wireless endpoints instead\n"
    "  --port N           the TCP port to listen on (default 0: a free port)\n"
    "  --log-level LEVEL  TRACE, INFO, WARNING, ERROR or CRITICAL (default WARNING);\n"
    "                     log records go to standard error\n"
    "  -h, --help         print this help and exit\n"
    "  --version          print the version and exit\n";

// Exits with status 2, which tells a wrong command line apart from a failure to listen (status 1
// in main).
[[noreturn]] void Refuse(const std::string& problem) {
    std::cerr << "flumen-simserver: " << problem << "\n"
              << "usage: flumen-simserver [--rallyhub] [--port N] [--log-level LEVEL] (--help for more)\n";
    std::exit(2);
}

// Exits with status 0 as soon as --help or --version is seen, so arguments after it are never
// checked.
[[noreturn]] void Answer(const std::string& text) {
    std::cout << text << std::flush;
    std::exit(0);
}

// Arguments are read left to right, and a repeated option keeps its last value. --port and
// --log-level consume the next argument. For example, "--port 80x" stops strtoul at 'x' and
// "--port 70000" exceeds 65535; both exit with status 2.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") Answer(kUsage);
        if (argument == "--version") Answer("flumen-simserver " + Flumen::Sim::ServiceConfig{}.version + "\n");
        if (argument == "--rallyhub") {
            options.role = Flumen::Sim::SimRole::Rallyhub;
            continue;
        }
        if (argument != "--port" && argument != "--log-level")
            Refuse((argument.starts_with("-") ? "unknown option " : "unexpected argument ") + argument);
        if (i + 1 >= argc) Refuse("missing value after " + argument);
        const std::string value = argv[++i];
        if (argument == "--port") {
            char* end = nullptr;
            const unsigned long port = std::strtoul(value.c_str(), &end, 10);
            // The empty check is needed because strtoul on "" returns 0 and leaves end at the
            // terminator, which would otherwise pass as port 0.
            if (value.empty() || *end != '\0' || port > 65535) Refuse("not a port number: " + value);
            options.port = static_cast<unsigned>(port);
        } else {
            try {
                options.logLevel = Corvane::Logging::ParseLogLevel(value);
            } catch (const std::exception&) {
                Refuse("not a log level: " + value);
            }
        }
    }
    return options;
}

// The static mutex keeps records written by different threads from interleaving on standard error,
// and std::endl flushes each one.
void LogToStandardError(Corvane::Logging::LogLevel threshold) {
    static std::mutex mutex;
    Corvane::Logging::Logger::Instance().setFlushFunction([](const Corvane::Logging::LogRecord& record) {
        std::lock_guard lock(mutex);
        std::cerr << Corvane::Logging::ToString(record.first) << " " << record.second << std::endl;
    });
    Corvane::Logging::Detail::SetTreshold(threshold);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    LogToStandardError(options.logLevel);

    // Batched replies build bodies of megabytes: kept in the heap, their pages
    // are reused from one reply to the next instead of mapped and faulted in
    // again each time.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // With the trim threshold at 256 MiB, freed memory at the top of the heap is kept between
    // replies instead of being handed back.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);

    // The signals are taken by one thread that waits for them; every other
    // thread (made after this point) has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must come before any thread is made, because new threads inherit this mask. Otherwise
    // SIGINT or SIGTERM could land on a thread that does not block it and end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Flumen::Sim::SimConfig config = Flumen::Sim::SimConfig::Default();
    config.role = options.role;
    Flumen::Sim::SimServer sim(std::move(config));
    std::atomic<bool> serving{true};
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // serving is false only after run has returned, when main itself sent the SIGTERM, so stop
        // is never called on a finished server.
        if (serving) sim.stop();
    });

    int status = 0;
    try {
        // run blocks until stop. The callback gets the port actually bound, so with --port 0 the
        // printed line is how callers learn it, and the flush makes it visible at once through a
        // pipe.
        sim.run(kAddress, static_cast<std::uint16_t>(options.port), [](std::uint16_t port) {
            std::printf("listening on %s:%u\n", kAddress, static_cast<unsigned>(port));
            std::fflush(stdout);
        });
    } catch (const std::exception& e) {
        std::cerr << "flumen-simserver: cannot listen on " << kAddress << ":" << options.port << ": " << e.what()
                  << std::endl;
        status = 1;
    }
    // Cleared before the signal is sent, so the waiter sees it and skips stop.
    serving = false;
    // Wakes the waiter when the server ended for another reason.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    Corvane::Logging::Logger::Instance().setFlushFunction({});
    return status;
}
