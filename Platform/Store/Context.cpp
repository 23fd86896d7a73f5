/*
 * Tracks the objects read from and made for one store, on the main loop. Fetches turn rows into
 * objects through a per-entity identity map of weak pointers, so a row read twice gives back the
 * same object while it lives. Changes collect in the inserted, updated and deleted lists until
 * save writes them in one transaction or rollback undoes them. Before any read or write, makeReady
 * opens the file when it is free and takes in changes left waiting by an earlier run. A file held
 * by another program starts a repeating retry timer, a damaged file is replaced and its changed
 * objects are carried over as new ones, and at quit, changes that cannot be written are appended
 * to a waiting file for the next start.
 */
#include "Platform/Store/Context.h"

#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <optional>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/RandomId.h"
#include "Platform/Store/TakeInWaitingChanges.h"
#include "Platform/Store/Transaction.h"
#include "Platform/Store/UnreadableFile.h"
#include "Platform/Store/WaitingChanges.h"

namespace store {

namespace {

// How many entries an entity's identity map may hold before its expired entries are first swept.
// After a sweep, the mark becomes twice what remains, and never less than this.
constexpr size_t kFirstSweep = 1024;

// Binds the values to consecutive parameters starting at `first`, which SQLite numbers from 1. For
// example, three values go to 1, 2 and 3, which leaves 4 and 5 for a fetch's LIMIT and OFFSET.
void bindAll(Statement& statement, const std::vector<Value>& values, int first = 1) {
    for (size_t i = 0; i < values.size(); ++i) statement.bindValue(first + static_cast<int>(i), values[i]);
}

}  // namespace

// One identity map and one sweep mark per entity, indexed by the entity's position in the model.
Context::Context(std::shared_ptr<PersistentStore> store)
    : store_(std::move(store)),
      registered_(store_->model().entities().size()),
      sweepAt_(store_->model().entities().size(), kFirstSweep) {
    // A held file starts the retry timer at once, so the changes waiting for it are taken in
    // without waiting for a first fetch or save.
    try {
        // A store not open yet was tried just now, by its opening.
        if (!store_->isOpen() || !makeReady()) startWaiting();
    } catch (const StoreError& error) {
        // The first use tries again (and replaces a file found damaged).
        std::cerr << "store: " << store_->path() << " is not ready: " << error.what() << "\n";
    }
}

// Stops the timer first, because its callback uses this context. Then every object still alive
// loses its context pointer, and unsaved new objects become detached.
Context::~Context() {
    stopWaiting();
    for (auto& objects : registered_) {
        objects.forEach([](int64_t, std::weak_ptr<ManagedObject>& weak) {
            if (auto object = weak.lock()) object->context_ = nullptr;
        });
    }
    for (auto& object : inserted_) detach(*object);
}

void Context::throwOffTheLoop() { throw StoreError("the object context is used on the main loop only"); }

// The object is only queued in inserted_; it gets a row id, and may join the identity map, at
// save.
std::shared_ptr<ManagedObject> Context::insertNewObject(std::string_view entityName) {
    checkThread();
    const EntityDescription& entity = model().entity(entityName);
    auto object = entity.makeObject();
    object->entity_ = &entity;
    object->model_ = store_->sharedModel();
    object->context_ = this;
    object->state_ = ManagedObject::State::Inserted;
    // Defaults are copied only when the entity has a non-null one; otherwise the row stays as
    // makeObject left it.
    if (!entity.defaultsAllNull()) std::copy_n(entity.defaultValues().begin(), object->rowSize_, object->row_);
    inserted_.push_back(object);
    return object;
}

// Appends the predicate's parameters to `values` in placeholder order. LIMIT and OFFSET are always
// the last two placeholders, and the caller binds them after these. The reference returned is
// sqlBuffer_, which the next call rewrites.
const std::string& Context::selectSql(const FetchRequest& request, const EntityDescription& entity,
                                      std::vector<Value>& values) {
    // Built in a buffer kept between fetches: a fetch allocates nothing for its SQL.
    std::string& sql = sqlBuffer_;
    sql.assign(store_->sql(entity.indexInModel()).selectPrefix);
    if (!request.predicate.isEmpty()) {
        sql += " WHERE ";
        request.predicate.appendSql(entity, sql, values);
    }
    for (size_t i = 0; i < request.sortDescriptors.size(); ++i) {
        const auto& sort = request.sortDescriptors[i];
        sql += i == 0 ? " ORDER BY " : ", ";
        if (sort.key == SortDescriptor::kInsertionOrderKey) {
            sql += SortDescriptor::kInsertionOrderKey;  // the row id, never an attribute's name
        } else {
            entity.attributeIndex(sort.key);  // throws for an unknown key
            appendQuotedIdentifier(sql, sort.key);
        }
        sql += sort.ascending ? " ASC" : " DESC";
    }
    sql += " LIMIT ? OFFSET ?";
    return sql;
}

// With no pending inserts to merge, the file's window is used as asked. Otherwise the saved rows
// are read from the first one up to offset+limit, merged in sort order with the matching new
// objects, and the window is cut afterwards. For example, offset 10 and limit 5 read the first 15
// saved rows, add the new ones, then keep positions 10 to 14.
std::vector<std::shared_ptr<ManagedObject>> Context::fetch(const FetchRequest& request) {
    checkThread();
    try {
        // Not ready means the file is held: throwHeld throws with SQLITE_BUSY.
        if (!makeReady()) throwHeld();
        if (!request.includesPendingInserts || !hasPendingInserts(request.entityName)) return fetchSaved(request);
        FetchRequest fromFirst = request;  // the window is taken once the pending rows are in
        fromFirst.fetchOffset = 0;
        fromFirst.fetchLimit = request.fetchLimit > 0 ? request.fetchLimit + request.fetchOffset : 0;
        auto objects = fetchSaved(fromFirst);
        addPendingInserts(request, objects);
        return objects;
    } catch (const StoreError& error) {
        // A damaged file is replaced and a held one starts the retry timer, but the error still
        // reaches the caller.
        readFailed(error);
        throw;
    }
}

// Answers without touching the file. It takes the live, registered, persistent objects that match
// the predicate, plus the matching pending inserts, then applies the sort and the window. A row
// whose object was never fetched, or is gone, is missing from the result.
std::vector<std::shared_ptr<ManagedObject>> Context::fetchWithoutReading(const FetchRequest& request) {
    checkThread();
    const EntityDescription& entity = model().entity(request.entityName);
    std::vector<std::shared_ptr<ManagedObject>> objects;
    registered_[entity.indexInModel()].forEach([&](int64_t, std::weak_ptr<ManagedObject>& weak) {
        auto object = weak.lock();
        if (object && object->state_ == ManagedObject::State::Persistent && request.predicate.matches(*object))
            objects.push_back(std::move(object));
    });
    // In row order, as a read of the file gives them.
    std::sort(objects.begin(), objects.end(),
              [](const auto& lhs, const auto& rhs) { return lhs->rowId_ < rhs->rowId_; });
    addPendingInserts(request, objects);
    return objects;
}

// Any other error is left to the caller alone.
void Context::readFailed(const StoreError& error) {
    if (isUnreadableFile(error)) {
        startOverInNewFile(error);
    } else if (isBusyFile(error)) {
        startWaiting();
    }
}

// Entities are compared by address, since each object points at its own description in the model.
bool Context::hasPendingInserts(std::string_view entityName) const {
    const EntityDescription& entity = model().entity(entityName);
    return std::any_of(inserted_.begin(), inserted_.end(),
                       [&](const auto& object) { return object->entity_ == &entity; });
}

// Expects `objects` to hold saved rows only, each with a real row id, and replaces them with the
// merged, sorted and windowed result.
void Context::addPendingInserts(const FetchRequest& request, std::vector<std::shared_ptr<ManagedObject>>& objects) {
    const EntityDescription& entity = model().entity(request.entityName);
    // Saved rows by their row id; pending ones after all of them, in the order they were made.
    std::vector<std::pair<std::shared_ptr<ManagedObject>, int64_t>> ordered;
    for (auto& object : objects) {
        int64_t rowId = object->rowId_;
        ordered.emplace_back(std::move(object), rowId);
    }
    // Keys just below the int64 maximum, one per queued object in queue order. For example, three
    // pending objects get max−3, max−2 and max−1, so in insertion order they sort after the saved
    // rows.
    const int64_t pendingFrom = std::numeric_limits<int64_t>::max() - static_cast<int64_t>(inserted_.size());
    for (size_t i = 0; i < inserted_.size(); ++i) {
        const auto& object = inserted_[i];
        if (object->entity_ == &entity && request.predicate.matches(*object))
            ordered.emplace_back(object, pendingFrom + static_cast<int64_t>(i));
    }
    std::vector<std::pair<int, bool>> keys;  // attribute position (-1: insertion order), ascending
    for (const auto& sort : request.sortDescriptors)
        keys.emplace_back(sort.key == SortDescriptor::kInsertionOrderKey ? -1 : entity.attributeIndex(sort.key),
                          sort.ascending);
    // Stable: objects that are equal on every key keep the order they were gathered in, saved rows
    // first as read, then the new ones.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& lhs, const auto& rhs) {
        for (auto [position, ascending] : keys) {
            int order = position < 0 ? (lhs.second < rhs.second ? -1 : (lhs.second > rhs.second ? 1 : 0))
                                     : compareAsStored(lhs.first->row_[position], rhs.first->row_[position]);
            if (order != 0) return ascending ? order < 0 : order > 0;
        }
        return false;
    });
    objects.clear();
    // A negative offset counts as 0, and an offset past the end gives nothing. A limit of 0 or
    // less means no limit.
    auto first = std::min(ordered.size(), static_cast<size_t>(std::max<int64_t>(request.fetchOffset, 0)));
    for (size_t i = first; i < ordered.size(); ++i) {
        if (request.fetchLimit > 0 && objects.size() >= static_cast<size_t>(request.fetchLimit)) break;
        objects.push_back(std::move(ordered[i].first));
    }
}

