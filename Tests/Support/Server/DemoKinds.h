#pragma once
// The kinds of record the demo server keeps for its run (DemoState), one file each. Each
// function registers its kind's handlers: what the app writes, and the reads that show it.

namespace support {

class DemoState;

// Notices and album entries: a post goes to the top of its class's list with its photos on
// the image host, a reply under its message, a deletion stays deleted; loading older entries
// gives only the older ones.
void keepClassMessages(DemoState& state);
// Classes created (in the class lists, with no pupils yet), join requests answered (their
// state in the review list, an agreed pupil in the roster and the class's count).
void keepClasses(DemoState& state);
// Attendance marks sent: the day's list and the counts of today in the statistics.
void keepAttendance(DemoState& state);
// Recipes uploaded (shown for the days they cover) and deleted.
void keepRecipes(DemoState& state);
// Teachers made administrators and back, removed, invited; managers invited.
void keepTeachers(DemoState& state);
// Friend requests answered (an agreed one in the friends list) and friendships ended.
void keepFriends(DemoState& state);
// The daily sign-in: today marked and its points added to the account.
void keepSignIn(DemoState& state);
// Kindergartens renamed, retyped, moved and created.
void keepSchools(DemoState& state);

}  // namespace support
