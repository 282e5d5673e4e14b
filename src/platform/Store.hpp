#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace mt {

// The persistent integer store: named 32-bit integers, 0 for a key never written.
class IStore {
public:
    virtual ~IStore() = default;
    virtual int32_t GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::map<std::string, int32_t> All() const = 0;
};

class MemoryStore : public IStore {
public:
    int32_t GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int32_t value) override;
    bool HasKey(const std::string& key) const override;
    std::map<std::string, int32_t> All() const override;

private:
    std::map<std::string, int32_t> values;
};

// A store kept in one file ("progress.txt") of a data folder. Every write reaches the disk at once
// and atomically (temp file in the same folder, fsync, rename over the old file, fsync of the
// folder), so a crash at any moment leaves the old or the new values, never a damaged file.
// A file that cannot be read or parsed gives defaults and a warning naming it; it is renamed with
// a ".corrupt" suffix before the next write. A folder that cannot be created or written gives a
// warning and the values live on in memory.
class FileStore : public IStore {
public:
    explicit FileStore(std::filesystem::path folder);
    int32_t GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int32_t value) override;
    bool HasKey(const std::string& key) const override;
    std::map<std::string, int32_t> All() const override;

    const std::filesystem::path& File() const { return file; }
    bool Writable() const { return writable; }

    // $XDG_DATA_HOME/mindtrio, else $HOME/.local/share/mindtrio; nothing when neither is usable.
    static std::optional<std::filesystem::path> DefaultFolder();

private:
    std::filesystem::path folder;
    std::filesystem::path file;
    std::map<std::string, int32_t> values;
    bool writable = true;
    bool damaged = false;   // the file on disk could not be parsed; keep it aside before writing
    std::string saveError;  // why the last save failed, for the warning
    void Load();
    bool Save();
};

// The store the game's rules reach as a static service.
class Store {
public:
    static int32_t GetInt(const std::string& key);
    static void SetInt(const std::string& key, int32_t value);
    static bool HasKey(const std::string& key);
    static IStore& Current();
    static void Use(IStore* store);  // nullptr returns to a process-wide memory store
};

}  // namespace mt