// Each row goes through objectForRow, and rows whose registered object is marked deleted are left
// out.
std::vector<std::shared_ptr<ManagedObject>> Context::fetchSaved(const FetchRequest& request) {
    const EntityDescription& entity = model().entity(request.entityName);
    // The bind buffer is reused between fetches, like the SQL buffer.
    std::vector<Value>& values = bindBuffer_;
    values.clear();
    // Every parameter is bound below, and a fetch always rewinds its statement when done.
    Statement& statement = store_->database().cachedAsLeft(selectSql(request, entity, values));
    bindAll(statement, values);
    int next = static_cast<int>(values.size()) + 1;
    // A limit of 0 or less binds -1, which SQLite reads as no limit.
    statement.bindInt64(next, request.fetchLimit > 0 ? request.fetchLimit : -1);
    statement.bindInt64(next + 1, request.fetchOffset);

    std::vector<std::shared_ptr<ManagedObject>> objects;
    if (request.fetchLimit > 0) objects.reserve(static_cast<size_t>(std::min<int64_t>(request.fetchLimit, 1024)));
    try {
        while (statement.step()) {
            auto object = objectForRow(entity, statement.columnInt64(0), statement);
            if (!object->isDeleted()) objects.push_back(std::move(object));
        }
    } catch (...) {
        // Rewound on failure too, so the cached statement is ready for the next fetch.
        statement.rewind();
        throw;
    }
    statement.rewind();
    return objects;
}

