#pragma once
#include <stdexcept>

namespace mt {

// A look-up that failed (an object by name, path or tag, a component, a text key, a reference that
// scene data left empty). It ends the handler that made it; the frame loop logs it and goes on.
struct LookupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace mt
