/*
 * Stores pictures by name in one ordered map that lasts for the whole run.
 */
#include "platform/Pictures.hpp"

namespace mt {

namespace {

std::map<std::string, Picture, std::less<>>& Registry() {
    static std::map<std::string, Picture, std::less<>> pictures;
    return pictures;
}

}  // namespace

void Pictures::Register(const std::string& name, Picture picture) { Registry()[name] = std::move(picture); }

// The pointer survives later registrations, since map nodes do not move, but not Clear.
// Registering the same name changes the picture it points at.
const Picture* Pictures::Find(std::string_view name) {
    auto& pictures = Registry();
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

const std::map<std::string, Picture, std::less<>>& Pictures::All() { return Registry(); }

void Pictures::Clear() { Registry().clear(); }

}  // namespace mt