// A row that already has a live object returns that object with its values not read again, so
// unsaved edits survive a fetch. Otherwise a new persistent object is built from column 1 on
// (column 0 is the row id) and registered.
std::shared_ptr<ManagedObject> Context::objectForRow(const EntityDescription& entity, int64_t rowId,
                                                     Statement& row) {
    size_t entityIndex = entity.indexInModel();
    auto& objects = registered_[entityIndex];
    // Sweeping before the lookup keeps the map from filling with entries of released objects.
    if (objects.size() >= sweepAt_[entityIndex]) sweepIdentityMap(entityIndex);
    // operator[] makes an empty slot for a new row id, which is filled below.
    auto& slot = objects[rowId];
    if (auto live = slot.lock()) return live;

    auto object = entity.makeObject();
    object->entity_ = &entity;
    object->model_ = store_->sharedModel();
    object->context_ = this;
    object->rowId_ = rowId;
    object->state_ = ManagedObject::State::Persistent;
    row.readColumns(1, entity.storedKinds().data(), object->row_, object->rowSize_);
    slot = object;
    return object;
}

void Context::forget(const ManagedObject& object) {
    auto& objects = registered_[object.entity_->indexInModel()];
    // Only an entry whose object is gone: a row's entry never belongs to another live object.
    if (auto* entry = objects.find(object.rowId_); entry && entry->expired()) objects.erase(object.rowId_);
}

