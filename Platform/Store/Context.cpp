#include "Platform/Store/Context.h"

#include <algorithm>
#include <optional>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/Transaction.h"

namespace store {

namespace {

constexpr size_t kFirstSweep = 1024;

void bindAll(Statement& statement, const std::vector<Value>& values, int first = 1) {
    for (size_t i = 0; i < values.size(); ++i) statement.bindValue(first + static_cast<int>(i), values[i]);
}


}  // namespace

Context::Context(std::shared_ptr<PersistentStore> store)
    : store_(std::move(store)),
      registered_(store_->model().entities().size()),
      sweepAt_(store_->model().entities().size(), kFirstSweep) {}

Context::~Context() {
    for (auto& objects : registered_) {
        objects.forEach([](int64_t, std::weak_ptr<ManagedObject>& weak) {
            if (auto object = weak.lock()) object->context_ = nullptr;
        });
    }
    for (auto& object : inserted_) detach(*object);
}

void Context::throwOffTheLoop() { throw StoreError("the object context is used on the main loop only"); }

std::shared_ptr<ManagedObject> Context::insertNewObject(std::string_view entityName) {
    checkThread();
    const EntityDescription& entity = model().entity(entityName);
    auto object = entity.makeObject();
    object->entity_ = &entity;
    object->model_ = store_->sharedModel();
    object->context_ = this;
    object->state_ = ManagedObject::State::Inserted;
    if (!entity.defaultsAllNull()) std::copy_n(entity.defaultValues().begin(), object->rowSize_, object->row_);
    inserted_.push_back(object);
    return object;
}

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

std::vector<std::shared_ptr<ManagedObject>> Context::fetch(const FetchRequest& request) {
    checkThread();
    const EntityDescription& entity = model().entity(request.entityName);
    std::vector<Value>& values = bindBuffer_;
    values.clear();
    // Every parameter is bound below, and a fetch always rewinds its statement when done.
    Statement& statement = store_->database().cachedAsLeft(selectSql(request, entity, values));
    bindAll(statement, values);
    int next = static_cast<int>(values.size()) + 1;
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
        statement.rewind();
        throw;
    }
    statement.rewind();
    return objects;
}

std::shared_ptr<ManagedObject> Context::objectForRow(const EntityDescription& entity, int64_t rowId,
                                                     Statement& row) {
    size_t entityIndex = entity.indexInModel();
    auto& objects = registered_[entityIndex];
    if (objects.size() >= sweepAt_[entityIndex]) sweepIdentityMap(entityIndex);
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

void Context::sweepIdentityMap(size_t entityIndex) {
    auto& objects = registered_[entityIndex];
    objects.eraseExpired();
    sweepAt_[entityIndex] = std::max(kFirstSweep, objects.size() * 2);
}

int64_t Context::count(const FetchRequest& request) {
    checkThread();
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
    statement.reset();
    return rows;
}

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

void Context::keepSavedValues(ManagedObject& object) {
    object.savedValues_.assign(object.row_, object.row_ + object.rowSize_);
    object.changed_ = true;
    updated_.push_back(object.shared_from_this());
}

bool Context::hasChanges() const { return !inserted_.empty() || !updated_.empty() || !deleted_.empty(); }

void Context::save() {
    checkThread();
    if (!hasChanges()) return;
    Database& db = store_->database();
    // One statement per entity and kind of change, looked up once per save; every row binds
    // all of its parameters again.
    size_t entityCount = model().entities().size();
    std::vector<Statement*> inserts(entityCount), updates(entityCount), removals(entityCount);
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

    for (size_t entityIndex = 0; entityIndex < entityCount; ++entityIndex) {
        if (kept[entityIndex] == 0) continue;
        auto& objects = registered_[entityIndex];
        if (objects.size() + kept[entityIndex] >= sweepAt_[entityIndex]) sweepIdentityMap(entityIndex);
        objects.reserve(objects.size() + kept[entityIndex]);
    }
    for (size_t i = 0; i < inserted_.size(); ++i) {
        auto& object = inserted_[i];
        object->rowId_ = newRowIds[i];
        object->state_ = ManagedObject::State::Persistent;
        if (object.use_count() > 1) registered_[object->entity_->indexInModel()][object->rowId_] = object;
        object.reset();  // in the same pass: the objects are not walked again
    }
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

void Context::rollback() {
    checkThread();
    for (auto& object : inserted_) detach(*object);
    for (auto& object : updated_) {
        std::move(object->savedValues_.begin(), object->savedValues_.end(), object->row_);
        object->savedValues_.clear();
        object->changed_ = false;
    }
    for (auto& object : deleted_) object->state_ = ManagedObject::State::Persistent;
    inserted_.clear();
    updated_.clear();
    deleted_.clear();
}

void Context::detach(ManagedObject& object) {
    object.context_ = nullptr;
    if (object.state_ == ManagedObject::State::Inserted) object.state_ = ManagedObject::State::Detached;
}

}  // namespace store
