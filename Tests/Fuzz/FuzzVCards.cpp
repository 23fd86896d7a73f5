// The address book's vCard file, as a phone could export it (or anyone could write it).

#include <string_view>

#include "Platform/Device/VCardReader.h"
#include "Tests/Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto people = dev::VCardReader::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Record ids count from 1, one a card.
    for (size_t i = 0; i < people.size(); ++i) FUZZ_EXPECT(people[i].recordId == int64_t(i + 1));
    return 0;
}