// Doubling spreads the sweeps out. For example, 1500 live entries left after a sweep put the next
// mark at 3000, while 300 put it back at 1024.
void Context::sweepIdentityMap(size_t entityIndex) {
    auto& objects = registered_[entityIndex];
    objects.eraseExpired();
    sweepAt_[entityIndex] = std::max(kFirstSweep, objects.size() * 2);
}

// Counts saved rows only. Unsaved new objects are not included, and rows whose deletion is pending
// still count.
int64_t Context::count(const FetchRequest& request) {
    checkThread();
    try {
        if (!makeReady()) throwHeld();
        return countSaved(request);
    } catch (const StoreError& error) {
        readFailed(error);
        throw;
    }
}

// With a window, the rows are counted through a subquery, so LIMIT and OFFSET apply to the rows
// and not to the single count row. For example, 40 matching rows with offset 30 and limit 20 count
// 10.
int64_t Context::countSaved(const FetchRequest& request) {
    const EntityDescription& entity = model().entity(request.entityName);
    std::vector<Value> values;
    std::string where;
    if (!request.predicate.isEmpty()) {
        where = " WHERE ";
        request.predicate.appendSql(entity, where, values);
    }
    std::string sql;
    bool window = request.fetchLimit > 0 || request.fetchOffset > 0;
    if (window) {
        sql = "SELECT COUNT(*) FROM (SELECT 1 FROM " + quotedIdentifier(entity.name()) + where + " LIMIT ? OFFSET ?)";
    } else {
        sql = store_->sql(entity.indexInModel()).countPrefix + where;
    }
    Statement& statement = store_->database().cached(sql);
    bindAll(statement, values);
    if (window) {
        int next = static_cast<int>(values.size()) + 1;
        statement.bindInt64(next, request.fetchLimit > 0 ? request.fetchLimit : -1);
        statement.bindInt64(next + 1, request.fetchOffset);
    }
    int64_t rows = statement.step() ? statement.columnInt64(0) : 0;
    // Reset after the single step, so the cached statement can run again.
    statement.reset();
    return rows;
}

// A new object is just dropped from the queue and detached; a saved one is marked and queued for
// removal at save. A deleted or detached object is left as it is.
void Context::deleteObject(const std::shared_ptr<ManagedObject>& object) {
    checkThread();
    if (!object || object->context_ != this) throw StoreError("the object does not belong to this context");
    switch (object->state_) {
        case ManagedObject::State::Inserted:
            std::erase(inserted_, object);
            detach(*object);
            break;
        case ManagedObject::State::Persistent:
            object->state_ = ManagedObject::State::Deleted;
            deleted_.push_back(object);
            break;
        default: break;
    }
}

// Keeps the values from before a change so rollback can restore them, and queues the object for
// update.
void Context::keepSavedValues(ManagedObject& object) {
    object.savedValues_.assign(object.row_, object.row_ + object.rowSize_);
    object.changed_ = true;
    updated_.push_back(object.shared_from_this());
}

bool Context::hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty(); }

