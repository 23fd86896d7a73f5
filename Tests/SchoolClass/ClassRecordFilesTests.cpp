// The class chooser's files: the names list and the chosen class's permission record.

#include <gtest/gtest.h>

#include "Classes/SchoolClass/ClassRecordFiles.h"

TEST(ClassRecordFilesLogic, PropertyListRoundTrip) {
    std::vector<std::string> names = {"大一班", "A&B <小>", ""};
    EXPECT_EQ(ClassRecordFiles::namesFromPropertyList(ClassRecordFiles::propertyList(names)), names);
    auto record = PermissionRequest::decode(PermissionRequest::fromReplyRow(
        {{"claId", 12}, {"claName", "大一班"}, {"hasCurr", "1"}, {"teacherList", {1, 2}}}).encode());
    EXPECT_EQ(record.claId, 12);
    EXPECT_EQ(record.claName, "大一班");
    EXPECT_EQ(record.hasCurr, 1);
    EXPECT_EQ(record.claMeta, "");
}
