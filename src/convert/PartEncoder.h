#pragma once

// Encoding one output file on threads beside the one that reads the
// inputs. A part is a run of one input's recipes (or records) with the
// encoder for its place in the file (RecipeEncoder::continuing); parts are
// encoded as threads come free and handed back in the order they were
// given, each with its bytes and notes, so that joining them gives the
// bytes and notes of encoding every recipe in turn.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "convert/Recipe.h"
#include "convert/RecipeEncoder.h"

namespace rezepta::convert {

struct Part {
    std::shared_ptr<const ReadResult> input;
    // The items it takes from the input, its recipes and then its records
    // numbered together from 0.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::unique_ptr<RecipeEncoder> encoder;
    Notes notes;  // the notes that come before the part's own
};

struct EncodedPart {
    std::string bytes;
    Notes notes;
    std::size_t recipes = 0;
};

// The part's bytes and notes, encoded here.
EncodedPart encodePart(Part& part);

// The recipes and records of an input, as Part counts them.
std::size_t itemsOf(const ReadResult& input);

class PartEncoder {
public:
    explicit PartEncoder(unsigned threads);
    // Parts not yet taken are dropped.
    ~PartEncoder();
    PartEncoder(const PartEncoder&) = delete;
    PartEncoder& operator=(const PartEncoder&) = delete;

    void add(Part part);
    // The parts given and not yet taken.
    std::size_t waiting() const;
    // The oldest of them, once it is encoded; what encoding it threw is
    // thrown here. REQUIRES: waiting() > 0.
    EncodedPart takeOldest();

private:
    struct Job {
        Part part;
        EncodedPart encoded;
        std::exception_ptr thrown;
        bool done = false;
    };

    void work();

    mutable std::mutex mutex_;
    std::condition_variable added_;
    std::condition_variable encoded_;
    std::deque<Job> jobs_;     // oldest first
    std::size_t started_ = 0;  // jobs_ taken by a thread, from the front
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rezepta::convert