// With no changes and a ready file, nothing is left to write, so any waiting ends. A damaged file
// is replaced and the carried changes are written into the new one; a second failure reaches the
// caller.
void Context::save() {
    checkThread();
    if (!hasChanges()) {
        if (ready_) stopWaiting();
        return;
    }
    try {
        writeChangesWhenReady();
    } catch (const StoreError& error) {
        if (!isUnreadableFile(error)) throw;
        startOverInNewFile(error);
        writeChangesWhenReady();  // into the new file
    }
    // Reached only after a successful write, so nothing waits for the file any more.
    stopWaiting();
}

void Context::writeChangesWhenReady() {
    if (!makeReady()) throwHeld();
    writeChanges();
}

// Returns true when the changes are written or none are left. Returns false when the file is held
// and the retry timer will write them. Any other error is thrown.
bool Context::saveWhenFree() {
    checkThread();
    // The file is known to be held: the retry writes the changes, no save waits on it again.
    if (isWaitingForFile()) return !hasChanges();
    try {
        save();
        return true;
    } catch (const StoreError& error) {
        if (!isBusyFile(error)) throw;
        startWaiting();
        return false;
    }
}

// Once ready, later calls return at once. Returns false only for a held file; other errors throw.
// Waiting changes are taken in before ready_ is set, so a failure there is tried again on the next
// call.
bool Context::makeReady() {
    if (ready_) return true;
    try {
        if (!store_->openIfFree()) return false;
        takeInWaitingChanges(*store_);
    } catch (const StoreError& error) {
        if (isBusyFile(error)) return false;
        throw;
    }
    ready_ = true;
    return true;
}

void Context::throwHeld() const {
    throw StoreError("the store file " + store_->path() + " is held by another program", SQLITE_BUSY);
}

// A second call while waiting changes nothing, so at most one timer runs.
void Context::startWaiting() {
    if (isWaitingForFile()) return;
    // The timer captures this; the destructor's stopWaiting invalidates it before the context
    // goes.
    retry_ = fnd::Timer::scheduled(kRetrySeconds, true, [this](fnd::Timer&) { tryWhileWaiting(); });
    // Known to be held: every use fails at once until the retry finds it free.
    store_->setBusyWait(std::chrono::milliseconds(0));
}

// Works whether or not a timer runs, and always restores the normal busy wait.
void Context::stopWaiting() {
    if (retry_) retry_->invalidate();
    retry_.reset();
    store_->setBusyWait(PersistentStore::kBusyWait);
}

// Each turn waits the normal busy time, so a file that has become free gets its changes written. A
// turn that still finds the file held sets the wait back to zero for other uses. Any error other
// than a held or damaged file ends the waiting, and the changes stay in memory.
void Context::tryWhileWaiting() {
    store_->setBusyWait(PersistentStore::kBusyWait);
    try {
        try {
            if (makeReady()) save();  // stops waiting once everything is written
        } catch (const StoreError& error) {
            if (!isUnreadableFile(error)) throw;
            startOverInNewFile(error);  // the next turn writes into the new file
        }
    } catch (const StoreError& error) {
        if (!isBusyFile(error)) {
            std::cerr << "store: pending changes not saved: " << error.what() << "\n";
            stopWaiting();
        }
    }
    if (isWaitingForFile()) store_->setBusyWait(std::chrono::milliseconds(0));
}

// Gives up the timer and tries one save with `wait` as the busy wait. If that fails, the changes
// are appended as a batch to the store's waiting file, and the context forgets them as if they
// were saved. Returns false only when the append fails.
bool Context::saveBeforeQuit(std::chrono::milliseconds wait) {
    checkThread();
    stopWaiting();
    if (!hasChanges()) return true;
    store_->setBusyWait(wait);
    try {
        save();
        return true;
    } catch (const StoreError& error) {
        // The failed save left `wait` in place, so the normal wait is restored here.
        store_->setBusyWait(PersistentStore::kBusyWait);
        if (!isBusyFile(error)) std::cerr << "store: pending changes not saved: " << error.what() << "\n";
    }
    WaitingChanges waiting(store_->path());
    if (!waiting.append(pendingBatch())) return false;
    std::cerr << "store: " << store_->path() << " is held by another program; its pending changes wait in "
              << waiting.path() << " for the next start\n";
    handOverPendingChanges();
    return true;
}

