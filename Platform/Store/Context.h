#pragma once
// The object context: makes, fetches, changes and deletes objects of a store, and writes all
// changes at once with save(). It is used on the main loop only (a call from any other
// thread throws StoreError); work from other threads hops to the main loop first.
//
// Identity: within one context a row is one object. A fetch that meets a row whose object
// is still alive returns that same object, with any unsaved changes it carries.
// Fetches and counts read the store as last saved: unsaved inserts are not found until the
// save (unless the request includes pending inserts), objects deleted but not yet saved are
// left out of fetch results (after the limit).
//
// A file found damaged by a read or a save (SQLITE_CORRUPT, SQLITE_NOTADB) is moved aside
// whole and a new store starts in its place (PersistentStore::replaceDamagedFile). Objects read
// from the old file then leave the context: those with unsaved changes become new objects of
// the new file (their changes were asked to be kept), the others keep their values but are
// no longer saved; pending deletions are dropped with the old file. A read that met the damage
// still fails; a save writes its changes into the new file.

#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/FetchRequest.h"
#include "Platform/Store/IdentityMap.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/PersistentStore.h"
#include "Platform/Store/StoreError.h"

namespace store {

class Context {
public:
    explicit Context(std::shared_ptr<PersistentStore> store);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // A new object of the entity, its attributes at their defaults; stored by the next save.
    std::shared_ptr<ManagedObject> insertNewObject(std::string_view entityName);
    template <class T>
    std::shared_ptr<T> insertNewObject(std::string_view entityName) {
        return as<T>(insertNewObject(entityName));
    }

    std::vector<std::shared_ptr<ManagedObject>> fetch(const FetchRequest& request);
    template <class T>
    std::vector<std::shared_ptr<T>> fetch(const FetchRequest& request) {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& object : fetch(request)) typed.push_back(as<T>(std::move(object)));
        return typed;
    }

    // How many rows the request would fetch (its limit and offset included).
    int64_t count(const FetchRequest& request);

    // Marks the object for deletion by the next save; an object never saved is dropped.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    // Writes every insert, change and deletion in one transaction. On failure nothing is
    // written, the changes stay pending and StoreError is thrown.
    void save();
    // save(), but a file another connection holds (busy, locked) is no failure: the changes
    // stay pending, and the main loop tries again every kRetrySeconds until they are written
    // (any save writes them, in the order they were made). Answers whether they were written
    // now. Other failures are thrown as by save().
    bool saveWhenFree();
    static constexpr double kRetrySeconds = 0.5;
    // Whether changes wait for a busy file.
    bool isWaitingForFile() const { return retry_ && retry_->isValid(); }

    // Forgets every unsaved change: new objects are discarded, changed ones get their saved
    // values back, deleted ones are kept.
    void rollback();

    bool hasChanges() const;

    const Model& model() const { return store_->model(); }
    PersistentStore& persistentStore() { return *store_; }

private:
    template <class T>
    static std::shared_ptr<T> as(std::shared_ptr<ManagedObject> object) {
        auto typed = std::dynamic_pointer_cast<T>(std::move(object));
        if (!typed) throw StoreError("the entity's objects are not of the class asked for");
        return typed;
    }
    friend class ManagedObject;
    void checkThread() const {
        if (!fnd::RunLoop::main().isLoopThread()) throwOffTheLoop();
    }
    [[noreturn]] static void throwOffTheLoop();
    // Before an attribute of the object changes (it is one of this context's).
    void willChange(ManagedObject& object) {
        checkThread();
        if (object.changed_ || object.state_ == ManagedObject::State::Inserted) return;
        keepSavedValues(object);
    }
    void keepSavedValues(ManagedObject& object);
    // The object is going: its entry in the identity map, when it has one, goes too.
    void forget(const ManagedObject& object);
    std::shared_ptr<ManagedObject> objectForRow(const EntityDescription& entity, int64_t rowId, Statement& row);
    const std::string& selectSql(const FetchRequest& request, const EntityDescription& entity,
                                 std::vector<Value>& values);
    void sweepIdentityMap(size_t entityIndex);
    void detach(ManagedObject& object);
    std::vector<std::shared_ptr<ManagedObject>> fetchSaved(const FetchRequest& request);
    int64_t countSaved(const FetchRequest& request);
    // Adds the pending inserts the request matches to the saved objects fetched for it (from
    // its first row on), in the request's order and window.
    // Whether new objects of the entity wait for the next save (a fetch without any reads the file alone).
    bool hasPendingInserts(std::string_view entityName) const;
    void addPendingInserts(const FetchRequest& request, std::vector<std::shared_ptr<ManagedObject>>& objects);
    void writeChanges();
    void startOverInNewFile(const StoreError& damage);
    void retryPendingSave();
    void stopRetrying();

    std::shared_ptr<PersistentStore> store_;
    std::vector<std::shared_ptr<ManagedObject>> inserted_;
    std::vector<std::shared_ptr<ManagedObject>> updated_;
    std::vector<std::shared_ptr<ManagedObject>> deleted_;
    // Per entity: row id -> live object.
    std::vector<IdentityMap> registered_;
    std::vector<size_t> sweepAt_;
    // A fetch's SQL and parameter values, kept between fetches for their storage.
    std::string sqlBuffer_;
    std::vector<Value> bindBuffer_;
    std::shared_ptr<fnd::Timer> retry_;
};

}  // namespace store
