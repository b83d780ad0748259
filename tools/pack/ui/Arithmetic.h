#pragma once

#include "pack/common/Node.h"

namespace driftkin::pack {

/// Works out a sum such as "(100% - 20) / 3", in which 100% stands for `whole`.
double evaluate(const Node& sum, double whole = 1);

/// `fallback` for an absent value.
double evaluateOr(const Node& sum, double fallback);

}  // namespace driftkin::pack
