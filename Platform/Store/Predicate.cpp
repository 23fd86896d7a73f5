/*
 * Builds an immutable tree of comparison, and, or and not nodes. Two evaluators walk the tree the
 * same way. appendNode renders it as SQL with ? placeholders and collects the values to bind,
 * while nodeMatches tests an in-memory object against it. Combining predicates shares their
 * subtrees through shared_ptr instead of copying them. A Predicate without a node matches
 * everything: && and || fold it away, and ! refuses it. Null handling is written to agree in both
 * evaluators, so SQL and an in-memory test give the same answer for the same values.
 */
#include "Platform/Store/Predicate.h"

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreError.h"

namespace store {

// One tree node. Compare uses key, op and value; And and Or use lhs and rhs; Not uses lhs only.
struct Predicate::Node {
    enum class Kind { Compare, And, Or, Not } kind;
    std::string key;
    Op op = Op::Equal;
    Value value;
    std::shared_ptr<const Node> lhs;
    std::shared_ptr<const Node> rhs;
};

Predicate Predicate::compare(std::string key, Op op, Value value) {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Compare;
    node->key = std::move(key);
    node->op = op;
    node->value = std::move(value);
    return Predicate(std::move(node));
}

Predicate operator&&(const Predicate& lhs, const Predicate& rhs) {
    // An empty side matches every row, so it drops out: empty && p is p itself, and no And node is
    // made.
    if (lhs.isEmpty()) return rhs;
    if (rhs.isEmpty()) return lhs;
    auto node = std::make_shared<Predicate::Node>();
    node->kind = Predicate::Node::Kind::And;
    node->lhs = lhs.node_;
    node->rhs = rhs.node_;
    return Predicate(std::move(node));
}

Predicate operator||(const Predicate& lhs, const Predicate& rhs) {
    // Either side matching every row makes the whole match every row.
    if (lhs.isEmpty() || rhs.isEmpty()) return Predicate();
    auto node = std::make_shared<Predicate::Node>();
    node->kind = Predicate::Node::Kind::Or;
    node->lhs = lhs.node_;
    node->rhs = rhs.node_;
    return Predicate(std::move(node));
}

Predicate operator!(const Predicate& operand) {
    // An empty operand has no node to negate, so it throws StoreError instead.
    if (operand.isEmpty()) throw StoreError("cannot negate an empty predicate");
    auto node = std::make_shared<Predicate::Node>();
    node->kind = Predicate::Node::Kind::Not;
    node->lhs = operand.node_;
    return Predicate(std::move(node));
}

void Predicate::appendSql(const EntityDescription& entity, std::string& sql, std::vector<Value>& values) const {
    // An empty predicate appends no SQL and binds no value.
    if (node_) appendNode(*node_, entity, sql, values);
}

void Predicate::appendNode(const Node& node, const EntityDescription& entity, std::string& sql,
                           std::vector<Value>& values) {
    // Children are appended left before right, so values are pushed in the order of their ?
    // placeholders. For example, a = 1 AND b < 2 gives (a = ? AND b < ?) with values [1, 2], the
    // keys quoted.
    switch (node.kind) {
        case Node::Kind::And:
        case Node::Kind::Or:
            // Each And or Or is wrapped in parentheses, so nested trees keep their grouping
            // whatever SQL's operator precedence.
            sql += '(';
            appendNode(*node.lhs, entity, sql, values);
            sql += node.kind == Node::Kind::And ? " AND " : " OR ";
            appendNode(*node.rhs, entity, sql, values);
            sql += ')';
            return;
        case Node::Kind::Not:
            // A comparison with a missing value is false, so its negation is true.
            sql += "NOT COALESCE(";
            appendNode(*node.lhs, entity, sql, values);
            sql += ", 0)";
            return;
        case Node::Kind::Compare: break;
    }
    entity.attributeIndex(node.key);  // throws for an unknown key
    appendQuotedIdentifier(sql, node.key);
    // A null value is never bound. = and != become IS NULL and IS NOT NULL, because = NULL is
    // never true in SQL.
    if (node.value.isNull()) {
        switch (node.op) {
            case Op::Equal: sql += " IS NULL"; return;
            case Op::NotEqual: sql += " IS NOT NULL"; return;
            default: sql += " < NULL"; return;  // never true, like an ordering against nothing
        }
    }
    switch (node.op) {
        case Op::Equal: sql += " = ?"; break;
        // IS NOT is used instead of != so that a row whose column is null counts as not equal,
        // which is what nodeMatches answers.
        case Op::NotEqual: sql += " IS NOT ?"; break;
        case Op::Less: sql += " < ?"; break;
        case Op::LessOrEqual: sql += " <= ?"; break;
        case Op::Greater: sql += " > ?"; break;
        case Op::GreaterOrEqual: sql += " >= ?"; break;
    }
    values.push_back(node.value);
}

// An empty predicate matches any object.
bool Predicate::matches(const ManagedObject& object) const { return !node_ || nodeMatches(*node_, object); }

bool Predicate::nodeMatches(const Node& node, const ManagedObject& object) {
    switch (node.kind) {
        case Node::Kind::And: return nodeMatches(*node.lhs, object) && nodeMatches(*node.rhs, object);
        case Node::Kind::Or: return nodeMatches(*node.lhs, object) || nodeMatches(*node.rhs, object);
        // No coalesce is needed here, because a comparison with a null side already answers false,
        // so its negation answers true, as the SQL form does.
        case Node::Kind::Not: return !nodeMatches(*node.lhs, object);
        case Node::Kind::Compare: break;
    }
    const Value& held = object.value(node.key);
    if (node.value.isNull() || held.isNull()) {
        // As in SQL: IS NULL, IS NOT, and an ordering against nothing never holds.
        if (node.op == Op::Equal) return node.value.isNull() && held.isNull();
        // True when exactly one side is null: a held null against 5 is not equal, which matches IS
        // NOT ?.
        if (node.op == Op::NotEqual) return node.value.isNull() != held.isNull();
        return false;
    }
    // Both sides are non-null here, and only the sign of compareAsStored's result is used.
    int order = compareAsStored(held, node.value);
    switch (node.op) {
        case Op::Equal: return order == 0;
        case Op::NotEqual: return order != 0;
        case Op::Less: return order < 0;
        case Op::LessOrEqual: return order <= 0;
        case Op::Greater: return order > 0;
        case Op::GreaterOrEqual: return order >= 0;
    }
    return false;
}

}  // namespace store
