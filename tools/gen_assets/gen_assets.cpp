// Draws the placeholder pictures listed in Resources/Images/manifest.txt, at scale 2.
//   gen_assets [manifest] [output folder]
// Each entry: name, width and height in points, a style, a colour (RRGGBB) and an optional label.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Platform/Graphics/DrawingContext.h"
#include "Platform/Graphics/QRCode.h"

using namespace gfx;

namespace {

struct Entry {
    std::string name, style, label;
    double width = 0, height = 0;
    Color color;
};

std::string fileBase(std::string name) {
    for (const char* ext : {".png", ".jpg"})
        if (name.size() > 4 && name.ends_with(ext)) name.resize(name.size() - 4);
    if (name.ends_with("@2x")) name.resize(name.size() - 3);
    return name;
}

double luminance(Color c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
// A light background gets dark ink and any other white: white (1.0) gets the dark colour, mid grey
// (0.5) gets white.
Color ink(Color background) { return luminance(background) > 0.6 ? Color::hex(0x333333) : Color::whiteColor(); }

void label(DrawingContext& dc, const std::string& text, const Rect& r, Color color, double maxSize = 1e9) {
    if (text.empty()) return;
    // The text starts at the smallest of maxSize, 60% of the height and 90% of the width; if
    // measured wider than 90% of the box it is scaled down in proportion, but not below 4 points.
    double size = std::min({maxSize, r.height() * 0.6, r.width() * 0.9});
    Font font = Font::boldSystem(size);
    Size s = measureText(text, font);
    // For a 100 by 40 box the size is 24; text measured 150 wide at that size shrinks to 24 × 90 /
    // 150 = 14.4 points.
    if (s.width > r.width() * 0.9) font.pointSize = std::max(4.0, size * r.width() * 0.9 / s.width);
    TextStyle style;
    style.font = font;
    style.color = color;
    style.alignment = TextAlignment::Center;
    style.maxLines = 1;
    style.verticallyCentered = true;
    dc.drawText(text, r, style);
}

void draw(DrawingContext& dc, const Entry& e) {
    // all covers the whole canvas and square is the largest centred square: a 60 by 40 entry gives
    // side 40 and square (10, 0, 40, 40).
    const Rect all(0, 0, e.width, e.height);
    const double side = std::min(e.width, e.height);
    const Rect square((e.width - side) / 2, (e.height - side) / 2, side, side);
    const Color c = e.color;
    // Fill and stroke both start in the entry's colour; branches that need another colour set it
    // themselves.
    dc.setFillColor(c);
    dc.setStrokeColor(c);
    const std::string& s = e.style;

    if (s == "rect") {
        dc.fillRect(all);
        label(dc, e.label, all.insetBy(all.width() * 0.2, all.height() * 0.3), ink(c), 40);
    } else if (s == "rounded") {
        dc.fillRoundedRect(all, std::min(8.0, side / 4));
        label(dc, e.label, all, ink(c));
    } else if (s == "outline") {
        dc.setFillColor(Color::whiteColor());
        // The half-point inset keeps the 1-point stroke inside the canvas, where a line centred on
        // its edge would lose half its width.
        dc.fillRoundedRect(all.insetBy(0.5, 0.5), 5);
        dc.setLineWidth(1);
        dc.strokeRoundedRect(all.insetBy(0.5, 0.5), 5);
    } else if (s == "avatar") {
        dc.fillRoundedRect(all, side * 0.1);
        dc.setFillColor(Color::white(1, 0.9));
        dc.fillEllipse(Rect(e.width * 0.32, e.height * 0.16, e.width * 0.36, e.height * 0.36));
        // The body ellipse runs from 0.58 to 1.18 of the height, so only its top shows, cut off by
        // the canvas edge.
        dc.fillEllipse(Rect(e.width * 0.16, e.height * 0.58, e.width * 0.68, e.height * 0.6));
    } else if (s == "circle" || s == "badge" || s == "logo") {
        Rect disc = square.insetBy(side * 0.04, side * 0.04);
        // A logo fills the whole canvas as a rounded square; circle and badge fill a disc, and a
        // badge also gets a ring and "Lv" before its label.
        if (s == "logo") dc.fillRoundedRect(all, side * 0.22); else dc.fillEllipse(disc);
        if (s == "badge") {
            dc.setStrokeColor(Color::hex(0xffd54f));
            dc.setLineWidth(side * 0.06);
            dc.strokeEllipse(disc.insetBy(side * 0.05, side * 0.05));
        }
        label(dc, s == "badge" ? "Lv" + e.label : e.label, disc.insetBy(side * 0.15, side * 0.15), ink(c));
    } else if (s == "ring" || s == "half") {
        dc.setLineWidth(side * 0.1);
        dc.strokeEllipse(square.insetBy(side * 0.1, side * 0.1));
        if (s == "half") {
            dc.beginPath();
            // The arc between a quarter and three quarters of a turn is closed across its ends,
            // filling half of the disc inside the ring.
            dc.addArc(square.center(), side * 0.35, M_PI / 2, 3 * M_PI / 2, true);
            dc.closePath();
            dc.fillPath();
        }
        label(dc, e.label, square.insetBy(side * 0.2, side * 0.2), c);
    } else if (s == "alert") {
        dc.setLineWidth(side * 0.08);
        dc.strokeEllipse(square.insetBy(side * 0.08, side * 0.08));
        dc.setLineCap(LineCap::Round);
        dc.drawLine({e.width / 2, e.height * 0.28}, {e.width / 2, e.height * 0.56});
        dc.fillEllipse(Rect(e.width / 2 - side * 0.05, e.height * 0.66, side * 0.1, side * 0.1));
    } else if (s == "plus" || s == "dashplus") {
        if (s == "dashplus") {
            dc.setLineWidth(2);
            // Dashes of 6 on and 4 off for the frame only; the empty list clears them so the plus
            // is drawn solid.
            dc.setLineDash({6, 4});
            dc.strokeRoundedRect(all.insetBy(1, 1), 4);
            dc.setLineDash({});
        }
        dc.setLineWidth(side * 0.08);
        dc.setLineCap(LineCap::Round);
        dc.drawLine({e.width * 0.3, e.height / 2}, {e.width * 0.7, e.height / 2});
        dc.drawLine({e.width / 2, e.height * 0.3}, {e.width / 2, e.height * 0.7});
    } else if (s == "back" || s == "down") {
        dc.setLineWidth(side * 0.12);
        dc.setLineCap(LineCap::Round);
        dc.setLineJoin(LineJoin::Round);
        dc.beginPath();
        if (s == "back") {
            dc.moveTo({e.width * 0.62, e.height * 0.2});
            dc.lineTo({e.width * 0.32, e.height * 0.5});
            dc.lineTo({e.width * 0.62, e.height * 0.8});
            dc.strokePath();
        } else {
            dc.moveTo({e.width * 0.1, e.height * 0.3});
            dc.lineTo({e.width * 0.9, e.height * 0.3});
            dc.lineTo({e.width * 0.5, e.height * 0.8});
            dc.closePath();
            dc.fillPath();
        }
    } else if (s == "dots") {
        // Three dots start at 12%, 40% and 68% of the width, each a fifth of the shorter side
        // across.
        for (int i = 0; i < 3; ++i) dc.fillEllipse(Rect(e.width * (0.12 + 0.28 * i), e.height * 0.4, side * 0.2, side * 0.2));
    } else if (s == "check") {
        dc.fillEllipse(square.insetBy(side * 0.04, side * 0.04));
        dc.setStrokeColor(Color::whiteColor());
        dc.setLineWidth(side * 0.1);
        dc.setLineCap(LineCap::Round);
        dc.beginPath();
        dc.moveTo({e.width * 0.28, e.height * 0.52});
        dc.lineTo({e.width * 0.44, e.height * 0.68});
        dc.lineTo({e.width * 0.74, e.height * 0.36});
        dc.strokePath();
    } else if (s == "hint") {
        dc.setLineWidth(2);
        dc.strokeRoundedRect(all.insetBy(6, 10), 6);
        label(dc, e.label, all.insetBy(10, 16), c);
    } else if (s == "icon" || s == "tab") {
        dc.fillRoundedRect(all.insetBy(side * 0.04, side * 0.04), side * 0.2);
        label(dc, e.label, all.insetBy(e.width * 0.12, e.height * 0.2), ink(c));
    } else if (s == "smiley") {
        dc.fillEllipse(square.insetBy(1, 1));
        dc.setFillColor(Color::hex(0x5d4037));
        dc.fillEllipse(Rect(e.width * 0.32, e.height * 0.32, side * 0.1, side * 0.14));
        dc.fillEllipse(Rect(e.width * 0.58, e.height * 0.32, side * 0.1, side * 0.14));
        dc.setStrokeColor(Color::hex(0x5d4037));
        dc.setLineWidth(side * 0.07);
        dc.beginPath();
        // With y growing downwards, angles from 0.2 to 0.8 of a half turn lie below the centre, so
        // the arc forms the smile.
        dc.addArc({e.width / 2, e.height / 2}, side * 0.25, M_PI * 0.2, M_PI * 0.8, true);
        dc.strokePath();
    } else if (s == "speaker") {
        // The label gives the number of waves and must be a number; std::stoi throws otherwise,
        // and nothing catches it, so the program ends.
        int waves = std::stoi(e.label);
        dc.fillEllipse(Rect(e.width * 0.1, e.height * 0.4, side * 0.2, side * 0.2));
        dc.setLineWidth(side * 0.1);
        dc.setLineCap(LineCap::Round);
        for (int i = 1; i < waves + 1; ++i) {
            dc.beginPath();
            // Wave i has radius 0.22 × side × i around a point a fifth of the way in, spanning an
            // eighth of a turn on each side of the horizontal.
            dc.addArc({e.width * 0.2, e.height / 2}, side * 0.22 * i, -M_PI / 4, M_PI / 4, true);
            dc.strokePath();
        }
    } else if (s == "mic") {
        dc.setFillColor(Color::black().withAlpha(0.6));
        dc.fillRoundedRect(all, 10);
        dc.setFillColor(c);
        dc.fillRoundedRect(Rect(e.width * 0.2, e.height * 0.2, e.width * 0.25, e.height * 0.4), e.width * 0.12);
        int bars = std::stoi(e.label);
        for (int i = 0; i < bars; ++i)
            dc.fillRect(Rect(e.width * 0.55, e.height * (0.58 - 0.07 * i), e.width * (0.1 + 0.04 * i), e.height * 0.04));
    } else if (s == "bubblel" || s == "bubbler" || s == "bubbleu") {
        // The body leaves 6 points on the side where the tail is drawn: left, right or top.
        Rect body = s == "bubblel" ? Rect(6, 0, e.width - 6, e.height)
                  : s == "bubbler" ? Rect(0, 0, e.width - 6, e.height)
                                   : Rect(0, 6, e.width, e.height - 6);
        dc.fillRoundedRect(body, 6);
        dc.beginPath();
        if (s == "bubblel") {
            dc.moveTo({0, 14}); dc.lineTo({7, 9}); dc.lineTo({7, 19});
        } else if (s == "bubbler") {
            dc.moveTo({e.width, 14}); dc.lineTo({e.width - 7, 9}); dc.lineTo({e.width - 7, 19});
        } else {
            dc.moveTo({6, 0}); dc.lineTo({1, 7}); dc.lineTo({11, 7});
        }
        dc.closePath();
        dc.fillPath();
        dc.setStrokeColor(Color::black().withAlpha(0.15));
        dc.setLineWidth(1);
        dc.strokeRoundedRect(body.insetBy(0.5, 0.5), 6);
    } else if (s == "scanframe") {
        dc.setLineWidth(4);
        double k = side * 0.12;
        for (int corner = 0; corner < 4; ++corner) {
            // Corner bits choose the sides: corner % 2 picks the right edge and corner / 2 the
            // bottom, so 0 to 3 are top-left, top-right, bottom-left and bottom-right; the 2-point
            // inset keeps the 4-wide stroke inside the canvas.
            double x = corner % 2 ? e.width - 2 : 2, y = corner / 2 ? e.height - 2 : 2;
            double dx = corner % 2 ? -k : k, dy = corner / 2 ? -k : k;
            dc.beginPath();
            dc.moveTo({x + dx, y});
            dc.lineTo({x, y});
            dc.lineTo({x, y + dy});
            dc.strokePath();
        }
    } else if (s == "qrcard") {
        // The QR screens draw this card 30 points narrower and 20 lower than its size, with the
        // code at (93, 99, 170, 170) of the canvas; leave that area white.
        dc.fillRoundedRect(all, 16);
        // The scale factors stretch the code area by the card's size: a 330-wide card gives sx =
        // 330 / 300 = 1.1.
        double sx = e.width / (e.width - 30), sy = e.height / (e.height - 20);
        Rect code(93 * sx, 99 * sy, 170 * sx, 170 * sy);
        dc.setFillColor(Color::whiteColor());
        // A negative inset grows the white area 10 points beyond the code on every side.
        dc.fillRoundedRect(code.insetBy(-10, -10), 8);
        label(dc, "扫一扫", Rect(0, code.maxY() + 20, e.width, 30), Color::whiteColor());
    } else if (s == "sheep") {
        // This style uses fixed coordinates in points, whatever size the entry gives.
        dc.fillRect(all);
        dc.setFillColor(Color::whiteColor());
        dc.fillRoundedRect(Rect(185, 188, 420, 420), 24);  // the code goes at (205, 208, 380, 380)
        // a sheep in the lower-left corner
        for (int i = 0; i < 6; ++i) dc.fillEllipse(Rect(40 + 35 * (i % 3), 640 + 30 * (i / 3), 70, 60));
        dc.setFillColor(Color::hex(0x424242));
        dc.fillEllipse(Rect(25, 650, 45, 55));
        dc.fillRect(Rect(70, 720, 12, 45));
        dc.fillRect(Rect(130, 720, 12, 45));
        label(dc, "Tovira", Rect(0, 60, e.width, 80), Color::hex(0x2e7d32));
    } else if (s == "launch") {
        dc.fillRect(all);
        dc.setFillColor(Color::whiteColor());
        // A 100-point rounded white square centred horizontally and lifted above the middle, with
        // "T" on it and the label 30 points below the middle.
        dc.fillRoundedRect(Rect(e.width / 2 - 50, e.height / 2 - 90, 100, 100), 22);
        label(dc, "T", Rect(e.width / 2 - 50, e.height / 2 - 90, 100, 100), c);
        label(dc, e.label, Rect(0, e.height / 2 + 30, e.width, 40), Color::whiteColor());
    } else if (s == "text") {
        label(dc, e.label, all, c);
    } else {
        // An unknown style throws, and as main does not catch it the run ends at that entry.
        throw std::runtime_error("unknown style " + s);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path manifest = argc > 1 ? argv[1] : "Resources/Images/manifest.txt";
    // Without a second argument the pictures are written beside the manifest.
    std::filesystem::path out = argc > 2 ? argv[2] : manifest.parent_path();
    std::ifstream in(manifest);
    if (!in) {
        std::cerr << "cannot read " << manifest << "\n";
        return 1;
    }
    int count = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Empty lines and lines starting with '#' are comments in the manifest.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        std::string hex;
        fields >> e.name >> e.width >> e.height >> e.style >> hex;
        // The label is the rest of the line after the spaces following the colour, so it may hold
        // spaces of its own, or be empty.
        std::getline(fields >> std::ws, e.label);
        // The colour is parsed as base-16 text, so "ff8800" becomes 0xff8800; text that is not
        // hexadecimal makes std::stoul throw.
        e.color = Color::hex(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
        // The canvas is sized in points and drawn at scale 2, matching the "@2x" in the file name.
        DrawingContext dc({e.width, e.height}, 2.0);
        draw(dc, e);
        auto path = out / (fileBase(e.name) + "@2x.png");
        // A picture that cannot be written stops the run with status 1; pictures written before it
        // stay on disk.
        if (!dc.image().writePng(path.string())) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        ++count;
    }
    std::cout << count << " pictures written to " << out << "\n";
    return 0;
}
