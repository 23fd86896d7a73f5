// The floor of a start on this stack: a small program that draws the app's first frame
// directly with Cairo and Pango, the same pictures (PNG files decoded), the same texts in the
// same font and sizes, the same filled areas, onto a canvas of the same size, and ends. The
// frame comes from the app itself (FirstFrameRecorder.cpp, FrameScript.h). The fonts are set up
// and the texts laid out by the app's own header-only routines (AppFont.h), as cheaply as the
// app does it: a fontconfig of its own holding just its fonts, read through the system's
// cache, bold synthesised.
//
//   start_floor FOLDER [--png FILE]    FILE: the frame drawn, to compare with the app's

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Graphics/AppFont.h"
#include "tools/bench/Start/FrameScript.h"

namespace {

std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

double at(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? std::strtod(f[i].c_str(), nullptr) : 0;
}

class Floor {
public:
    Floor(std::string folder, int width, int height)
        : folder_(std::move(folder)),
          canvas_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          cr_(cairo_create(canvas_)) {}

    void fill(const std::vector<std::string>& f) {
        cairo_set_source_rgba(cr_, at(f, 5), at(f, 6), at(f, 7), at(f, 8));
        cairo_rectangle(cr_, at(f, 1), at(f, 2), at(f, 3), at(f, 4));
        cairo_fill(cr_);
    }

    void picture(const std::vector<std::string>& f) {
        if (f.size() < 7) return;
        cairo_surface_t*& decoded = pictures_[f[6]];
        if (!decoded) decoded = cairo_image_surface_create_from_png((folder_ + "/" + f[6]).c_str());
        int w = cairo_image_surface_get_width(decoded), h = cairo_image_surface_get_height(decoded);
        if (w <= 0 || h <= 0 || at(f, 3) <= 0 || at(f, 4) <= 0) return;
        cairo_save(cr_);
        cairo_translate(cr_, at(f, 1), at(f, 2));
        cairo_scale(cr_, at(f, 3) / w, at(f, 4) / h);
        cairo_set_source_surface(cr_, decoded, 0, 0);
        cairo_paint_with_alpha(cr_, at(f, 5));
        cairo_restore(cr_);
    }

    void text(const std::vector<std::string>& f) {
        if (f.size() < 15) return;
        if (!context_) {
            context_ = pango_font_map_create_context(gfx::newFontMap());
            gfx::setTextOptions(context_);
        }
        gfx::TextStyle style;
        style.font.pointSize = at(f, 5);
        style.font.bold = at(f, 6) != 0;
        style.alignment = static_cast<gfx::TextAlignment>(static_cast<int>(at(f, 7)));
        style.lineBreak = static_cast<gfx::LineBreakMode>(static_cast<int>(at(f, 8)));
        style.maxLines = static_cast<int>(at(f, 9));
        cairo_save(cr_);
        cairo_translate(cr_, at(f, 1), at(f, 2));
        cairo_scale(cr_, at(f, 3), at(f, 3));
        pango_cairo_update_context(cr_, context_);
        PangoLayout* layout = pango_layout_new(context_);
        const std::string text = unescaped(f[14]);
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        gfx::applyTextStyle(layout, style, at(f, 4));
        cairo_set_source_rgba(cr_, at(f, 10), at(f, 11), at(f, 12), at(f, 13));
        cairo_move_to(cr_, 0, 0);
        pango_cairo_show_layout(cr_, layout);
        g_object_unref(layout);
        cairo_restore(cr_);
    }

    void writePng(const std::string& path) {
        cairo_surface_flush(canvas_);
        cairo_surface_write_to_png(canvas_, path.c_str());
    }

private:
    std::string folder_;
    cairo_surface_t* canvas_;
    cairo_t* cr_;
    PangoContext* context_ = nullptr;
    std::map<std::string, cairo_surface_t*> pictures_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--png") == 0)) {
        std::fprintf(stderr, "usage: start_floor FOLDER [--png FILE]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream script(folder + "/" + frame_script::kScriptFile);
    std::string line;
    std::vector<std::string> size;
    if (!std::getline(script, line) || (size = fieldsOf(line)).size() != 3 || size[0] != "size") {
        std::fprintf(stderr, "start_floor: no frame in %s\n", folder.c_str());
        return 1;
    }
    Floor floor(folder, static_cast<int>(at(size, 1)), static_cast<int>(at(size, 2)));
    while (std::getline(script, line)) {
        std::vector<std::string> f = fieldsOf(line);
        if (f.empty()) continue;
        if (f[0] == "fill") floor.fill(f);
        else if (f[0] == "picture") floor.picture(f);
        else if (f[0] == "text") floor.text(f);
    }
    if (argc == 4) floor.writePng(argv[3]);
    return 0;
}
