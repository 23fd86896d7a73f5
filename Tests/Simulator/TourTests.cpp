// The scripted tour: its file format, and the simulator walking the whole tour (the sign-in,
// the class home tab and the screens it opens) against the demo server, in a real window on a
// virtual display; a step that finds nothing fails the tour loudly.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Platform/Graphics/Image.h"
#include "Tests/Simulator/ChildProcess.h"
#include "Tests/Simulator/XvfbDisplay.h"
#include "tools/simulator/TourScript.h"

namespace {

// The tour folder is both handed to the simulator and loaded again by the test, so the step
// reports can be checked against the same steps.
const std::filesystem::path kSource = TOVIRA_SOURCE_DIR;
const std::filesystem::path kTour = kSource / "tools/simulator/tour";

// A file that does not exist yet gives an empty string rather than an error; the port polling
// below depends on this, since the server may not have written its output yet.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on '\n'. A trailing newline adds no empty last line, and any '\r' stays at the end of its
// line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TourScript, ReadsEachKindOfStepWithItsLine) {
    auto steps = TourScript::parse("# a comment\n\ntap 登录\ntype 李晓梅 老师\nwait 1.5\n"
                                   "expect 每日考勤\nscreenshot 01-start\n  back  \n"
                                   "tap at 120,340.5\ndrag 5,300 220,310\nscroll 187,400 -3\ntap more_operate1\nreturn\n");
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].kind, TourStepKind::Tap);
    EXPECT_EQ(steps[0].argument, "登录");
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].argument, "李晓梅 老师");  // the rest of the line, inner blanks kept
    EXPECT_EQ(steps[2].kind, TourStepKind::Wait);
    EXPECT_EQ(steps[3].kind, TourStepKind::Expect);
    EXPECT_EQ(steps[4].kind, TourStepKind::Screenshot);
    EXPECT_EQ(steps[5].kind, TourStepKind::Back);
    EXPECT_EQ(steps[5].describe(), "line 8: back");
    // A tap holds either a text to find or a point after "at"; the optional at is empty for the
    // first kind.
    EXPECT_FALSE(steps[0].at);  // a tap on a text
    ASSERT_TRUE(steps[6].at);
    EXPECT_EQ(*steps[6].at, (gfx::Point{120, 340.5}));
    EXPECT_EQ(steps[7].kind, TourStepKind::Drag);
    EXPECT_EQ(*steps[7].at, (gfx::Point{5, 300}));
    EXPECT_EQ(steps[7].to, (gfx::Point{220, 310}));
    EXPECT_EQ(steps[8].kind, TourStepKind::Scroll);
    EXPECT_EQ(*steps[8].at, (gfx::Point{187, 400}));
    EXPECT_EQ(steps[8].notches, -3);
    // A word without "at" is a text argument even when it looks like an identifier.
    EXPECT_EQ(steps[9].argument, "more_operate1");
    EXPECT_EQ(steps[10].kind, TourStepKind::Return);
    EXPECT_EQ(steps[10].describe(), "line 13: return");
    // describe() gives "line N: " followed by the step as written.
    EXPECT_EQ(steps[7].describe(), "line 10: drag 5,300 220,310");
}

