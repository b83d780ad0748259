#pragma once

#include "tovin/executor/load/BaseLoader.h"
#include "tovin/executor/load/LoadedImage.h"

namespace driftkin::tovin {

/// A loader whose futures succeed with a `LoadedImage`.
class ImageLoader : public BaseLoader {
protected:
    void handleSuccess(const Executor::OnSuccess& onSuccess, display::Loader& decoder) override {
        onSuccess(make<LoadedImage>(decoder));
    }
};

}  // namespace driftkin::tovin
