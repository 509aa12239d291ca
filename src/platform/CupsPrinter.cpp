#include "platform/CupsPrinter.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Charset.h"
#include "base/LibraryFunctions.h"
#include "platform/PosixPlatform.h"

namespace rezepta {

namespace {

constexpr const char* kJobTitle = "Rezepta";

// The functions of the CUPS client library that a job uses. The program
// loads the library when it first prints, not at start-up: most sessions
// never print, and the library with what it pulls in (TLS, Kerberos, DNS-SD)
// takes a few megabytes.
struct CupsCalls {
    decltype(&::cupsServer) server;
    decltype(&::ippPort) port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) connect;
    decltype(&::httpClose) close;
    decltype(&::cupsGetNamedDest) namedDest;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsCreateJob) createJob;
    decltype(&::cupsStartDocument) startDocument;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsFinishDocument) finishDocument;
    decltype(&::cupsCancelJob2) cancelJob;
};

// Nullopt when `library` cannot be loaded or lacks one of the functions.
std::optional<CupsCalls> loadCups(const char* library) {
    return loadFunctions<CupsCalls>(library, [](void* handle, CupsCalls& c) {
        return allBound({
            bindFunction(handle, "cupsServer", c.server),
            bindFunction(handle, "ippPort", c.port),
            bindFunction(handle, "cupsEncryption", c.encryption),
            bindFunction(handle, "httpConnect2", c.connect),
            bindFunction(handle, "httpClose", c.close),
            bindFunction(handle, "cupsGetNamedDest", c.namedDest),
            bindFunction(handle, "cupsFreeDests", c.freeDests),
            bindFunction(handle, "cupsCreateJob", c.createJob),
            bindFunction(handle, "cupsStartDocument", c.startDocument),
            bindFunction(handle, "cupsWriteRequestData", c.writeRequestData),
            bindFunction(handle, "cupsFinishDocument", c.finishDocument),
            bindFunction(handle, "cupsCancelJob2", c.cancelJob),
        });
    });
}

class CupsJob final : public TextOutput {
public:
    CupsJob(const CupsCalls& cups, http_t* http, std::string destination, int job)
        : cups_(cups),
          http_(http),
          destination_(std::move(destination)),
          job_(job),
          utf8_(kBlockSize + kBlockSize / 4) {}

    ~CupsJob() override { close(); }

    // Gathers the lines as UTF-8, in one buffer for the whole job.
    void write(std::string_view bytes) override {
        if (failed_ || closed_) {
            return;
        }
        const std::size_t room = gathered_ + 3 * bytes.size();
        if (utf8_.size() < room) {
            utf8_.resize(room);
        }
        gathered_ =
            static_cast<std::size_t>(oemToUtf8(bytes, utf8_.data() + gathered_) - utf8_.data());
        if (gathered_ >= kBlockSize) {
            flush();
        }
    }

    // Sends the lines gathered so far as one block of the document.
    bool flush() override {
        if (!failed_ && !closed_ && gathered_ > 0) {
            failed_ =
                cups_.writeRequestData(http_, utf8_.data(), gathered_) != HTTP_STATUS_CONTINUE;
        }
        gathered_ = 0;
        return !failed_;
    }

    bool failed() const override { return failed_; }

    bool close() override {
        if (closed_) {
            return !failed_;
        }
        flush();
        closed_ = true;
        if (failed_) {
            cups_.finishDocument(http_, destination_.c_str());
            cups_.cancelJob(http_, destination_.c_str(), job_, 0);
        } else if (cups_.finishDocument(http_, destination_.c_str()) != IPP_STATUS_OK) {
            failed_ = true;
        }
        cups_.close(http_);
        return !failed_;
    }

private:
    // Each block is a chunk of the HTTP request, sent in three writes and
    // followed by a look for the server's answer: few large blocks cost
    // fewer calls than many small ones.
    static constexpr std::size_t kBlockSize = 64 * 1024;

    CupsCalls cups_;
    http_t* http_;
    std::string destination_;
    int job_;
    // The first gathered_ bytes are the lines not yet sent.
    std::vector<char> utf8_;
    std::size_t gathered_ = 0;
    bool failed_ = false;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<TextOutput> openCupsPrinter(const char* library) {
    const std::optional<CupsCalls> loaded = loadCups(library);
    if (!loaded) {
        return nullptr;
    }
    const CupsCalls& cups = *loaded;
    http_t* http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(),
                                1, 5000, nullptr);
    if (http == nullptr) {
        return nullptr;
    }
    cups_dest_t* dest = cups.namedDest(http, nullptr, nullptr);
    if (dest == nullptr) {
        cups.close(http);
        return nullptr;
    }
    const std::string destination = dest->name;
    cups.freeDests(1, dest);
    const int job = cups.createJob(http, destination.c_str(), kJobTitle, 0, nullptr);
    if (job == 0) {
        cups.close(http);
        return nullptr;
    }
    if (cups.startDocument(http, destination.c_str(), job, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        cups.cancelJob(http, destination.c_str(), job, 0);
        cups.close(http);
        return nullptr;
    }
    return std::make_unique<CupsJob>(cups, http, destination, job);
}

std::unique_ptr<TextOutput> PosixPlatform::openPrinter() {
    return openCupsPrinter();
}

}  // namespace rezepta
