#pragma once

// A private X server (Xvfb) on a display number that the server picks itself
// among the free ones (-displayfd), listening on its local socket only. The
// server ends when the object goes away.

#include <optional>
#include <string>

#include "ChildProcess.h"

namespace rezepta::e2e {

class VirtualDisplay {
public:
    // Starts `xvfb` (an absolute path), its messages going to `logFile`, and
    // waits until it accepts clients. Nullopt, with `error` set, when it did
    // not come up within ten seconds.
    static std::optional<VirtualDisplay> start(const std::string& xvfb, const std::string& logFile,
                                               std::string* error);

    VirtualDisplay(VirtualDisplay&&) = default;
    VirtualDisplay& operator=(VirtualDisplay&&) = default;
    // Ends the server with SIGTERM, so that it removes its socket and lock.
    ~VirtualDisplay() { server_.terminate(std::chrono::seconds(5)); }

    // The value for DISPLAY, such as ":93".
    const std::string& name() const { return name_; }

private:
    VirtualDisplay(ChildProcess server, std::string name)
        : server_(std::move(server)), name_(std::move(name)) {}

    ChildProcess server_;
    std::string name_;
};

}  // namespace rezepta::e2e
