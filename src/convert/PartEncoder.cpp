/*
 * Worker threads encode parts from a queue while the caller takes the results in the order of
 * add(). The first started_ jobs of the queue belong to threads, the rest wait for one. mutex_
 * guards the queue and its flags but is free during the encoding itself. One thread at a time
 * should call takeOldest(), since a finished job wakes a single waiter.
 */
#include "convert/PartEncoder.h"

#include "base/Require.h"

namespace rezepta::convert {

std::size_t itemsOf(const ReadResult& input) {
    return input.recipes.size() + input.records.records.size();
}

EncodedPart encodePart(Part& part) {
    EncodedPart encoded;
    encoded.notes = std::move(part.notes);
    const ReadResult& input = *part.input;
    const std::size_t recipes = input.recipes.size();
    for (std::size_t i = part.begin; i < part.end; ++i) {
        if (i < recipes) {
            part.encoder->add(input.recipes[i], encoded.bytes, encoded.notes);
        } else {
            // With 3 recipes, item 4 is records[1].
            part.encoder->addRecord(input.records.records[i - recipes], input.records.category,
                                    encoded.bytes, encoded.notes);
        }
    }
    encoded.recipes = part.end - part.begin;
    return encoded;
}

PartEncoder::PartEncoder(unsigned threads) {
    // Without a thread takeOldest() would wait forever.
    REZEPTA_REQUIRE(threads > 0);
    for (unsigned i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

PartEncoder::~PartEncoder() {
    {
        // Set under the lock, so that a worker about to sleep cannot miss it. Parts being encoded
        // are finished before join() returns, as their threads still write to jobs_.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    added_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void PartEncoder::add(Part part) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(part), {}, {}, false});
    }
    added_.notify_one();
}

std::size_t PartEncoder::waiting() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

EncodedPart PartEncoder::takeOldest() {
    std::unique_lock lock(mutex_);
    REZEPTA_REQUIRE(!jobs_.empty());
    encoded_.wait(lock, [&] { return jobs_.front().done; });
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The indexes move down by one with the front gone: 3 started of 5 become 2 of 4, and the next
    // to start is the same job.
    --started_;
    lock.unlock();
    if (job.thrown) {
        std::rethrow_exception(job.thrown);
    }
    return std::move(job.encoded);
}

void PartEncoder::work() {
    for (;;) {
        Job* job = nullptr;
        Part part;
        {
            std::unique_lock lock(mutex_);
            added_.wait(lock, [&] { return stopping_ || started_ < jobs_.size(); });
            if (stopping_) {
                return;
            }
            // A deque's elements stay where they are while others are added
            // or taken at its ends, and this one is taken once it is done.
            job = &jobs_[started_++];
            part = std::move(job->part);
        }
        EncodedPart encoded;
        std::exception_ptr thrown;
        try {
            // An exception leaving the thread's function would end the program, so it travels in
            // the job to takeOldest().
            encoded = encodePart(part);
        } catch (...) {
            thrown = std::current_exception();
        }
        {
            // Once done is set and the lock released, takeOldest() may remove the job, so the
            // pointer must not be used after this block.
            const std::lock_guard lock(mutex_);
            job->encoded = std::move(encoded);
            job->thrown = thrown;
            job->done = true;
        }
        encoded_.notify_one();
        // The input goes with its last part, here, while the part is written.
    }
}

}  // namespace rezepta::convert
