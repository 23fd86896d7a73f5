#pragma once

#include <string>

namespace store {

// 128 random bits as 32 lower-case hex digits: names a store file or a batch of its changes.
std::string randomId();

}  // namespace store
