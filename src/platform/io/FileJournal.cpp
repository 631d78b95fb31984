/*
 * Changes several files of one directory together by way of a journal that holds all their new
 * bytes. ReplaceFilesTogether finishes any earlier journal, remembers the old contents, writes the
 * new journal, replaces the files and removes the journal last. CompleteFileJournal decodes a
 * journal found on disk and writes its files again, or moves it aside when it does not decode. The
 * journal's presence is the only state that links the two: while it exists, the new bytes are what
 * the next completion will put in place.
 */
#include "platform/io/FileJournal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/io/PrintableText.h"

namespace fd {

namespace {

// "fightdeck journal 1\n", the file count (u32), per file its name's length (u32), the name
// and the byte count (u64) with the bytes, then an FNV-1a hash (u64) of all that came before.
// Numbers are little-endian.
constexpr std::string_view kMagic = "fightdeck journal 1\n";
// Checked when decoding, before any entry is read, so a senseless count is refused at once.
constexpr std::uint32_t kMaxFiles = 16;

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Lowest byte first: 0x0102 written in 4 bytes becomes 02 01 00 00. Cursor::Number reads the same
// order back.
void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A plain file name: it cannot lead the journal's writes out of its directory.
bool PlainName(std::string_view name) {
    // Decoding joins the name to the journal's directory, so a slash or ".." could lead elsewhere,
    // and a NUL would cut the path short when it reaches a system call.
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool Take(std::size_t n) {
        // Since at never passes the end, the subtraction cannot wrap, whereas at + n could
        // overflow with a huge length from a damaged journal.
        if (bytes.size() - at < n) return false;
        at += n;
        return true;
    }
    std::optional<std::uint64_t> Number(int size) {
        const std::size_t from = at;
        if (!Take(static_cast<std::size_t>(size))) return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
            v |= std::uint64_t{bytes[from + i]} << (8 * i);
        }
        return v;
    }
};

// The old bytes of a file, or nothing when there was no file.
std::optional<std::vector<std::uint8_t>> OldBytes(const std::string& path, std::size_t limit) {
    // Refused here because FileExists would call a directory missing and would follow a link, and
    // the undo would then act on the wrong idea of what was there.
    if (IsNonRegularFile(path)) throw IoError(path + ": not a regular file");
    if (!FileExists(path)) return std::nullopt;
    return ReadRegularFile(path, limit);
}

}  // namespace

std::vector<std::uint8_t> EncodeFileJournal(std::span<const FileReplacement> replacements) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    PutNumber(out, replacements.size(), 4);
    for (const FileReplacement& r : replacements) {
        // Only the last part of the path is stored; decoding supplies the directory, so a data
        // folder that was moved as a whole can still complete its journal.
        const std::string name = BaseName(r.path);
        PutNumber(out, name.size(), 4);
        out.insert(out.end(), name.begin(), name.end());
        PutNumber(out, r.bytes.size(), 8);
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    }
    // The hash is computed before PutNumber appends anything, so it covers exactly the bytes in
    // front of it.
    PutNumber(out, Fnv1a(out), 8);
    return out;
}

std::optional<std::vector<FileReplacement>> DecodeFileJournal(std::span<const std::uint8_t> bytes,
                                                              const std::string& directory) {
    // The 12 bytes are the 4 of the count and the 8 of the hash, the least that can follow the
    // magic. This also keeps the subtractions of 8 below from wrapping.
    if (bytes.size() < kMagic.size() + 12 ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 8);
    Cursor tail{bytes, bytes.size() - 8};
    if (tail.Number(8) != Fnv1a(body)) return std::nullopt;
    Cursor c{body, kMagic.size()};
    const auto count = c.Number(4);
    if (!count || *count > kMaxFiles) return std::nullopt;
    std::vector<FileReplacement> files;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto nameSize = c.Number(4);
        const std::size_t nameAt = c.at;
        if (!nameSize || !c.Take(*nameSize)) return std::nullopt;
        const std::string name(reinterpret_cast<const char*>(body.data() + nameAt), *nameSize);
        const auto size = c.Number(8);
        const std::size_t from = c.at;
        if (!PlainName(name) || !size || !c.Take(*size)) return std::nullopt;
        const auto data = body.subspan(from, static_cast<std::size_t>(*size));
        files.push_back({directory + "/" + name, {data.begin(), data.end()}});
    }
    // Bytes left over after the last entry mean that the count and the contents disagree, so the
    // whole journal is refused.
    if (c.at != body.size()) return std::nullopt;
    return files;
}

