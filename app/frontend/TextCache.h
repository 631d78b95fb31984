// A bounded cache of rendered text runs, so that a steady frame draws its labels without
// rasterising any text. A run is the coverage (0..255 per pixel) of one piece of text at one
// output pixel size; colour is applied when the run is drawn, so one run serves every colour.
// When the cache is over its entry or byte budget it drops the least recently used runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fd {

class TextCache {
  public:
    struct Run {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  // width * height, row by row from the top
    };

    TextCache(std::size_t maxEntries, std::size_t maxBytes);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The run for (text, pixelSize, face), marked as most recently used; nullptr when absent.
    // `face` tells the renderer's fonts apart (0 for its only or regular one).
    const Run* Find(std::string_view text, int pixelSize, int face = 0);
    // Stores a run (replacing any run under the same key) and returns it. The returned
    // reference stays valid until the next Insert or Clear.
    const Run& Insert(std::string_view text, int pixelSize, Run run) {
        return Insert(text, pixelSize, 0, std::move(run));
    }
    const Run& Insert(std::string_view text, int pixelSize, int face, Run run);
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

  private:
    struct Key {
        std::string_view text;
        int pixelSize;
        int face;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string_view>{}(k.text) ^
                   (static_cast<std::size_t>(k.pixelSize) *
                    static_cast<std::size_t>(0x9E3779B97F4A7C15ULL)) ^
                   (static_cast<std::size_t>(k.face) << 1U);
        }
    };
    struct Entry {
        std::string text;
        int pixelSize;
        int face;
        Run run;
    };

    void Evict();

    std::size_t maxEntries_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    // Keys view the text held by the list node, which never moves.
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace fd
