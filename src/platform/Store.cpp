/*
 * Keeps named integers in memory or in a text file, behind one static entry point. A file store
 * loads once on construction, answers reads from its map and rewrites the whole file on each
 * SetInt. The file is a fixed first line followed by key=value lines with encoded keys. Parsing is
 * all or nothing: one bad line discards the values and sets a flag that makes the next save move
 * the old file aside first. Store forwards to the store given to Use, or to a memory store when
 * there is none.
 */
#include "platform/Store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Log.hpp"

namespace mt {

namespace {

// Load compares the first line with this text exactly, so changing it makes existing files count
// as damaged.
constexpr std::string_view header = "# mindtrio progress v1";

bool IsPlainKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

// Keys are written with every other byte as %XX, so '=', '#', line breaks and the like can never
// break the line format.
std::string EncodeKey(std::string_view key) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : key) {
        if (IsPlainKeyChar(c)) {
            out += c;
        } else {
            // char may be signed, and without the cast a byte above 0x7F could give a negative
            // index into hex. As an example, '=' is 0x3D and becomes "%3D".
            auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

// Lower-case digits are accepted too, although EncodeKey writes upper case; -1 marks a character
// that is no hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> DecodeKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsPlainKeyChar(c)) {
            out += c;
            continue;
        }
        // Two characters must follow the '%', so "%4" is refused while "%41" decodes to 'A'. Raw
        // characters that EncodeKey would have escaped are refused as well.
        if (c != '%' || i + 2 >= text.size()) return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own increment then steps past the '%'.
        i += 2;
    }
    return out;
}

// Writes all of `data`, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data, so the rest is kept for the next round.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no failure; the same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Syncing a file does not by itself make its directory entry durable, so the folder is opened
    // and synced in its own right.
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

// ---- MemoryStore

int32_t MemoryStore::GetInt(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

void MemoryStore::SetInt(const std::string& key, int32_t value) { values[key] = value; }

bool MemoryStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

std::map<std::string, int32_t> MemoryStore::All() const { return values; }

// ---- FileStore

FileStore::FileStore(std::filesystem::path folderPath)
    : folder(std::move(folderPath)), file(folder / "progress.txt") {
    // The path is ready here because folder is declared before file, and members are initialised
    // in that order.
    Load();
}

int32_t FileStore::GetInt(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

void FileStore::SetInt(const std::string& key, int32_t value) {
    // Memory is updated before the save, so the new value can be read even when the disk write
    // fails.
    values[key] = value;
    // A folder that failed once is tried again on every write: a full disk may have room later.
    bool saved = Save();
    // Warns only when saving goes from working to failing. Further failures stay silent until a
    // save has succeeded again.
    if (!saved && writable) {
        Log::Warning("Cannot save progress in " + folder.string() + " (" + saveError +
                     "); progress is kept only until the game ends");
    }
    writable = saved;
}

bool FileStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

std::map<std::string, int32_t> FileStore::All() const { return values; }

void FileStore::Load() {
    values.clear();
    damaged = false;
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        // Present or not, we cannot tell: treat it as damaged, so the next save keeps it aside first.
        damaged = true;
        Log::Warning("Cannot read the progress file " + file.string() + " (" + ec.message() +
                     "); starting from defaults");
        return;
    }
    if (!std::filesystem::exists(status)) return;  // first run

    auto fail = [&](const std::string& reason) {
        // Lines before the bad one may already have been stored; clearing them prevents a
        // half-loaded state.
        values.clear();
        damaged = true;
        Log::Warning("The progress file " + file.string() + " is damaged (" + reason +
                     "); starting from defaults. Before progress is next saved it is moved aside as " +
                     file.filename().string() + ".corrupt");
    };

    std::optional<std::string> read =
        std::filesystem::is_regular_file(status) ? ReadWhole(file) : std::nullopt;
    if (!read) {
        fail("it cannot be read");
        return;
    }
    const std::string& text = *read;

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool sawHeader = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break is still read as a full line.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != header) {
                fail("unknown first line");
                return;
            }
            sawHeader = true;
            continue;
        }
        if (line.empty()) continue;
        // The first '=' is the separator, since one inside a key is written as %3D.
        auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail("line " + std::to_string(lineNumber) + " is not key=value");
            return;
        }
        auto key = DecodeKey(line.substr(0, equals));
        auto number = line.substr(equals + 1);
        int32_t value = 0;
        auto [ptr, err] = std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars reports a number outside 32 bits through err, while "12x" stops early and
        // leaves ptr short of the end. Leading spaces and a plus sign are not accepted either.
        if (!key || number.empty() || err != std::errc() || ptr != number.data() + number.size()) {
            fail("line " + std::to_string(lineNumber) +
                 " has a bad key or a value that is not a 32-bit number");
            return;
        }
        // emplace leaves an existing entry alone and reports false. Keys are compared after
        // decoding, so "a" and "%61" count as the same key.
        if (!values.emplace(*key, value).second) {
            fail("line " + std::to_string(lineNumber) + " repeats a key");
            return;
        }
    }
    // Only a file of zero bytes gets here without the header, as a wrong first line has already
    // returned.
    if (!sawHeader) fail("the file is empty");
}

