// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EntryErrors.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// Finds the error text of each entry in three steps. Entries are first grouped by offset and size,
// and one of each group is queued; worker threads then decode the queue; last, each entry copies
// the answer of its group. Refused entries are not decoded and keep their refusal as the error.
std::vector<std::string> EntryErrors(std::span<const std::uint8_t> file,
                                     const IconListing& listing) {
    const std::size_t count = listing.Entries.size();
    std::vector<std::string> errors(count);
    // The entry whose decoding answers for each one: the first with its bytes.
    std::vector<std::size_t> answeredBy(count);
    std::vector<std::size_t> decoded;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> firstWith;
    for (std::size_t i = 0; i < count; ++i) {
        const IconEntryInfo& info = listing.Entries[i];
        answeredBy[i] = i;
        if (!info.Refusal.empty()) continue;
        const auto [first, added] = firstWith.try_emplace({info.Offset, info.Size}, i);
        answeredBy[i] = first->second;
        if (added) decoded.push_back(i);
    }

    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        try {
            // The shared counter gives each position to one thread, so writes to errors fall on
            // different elements and need no lock.
            for (std::size_t k = next++; k < decoded.size(); k = next++)
                errors[decoded[k]] = ReadIconEntry(file, decoded[k]).Error;
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            // Moves the counter to the end so that the other threads take no more work.
            next = decoded.size();
        }
    };
    // The calling thread is one of the helpers, so the loop below starts at 1.
    const std::size_t helpers =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), decoded.size());
    std::vector<std::jthread> threads;
    for (std::size_t t = 1; t < helpers; ++t) threads.emplace_back(work);
    work();
    // Clearing joins the threads; only then may failure and errors be read without a lock.
    threads.clear();
    if (failure) std::rethrow_exception(failure);

    for (std::size_t i = 0; i < count; ++i) {
        const IconEntryInfo& info = listing.Entries[i];
        // An answering entry is never later than i, and copying its own answer leaves it
        // unchanged, so filling in place is sound.
        errors[i] = !info.Refusal.empty() ? info.Refusal : errors[answeredBy[i]];
    }
    return errors;
}
