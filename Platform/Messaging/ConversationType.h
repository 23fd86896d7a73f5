#pragma once

namespace im {

enum class ConversationType : int {
    Private = 1,
    Group = 3,
    System = 6,
};

}  // namespace im
