#pragma once
// The notice cache: "tuchuan.sqlite" in the documents folder, one table "t_status" of class
// message records, ten rows per read, newest first. Rows belong to one account, one message
// type and one class (the cache account key), so another account or another class never sees
// them. Every value reaches SQL as a bound parameter.
//
// Rows are ordered by their row key: the message's time key (its creation time read as whole
// UTC seconds, "%f") followed by its message id, so two messages of the same second stay apart
// when paging and deleting.
//
// One connection per process, opened at the first use (again when the documents folder
// changes, as between test cases); the file is a regular file of ours (however many names it
// has), readable by its owner only, and whatever else stands at its name (a link, a folder,
// another's file) is moved aside, never followed. A file that is no database, is corrupt or
// holds a "t_status" of another shape, found so at the open or by any later read, store or
// deletion, is moved aside whole ("tuchuan.sqlite.unreadable-1") and a new cache started; the
// records being stored go into the new one. Only that file is moved: when another process of
// the app has moved it first and started a new cache, that one is used. While the file cannot
// be opened (held by another process, say) every read is empty, stores are lost and a deletion
// reports failure; the next use tries the open again. A file held by another process is waited
// for only briefly, once per call: a list of records is stored in one transaction, and given
// up whole when the file stays held. Main loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Notice/BaseModel1.h"
#include "Classes/Notice/TCMessageParam.h"
#include "Platform/Foundation/Date.h"

class FMDataBase {
public:
    static constexpr const char* kFileName = "tuchuan.sqlite";
    static constexpr int kPageSize = 10;

    // Stores each record in order, all in one transaction, and sets its dcmCreateTime to its
    // time key. A record stored again replaces its earlier row.
    static void saveMessage(std::vector<BaseModel1>& messages, int type, int64_t classId);
    // At most ten records, newest first, within the bounds.
    static std::vector<BaseModel1> MessageWithParameter(const TCMessageParam& param, int type, int64_t classId);
    // Every row of the type, class and account.
    static void deleteAllwithtype(int type, int64_t classId);
    // The row of that one message; answers false when the statement ran (whether or not a row
    // matched) and true when it failed.
    static bool deleteAType(int type, int64_t classId, const BaseModel1& message);
    // Closes the connection; the next use opens the file again (as a new process does).
    static void close();

    // The instant of the wall-clock time `cmCreateTime` counted as UTC (nullopt when the text is
    // not "yyyy-MM-dd HH:mm:ss").
    static std::optional<fnd::Date> stringConversionStr(const std::string& cmCreateTime);
    // "1441072800.000000": whole seconds of that instant; "0.000000" for an unreadable time.
    static std::string timeKey(const std::string& cmCreateTime);
    // The time key followed by the message id: the order and the paging bounds of the rows.
    static std::string rowKey(const BaseModel1& message);
    // The message type's digit, the signed-in account id, "@", the class id ("31001@201").
    static std::string cacheAccountKey(int type, int64_t classId);
};
