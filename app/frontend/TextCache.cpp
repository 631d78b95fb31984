/*
 * Keeps runs in a list ordered by use, with a hash index from key to list node. Finding a run
 * moves it to the front, inserting adds one there, and eviction takes from the back.
 */
#include "frontend/TextCache.h"

#include <algorithm>

namespace fd {

namespace {
std::size_t Cost(const TextCache::Run& run, std::string_view text) {
    // The flat 64 makes empty runs count too: 200 coverage bytes for "abc" cost 267.
    return run.coverage.size() + text.size() + 64;
}
}  // namespace

TextCache::TextCache(std::size_t maxEntries, std::size_t maxBytes)
    : maxEntries_(std::max<std::size_t>(maxEntries, 1)), maxBytes_(maxBytes) {}

const TextCache::Run* TextCache::Find(std::string_view text, int pixelSize, int face) {
    const auto it = index_.find(Key{text, pixelSize, face});
    if (it == index_.end()) return nullptr;
    // Splicing relinks the node without moving it, so the index's iterators stay valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->run;
}

const TextCache::Run& TextCache::Insert(std::string_view text, int pixelSize, int face, Run run) {
    if (const auto it = index_.find(Key{text, pixelSize, face}); it != index_.end()) {
        bytes_ -= Cost(it->second->run, it->second->text);
        entries_.erase(it->second);
        index_.erase(it);
    }
    entries_.push_front(Entry{std::string(text), pixelSize, face, std::move(run)});
    Entry& e = entries_.front();
    // The key views the entry's own copy, since the caller's text may not outlive the call.
    index_.emplace(Key{e.text, pixelSize, face}, entries_.begin());
    bytes_ += Cost(e.run, e.text);
    Evict();
    return e.run;
}

void TextCache::Evict() {
    // The newest run always stays, even when it alone is over the byte budget.
    while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Entry& old = entries_.back();
        bytes_ -= Cost(old.run, old.text);
        // The key views old.text, so this comes before pop_back.
        index_.erase(Key{old.text, old.pixelSize, old.face});
        entries_.pop_back();
    }
}

void TextCache::Clear() {
    index_.clear();
    entries_.clear();
    bytes_ = 0;
}

}  // namespace fd