// Each change carries its entity's name and every attribute value by name, so it can be applied
// without this context's objects; inserts carry row id 0. A changed object that was later deleted
// appears only as a deletion.
WaitingBatch Context::pendingBatch() const {
    WaitingBatch batch{randomId(), store_->storeId(), {}};
    auto valuesOf = [](const ManagedObject& object) {
        std::vector<std::pair<std::string, Value>> values;
        for (size_t i = 0; i < object.rowSize_; ++i)
            values.emplace_back(object.entity_->attributes()[i].name, object.row_[i]);
        return values;
    };
    // Changed rows first: a file that replaced theirs takes them as new rows before the new
    // ones, as startOverInNewFile() orders them.
    for (const auto& object : updated_)
        if (object->state_ == ManagedObject::State::Persistent)
            batch.changes.push_back(
                {WaitingChange::Kind::Update, object->entity_->name(), object->rowId_, valuesOf(*object)});
    for (const auto& object : inserted_)
        batch.changes.push_back({WaitingChange::Kind::Insert, object->entity_->name(), 0, valuesOf(*object)});
    for (const auto& object : deleted_)
        batch.changes.push_back({WaitingChange::Kind::Delete, object->entity_->name(), object->rowId_, {}});
    return batch;
}

// New objects are detached, since they have no row here, and the lists are emptied as after a
// save.
void Context::handOverPendingChanges() {
    for (auto& object : inserted_) detach(*object);
    settleChanges();
}

// Updated objects drop their saved values. Deleted ones leave the identity map and the context,
// with row id 0. The inserted objects themselves are not touched here.
void Context::settleChanges() {
    for (auto& object : updated_) {
        object->changed_ = false;
        object->savedValues_.clear();
    }
    for (auto& object : deleted_) {
        registered_[object->entity_->indexInModel()].erase(object->rowId_);
        object->rowId_ = 0;
        object->context_ = nullptr;
    }
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
}

// Rebuilds what is pending for the new, empty file. Changed saved objects become new objects,
// queued ahead of the earlier new ones. Pending deletions and every other registered object are
// detached, since their rows are gone, and the identity maps start empty.
void Context::startOverInNewFile(const StoreError& damage) {
    store_->replaceDamagedFile(damage);
    std::vector<std::shared_ptr<ManagedObject>> carried;
    for (auto& object : updated_) {
        // A changed object that was later deleted is skipped here and dropped with the deletions.
        if (object->state_ != ManagedObject::State::Persistent) continue;
        object->state_ = ManagedObject::State::Inserted;
        object->rowId_ = 0;
        object->changed_ = false;
        object->savedValues_.clear();
        carried.push_back(object);
    }
    for (auto& object : deleted_) {
        object->context_ = nullptr;
        object->state_ = ManagedObject::State::Detached;
    }
    for (size_t entityIndex = 0; entityIndex < registered_.size(); ++entityIndex) {
        registered_[entityIndex].forEach([](int64_t, std::weak_ptr<ManagedObject>& weak) {
            auto object = weak.lock();
            // Carried objects are now marked Inserted, so they stay attached.
            if (!object || object->state_ == ManagedObject::State::Inserted) return;
            object->context_ = nullptr;
            object->state_ = ManagedObject::State::Detached;
        });
        registered_[entityIndex] = IdentityMap();
        sweepAt_[entityIndex] = kFirstSweep;
    }
    // The changed objects were made before the pending new ones: written first.
    inserted_.insert(inserted_.begin(), carried.begin(), carried.end());
    updated_.clear();
    deleted_.clear();
}

