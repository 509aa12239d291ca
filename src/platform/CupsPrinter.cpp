#include "platform/CupsPrinter.h"

#include <cups/cups.h>

#include <string>

#include "base/Charset.h"
#include "platform/PosixPlatform.h"

namespace rezepta {

namespace {

constexpr const char* kJobTitle = "Rezepta";

class CupsJob final : public TextOutput {
public:
    CupsJob(http_t* http, std::string destination, int job)
        : http_(http), destination_(std::move(destination)), job_(job) {}

    ~CupsJob() override { close(); }

    void write(std::string_view bytes) override {
        if (failed_ || closed_) {
            return;
        }
        buffer_ += bytes;
        if (buffer_.size() >= kBlockSize) {
            flush();
        }
    }

    // Sends the lines gathered so far as one block of the document.
    bool flush() override {
        if (!failed_ && !closed_ && !buffer_.empty()) {
            const std::string utf8 = oemToUtf8(buffer_);
            failed_ = cupsWriteRequestData(http_, utf8.data(), utf8.size()) != HTTP_STATUS_CONTINUE;
        }
        buffer_.clear();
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
            cupsFinishDocument(http_, destination_.c_str());
            cupsCancelJob2(http_, destination_.c_str(), job_, 0);
        } else if (cupsFinishDocument(http_, destination_.c_str()) != IPP_STATUS_OK) {
            failed_ = true;
        }
        httpClose(http_);
        return !failed_;
    }

private:
    static constexpr std::size_t kBlockSize = 16 * 1024;

    http_t* http_;
    std::string destination_;
    int job_;
    std::string buffer_;
    bool failed_ = false;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<TextOutput> openCupsPrinter() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr) {
        return nullptr;
    }
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (dest == nullptr) {
        httpClose(http);
        return nullptr;
    }
    const std::string destination = dest->name;
    cupsFreeDests(1, dest);
    const int job = cupsCreateJob(http, destination.c_str(), kJobTitle, 0, nullptr);
    if (job == 0) {
        httpClose(http);
        return nullptr;
    }
    if (cupsStartDocument(http, destination.c_str(), job, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(http, destination.c_str(), job, 0);
        httpClose(http);
        return nullptr;
    }
    return std::make_unique<CupsJob>(http, destination, job);
}

std::unique_ptr<TextOutput> PosixPlatform::openPrinter() {
    return openCupsPrinter();
}

}  // namespace rezepta
