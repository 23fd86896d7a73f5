#pragma once
// A write transaction on a database: rolled back when it goes out of scope uncommitted.

namespace store {

class Database;

class Transaction {
public:
    explicit Transaction(Database& db);  // throws when a transaction is already open
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOpen() const { return open_; }

private:
    Database& db_;
    bool open_ = false;
};

}  // namespace store