// Writes every insert, update and deletion in one transaction. Only after the commit do new
// objects get their row ids and become persistent, so a throw before then leaves every object and
// list as it was.
void Context::writeChanges() {
    Database& db = store_->database();
    // One statement per entity and kind of change, looked up once per save; every row binds
    // all of its parameters again.
    size_t entityCount = model().entities().size();
    std::vector<Statement*> inserts(entityCount), updates(entityCount), removals(entityCount);
    // The first use for an entity looks up the cached statement; later rows rewind it first, since
    // the previous row left it run.
    auto statement = [&](std::vector<Statement*>& statements, const ManagedObject& object,
                         std::string PersistentStore::EntitySql::*sql) -> Statement& {
        size_t entityIndex = object.entity_->indexInModel();
        Statement*& found = statements[entityIndex];
        if (!found) {
            found = &db.cached(store_->sql(entityIndex).*sql);
        } else {
            found->rewind();
        }
        return *found;
    };
    std::vector<int64_t> newRowIds;
    newRowIds.reserve(inserted_.size());
    // A new object held by nobody but this context goes once it is written: no later fetch
    // can meet it, so it is not registered (and its memory is free for the next objects at
    // once). Counted here, while each object is at hand anyway.
    std::vector<size_t> kept(entityCount);
    {
        Transaction transaction(db);
        for (const auto& object : inserted_) {
            Statement& insert = statement(inserts, *object, &PersistentStore::EntitySql::insert);
            // The object's values stay as they are while its row is written: bound without copies.
            insert.bindAllInPlace(object->row_, object->rowSize_);
            insert.run();
            newRowIds.push_back(db.lastInsertRowId());
            // A use count above 1 means something besides inserted_ holds the object. For example,
            // a count of 1 means only this context holds it, so it is not registered.
            if (object.use_count() > 1) ++kept[object->entity_->indexInModel()];
        }
        for (const auto& object : updated_) {
            if (object->state_ != ManagedObject::State::Persistent) continue;
            Statement& update = statement(updates, *object, &PersistentStore::EntitySql::update);
            update.bindAllInPlace(object->row_, object->rowSize_);
            update.bindInt64(static_cast<int>(object->rowSize_) + 1, object->rowId_);
            update.run();
        }
        for (const auto& object : deleted_) {
            Statement& remove = statement(removals, *object, &PersistentStore::EntitySql::remove);
            remove.bindInt64(1, object->rowId_);
            remove.run();
        }
        // No statement keeps pointing at the objects' values once they are written.
        for (auto* statements : {&inserts, &updates})
            for (Statement* used : *statements)
                if (used) used->reset();
        transaction.commit();
    }

    // Sweeps and reserves room for the kept objects before they go in, so the map grows in one
    // step.
    for (size_t entityIndex = 0; entityIndex < entityCount; ++entityIndex) {
        if (kept[entityIndex] == 0) continue;
        auto& objects = registered_[entityIndex];
        if (objects.size() + kept[entityIndex] >= sweepAt_[entityIndex]) sweepIdentityMap(entityIndex);
        objects.reserve(objects.size() + kept[entityIndex]);
    }
    // newRowIds[i] belongs to inserted_[i], since both were filled in the same order.
    for (size_t i = 0; i < inserted_.size(); ++i) {
        auto& object = inserted_[i];
        object->rowId_ = newRowIds[i];
        object->state_ = ManagedObject::State::Persistent;
        // An object nobody else holds is destroyed by the reset below, so it never enters the map.
        if (object.use_count() > 1) registered_[object->entity_->indexInModel()][object->rowId_] = object;
        object.reset();  // in the same pass: the objects are not walked again
    }
    settleChanges();
}

// Undoes the pending changes in memory only, without touching the file. New objects are detached,
// changed objects get their saved values back, and deleted objects are marked persistent again.
void Context::rollback() {
    checkThread();
    for (auto& object : inserted_) detach(*object);
    for (auto& object : updated_) {
        // Moved rather than copied, because savedValues_ is cleared right after.
        std::move(object->savedValues_.begin(), object->savedValues_.end(), object->row_);
        object->savedValues_.clear();
        object->changed_ = false;
    }
    for (auto& object : deleted_) object->state_ = ManagedObject::State::Persistent;
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
}

// Only an unsaved object changes state; any other object keeps its state and just loses its
// context.
void Context::detach(ManagedObject& object) {
    object.context_ = nullptr;
    if (object.state_ == ManagedObject::State::Inserted) object.state_ = ManagedObject::State::Detached;
}

}  // namespace store
