// Draws the demo's pictures that the demo replies name, under one output folder:
//   gen_demo_images <folder>     (normally Resources/Demo/images)
// Avatars show the person's first character, pupils a smiling face, album photos a small
// scene with a caption, logos the kindergarten's first character, the recipe a week's menu.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Graphics/DrawingContext.h"

using namespace gfx;

namespace {

// One picture to draw: path is joined to the output folder, kind picks the drawing function in
// main, color goes through Color::hex as the main fill, and label is the text drawn on it.
struct Picture {
    std::string path;   // below the output folder
    std::string kind;   // avatar, pupil, photo, logo, group, recipe
    uint32_t color;
    std::string label;
};

// Every picture the tool writes, drawn in this order; an entry whose path repeats an earlier one
// overwrites that file.
const std::vector<Picture> kPictures = {
    {"avatars/1001.png", "avatar", 0xe57373, "李"}, {"avatars/1002.png", "avatar", 0x64b5f6, "王"},
    {"avatars/1003.png", "avatar", 0xba68c8, "张"}, {"avatars/1004.png", "avatar", 0x4db6ac, "陈"},
    {"avatars/1005.png", "avatar", 0xffb74d, "刘"}, {"avatars/1006.png", "avatar", 0x7986cb, "赵"},
    {"avatars/1007.png", "avatar", 0x81c784, "孙"}, {"avatars/1008.png", "avatar", 0x90a4ae, "伟"},
    {"avatars/2001.png", "avatar", 0xf06292, "涵"}, {"avatars/2002.png", "avatar", 0x4fc3f7, "怡"},
    {"avatars/2003.png", "avatar", 0xaed581, "然"}, {"avatars/2004.png", "avatar", 0xff8a65, "萱"},
    {"avatars/2005.png", "avatar", 0xa1887f, "桐"}, {"avatars/new.png", "avatar", 0x26a69a, "新"},
    // teachers of the ranking
    {"avatars/1101.png", "avatar", 0x9575cd, "孙"}, {"avatars/1102.png", "avatar", 0x4dd0e1, "周"},
    {"avatars/1103.png", "avatar", 0xdce775, "吴"}, {"avatars/1104.png", "avatar", 0xf48fb1, "郑"},
    {"avatars/1105.png", "avatar", 0xffd54f, "黄"}, {"avatars/1106.png", "avatar", 0x81c784, "徐"},
    {"pupils/3001.png", "pupil", 0x90caf9, "涵涵"}, {"pupils/3002.png", "pupil", 0xf8bbd0, "怡宝"},
    {"pupils/3003.png", "pupil", 0xa5d6a7, "然然"}, {"pupils/3004.png", "pupil", 0xffcc80, "萱萱"},
    {"pupils/3005.png", "pupil", 0x80deea, "轩轩"}, {"pupils/3006.png", "pupil", 0xce93d8, "桐桐"},
    {"pupils/3007.png", "pupil", 0xc5e1a5, "熙熙"}, {"pupils/3008.png", "pupil", 0xffab91, "可可"},
    {"pupils/3009.png", "pupil", 0x9fa8da, "墨墨"}, {"pupils/3010.png", "pupil", 0xf48fb1, "彤彤"},
    {"pupils/3011.png", "pupil", 0xfff59d, "诺诺"}, {"pupils/3012.png", "pupil", 0xb0bec5, "泽泽"},
    {"pupils/new.png", "pupil", 0x80cbc4, "新照片"},   {"pupils/apply1.png", "pupil", 0xe6ee9c, "小雨"},
    {"pupils/apply2.png", "pupil", 0xb3e5fc, "天宇"},  {"pupils/apply3.png", "pupil", 0xf8bbd0, "佳琪"},
    {"pupils/apply4.png", "pupil", 0xd7ccc8, "浩宇"},
    {"album/park1.png", "photo", 0x81d4fa, "公园秋游"}, {"album/park2.png", "photo", 0xffe082, "草地野餐"},
    {"album/park3.png", "photo", 0xb39ddb, "集体合影"}, {"album/art1.png", "photo", 0xffcc80, "树叶贴画"},
    {"album/art2.png", "photo", 0xa5d6a7, "小小画家"},   {"album/sport1.png", "photo", 0x90caf9, "亲子运动会"},
    {"album/sport2.png", "photo", 0xef9a9a, "接力赛跑"},   {"album/sport3.png", "photo", 0xfff59d, "颁奖时刻"},
    {"album/craft1.png", "photo", 0xc5e1a5, "手工课"},     {"album/book1.png", "photo", 0xffccbc, "绘本时间"},
    {"school/101.png", "logo", 0xffa726, "阳"}, {"school/102.png", "logo", 0xab47bc, "虹"},
    {"school/103.png", "logo", 0xef5350, "太"},
    {"groups/301.png", "group", 0x66bb6a, "家长"}, {"groups/302.png", "group", 0x42a5f5, "教师"},
    {"recipe/week.png", "recipe", 0xfff3e0, "本周食谱"},
};

// Draws text on a single line, centred both across and up-and-down within rect; every label except
// the recipe rows goes through here.
void centredText(DrawingContext& dc, const std::string& text, const Rect& rect, const Font& font, Color color) {
    TextStyle style;
    style.font = font;
    style.color = color;
    style.alignment = TextAlignment::Center;
    style.maxLines = 1;
    style.verticallyCentered = true;
    dc.drawText(text, rect, style);
}

// Avatar: the entry's color over the whole 60×60, a translucent white disc inset by 6 on each side
// (6..54), and the label in white bold at the centre.
Image drawAvatar(const Picture& p) {
    DrawingContext dc(Size(60, 60), 2.0, true);
    dc.setFillColor(Color::hex(p.color));
    dc.fillRect(Rect(0, 0, 60, 60));
    dc.setFillColor(Color::white(1, 0.25));
    dc.fillEllipse(Rect(6, 6, 48, 48));
    centredText(dc, p.label, Rect(0, 0, 60, 60), Font::boldSystem(28), Color::whiteColor());
    return dc.image();
}

Image drawPupil(const Picture& p) {
    DrawingContext dc(Size(60, 60), 2.0, true);
    dc.setFillColor(Color::hex(p.color));
    dc.fillRect(Rect(0, 0, 60, 60));
    dc.setFillColor(Color::hex(0x5d4037));
    // Hair (y 6..32, x 14..46) is drawn first, so the face drawn next (y 10..38, x 16..44) covers
    // all of it but a rim on top and at the sides.
    dc.fillEllipse(Rect(14, 6, 32, 26));  // hair
    dc.setFillColor(Color::hex(0xffe0c2));
    dc.fillEllipse(Rect(16, 10, 28, 28));  // face
    dc.setFillColor(Color::hex(0x3e2723));
    dc.fillEllipse(Rect(23, 20, 3, 4));
    dc.fillEllipse(Rect(34, 20, 3, 4));
    dc.setStrokeColor(Color::hex(0xd84315));
    dc.setLineWidth(1.2);
    dc.beginPath();
    // Mouth of radius 5 about (30, 27); the end angles 0.3 and 2.84 (about π − 0.3) are symmetric
    // about the vertical, so the arc is centred at x 30, midway between the eyes' centres 24.5 and
    // 35.5.
    dc.addArc(Point(30, 27), 5, 0.3, 2.84);
    dc.strokePath();
    dc.setFillColor(Color::white(1, 0.85));
    // A translucent band over the bottom 16 (y 44..60) holds the name.
    dc.fillRect(Rect(0, 44, 60, 16));
    centredText(dc, p.label, Rect(0, 44, 60, 16), Font::system(10), Color::hex(0x424242));
    return dc.image();
}

// Photo at 320×240 with scale 1.0 where the small pictures use 2.0; later shapes paint over
// earlier ones, so the order is background, sun, grass, trees, children, caption bar.
Image drawPhoto(const Picture& p) {
    DrawingContext dc(Size(320, 240), 1.0, true);
    dc.setFillColor(Color::hex(p.color));
    dc.fillRect(Rect(0, 0, 320, 240));
    dc.setFillColor(Color::hex(0xfff176));
    dc.fillEllipse(Rect(250, 20, 44, 44));  // sun
    dc.setFillColor(Color::hex(0x7cb342));
    dc.fillRect(Rect(0, 170, 320, 70));  // grass
    // Each tree is centred on x + 16: trunk x + 12..x + 20, crown x − 6..x + 38; e.g. x = 40 gives
    // trunk 52..60 and crown 34..78, and the crown (y 86..142) hides the trunk's top (from y 130).
    for (double x : {40.0, 110.0, 250.0}) {
        dc.setFillColor(Color::hex(0x6d4c41));
        dc.fillRect(Rect(x + 12, 130, 8, 45));
        dc.setFillColor(Color::hex(0x388e3c));
        dc.fillEllipse(Rect(x - 6, 86, 44, 56));
    }
    // Children at x 160, 186 and 212; each body runs from x − 2 to x + 18, so it is centred under
    // the 16-wide head at x + 8.
    for (int i = 0; i < 3; ++i) {  // children
        double x = 160 + i * 26;
        dc.setFillColor(Color::hex(0xffe0c2));
        dc.fillEllipse(Rect(x, 140, 16, 16));
        dc.setFillColor(Color::hex(i == 1 ? 0xe53935 : 0x1e88e5));
        dc.fillRoundedRect(Rect(x - 2, 156, 20, 24), 5);
    }
    // A translucent dark bar over the bottom 36 (y 204..240) carries the caption and covers the
    // lower part of the grass.
    dc.setFillColor(Color::rgb(0, 0, 0, 0.35));
    dc.fillRect(Rect(0, 204, 320, 36));
    centredText(dc, p.label, Rect(0, 204, 320, 36), Font::boldSystem(18), Color::whiteColor());
    return dc.image();
}

// A circle for a kindergarten, or with group set a rounded square; a group's two-character label
// gets size 18 where the single character gets 30.
Image drawLogo(const Picture& p, bool group) {
    // Logos pass false where the other pictures pass true, and only logos leave part of the canvas
    // unfilled, the corners outside the circle or rounded square.
    DrawingContext dc(Size(60, 60), 2.0, false);
    dc.setFillColor(Color::hex(p.color));
    if (group) {
        dc.fillRoundedRect(Rect(0, 0, 60, 60), 8);
    } else {
        dc.fillEllipse(Rect(0, 0, 60, 60));
    }
    centredText(dc, p.label, Rect(0, 0, 60, 60), Font::boldSystem(group ? 18 : 30), Color::whiteColor());
    return dc.image();
}

// Recipe: only p.color and p.label come from the entry; the five day rows come from the fixed menu
// below.
Image drawRecipe(const Picture& p) {
    const std::vector<std::pair<std::string, std::string>> menu = {
        {"周一", "番茄炒蛋  青菜  米饭  紫菜汤"}, {"周二", "土豆烧鸡  西兰花  米饭  冬瓜汤"},
        {"周三", "红烧鱼块  炒豆芽  二米饭  玉米汤"}, {"周四", "肉末茄子  胡萝卜丝  米饭  菌菇汤"},
        {"周五", "虾仁滑蛋  炒生菜  饺子  绿豆汤"},
    };
    DrawingContext dc(Size(320, 420), 1.0, true);
    dc.setFillColor(Color::hex(p.color));
    dc.fillRect(Rect(0, 0, 320, 420));
    centredText(dc, p.label, Rect(0, 10, 320, 50), Font::boldSystem(24), Color::hex(0xe65100));
    for (size_t i = 0; i < menu.size(); ++i) {
        // Rows are 60 high with 8 between: y = 70, 138, 206, 274, 342, the last ending at 402
        // inside the height of 420.
        double y = 70 + i * 68.0;
        dc.setFillColor(i % 2 ? Color::hex(0xffe0b2) : Color::whiteColor());
        dc.fillRoundedRect(Rect(12, y, 296, 60), 8);
        dc.drawText(menu[i].first, Point(24, y + 20), Font::boldSystem(16), Color::hex(0xbf360c));
        dc.drawText(menu[i].second, Point(76, y + 21), Font::system(14), Color::hex(0x424242));
    }
    return dc.image();
}

}  // namespace

// Exits 2 on a wrong argument count, 1 when a file cannot be written, 0 after all pictures are
// written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_demo_images <output folder>\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    for (const auto& picture : kPictures) {
        Image image;
        // Any kind not matched here, recipe included, falls through to drawRecipe.
        if (picture.kind == "avatar") image = drawAvatar(picture);
        else if (picture.kind == "pupil") image = drawPupil(picture);
        else if (picture.kind == "photo") image = drawPhoto(picture);
        else if (picture.kind == "logo") image = drawLogo(picture, false);
        else if (picture.kind == "group") image = drawLogo(picture, true);
        else image = drawRecipe(picture);
        std::filesystem::path file = folder / picture.path;
        // Existing folders are fine; this overload throws std::filesystem::filesystem_error on
        // failure, which ends the program instead of reaching exit code 1.
        std::filesystem::create_directories(file.parent_path());
        // Stops at the first failed write; files written before it stay, later pictures are not
        // drawn.
        if (!image.writePng(file.string())) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    std::printf("%zu pictures in %s\n", kPictures.size(), folder.c_str());
    return 0;
}
