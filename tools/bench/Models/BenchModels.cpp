// Reply models: a class roster of 1,000 pupils ("queryStudentList") from the reply's text to
// the roster's models, beside parsing the same text alone.

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Other/BaseModel.h"
#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/Foundation/Json.h"
#include "tools/bench/Support/Comparison.h"

namespace {

// A reply as the server writes it: every field of a pupil, one or two bound accounts.
std::string rosterReply(int pupils) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < pupils; ++i) {
        std::string id = std::to_string(3000 + i);
        nlohmann::json accounts = nlohmann::json::array();
        for (int a = 0; a < 1 + i % 2; ++a)
            accounts.push_back({{"aId", 2000 + 2 * i + a}, {"aNickname", a ? "爸爸" : "妈妈"}});
        rows.push_back({{"stuId", 3000 + i},
                        {"stuUnionCode", "STU" + id + "Q"},
                        {"stuName", "王子涵" + id},
                        {"stuNickName", "涵涵"},
                        {"stuBirthday", "2021-03-12"},
                        {"stuSex", i % 2 ? "sex_02" : "sex_01"},
                        {"shImgSmall", "/images/pupils/" + id + ".png"},
                        {"shImgNormal", "/images/pupils/" + id + ".png"},
                        {"shImgLarge", "/images/pupils/" + id + ".png"},
                        {"stuMainMobile", "1391234" + id},
                        {"bindAccountList", accounts}});
    }
    return nlohmann::json{{"result", 1}, {"msg", "成功"}, {"returnResult", rows}}.dump();
}

}  // namespace

int main() {
    const std::string text = rosterReply(1000);
    size_t pupils = 0;
    bench::Comparison roster;
    roster.work = "1,000-pupil roster reply to models";
    roster.baselineName = "the JSON parse alone";
    roster.goal = 1.3;
    // The models outlive the timing, as they outlive the reply on the screen.
    roster.project = [&] {
        std::vector<StudentListModel> models;
        double seconds = bench::seconds([&] {
            auto reply = fnd::json::parseObject(text);
            models = BaseModel::initContentsWithArray<StudentListModel>(fnd::json::array(*reply, "returnResult"));
        });
        pupils = models.size();
        return seconds;
    };
    roster.baseline = [&] {
        return bench::seconds([&] {
            auto reply = fnd::json::parseObject(text);
            pupils = reply->size();
        });
    };
    bench::run(roster);
    if (pupils == 0) std::fprintf(stderr, "no reply was read\n");
    return 0;
}
