#include "chopping_units.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "reasons.h"
#include "record_reader.h"
#include "screen_one.h"
#include "voral/screen_chopping.h"

namespace voral::batch {

namespace {

// The keys of the first count chains.
std::vector<chain_key> keys_of(const std::vector<chopping_chain>& chains, std::size_t count,
                               const std::vector<std::uint64_t>& id_keys) {
    std::vector<chain_key> keys;
    keys.reserve(count);
    for (std::size_t k = 0; k < count; ++k) keys.emplace_back(id_keys[k], chains[k].line);
    return keys;
}

// A block's chains' keys found where its worker did not read them first (a block never
// screened, or not yet), from its lines' ids where the format allows; none when there
// is no memory for them.
std::vector<chain_key> keys_of(const chopping_block& lines, const chopping_options& reading) noexcept {
    try {
        return chopping_block_keys(lines, reading);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

// The blocks of one table told in order, whichever thread reads each: the chains of the
// blocks told, to tell a chain of a later block that comes back (with the first line it
// had), and their count, the place of the next block's first chain. A block is told by
// its worker once read, with the blocks before it that are not told yet (read there,
// without the lock, if their own workers have not read them yet), or, never screened (a
// shard's blocks before its own, those of a run that stopped), as it is dropped.
class table_history {
public:
    void add(table_block& b) {
        const std::lock_guard lock(m_);
        pending_.emplace(b.index, &b);
    }

    // Tells every block up to b, b included, that is not told yet; keys, when given, are
    // b's chains' as its worker read them.
    void tell_through(table_block& b, std::optional<std::vector<chain_key>> keys = std::nullopt) {
        std::unique_lock lock(m_);
        const bool on_worker = keys.has_value();
        if (!b.told && !b.keys && keys) b.keys = std::move(keys);
        while (!b.told && !pending_.empty()) {
            const auto first = pending_.begin();
            if (on_worker && !first->second->keys) {
                read_outside(lock, first->first);
            } else {
                tell(*first->second);
                pending_.erase(first);
            }
        }
        if (!b.told) tell(b);
    }

private:
    // The keys of the block at index, found from a copy of its lines without the lock:
    // read under it, a block its own worker is still reading held up every worker
    // behind it. Its worker may hand its chains in meanwhile, or its owner drop it.
    void read_outside(std::unique_lock<std::mutex>& lock, std::size_t index) {
        const table_block& front = *pending_.at(index);
        const chopping_block lines = front.lines;
        const std::shared_ptr<const chopping_options> reading = front.reading;
        lock.unlock();
        std::vector<chain_key> keys = keys_of(lines, *reading);
        lock.lock();
        const auto at = pending_.find(index);
        if (at != pending_.end() && !at->second->keys) at->second->keys = std::move(keys);
    }

    void tell(table_block& b) {
        if (!b.keys) b.keys = keys_of(b.lines, *b.reading);
        b.first_place = chains_;
        b.chains = b.keys->size();
        chains_ += b.chains;
        // The history's slots are read some chains ahead, so that their waits on memory
        // overlap, under the lock every worker takes.
        constexpr std::size_t ahead = 16;
        const std::vector<chain_key>& keys = *b.keys;
        for (std::size_t k = 0; k < std::min(ahead, keys.size()); ++k) seen_.prefetch(keys[k].first);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (k + ahead < keys.size()) seen_.prefetch(keys[k + ahead].first);
            const auto& [key, line] = keys[k];
            if (key == 0) continue;
            const std::optional<int> earlier = seen_.find_or_add(key, line);
            if (earlier && *earlier < b.lines.line) b.back.emplace_back(k, *earlier);
        }
        b.told = true;
        b.keys.reset();
    }

    std::mutex m_;
    std::map<std::size_t, table_block*> pending_;
    finished_chains seen_;
    std::size_t chains_ = 0;
};

table_block::~table_block() {
    if (history) history->tell_through(*this);
}

namespace {

// A chain line of some kilobytes holds hundreds of domains; far longer is no table.
constexpr std::size_t max_chopping_line = 1024 * 1024;

// The table read as the engine reads it: overlaps are judged by screen_chopping on the
// chain's numbering, not by number here.
chopping_options reading_options(const screen_options& options, const std::string& source) {
    chopping_options o = options.table.reading;
    o.check_overlaps = false;
    o.chain_id = chopping_file_chain(source);
    return o;
}

// A table read ahead on a thread of its own must be a file, which ends.
bool regular_file(const std::string& source) {
    std::error_code e;
    return source != "-" && std::filesystem::is_regular_file(source, e);
}

class chopping_units : public unit_reader {
public:
    chopping_units(const std::string& source, const screen_options& options, std::size_t block_bytes)
        : in_(source, no_limits),
          lines_(in_, '\n', max_chopping_line, regular_file(source)),
          stream_(reading_options(options, source), options.table.detect, in_.name()),
          block_bytes_(block_bytes) {}

    // A line that cannot be read (one over the bound) ends the table: the blocks cut
    // before it are given first, then its error is thrown.
    std::optional<input_unit> next() override {
        while (ready_.empty() && !ended_) {
            if (!cut_more()) {
                ended_ = true;
                try {
                    for (chopping_block& b : stream_.cut_finish()) ready_.push_back(std::move(b));
                } catch (const read_error&) {
                    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
                    throw;
                }
            }
        }
        if (ready_.empty()) {
            if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
            return std::nullopt;
        }
        if (!reading_) reading_ = std::make_shared<const chopping_options>(stream_.options());
        input_unit unit;
        unit.block = std::make_shared<table_block>();
        table_block& b = *unit.block;
        b.lines = std::move(ready_.front());
        ready_.pop_front();
        b.reading = reading_;
        b.index = blocks_++;
        b.history = history_;
        history_->add(b);
        // What its rows repeat is about the block's text (each chain's id, a few times),
        // against which the engine foresees their bytes.
        unit.text = b.lines.text;
        unit.line = static_cast<std::size_t>(b.lines.line);
        return unit;
    }

private:
    // The blocks the next line ends, or the next lines once the stream takes text by the
    // block (then lines are not cut out one by one); false at the end of the stream or at
    // a line that cannot be read.
    bool cut_more() {
        std::string_view text;
        const bool by_block = stream_.cuts_text();
        const int first = static_cast<int>(lines_.number()) + 1;
        if (!read_text(text, by_block)) return false;
        for (chopping_block& b :
             by_block ? stream_.cut_text(text, first, block_bytes_) : stream_.cut(text, first, block_bytes_))
            ready_.push_back(std::move(b));
        return true;
    }

    // The next line of the stream (or lines, by_block), false at its end or at a line that
    // cannot be read.
    bool read_text(std::string_view& r, bool by_block) {
        try {
            return by_block ? lines_.next_records(r) : lines_.next(r);
        } catch (const read_error&) {
            failure_ = std::current_exception();
        }
        return false;
    }

    input_stream in_;
    record_reader lines_;
    chopping_stream stream_;
    std::size_t block_bytes_;
    std::shared_ptr<const chopping_options> reading_;
    std::shared_ptr<table_history> history_ = std::make_shared<table_history>();
    std::size_t blocks_ = 0;
    std::exception_ptr failure_;
    std::deque<chopping_block> ready_;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options) {
    return open_choppings(source, options, table_block_bytes);
}

std::unique_ptr<unit_reader> open_choppings(const std::string& source, const screen_options& options,
                                            std::size_t block_bytes) {
    return std::make_unique<chopping_units>(source, options, block_bytes);
}

std::size_t read_chopping_unit(input_unit& unit, std::vector<chopping_chain>& chains) {
    table_block& b = *unit.block;
    std::size_t count = 0;
    try {
        std::vector<std::uint64_t> id_keys;
        count = read_chopping_block(b.lines, *b.reading, chains, &id_keys);
        b.history->tell_through(b, keys_of(chains, count, id_keys));
    } catch (const std::bad_alloc&) {
        b.history->tell_through(b);
        throw;
    }
    for (const auto& [k, earlier] : b.back) {
        chopping_chain& c = chains[k];
        c.error = chain_comes_back(c.id, c.line, earlier);
        c.domains.clear();
        c.long_chain.clear();
    }
    return count;
}

std::vector<chopping_chain> read_chopping_unit(input_unit& unit) {
    std::vector<chopping_chain> chains;
    chains.resize(read_chopping_unit(unit, chains));
    return chains;
}

namespace {

// A worker's chains of its last block, which its next block is read into: their domains'
// records and strings are filled again rather than made anew for every chain.
std::vector<chopping_chain>& worker_chains() {
    thread_local std::vector<chopping_chain> chains;
    return chains;
}

// The records of a block of far more chains or domains than a block holds (some hundred
// chains) are not kept for the next: a worker holds no more than a block's worth.
void keep_or_free(std::vector<chopping_chain>& chains) {
    constexpr std::size_t chains_kept = 4096;
    constexpr std::size_t domains_kept = std::size_t(1) << 16;
    std::size_t domains = 0;
    for (const chopping_chain& c : chains) domains += c.domains.size();
    if (chains.size() > chains_kept || domains > domains_kept) std::vector<chopping_chain>().swap(chains);
}

}  // namespace

void screen_chopping_unit(input_unit&& unit, std::size_t, const numbering_lookup& lookup, const screen_options& options,
                          std::vector<screen_row>& out) {
    std::vector<chopping_chain>& chains = worker_chains();
    std::size_t count = 0;
    try {
        count = read_chopping_unit(unit, chains);
    } catch (const std::bad_alloc&) {
        // No memory for the block's chains: one ERROR row for it, named by its first line.
        std::vector<chopping_chain>().swap(chains);
        unit.text.resize(std::min(unit.text.find('\n'), unit.text.size()));
        out.push_back(error_row(std::move(unit.text), "", out_of_memory(), options));
        out.back().place = unit.block->first_place;
        return;
    }
    out.reserve(out.size() + count);
    for (std::size_t k = 0; k < count; ++k) {
        out.push_back(screen_chopping_chain(chains[k], lookup, options));
        out.back().place = unit.block->first_place + k;
    }
    keep_or_free(chains);
}

}  // namespace voral::batch
