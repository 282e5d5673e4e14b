#pragma once
#include <functional>
#include <memory>

#include "platform/Render.hpp"

namespace mt {

// Makes the real renderer only when the first screenshot is asked for, so that scripts that never
// take one start without setting up a renderer.
class LazyRenderer : public IFrameRenderer {
public:
    using Factory = std::function<std::unique_ptr<IFrameRenderer>()>;
    explicit LazyRenderer(Factory factory) : factory(std::move(factory)) {}

    bool Screenshot(const Engine& engine, const std::string& file, std::string& error) override;

private:
    Factory factory;
    std::unique_ptr<IFrameRenderer> real;
    bool tried = false;
};

}  // namespace mt
