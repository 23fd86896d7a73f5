#pragma once
// Base of every message content the client hands to the receive observer. A kind is
// identified on the wire by its object name and travels as JSON bytes.

#include <string>

namespace im {

class MessageContent {
public:
    // The persistence flag a kind keeps unless it declares its own.
    static constexpr int kDefaultPersistentFlag = 3;

    virtual ~MessageContent() = default;

    virtual std::string objectName() const = 0;
    virtual std::string encode() const = 0;             // JSON bytes
    virtual void decode(const std::string& data) = 0;   // fills the fields from JSON bytes

    // Kinds keep the bytes here when they cannot decode them.
    std::string rawJSONData;
};

}  // namespace im
