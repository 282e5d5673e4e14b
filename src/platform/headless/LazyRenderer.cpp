/*
 * Forwards screenshots to a renderer built on first use; the factory is tried once, even if it
 * fails.
 */
#include "platform/headless/LazyRenderer.hpp"

namespace mt {

bool LazyRenderer::Screenshot(const Engine& engine, const std::string& file, std::string& error) {
    if (!tried) {
        tried = true;
        if (factory) real = factory();
    }
    if (!real) {
        error = "no renderer";
        return false;
    }
    return real->Screenshot(engine, file, error);
}

}  // namespace mt