bool FileStore::Save() {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is not an error, so this is reached only when it cannot be made
    // or checked.
    if (ec) {
        saveError = ec.message();
        return false;
    }

    if (damaged) {
        // Keep the damaged file for the player (or us) to look at; never overwrite an older one.
        std::filesystem::path aside = file;
        aside += ".corrupt";
        // symlink_status does not follow links, so even a dangling link counts as a taken name.
        // The names tried are ".corrupt", ".corrupt.1", ".corrupt.2" and so on.
        for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
            aside = file;
            aside += ".corrupt." + std::to_string(n);
        }
        // ENOENT means the file has gone in the meantime; there is nothing left to preserve, and
        // saving can go on.
        if (::rename(file.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            saveError = "the damaged file cannot be moved aside: " + ErrnoText();
            return false;
        }
        Log::Info("The damaged progress file was kept as " + aside.string());
        // Cleared only after the move, so a failed move is tried again at the next save and the
        // damaged file is not overwritten.
        damaged = false;
    }

    std::string content(header);
    content += '\n';
    // The map iterates in key order, so equal values produce an identical file.
    for (const auto& [key, value] : values) {
        content += EncodeKey(key);
        content += '=';
        content += std::to_string(value);
        content += '\n';
    }

    std::string temp = (folder / "progress.txt.XXXXXX").string();
    // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        saveError = ErrnoText();
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete content.
    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when writing
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(name.data(), file.c_str()) == 0;
    if (!ok) {
        saveError = ErrnoText();
        ::unlink(name.data());
        return false;
    }
    // The rename is only durable once the folder itself is on disk.
    SyncFolder(folder);
    return true;
}

std::optional<std::filesystem::path> FileStore::DefaultFolder() {
    auto absoluteEnv = [](const char* name) -> std::optional<std::filesystem::path> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        std::filesystem::path path(value);
        // A relative value is treated like an unset one, so a relative XDG_DATA_HOME falls through
        // to HOME.
        if (!path.is_absolute()) return std::nullopt;
        return path;
    };
    if (auto data = absoluteEnv("XDG_DATA_HOME")) return *data / "mindtrio";
    if (auto home = absoluteEnv("HOME")) return *home / ".local" / "share" / "mindtrio";
    return std::nullopt;
}

// ---- Store

namespace {

// Returns a reference to the pointer itself, which lets Use assign through it.
IStore*& CurrentStore() {
    static IStore* current = nullptr;
    return current;
}

MemoryStore& FallbackStore() {
    static MemoryStore store;
    return store;
}

}  // namespace

IStore& Store::Current() {
    IStore* current = CurrentStore();
    return current != nullptr ? *current : FallbackStore();
}

// Only the pointer is kept, so the caller owns the store and must keep it alive until another one,
// or nullptr, is set.
void Store::Use(IStore* store) { CurrentStore() = store; }

int32_t Store::GetInt(const std::string& key) { return Current().GetInt(key); }

void Store::SetInt(const std::string& key, int32_t value) { Current().SetInt(key, value); }

bool Store::HasKey(const std::string& key) { return Current().HasKey(key); }

}  // namespace mt
