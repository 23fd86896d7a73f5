#pragma once
// A condition on the attributes of one entity: comparisons of an attribute with a value,
// joined with and (&&), or (||) and not (!). The values are bound as statement parameters.
// An empty Predicate matches every row.
//
//   using store::Key;
//   auto mine = Key("extra") == conversationId && Key("myTimeNumb") == owner;
//
// As in the phone's predicates: `== null` matches rows with no value and `!=` also matches
// rows with no value; the ordering comparisons never match a row with no value.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Store/Value.h"

namespace store {

class EntityDescription;
class ManagedObject;

class Predicate {
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

    Predicate() = default;
    static Predicate compare(std::string key, Op op, Value value);

    bool isEmpty() const { return !node_; }

    friend Predicate operator&&(const Predicate& lhs, const Predicate& rhs);
    friend Predicate operator||(const Predicate& lhs, const Predicate& rhs);
    friend Predicate operator!(const Predicate& operand);

    // Appends the condition as SQL over the entity's columns and the values it binds, in
    // order. Throws StoreError for a key the entity does not have.
    void appendSql(const EntityDescription& entity, std::string& sql, std::vector<Value>& values) const;
    // Whether the object's values meet the condition, as its row would in SQL. Throws
    // StoreError for a key the object's entity does not have.
    bool matches(const ManagedObject& object) const;

private:
    struct Node;
    explicit Predicate(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    static bool nodeMatches(const Node& node, const ManagedObject& object);
    static void appendNode(const Node& node, const EntityDescription& entity, std::string& sql,
                           std::vector<Value>& values);
    std::shared_ptr<const Node> node_;
};

}  // namespace store