// Returns false for a damaged journal too, once it is moved aside; true means that a journal was
// played to its end.
bool CompleteFileJournal(const std::string& journalPath) {
    if (IsNonRegularFile(journalPath)) throw IoError(journalPath + ": not a regular file");
    struct stat st {};
    if (::stat(journalPath.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        const int code = errno;
        throw IoError(journalPath + ": cannot be read: " + std::strerror(code), code);
    }
    // No journal this game writes is larger: a larger one is damage, not a save to play.
    const bool tooLarge = static_cast<std::uint64_t>(st.st_size) > kMaxJournalBytes;
    const auto files = tooLarge ? std::nullopt
                                : DecodeFileJournal(ReadRegularFile(journalPath, kMaxJournalBytes),
                                                    DirectoryName(journalPath));
    if (!files) {
        const std::string kept = MoveAside(journalPath);
        Log::Error(PrintableText("the save journal " + journalPath +
                                 " is damaged and was kept as " + kept +
                                 "; the save files stay as they are"));
        return false;
    }
    // The journal goes only after every file is written. If a write throws, it stays and the next
    // call starts again from the first file.
    for (const FileReplacement& f : *files) WriteFileDurably(f.path, f.bytes);
    RemoveFileDurably(journalPath);
    Log::Warning(PrintableText("completed the save that " + journalPath + " held"));
    return true;
}

void ReplaceFilesTogether(const std::string& journalPath,
                          std::span<const FileReplacement> replacements) {
    std::vector<std::optional<std::vector<std::uint8_t>>> old;
    try {
        // Has to come first: the new journal would overwrite the earlier one, and the old bytes
        // read below must be those of a finished change.
        CompleteFileJournal(journalPath);
        for (const FileReplacement& r : replacements) {
            // The journal keeps no directories, so a file from elsewhere would be replayed into
            // the wrong place. The comparison is textual: "data" and "./data" do not match.
            if (DirectoryName(r.path) != DirectoryName(journalPath)) {
                throw IoError(r.path + ": not in the journal's directory " +
                              DirectoryName(journalPath));
            }
            old.push_back(OldBytes(r.path, kMaxJournalBytes));
        }
        const std::vector<std::uint8_t> journal = EncodeFileJournal(replacements);
        if (journal.size() > kMaxJournalBytes) {
            throw IoError(journalPath + ": " + std::to_string(journal.size()) +
                          " bytes to save together, more than the " +
                          std::to_string(kMaxJournalBytes) + " a journal may hold");
        }
        WriteFileDurably(journalPath, journal);
    } catch (const IoError& e) {
        // The new journal is not in place, so none of the replacements has begun and nothing will
        // complete them later.
        throw FileJournalError(e, false);
    }
    std::size_t written = 0;
    try {
        for (; written < replacements.size(); ++written) {
            WriteFileDurably(replacements[written].path, replacements[written].bytes);
        }
    } catch (const IoError& e) {
        // Undo what was replaced, the failed file included (its rename may have happened).
        try {
            // If the second of three files fails, written is 1 and the files at 0 and 1 are
            // restored; the third was never touched. A file that did not exist before is removed
            // again.
            for (std::size_t i = 0; i <= written && i < replacements.size(); ++i) {
                if (old[i]) {
                    WriteFileDurably(replacements[i].path, *old[i]);
                } else {
                    RemoveFileDurably(replacements[i].path);
                }
            }
            // Removed last, so a crash during the undo still leaves a journal that brings every
            // file to its new bytes.
            RemoveFileDurably(journalPath);
        } catch (const IoError&) {
            // Reports the write error that started the undo, not the one that stopped it. The flag
            // is true even if only removing the journal failed, since a journal left behind will
            // be played.
            throw FileJournalError(e, true);
        }
        throw FileJournalError(e, false);
    }
    try {
        RemoveFileDurably(journalPath);
    } catch (const IoError& e) {
        // Every file holds its new bytes: the journal left would only write them again.
        Log::Warning(PrintableText(std::string("a finished save journal stays: ") + e.what()));
    }
}

}  // namespace fd
