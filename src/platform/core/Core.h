#pragma once

// What nearly every file needs. This is also the precompiled header, so including it costs nothing.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/core/Members.h"
#include "platform/core/Numbers.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/core/Value.h"
