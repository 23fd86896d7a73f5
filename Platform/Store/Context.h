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
//
// A file another connection holds (busy, locked) loses nothing and holds up nothing. The changes
// a save could not write stay pending and the main loop tries again every kRetrySeconds
// (saveWhenFree); a store that could not open yet (PersistentStore::openWhenFree) opens the same
// way, or at the first use that finds its file free. While the context waits for the file, no
// call waits on it: saves leave their changes to the retry, and reads fail at once as busy
// (fetchWithoutReading answers from what the context holds meanwhile). Changes still waiting
// when the app quits are kept beside the store (saveBeforeQuit, WaitingChanges.h); the context
// that next opens the store takes them in before its first read (TakeInWaitingChanges.h).

#include <chrono>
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

struct WaitingBatch;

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

    // What fetch() with pending inserts answers, from the objects this context holds alone,
    // without reading the file: the new objects not yet written and the saved ones still in use
    // (with their unsaved changes) that the request matches, in its order and window. The
    // answer to a lookup while another program holds the file.
    std::vector<std::shared_ptr<ManagedObject>> fetchWithoutReading(const FetchRequest& request);
    template <class T>
    std::vector<std::shared_ptr<T>> fetchWithoutReading(const FetchRequest& request) {
        std::vector<std::shared_ptr<T>> typed;
        for (auto& object : fetchWithoutReading(request)) typed.push_back(as<T>(std::move(object)));
        return typed;
    }

    // Marks the object for deletion by the next save; an object never saved is dropped.
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    // Writes every insert, change and deletion in one transaction. On failure nothing is
    // written, the changes stay pending and StoreError is thrown.
    void save();
    // save(), but a file another connection holds (busy, locked) is no failure: the changes
    // stay pending, and the main loop tries again every kRetrySeconds until they are written
    // (in the order they were made). While the context waits for the file this does not try it
    // again: the retry writes them. Answers whether they were written now. Other failures are
    // thrown as by save().
    bool saveWhenFree();
    static constexpr double kRetrySeconds = 0.5;
    // Whether the context waits for a file another connection holds: changes wait, or the store
    // has not opened yet.
    bool isWaitingForFile() const { return retry_ && retry_->isValid(); }

    // The app is about to end: pending changes get one last save, waiting up to `wait` for a
    // held file. What the file still refuses is added to the file of waiting changes beside the
    // store and leaves this context (the next context of the store writes it). False, with a
    // line on stderr, only when the changes could be neither saved nor kept.
    bool saveBeforeQuit(std::chrono::milliseconds wait);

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
    // Opens a store that is not open yet and takes in what a previous run left waiting; false
    // while the file is held. Other failures are thrown.
    bool makeReady();
    void writeChangesWhenReady();
    [[noreturn]] void throwHeld() const;
    // A read failed: a damaged file is replaced, a held one waited for.
    void readFailed(const StoreError& error);
    void startWaiting();
    void stopWaiting();
    // The retry: one bounded wait for the file a turn.
    void tryWhileWaiting();
    // The pending changes as a batch of waiting changes, and their leaving the context.
    WaitingBatch pendingBatch() const;
    void handOverPendingChanges();
    // The changes are written or kept elsewhere: changed objects take their values as saved,
    // deleted ones leave, and the lists of changes are emptied.
    void settleChanges();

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
    // The store is open and has taken in what a previous run left waiting.
    bool ready_ = false;
};

}  // namespace store