// Each text must throw a runtime_error whose message names the line and the reason. A case that is
// accepted records a failure, and the loop goes on to the next case.
TEST(TourScript, RefusesWhatItCannotRunNamingTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c : {Case{"tap 登录\nclick 登录\n", "line 2: unknown step"},
                          Case{"tap\n", "line 1: missing text"},
                          Case{"wait soon\n", "line 1: seconds expected"},
                          Case{"wait -1\n", "line 1: seconds expected"},
                          Case{"back now\n", "line 1: back takes nothing"},
                          Case{"return twice\n", "line 1: return takes nothing"},
                          Case{"screenshot ../../etc/x\n", "line 1: a screenshot name has no folder"},
                          Case{"tap at here\n", "line 1: a point X,Y expected after at"},
                          Case{"drag 5,300\n", "line 1: two points X,Y X,Y expected"},
                          Case{"drag 5,300 to 9,9\n", "line 1: two points X,Y X,Y expected"},
                          Case{"scroll 187,400\n", "line 1: a point X,Y and notches expected"},
                          Case{"scroll down 3\n", "line 1: a point X,Y and notches expected"}}) {
        try {
            TourScript::parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

// 20-later.txt is written first, yet it loads second: sections follow name order, not creation
// order. notes.md is not a .txt file, so its step never appears.
TEST(TourScript, AFolderIsItsSectionsInNameOrderEachStepNamingItsFile) {
    char name[] = "/tmp/tovira-toursections-XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    std::filesystem::path folder = name;
    std::ofstream(folder / "20-later.txt") << "tap 消息\n";
    std::ofstream(folder / "10-first.txt") << "# the start\ntap 登录\n";
    std::ofstream(folder / "notes.md") << "tap nothing\n";
    auto steps = TourScript::load(folder.string());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].describe(), "10-first.txt line 2: tap 登录");
    EXPECT_EQ(steps[1].describe(), "20-later.txt line 1: tap 消息");
    // One bad section makes the whole load throw, even though the other two still parse.
    std::ofstream(folder / "30-bad.txt") << "click 登录\n";
    try {
        TourScript::load(folder.string());
        ADD_FAILURE() << "a section with an unknown step was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("30-bad.txt line 1: unknown step"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(folder);
}

// Each run gets its own temp folder, holding the simulator's home, the screenshots and the child
// processes' output files.
class TourRun : public ::testing::Test {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        char name[] = "/tmp/tovira-tourtest-XXXXXX";
        ASSERT_TRUE(::mkdtemp(name));
        folder = name;
    }
    void TearDown() override {
        std::error_code ignored;
        // Errors are ignored, so a folder that is missing or only partly removed does not fail the
        // test.
        std::filesystem::remove_all(folder, ignored);
    }

    // The simulator on the tour; answers its exit status (-1: it did not end in time).
    int runTour(const std::filesystem::path& tour, const std::map<std::string, std::string>& environment,
                std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {TOVIRA_SIMULATOR, "--tour", tour.string(), "--screenshots",
                                              (folder / "shots").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // The caller's map is copied, so every run can point TOVIRA_HOME into this test's folder
        // without changing the caller's variables.
        auto env = environment;
        env["TOVIRA_HOME"] = (folder / "home").string();
        // The library is filled before the simulator starts, so it is in place from the first
        // step.
        fillPhotoLibrary(folder / "home" / "Pictures");
        // stdout and stderr go to separate files; output() later joins them, stdout first.
        ChildProcess simulator(arguments, env, folder / "tour.out", folder / "tour.err");
        // This gives -1 if the simulator has not ended within this wait.
        return simulator.wait(560);  // the whole tour at a person's pace, on a busy two-core machine too
    }
    std::string output() { return readText(folder / "tour.out") + readText(folder / "tour.err"); }

    // The phone's photo library as tools/run fills it: four pupils' photos in "相机胶卷", the
    // album pictures in "班级活动".
    static void fillPhotoLibrary(const std::filesystem::path& pictures) {
        const auto images = kSource / "Resources/Demo/images";
        std::filesystem::create_directories(pictures / "相机胶卷");
        std::filesystem::create_directories(pictures / "班级活动");
        // overwrite_existing keeps a second fill of the same home from throwing.
        for (const char* pupil : {"3001.png", "3002.png", "3003.png", "3004.png"})
            std::filesystem::copy_file(images / "pupils" / pupil, pictures / "相机胶卷" / pupil,
                                       std::filesystem::copy_options::overwrite_existing);
        // Every file in the album folder is copied, whatever its name.
        for (const auto& entry : std::filesystem::directory_iterator(images / "album"))
            std::filesystem::copy_file(entry.path(), pictures / "班级活动" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(TourRun, WalksTheWholeTourInAWindow) {
    // The server is asked for port 0 and reports the port it got as a "PORT n" line on stdout.
    ChildProcess server({TOVIRA_DEMO_SERVER, "0", (kSource / "Resources/Demo").string()}, {}, folder / "server.out",
                        folder / "server.log");
    int port = 0;
    // Up to 200 tries 25 ms apart, about five seconds. sscanf leaves port at 0 until the line has
    // been written.
    for (int i = 0; i < 200 && port == 0; ++i) {
        std::sscanf(readText(folder / "server.out").c_str(), "PORT %d", &port);
        if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_NE(port, 0) << readText(folder / "server.log");
    // The display is created after the server and destroyed before it. While it lives, DISPLAY
    // names it, and the simulator started below inherits that.
    XvfbDisplay display(folder);
    ASSERT_TRUE(display.ready());

    std::string host = "http://127.0.0.1:" + std::to_string(port);
    // The API and image hosts both point at the demo server. The contacts come from the demo
    // resources.
    int status = runTour(kTour, {{"TOVIRA_API_HOST", host},
                                 {"TOVIRA_IMAGE_HOST", host},
                                 {"TOVIRA_BROKER_HOST", "127.0.0.1"},
                                 {"TOVIRA_BROKER_PORT", "1"},
                                 {"TOVIRA_BROKER_TLS", "0"},
                                 {"TOVIRA_CONTACTS_FILE", (kSource / "Resources/Demo/contacts.vcf").string()}});
    std::string out = output();
    ASSERT_EQ(status, 0) << out;

    // Every step reported that it found and did what it says, in order.
    auto steps = TourScript::load(kTour.string());
    std::vector<std::string> stepLines;
    for (const auto& line : linesOf(readText(folder / "tour.out")))
        if (std::regex_search(line, std::regex(R"(^(\S+\.txt )?line \d+: )"))) stepLines.push_back(line);
    // One report per step, so a skipped or repeated step fails here, before the order is checked.
    ASSERT_EQ(stepLines.size(), steps.size()) << out;
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(stepLines[i].rfind(steps[i].describe() + ": ok", 0), 0u) << stepLines[i];
        if (steps[i].kind == TourStepKind::Screenshot) {
            // Each screenshot is saved in shots under its step's argument, with ".png" added.
            auto picture = gfx::Image::fromFile((folder / "shots" / (steps[i].argument + ".png")).string());
            ASSERT_FALSE(picture.isNull()) << steps[i].argument;
            EXPECT_EQ(picture.pixelWidth(), 750);  // 375 x 667 points at scale 2
            EXPECT_EQ(picture.pixelHeight(), 1334);
        }
    }
    EXPECT_NE(out.find("SCREENSHOTS " + (folder / "shots").string()), std::string::npos) << out;
    // The server saw the sign-in, the choice of kindergarten and class, and the class's lists.
    std::string log = readText(folder / "server.log");
    // The endpoint names are looked for as substrings anywhere in the server log.
    for (const char* endpoint :
         {"teacherLogin", "mySchool", "queryClassList", "queryAtteList", "queryStudentList", "queryClassStatistics"})
        EXPECT_NE(log.find(endpoint), std::string::npos) << endpoint;
}

// The simulator runs headless, with both display variables emptied and one second to find each
// text. The API points at port 1, with no demo server started.
TEST_F(TourRun, AStepThatFindsNothingFailsTheTourLoudly) {
    std::ofstream(folder / "broken.txt") << "screenshot start\ntap 登录\ntap 没有这个按钮\nscreenshot never\n";
    int status = runTour(folder / "broken.txt",
                         {{"TOVIRA_API_HOST", "http://127.0.0.1:1"}, {"TOVIRA_BROKER_PORT", "1"},
                          {"TOVIRA_BROKER_TLS", "0"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                         {"--headless", "--find-seconds", "1"});
    std::string out = output();
    // Exit status 1 means a failed step, not a timeout (-1).
    EXPECT_EQ(status, 1) << out;
    // The failure names the missing text and then lists what was visible, after "visible: ".
    EXPECT_NE(out.find("line 3: tap 没有这个按钮: FAILED: nothing shows \"没有这个按钮\"; visible: "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("line 2: tap 登录: ok"), std::string::npos) << out;
    // start.png proves the steps before the failure ran. The missing never.png proves that nothing
    // after the failure ran.
    EXPECT_TRUE(std::filesystem::exists(folder / "shots" / "start.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "shots" / "never.png"));
}

}  // namespace
