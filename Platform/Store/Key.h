/*
 * Builds comparison predicates from an attribute name. Each operator hands the stored name, its Op
 * and the value to Predicate::compare, so `Key("a") < 5` is the same predicate a direct compare
 * call would make.
 */
#pragma once

#include <string>

#include "Platform/Store/Predicate.h"

namespace store {

// An attribute named in a predicate: Key("asType") == 1, Key("textDate") < cutoff.
class Key {
public:
    // The name is kept as given; nothing here checks it against an entity.
    explicit Key(std::string name) : name_(std::move(name)) {}

    Predicate operator==(Value value) const { return make(Predicate::Op::Equal, std::move(value)); }
    Predicate operator!=(Value value) const { return make(Predicate::Op::NotEqual, std::move(value)); }
    Predicate operator<(Value value) const { return make(Predicate::Op::Less, std::move(value)); }
    Predicate operator<=(Value value) const { return make(Predicate::Op::LessOrEqual, std::move(value)); }
    Predicate operator>(Value value) const { return make(Predicate::Op::Greater, std::move(value)); }
    Predicate operator>=(Value value) const { return make(Predicate::Op::GreaterOrEqual, std::move(value)); }

private:
    Predicate make(Predicate::Op op, Value value) const { return Predicate::compare(name_, op, std::move(value)); }
    std::string name_;
};

}  // namespace store
