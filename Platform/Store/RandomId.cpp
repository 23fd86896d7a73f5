/*
 * Builds an id from two 64-bit draws of the system random device, each zero-padded to 16 hex
 * digits, so the length is always 32.
 */
#include "Platform/Store/RandomId.h"

#include <cstdio>
#include <random>

namespace store {

std::string randomId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned long long> bits;
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", bits(device), bits(device));
    return text;
}

}  // namespace store
