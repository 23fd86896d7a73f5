/*
 * Exercises the object store end to end against a real SQLite file in a temporary folder: fetch
 * predicates and sorting, one-transaction saves and rollback, one object per row, typed setters,
 * migration between model versions, and recovery from unreadable, damaged, locked or held files.
 * The ObjectStoreTest fixture makes the test thread the main run loop, opens a PersistentStore at
 * `path` and wraps it in a Context, and offers helpers that insert ChatLine rows, list their
 * contents, count rows through a separate raw connection, and hold the file from another
 * connection. Busy-file tests drive the context's retries by advancing the main loop on a manual
 * clock. Later tests quit with changes still waiting and check that the next opening writes them
 * exactly once, in order. Tests that reopen reset the context before `store`, so the file is
 * closed before the next case or opening.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Store/Context.h"
#include "Platform/Store/Database.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/PersistentStore.h"
#include "Platform/Store/WaitingChanges.h"
#include "Tests/Store/DamagedTable.h"
#include "Tests/Store/HeldFile.h"
#include "Tests/Store/TempFolder.h"

using namespace store;
using storetest::Hold;

namespace {

// The test entity, written the way the app's entities are: typed accessors over a
// ManagedObject.
class ChatLine : public ManagedObject {
public:
    // Each accessor goes through ManagedObject's typed getters and setters under the attribute
    // name, so the names must match chatLineAttributes; an unknown name makes the store throw
    // StoreError, as TypedSettersMatchSetValue shows.
    std::string owner() const { return getString("owner"); }
    void setOwner(const std::string& owner) { setString("owner", owner); }
    std::string conversation() const { return getString("conversation"); }
    void setConversation(const std::string& id) { setString("conversation", id); }
    std::string content() const { return getString("content"); }
    void setContent(const std::string& text) { setString("content", text); }
    // The attribute is a Date; the accessors convert to and from seconds since 1970 as a double,
    // so setTime(50) reads back 50 and equals fnd::Date(50).
    double time() const { return getDate("time").timeIntervalSince1970(); }
    void setTime(double time) { setDate("time", fnd::Date(time)); }
    int64_t kind() const { return getInt64("kind"); }
    void setKind(int64_t kind) { setInt64("kind", kind); }
};

// The third field, where given, is the attribute's default: "read" starts as false. Attributes
// without one have no value until set.
std::vector<AttributeDescription> chatLineAttributes() {
    return {{"owner", AttributeType::String},
            {"conversation", AttributeType::String},
            {"content", AttributeType::String},
            {"time", AttributeType::Date},
            {"kind", AttributeType::Int64},
            {"read", AttributeType::Bool, false},
            {"score", AttributeType::Double},
            {"payload", AttributeType::Binary}};
}

std::shared_ptr<const Model> modelVersion1() {
    // setObjectClass makes objects of this entity ChatLine instances, which
    // insertNewObject<ChatLine> and fetch<ChatLine> hand back typed.
    EntityDescription chatLine("ChatLine", chatLineAttributes(), {{{"owner", "conversation", "time"}}});
    chatLine.setObjectClass<ChatLine>();
    // The model's name and version are what the store checks a file against: a file written under
    // another name or a higher version is moved aside in
    // UnreadableFileIsMovedAsideAndANewStoreWorks.
    return std::make_shared<Model>("Chats", 1, std::vector<EntityDescription>{chatLine});
}

// Version 2 adds two attributes with defaults and a new entity.
std::shared_ptr<const Model> modelVersion2() {
    auto attributes = chatLineAttributes();
    // Rows saved under version 1 read these defaults after migration: hasSend 1 and label "none";
    // "note" has no default and stays null.
    attributes.push_back({"hasSend", AttributeType::Int64, 1});
    attributes.push_back({"label", AttributeType::String, "none"});
    attributes.push_back({"note", AttributeType::String});
    EntityDescription chatLine("ChatLine", attributes, {{{"owner", "conversation", "time"}}});
    chatLine.setObjectClass<ChatLine>();
    // Contact has no object class of its own, so it is used as a plain ManagedObject through
    // insertNewObject("Contact").
    EntityDescription contact("Contact", {{"phoneName", AttributeType::String}});
    return std::make_shared<Model>("Chats", 2, std::vector<EntityDescription>{chatLine, contact});
}

// Each test gets its own TempFolder and store file; tests with several cases point `path` at a new
// folder per case so every case starts from an empty file.
class ObjectStoreTest : public ::testing::Test {
protected:
    // The context refuses calls from any thread but the main loop's (see
    // UseOffTheMainLoopIsRefused) and runs its retries on that loop, so the test thread has to be
    // adopted before any store is opened.
    void SetUp() override { fnd::RunLoop::main().adoptCurrentThread(); }

    // Each call replaces `store`, dropping this fixture's reference to the previous store; tests
    // read movedAsidePath or isOpen through `store`, so it names the store of the latest opening.
    std::unique_ptr<Context> openContext(std::shared_ptr<const Model> model = modelVersion1()) {
        store = PersistentStore::open(path, std::move(model));
        return std::make_unique<Context>(store);
    }

    // The object is only a pending insert until the context saves; content and kind default so
    // tests can leave them out.
    std::shared_ptr<ChatLine> add(Context& context, const std::string& owner, const std::string& conversation,
                                  double time, const std::string& content = "", int64_t kind = 0) {
        auto line = context.insertNewObject<ChatLine>("ChatLine");
        line->setOwner(owner);
        line->setConversation(conversation);
        line->setTime(time);
        line->setContent(content);
        line->setKind(kind);
        return line;
    }

    // Keeps the order the fetch returned, so comparisons check sorting as well as membership.
    static std::vector<std::string> contents(const std::vector<std::shared_ptr<ChatLine>>& lines) {
        std::vector<std::string> texts;
        for (const auto& line : lines) texts.push_back(line->content());
        return texts;
    }

    // Opens a connection of its own, so it sees only what has been committed to the file, never
    // the context's pending changes; -1 means the query gave no row.
    int64_t rawCount(const std::string& sql) {
        Database raw(path);
        auto statement = raw.prepare(sql);
        return statement.step() ? statement.columnInt64(0) : -1;
    }

    // Another program's hold on the store file, until the connection goes.
    std::unique_ptr<Database> hold(Hold kind) { return storetest::holdFile(path, kind); }

    // Rows "kept", "sent" and "gone" are saved; then, while another program holds the file,
    // "sent" is changed, "gone" deleted and "received" added, and the app quits.
    void quitWithChangesWaiting() {
        // Three rows are saved first so the later update and deletion act on rows that exist in
        // the file.
        auto context = openContext();
        add(*context, "ann", "c1", 1, "kept");
        auto sent = add(*context, "ann", "c1", 2, "sent");
        auto gone = add(*context, "ann", "c1", 3, "gone");
        context->save();
        // A write hold leaves readers alone but keeps the context from committing.
        auto other = hold(Hold::Write);
        sent->setContent("sent, confirmed");
        context->deleteObject(gone);
        add(*context, "ann", "c2", 4, "received");
        // saveWhenFree reports false while the file is busy and keeps the changes queued for a
        // retry.
        EXPECT_FALSE(context->saveWhenFree());
        // saveBeforeQuit returns true within its 100 ms although the check right after shows the
        // file still holding the old "sent", so the changes are set aside rather than written;
        // later tests find them in the WaitingChanges file.
        EXPECT_TRUE(context->saveBeforeQuit(std::chrono::milliseconds(100)));
        EXPECT_EQ(rawCount("SELECT COUNT(*) FROM ChatLine WHERE content = 'sent'"), 1)
            << "nothing written to the held file";
        // The context goes before the store, and the hold `other` is released only when this
        // function returns, after the store is gone.
        context.reset();  // the process ends
        store.reset();
    }
    // Opens a fresh store, which writes any waiting changes before its first read, and lists
    // contents by time with ties in insertion order.
    std::vector<std::string> storedContents() {
        auto context = openContext();
        return contents(context->fetch<ChatLine>({"ChatLine", {}, {{"time"}, SortDescriptor::insertionOrder()}}));
    }

    // The loop's manual clock for one test.
    struct ManualClock {
        // With the manual clock the loop's timers move only when a test calls advance, so retry
        // counts are exact.
        ManualClock() { fnd::RunLoop::main().useManualClock(true); }
        // The loop is reset before the real clock returns, so nothing scheduled in one case runs
        // in the next.
        ~ManualClock() {
            fnd::RunLoop::main().reset();
            fnd::RunLoop::main().useManualClock(false);
        }
    };

    // Declared before `path`, since members are built in declaration order and `path` is taken
    // from the folder.
    TempFolder folder;
    std::string path = folder.file("CoreDataPractice.sqlite");
    // Tests reset this after their contexts to close the file before reopening it or leaving a
    // case folder.
    std::shared_ptr<PersistentStore> store;
};

TEST_F(ObjectStoreTest, OddTextIsStoredAndMatchedExactly) {
    // Quotes, SQL fragments, a format specifier, a backslash, non-ASCII text with an emoji and the
    // empty string; each is stored as both content and conversation.
    const std::vector<std::string> texts = {"O'Brien", "it''s", "\"x\"", "'); DELETE FROM ChatLine; --",
                                            "' OR 1=1 OR content='", "%@", "back\\slash", "王小明 😀", ""};
    {
        auto context = openContext();
        for (const auto& text : texts) add(*context, "me", text, 1, text);
        context->save();
    }
    // A second opening, so the matches come from what was written, not from objects held in
    // memory.
    auto context = openContext();  // read back from the file, not from memory
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // An exact match must find the one row with this text and no other.
        auto found = context->fetch<ChatLine>({"ChatLine", Key("content") == text});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->content(), text);
        EXPECT_EQ(found[0]->conversation(), text);
    }
    // The total is still one row per text, so no stored text altered other rows.
    EXPECT_EQ(context->count({"ChatLine"}), static_cast<int64_t>(texts.size()));
}

// Five rows with varied fields; row "e" has no owner, conversation or kind, which tests how
// missing values meet each operator.
TEST_F(ObjectStoreTest, PredicateCombinations) {
    auto context = openContext();
    // content names the row; kind and time vary
    add(*context, "ann", "c1", 10, "a", 0);
    add(*context, "ann", "c2", 20, "b", 1);
    add(*context, "bob", "c1", 30, "c", 2);
    add(*context, "bob", "c2", 40, "d", 1);
    auto noOwner = context->insertNewObject<ChatLine>("ChatLine");
    noOwner->setContent("e");
    noOwner->setTime(50);
    // setTime stores a Date, read back equal to the Date made from the same seconds.
    EXPECT_EQ(noOwner->getDate("time"), fnd::Date(50));
    context->save();

    struct Case {
        const char* name;
        Predicate predicate;
        std::vector<std::string> expected;
    };
    // Worked case "not and or": a (kind 0, ann) passes; b and d have kind 1; c passes through time
    // 30 >= 30; e has no kind, so kind == 1 is not true and its negation keeps it, and its time 50
    // passes. Likewise "not equal keeps missing" keeps e, unlike a plain SQL comparison with NULL.
    // Time compares alike with a Date, a double or an int.
    const std::vector<Case> cases = {
        {"everything", Predicate(), {"a", "b", "c", "d", "e"}},
        {"equal", Key("owner") == "ann", {"a", "b"}},
        {"and", Key("owner") == "bob" && Key("conversation") == "c2", {"d"}},
        {"or", Key("kind") == 2 || Key("conversation") == "c2", {"b", "c", "d"}},
        {"not equal keeps missing", Key("owner") != "ann", {"c", "d", "e"}},
        {"equal null", Key("owner") == nullptr, {"e"}},
        {"not equal null", Key("owner") != nullptr, {"a", "b", "c", "d"}},
        {"less", Key("time") < fnd::Date(30), {"a", "b"}},
        {"less or equal", Key("time") <= 30.0, {"a", "b", "c"}},
        {"greater", Key("time") > 30, {"d", "e"}},
        {"greater or equal", Key("kind") >= 1, {"b", "c", "d"}},
        {"not", !(Key("owner") == "ann"), {"c", "d", "e"}},
        {"not and or", !(Key("kind") == 1) && (Key("owner") == "ann" || Key("time") >= 30), {"a", "c", "e"}},
        {"text number", Key("conversation") == "c1" && Key("kind") == 0, {"a"}},
        {"nothing", Key("owner") == "carol", {}},
    };
    // Each case sorts by content ascending so the expected lists are in a fixed order.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FetchRequest request{"ChatLine", test.predicate, {{"content"}}};
        EXPECT_EQ(contents(context->fetch<ChatLine>(request)), test.expected);
        // count on the same request must agree with the number of rows the fetch returned.
        EXPECT_EQ(context->count(request), static_cast<int64_t>(test.expected.size()));
    }
    // An unknown attribute in a predicate or a sort, or an unknown entity, is an error rather than
    // an empty result.
    EXPECT_THROW(context->fetch({"ChatLine", Key("missing") == 1}), StoreError);
    EXPECT_THROW(context->fetch({"ChatLine", {}, {{"missing"}}}), StoreError);
    EXPECT_THROW(context->fetch({"Nothing"}), StoreError);
}

TEST_F(ObjectStoreTest, SortLimitAndOffset) {
    auto context = openContext();
    // 30 rows m0..m29 at times 100..129 in ann/c1, plus rows in other conversations or owners that
    // the first request must skip.
    for (int i = 0; i < 30; ++i) add(*context, "ann", "c1", 100 + i, "m" + std::to_string(i));
    for (int i = 0; i < 5; ++i) add(*context, "ann", "c2", 500 + i, "other");
    add(*context, "bob", "c1", 999, "other");
    context->save();

    // Fields in order: entity, predicate, sort descriptors (name, then ascending, which defaults
    // to true) and fetch limit. Newest first with limit 20 gives m29 down to m10.
    FetchRequest newest{"ChatLine", Key("owner") == "ann" && Key("conversation") == "c1", {{"time", false}}, 20};
    auto lines = context->fetch<ChatLine>(newest);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front()->content(), "m29");
    EXPECT_EQ(lines.back()->content(), "m10");
    // count honours the limit: 20, not the 30 matching rows.
    EXPECT_EQ(context->count(newest), 20);

    // With offset 20 the first twenty are skipped and ten remain, m9 down to m0; count gives 10.
    newest.fetchOffset = 20;
    EXPECT_EQ(contents(context->fetch<ChatLine>(newest)),
              (std::vector<std::string>{"m9", "m8", "m7", "m6", "m5", "m4", "m3", "m2", "m1", "m0"}));
    EXPECT_EQ(context->count(newest), 10);

    // two keys: owner ascending, then time descending
    FetchRequest twoKeys{"ChatLine", Key("time") >= 503, {{"owner"}, {"time", false}}};
    std::vector<double> times;
    for (auto& line : context->fetch<ChatLine>(twoKeys)) times.push_back(line->time());
    EXPECT_EQ(times, (std::vector<double>{504, 503, 999}));

    // equal times in the order of writing, either way
    for (const char* content : {"first", "second", "third"}) add(*context, "cat", "c1", 700, content);
    context->save();
    for (bool ascending : {true, false}) {
        FetchRequest tied{"ChatLine", Key("owner") == "cat", {{"time"}, SortDescriptor::insertionOrder(ascending)}};
        auto expected = std::vector<std::string>{"first", "second", "third"};
        if (!ascending) std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(contents(context->fetch<ChatLine>(tied)), expected);
    }
}

TEST_F(ObjectStoreTest, SaveWritesAllChangesInOneTransaction) {
    auto context = openContext();
    auto kept = add(*context, "ann", "c1", 1, "kept");
    auto gone = add(*context, "ann", "c1", 2, "gone");
    context->save();
    {
        // A separate connection adds a trigger that aborts any insert of "poison"; that insert is
        // the last of four changes, after an update, a deletion and a good insert.
        Database raw(path);
        raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON ChatLine WHEN NEW.content = 'poison' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    kept->setContent("changed");
    context->deleteObject(gone);
    add(*context, "ann", "c1", 3, "fine");
    add(*context, "ann", "c1", 4, "poison");
    // The failed insert must take the whole save with it.
    EXPECT_THROW(context->save(), StoreError);

    // nothing of the failed save reached the file; the changes are still pending
    EXPECT_EQ(rawCount("SELECT COUNT(*) FROM ChatLine"), 2);
    EXPECT_EQ(rawCount("SELECT COUNT(*) FROM ChatLine WHERE content = 'changed'"), 0);
    // The failed save leaves every change pending in the context.
    EXPECT_TRUE(context->hasChanges());

    // Rollback restores the saved content and undoes the deletion.
    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(kept->content(), "kept");
    EXPECT_FALSE(gone->isDeleted());
    EXPECT_EQ(contents(context->fetch<ChatLine>({"ChatLine", {}, {{"time"}}})),
              (std::vector<std::string>{"kept", "gone"}));

    // after the rollback the context saves normally
    kept->setContent("changed");
    context->deleteObject(gone);
    auto added = add(*context, "ann", "c1", 3, "fine");
    context->save();
    EXPECT_FALSE(context->hasChanges());
    // A saved new object has a positive objectID, its row id.
    EXPECT_GT(added->objectID(), 0);
    // A deleted object leaves the context once its deletion is saved.
    EXPECT_EQ(gone->managedObjectContext(), nullptr);
    auto reopened = openContext();
    EXPECT_EQ(contents(reopened->fetch<ChatLine>({"ChatLine", {}, {{"time"}}})),
              (std::vector<std::string>{"changed", "fine"}));
}

TEST_F(ObjectStoreTest, RollbackDiscardsUnsavedObjects) {
    auto context = openContext();
    // The object exists only as a pending insert.
    auto line = add(*context, "ann", "c1", 1, "draft");
    EXPECT_TRUE(context->hasChanges());
    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    // Rollback detaches the unsaved object from the context, and the save after it writes no row.
    EXPECT_EQ(line->managedObjectContext(), nullptr);
    context->save();
    EXPECT_EQ(context->count({"ChatLine"}), 0);
}

TEST_F(ObjectStoreTest, OneRowIsOneObjectInAContext) {
    auto context = openContext();
    add(*context, "ann", "c1", 1, "hello");
    context->save();
    // Two fetches with different predicates that match the same row return the very same object
    // pointer.
    auto first = context->fetch<ChatLine>({"ChatLine"});
    auto second = context->fetch<ChatLine>({"ChatLine", Key("owner") == "ann"});
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0], second[0]);

    // The change is unsaved, so the second fetch can only show it by returning that same object.
    first[0]->setContent("edited");  // unsaved change seen through every fetch
    EXPECT_EQ(context->fetch<ChatLine>({"ChatLine"})[0]->content(), "edited");
    context->deleteObject(first[0]);
    EXPECT_TRUE(context->fetch({"ChatLine"}).empty()) << "a pending deletion is left out";
}

// A new object the caller still holds after its save is the one fetches find; one nobody
// holds is read anew from its row.
TEST_F(ObjectStoreTest, SavedNewObjectStillHeldIsTheOneFetched) {
    auto context = openContext();
    // The add for "dropped" keeps no pointer, so only "kept" is held after the save.
    auto kept = add(*context, "ann", "c1", 1, "kept");
    add(*context, "ann", "c1", 2, "dropped");
    context->save();
    // Only the held object carries this change; the file still has "kept".
    kept->setContent("kept, edited");  // unsaved: only the held object has it
    auto lines = context->fetch<ChatLine>({"ChatLine", {}, {{"time", true}}});
    ASSERT_EQ(lines.size(), 2u);
    // The fetch hands back the held object with its unsaved edit, not a fresh copy from its row.
    EXPECT_EQ(lines[0], kept);
    EXPECT_EQ(lines[0]->content(), "kept, edited");
    EXPECT_EQ(lines[1]->content(), "dropped");
    // Row ids grow with insertion, so "dropped", inserted second, has the larger id.
    EXPECT_GT(lines[1]->objectID(), kept->objectID());
}

TEST_F(ObjectStoreTest, WrongValueKindIsRefused) {
    auto context = openContext();
    auto line = add(*context, "ann", "c1", 1);
    // Text into an Int64, a number into a String and any value for an unknown attribute all throw
    // StoreError.
    EXPECT_THROW(line->setValue("kind", "three"), StoreError);
    EXPECT_THROW(line->setValue("content", 3), StoreError);
    EXPECT_THROW(line->setValue("missing", 3), StoreError);
    // An integer is accepted for a Bool and stored as 1 for any nonzero value such as 5, and for a
    // Double as 2.0.
    line->setValue("read", 5);
    EXPECT_EQ(line->value("read"), Value(1));
    line->setValue("score", 2);
    EXPECT_EQ(line->value("score"), Value(2.0));
}

// The typed setters write straight into the value when the attribute has their type and
// otherwise convert or refuse as setValue does; either way a saved object's change is kept
// for rollback.
TEST_F(ObjectStoreTest, TypedSettersMatchSetValue) {
    using Set = std::function<void(ManagedObject&)>;
    struct Case {
        const char* what;
        const char* attribute;
        Set set;
        // When this is empty the setter must throw and leave the object as it was.
        std::optional<Value> expected;  // nullopt: refused
    };
    // Bools go into integers, integers into bools and doubles, doubles into dates; text into
    // numbers, numbers or bools into strings, doubles into integers, and bytes into strings are
    // refused. An empty byte array is a value, not null.
    const std::vector<Case> cases = {
        {"text to a string", "content", [](ManagedObject& o) { o.setString("content", "hi"); }, Value("hi")},
        {"text to an integer", "kind", [](ManagedObject& o) { o.setString("kind", "3"); }, std::nullopt},
        {"integer to an integer", "kind", [](ManagedObject& o) { o.setInt64("kind", -4); }, Value(-4)},
        {"integer to a bool", "read", [](ManagedObject& o) { o.setInt64("read", 5); }, Value(1)},
        {"integer to a double", "score", [](ManagedObject& o) { o.setInt64("score", 2); }, Value(2.0)},
        {"integer to a string", "content", [](ManagedObject& o) { o.setInt64("content", 2); }, std::nullopt},
        {"double to a double", "score", [](ManagedObject& o) { o.setDouble("score", 1.5); }, Value(1.5)},
        {"double to a date", "time", [](ManagedObject& o) { o.setDouble("time", 7.25); }, Value(7.25)},
        {"double to an integer", "kind", [](ManagedObject& o) { o.setDouble("kind", 1.5); }, std::nullopt},
        {"date to a date", "time", [](ManagedObject& o) { o.setDate("time", fnd::Date(9)); }, Value(9.0)},
        {"bool to a bool", "read", [](ManagedObject& o) { o.setBool("read", true); }, Value(1)},
        {"bool to an integer", "kind", [](ManagedObject& o) { o.setBool("kind", true); }, Value(1)},
        {"bool to a string", "content", [](ManagedObject& o) { o.setBool("content", true); }, std::nullopt},
        {"bytes to bytes", "payload", [](ManagedObject& o) { o.setData("payload", {1, 2}); }, Value(Blob{1, 2})},
        {"no bytes to bytes", "payload", [](ManagedObject& o) { o.setData("payload", {}); }, Value(Blob{})},
        {"bytes to a string", "content", [](ManagedObject& o) { o.setData("content", {1}); }, std::nullopt},
        {"null to a string", "content", [](ManagedObject& o) { o.setNull("content"); }, Value()},
        {"text to no such attribute", "content", [](ManagedObject& o) { o.setString("missing", "x"); }, std::nullopt},
    };
    auto context = openContext();
    // The object starts saved with a value in every attribute the cases touch, so each case
    // changes a saved object and rollback has a `before` to return to.
    auto line = add(*context, "ann", "c1", 1, "before", 8);
    line->setDouble("score", 0.5);
    line->setData("payload", {9});
    context->save();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value before = line->value(c.attribute);
        // A refused set must neither change the value nor mark the object updated.
        if (!c.expected) {
            EXPECT_THROW(c.set(*line), StoreError);
            EXPECT_EQ(line->value(c.attribute), before);
            EXPECT_FALSE(line->isUpdated());
            continue;
        }
        c.set(*line);
        EXPECT_EQ(line->value(c.attribute), *c.expected);
        // The kind is checked too, not only the value the stored one compares equal to.
        EXPECT_EQ(line->value(c.attribute).kind(), c.expected->kind());
        EXPECT_TRUE(line->isUpdated());
        // Rolling back after each case returns the object to its saved state, so the cases do not
        // depend on each other.
        context->rollback();
        EXPECT_EQ(line->value(c.attribute), before);
    }
}

TEST_F(ObjectStoreTest, MigrationAddsAttributesWithDefaults) {
    {
        auto context = openContext(modelVersion1());
        add(*context, "ann", "c1", 1, "old");
        context->save();
    }
    auto context = openContext(modelVersion2());
    // Migration keeps the file; nothing is moved aside.
    EXPECT_TRUE(store->movedAsidePath().empty());
    auto old = context->fetch<ChatLine>({"ChatLine"});
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0]->content(), "old");
    // The row saved under version 1 reads version 2's defaults.
    EXPECT_EQ(old[0]->getInt64("hasSend"), 1);
    EXPECT_EQ(old[0]->getString("label"), "none");
    EXPECT_TRUE(old[0]->isNull("note"));

    auto fresh = add(*context, "ann", "c1", 2, "new");
    fresh->setInt64("hasSend", 0);
    // The entity added in version 2 can be inserted at once.
    context->insertNewObject("Contact")->setString("phoneName", "李四");
    context->save();
    EXPECT_EQ(context->count({"ChatLine", Key("hasSend") == 0}), 1);
    EXPECT_EQ(context->count({"Contact"}), 1);
    // The raw file records the new model version in its metadata table.
    EXPECT_EQ(rawCount("SELECT value FROM Z_METADATA WHERE name = 'version'"), 2);

    // opening the same version again changes nothing, its journal included
    const auto journalSize = std::filesystem::file_size(path + "-wal");
    auto again = openContext(modelVersion2());
    EXPECT_EQ(again->count({"ChatLine"}), 2);
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), journalSize);
}

TEST_F(ObjectStoreTest, UnreadableFileIsMovedAsideAndANewStoreWorks) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path) << std::string(8192, 'x') << "not a database"; }},
        {"newer model version",
         [](const std::string& path) {
             auto newer = std::make_shared<Model>("Chats", 9, std::vector<EntityDescription>{});
             // Creates the file stamped with version 9 of the same model; the returned store is
             // dropped at once.
             PersistentStore::open(path, newer);
         }},
        {"another model",
         [](const std::string& path) {
             // A file made by a model with another name, at the same version number.
             PersistentStore::open(path, std::make_shared<Model>("Other", 1, std::vector<EntityDescription>{}));
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh folder per case, so the moved-aside name is .unreadable-1 each time.
        TempFolder caseFolder;
        path = caseFolder.file("CoreDataPractice.sqlite");
        test.prepare(path);
        auto before = std::filesystem::file_size(path);

        // The store reports the path it moved the old file to on stderr.
        testing::internal::CaptureStderr();
        auto context = openContext();
        std::string message = testing::internal::GetCapturedStderr();

        ASSERT_FALSE(store->movedAsidePath().empty());
        EXPECT_EQ(store->movedAsidePath(), path + ".unreadable-1");
        // The moved file keeps its size, and the message names its new path.
        EXPECT_EQ(std::filesystem::file_size(store->movedAsidePath()), before) << "the old file is kept as it was";
        EXPECT_NE(message.find(store->movedAsidePath()), std::string::npos) << message;

        // The new store at the original path takes inserts and saves.
        add(*context, "ann", "c1", 1, "after");
        context->save();
        EXPECT_EQ(context->count({"ChatLine"}), 1);
        context.reset();
        store.reset();
    }
}

TEST_F(ObjectStoreTest, LockedFileIsNotMovedAside) {
    openContext();
    store.reset();
    // Another connection takes an exclusive lock on the file; a thread commits it after 100 ms.
    Database other(path);
    other.exec("BEGIN EXCLUSIVE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.exec("COMMIT");
    });
    // A locked file is busy, not unreadable: the store waits for it instead of moving it.
    std::unique_ptr<Context> reopened;
    // The opening has to outlast the lock and succeed without the file being moved aside.
    EXPECT_NO_THROW(reopened = openContext());
    release.join();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsidePath().empty());
}

TEST_F(ObjectStoreTest, UseOffTheMainLoopIsRefused) {
    auto context = openContext();
    auto line = add(*context, "ann", "c1", 1);
    context->save();
    std::vector<std::string> refused;
    std::thread worker([&] {
        // Records the name of each call that throws StoreError, in order.
        auto attempt = [&](const char* what, const std::function<void()>& call) {
            try {
                call();
            } catch (const StoreError&) {
                refused.push_back(what);
            }
        };
        // Each of the six calls is made from the worker thread, and each must be refused.
        attempt("insert", [&] { context->insertNewObject("ChatLine"); });
        attempt("fetch", [&] { context->fetch({"ChatLine"}); });
        attempt("count", [&] { context->count({"ChatLine"}); });
        attempt("change", [&] { line->setContent("from a worker"); });
        attempt("delete", [&] { context->deleteObject(line); });
        attempt("save", [&] { context->save(); });
    });
    worker.join();
    EXPECT_EQ(refused, (std::vector<std::string>{"insert", "fetch", "count", "change", "delete", "save"}));
    // The refused calls left nothing behind: no pending change, and the content is still add's
    // default empty text.
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(line->content(), "");
}

// A fetch that includes pending inserts finds what the same fetch finds once they are saved.
TEST_F(ObjectStoreTest, PendingInsertsAreFetchedAsTheyWillBeSaved) {
    struct Case {
        const char* name;
        FetchRequest request;
    };
    // Request fields in order: entity, predicate, sort descriptors, fetch limit and fetch offset.
    // "a window by content" takes three rows after skipping one.
    const std::vector<Case> cases = {
        {"everything, as written", {"ChatLine"}},
        {"by time, ties as written", {"ChatLine", {}, {{"time"}, SortDescriptor::insertionOrder()}}},
        {"newest first", {"ChatLine", {}, {{"time", false}, SortDescriptor::insertionOrder(false)}}},
        {"newest of one owner", {"ChatLine", Key("owner") == "ann", {{"time", false}, SortDescriptor::insertionOrder(false)}, 1}},
        {"a window by content", {"ChatLine", {}, {{"content", false}}, 3, 1}},
        {"matching nothing pending", {"ChatLine", Key("kind") == 7, {{"time"}}}},
        {"no owner or late", {"ChatLine", Key("owner") == nullptr || Key("time") > 25, {{"content"}}}},
    };
    auto context = openContext();
    // Three saved rows, then pending ones: d ties b at time 20, e is the earliest, f ties c at 30,
    // and g has only content.
    add(*context, "ann", "c1", 10, "a");
    add(*context, "ann", "c1", 20, "b");
    add(*context, "bob", "c1", 30, "c", 7);
    context->save();
    add(*context, "ann", "c1", 20, "d");
    add(*context, "ann", "c1", 5, "e");
    add(*context, "bob", "c1", 30, "f");
    context->insertNewObject<ChatLine>("ChatLine")->setContent("g");

    // Each request is run with pending inserts included, then the same request is run on a
    // reopened store after the save; both must agree. Example, "newest of one owner": ann has a
    // 10, b 20, d 20, e 5; time descending with insertion order descending puts d before b, and
    // the limit keeps d alone. "no owner or late" finds c and f (time 30) and g (no owner), by
    // content c, f, g.
    std::vector<std::vector<std::string>> pending;
    for (const auto& test : cases) {
        FetchRequest request = test.request;
        request.includesPendingInserts = true;
        pending.push_back(contents(context->fetch<ChatLine>(request)));
    }
    context->save();
    auto reopened = openContext();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(pending[i], contents(reopened->fetch<ChatLine>(cases[i].request)));
    }
}

// Another connection holds the file for a while: saves neither wait for it nor fail; their
// changes are written, in order, once it is free.
TEST_F(ObjectStoreTest, ChangesWaitForABusyFileAndAreWrittenOnceItIsFree) {
    auto& loop = fnd::RunLoop::main();
    // Retries then run only when the test advances the loop.
    loop.useManualClock(true);
    auto context = openContext();
    auto first = add(*context, "ann", "c1", 1, "saved");
    context->save();

    // A write transaction on another connection keeps the context from committing but lets it
    // read.
    Database other(path);
    other.exec("BEGIN IMMEDIATE");
    add(*context, "ann", "c1", 2, "while busy");
    EXPECT_FALSE(context->saveWhenFree());
    // A change to a saved row is queued alongside the pending inserts.
    first->setContent("saved, changed while busy");
    add(*context, "ann", "c1", 3, "still busy");
    EXPECT_FALSE(context->saveWhenFree());
    EXPECT_TRUE(context->isWaitingForFile());
    // Sixteen retry intervals pass while the file stays held: the file still has one row and the
    // changes are still pending, so the retries neither write nor drop them.
    for (int turn = 0; turn < 16; ++turn) loop.advance(Context::kRetrySeconds);
    EXPECT_EQ(rawCount("SELECT COUNT(*) FROM ChatLine"), 1);
    EXPECT_TRUE(context->hasChanges());

    // Once the hold ends, one more retry interval writes everything.
    other.exec("COMMIT");
    loop.advance(Context::kRetrySeconds);
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(context->isWaitingForFile());
    auto reopened = openContext();
    // Sorted by insertion order only: the update to the first row, then the two inserts in the
    // order they were made.
    EXPECT_EQ(contents(reopened->fetch<ChatLine>({"ChatLine", {}, {SortDescriptor::insertionOrder()}})),
              (std::vector<std::string>{"saved, changed while busy", "while busy", "still busy"}));
    // This test sets the clock without ManualClock, so it restores the loop itself.
    loop.reset();
    loop.useManualClock(false);
}

// A file damaged after it opened: the read or save that meets the damage moves it aside as
// it is, once; the changes go into a new store, objects of the old file write nowhere.
TEST_F(ObjectStoreTest, DamageFoundAfterOpeningMovesTheFileAsideOnce) {
    struct Case {
        const char* name;
        std::function<void(Context&)> meetDamage;
    };
    const std::vector<Case> cases = {
        {"a read", [](Context& context) { EXPECT_THROW(context.fetch({"ChatLine"}), StoreError); }},
        {"a save", [](Context& context) { context.save(); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder caseFolder;
        path = caseFolder.file("CoreDataPractice.sqlite");
        {
            auto context = openContext();
            // 300 rows padded with 80 characters so the table spans several pages, with the damage
            // on the last one.
            for (int i = 0; i < 300; ++i) add(*context, "ann", "c1", i, "old line " + std::string(80, 'x'));
            context->save();
            store.reset();
        }
        // Returns the file's bytes after the damage, for comparison with the moved-aside copy.
        const std::string damaged = storetest::damageLastPageOf(path, "ChatLine");

        auto context = openContext();
        // Opening does not find the damage.
        ASSERT_TRUE(store->movedAsidePath().empty());
        // The two oldest rows are read before the damage is met; the first is changed, the second
        // is left alone.
        auto oldest = context->fetch<ChatLine>({"ChatLine", {}, {SortDescriptor::insertionOrder()}, 2});
        ASSERT_EQ(oldest.size(), 2u);
        oldest[0]->setContent("changed before the damage was found");
        add(*context, "ann", "c1", 500, "new");

        testing::internal::CaptureStderr();
        // Either a full fetch throws or the save meets the damage; the save after it must then go
        // to a new store.
        test.meetDamage(*context);
        context->save();
        testing::internal::GetCapturedStderr();

        // Moved aside exactly once even when both the failed read and the save meet the damage.
        EXPECT_EQ(store->movedAsidePath(), path + ".unreadable-1");
        EXPECT_TRUE(storetest::readBytes(path + ".unreadable-1") == damaged) << "kept byte for byte";
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-2"));
        // An object of the old file that had no change is detached; changing it later gives the
        // context nothing to save.
        EXPECT_EQ(oldest[1]->managedObjectContext(), nullptr);
        oldest[1]->setContent("an old object changed later");
        EXPECT_FALSE(context->hasChanges());
        context->save();
        auto reopened = openContext();
        // The new file holds only the change made before the damage was found, as a new row, and
        // the new row; the other old rows stay in the moved-aside file.
        EXPECT_EQ(contents(reopened->fetch<ChatLine>({"ChatLine", {}, {SortDescriptor::insertionOrder()}})),
                  (std::vector<std::string>{"changed before the damage was found", "new"}));
        context.reset();
        reopened.reset();
        store.reset();
    }
}

// Opening a store already at its model only reads the file: another connection holding it
// does not hold up the start. A store to be migrated needs the file and waits no longer.
TEST_F(ObjectStoreTest, AStoreAtItsModelOpensWhileAnotherConnectionHoldsTheFile) {
    struct Case {
        const char* name;
        std::shared_ptr<const Model> model;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"at its model", modelVersion1(), true},
        {"to be migrated", modelVersion2(), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder caseFolder;
        path = caseFolder.file("CoreDataPractice.sqlite");
        {
            auto context = openContext();
            add(*context, "ann", "c1", 1, "saved");
            context->save();
            store.reset();
        }
        // A write transaction from another connection: readers may go on, writers must wait.
        Database other(path);
        other.exec("BEGIN IMMEDIATE");
        std::unique_ptr<Context> context;
        try {
            // At its model the opening only reads and succeeds; a migration needs to write, so the
            // opening throws StoreError with SQLITE_BUSY instead of waiting.
            context = openContext(test.model);
        } catch (const StoreError& error) {
            EXPECT_EQ(error.sqliteCode(), SQLITE_BUSY) << error.what();
        }
        // Committed before the checks, so the hold ends whichever way the opening went.
        other.exec("COMMIT");
        EXPECT_EQ(context != nullptr, test.opens);
        if (context) EXPECT_EQ(contents(context->fetch<ChatLine>({"ChatLine"})), std::vector<std::string>{"saved"});
        // A busy file is not taken for an unreadable one in either case.
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-1"));
        context.reset();
        store.reset();
    }
}

// A store whose file another program holds as it opens (one to be migrated needs to write; a
// lock that keeps readers out stops any opening) is not open yet: its context keeps the changes
// and answers from what it holds, without reading, and the store opens once the file is free, at
// a use or at the retry.
TEST_F(ObjectStoreTest, AStoreHeldAsItOpensOpensOnceItIsFreeAndKeepsTheChangesMadeMeanwhile) {
    struct Case {
        const char* name;
        std::shared_ptr<const Model> model;
        Hold hold;
    };
    const std::vector<Case> cases = {
        {"a write lock on a store to be migrated", modelVersion2(), Hold::Write},
        {"a lock that keeps readers out", modelVersion1(), Hold::ReadersOut},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ManualClock clock;
        TempFolder caseFolder;
        path = caseFolder.file("CoreDataPractice.sqlite");
        {
            auto context = openContext();
            add(*context, "ann", "c1", 1, "saved");
            context->save();
            store.reset();
        }
        auto other = hold(test.hold);
        // openWhenFree hands back a store that is not open yet, where open would fail.
        store = PersistentStore::openWhenFree(path, test.model);
        EXPECT_FALSE(store->isOpen());
        // A context on an unopened store starts out waiting for the file.
        Context context(store);
        EXPECT_TRUE(context.isWaitingForFile());
        add(context, "ann", "c1", 2, "while held");
        // The insert is queued; the save reports it could not write.
        EXPECT_FALSE(context.saveWhenFree());
        try {
            // A fetch that has to read the file throws SQLITE_BUSY rather than answering from
            // memory.
            context.fetch({"ChatLine"});
            ADD_FAILURE() << "read a held file";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.sqliteCode(), SQLITE_BUSY) << error.what();
        }
        // fetchWithoutReading answers from the objects the context holds, here the one pending
        // insert.
        EXPECT_EQ(contents(context.fetchWithoutReading<ChatLine>({"ChatLine"})),
                  std::vector<std::string>{"while held"});
        // Four retries pass while the file is held, and the changes stay pending.
        for (int turn = 0; turn < 4; ++turn) fnd::RunLoop::main().advance(Context::kRetrySeconds);
        EXPECT_TRUE(context.hasChanges());

        other.reset();  // lets go
        FetchRequest everything{"ChatLine", {}, {{"time"}}};
        everything.includesPendingInserts = true;
        // The first use after the hold ends opens the store; by time, the saved row at 1 comes
        // before the pending one at 2.
        EXPECT_EQ(contents(context.fetch<ChatLine>(everything)), (std::vector<std::string>{"saved", "while held"}))
            << "opens at the first use that finds the file free";
        // The next retry writes the pending insert, so the file has two rows and nothing was moved
        // aside.
        fnd::RunLoop::main().advance(Context::kRetrySeconds);
        EXPECT_FALSE(context.hasChanges());
        EXPECT_FALSE(context.isWaitingForFile());
        EXPECT_EQ(rawCount("SELECT COUNT(*) FROM ChatLine"), 2);
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable-1"));
        store.reset();
    }
}

// Changes still waiting for a held file when the app quits (an insert, a change and a deletion
// of saved rows) are written by the next opening of the store before its first read; the file
// they waited in is owner-only while it stands and goes once they are in.
TEST_F(ObjectStoreTest, ChangesWaitingAtAQuitAreWrittenByTheNextOpening) {
    // The waiting-changes path is derived from the store path and taken before anything is written
    // there.
    const std::string waiting = WaitingChanges(path).path();
    quitWithChangesWaiting();
    namespace fs = std::filesystem;
    // symlink_status checks the path itself, so it must be a regular file and not a link to one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(waiting)));
    // Only the owner may read and write the file; every other permission bit is clear.
    EXPECT_EQ(fs::status(waiting).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The first opening writes the waiting changes: "sent" updated, "gone" deleted, "received"
    // added; by time: kept 1, sent 2, received 4.
    EXPECT_EQ(storedContents(), (std::vector<std::string>{"kept", "sent, confirmed", "received"}));
    EXPECT_FALSE(fs::exists(waiting));
    // A second opening finds the same rows, so nothing was written twice.
    EXPECT_EQ(storedContents(), (std::vector<std::string>{"kept", "sent, confirmed", "received"}));
}

// A start that wrote the waiting changes but ended before it removed their file: the next start
// finds the file again and adds nothing twice.
TEST_F(ObjectStoreTest, AStartCutShortAfterWritingTheWaitingChangesAddsNothingTwice) {
    const std::string waiting = WaitingChanges(path).path();
    quitWithChangesWaiting();
    // The waiting file's bytes, saved before the next opening uses and removes it.
    const std::string kept = storetest::readBytes(waiting);
    ASSERT_FALSE(kept.empty());

    EXPECT_EQ(storedContents(), (std::vector<std::string>{"kept", "sent, confirmed", "received"}));
    // Putting the bytes back after they were written mimics a start that ended before it removed
    // the file; the next opening must add nothing again and then remove it.
    std::ofstream(waiting, std::ios::binary) << kept;  // as the cut-short start left it
    EXPECT_EQ(storedContents(), (std::vector<std::string>{"kept", "sent, confirmed", "received"}));
    EXPECT_FALSE(std::filesystem::exists(waiting));
}

// The store is still held at the next start, and that run quits with changes waiting too: both
// runs' changes are kept, the older first.
TEST_F(ObjectStoreTest, ASecondQuitWhileTheStoreIsStillHeldKeepsTheFirstChangesFirst) {
    ManualClock clock;
    {
        auto context = openContext();
        add(*context, "ann", "c1", 1, "saved");
        context->save();
        store.reset();
    }
    // The lock that keeps readers out lasts through both runs, so neither run can open the store.
    auto other = hold(Hold::ReadersOut);
    for (const char* text : {"first run", "second run"}) {
        store = PersistentStore::openWhenFree(path, modelVersion1());
        Context context(store);
        add(context, "ann", "c1", 1, text);
        // Within 50 ms the file stays held; the changes are set aside and the context has none
        // left.
        EXPECT_TRUE(context.saveBeforeQuit(std::chrono::milliseconds(50)));
        EXPECT_FALSE(context.hasChanges());
        store.reset();
    }
    other.reset();
    // After the hold ends, one opening writes both runs' changes; all three rows share time 1, so
    // insertion order puts saved, first run, second run.
    EXPECT_EQ(storedContents(), (std::vector<std::string>{"saved", "first run", "second run"}));
}

// The file the waiting changes were made against was found damaged and replaced before they
// were written: changed rows come back as new rows (before the new ones) and deletions go with
// the old file, as when a context starts over in a new file.
TEST_F(ObjectStoreTest, WaitingChangesForAFileReplacedMeanwhileComeBackAsNewRows) {
    quitWithChangesWaiting();
    // The store file is replaced with bytes that are not a database.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    testing::internal::CaptureStderr();
    // The opening moves the bad file aside, starts a new one and then writes the waiting changes
    // into it.
    auto contentsNow = storedContents();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->movedAsidePath(), path + ".unreadable-1");
    // "kept" went with the old file and the deletion of "gone" has nothing to act on; the changed
    // "sent" comes back as a new row at time 2, before "received" at 4.
    EXPECT_EQ(contentsNow, (std::vector<std::string>{"sent, confirmed", "received"}));
}

// A file of waiting changes that cannot be read as one is moved aside whole, with one line on
// stderr; the store opens and works.
TEST_F(ObjectStoreTest, AFileOfWaitingChangesThatCannotBeReadIsMovedAsideWhole) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    };
    const std::vector<Case> cases = {
        {"not a database", [](const std::string& file) { std::ofstream(file) << std::string(5000, '?'); }},
        {"empty", [](const std::string& file) { std::ofstream{file}; }},
        {"a database of other tables", [](const std::string& file) { Database(file).exec("CREATE TABLE t (x)"); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder caseFolder;
        path = caseFolder.file("CoreDataPractice.sqlite");
        // Creates the store file, then closes it so only the bad waiting file is new at the next
        // opening.
        openContext();
        store.reset();
        const std::string waiting = WaitingChanges(path).path();
        test.write(waiting);
        const std::string bytes = storetest::readBytes(waiting);

        testing::internal::CaptureStderr();
        auto context = openContext();
        const std::string message = testing::internal::GetCapturedStderr();

        // The bad file is moved to .unreadable-1 byte for byte, with exactly one stderr line
        // naming its new path.
        EXPECT_FALSE(std::filesystem::exists(waiting));
        EXPECT_TRUE(std::filesystem::exists(waiting + ".unreadable-1"));
        EXPECT_TRUE(storetest::readBytes(waiting + ".unreadable-1") == bytes) << "kept as it was";
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(waiting + ".unreadable-1"), std::string::npos) << message;
        // The store still opens and saves as usual.
        add(*context, "ann", "c1", 1, "after");
        context->save();
        EXPECT_EQ(context->count({"ChatLine"}), 1);
        context.reset();
        store.reset();
    }
}

}  // namespace
