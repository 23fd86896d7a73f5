#pragma once
// The one font the app draws with and the fontconfig it is found through: a configuration of
// our own, without the system's configuration or other fonts. The one face has no bold style,
// so bold is synthesised (emboldened) as fontconfig's usual rule does. The font's folder is
// read through the system's fontconfig cache, made when the font was installed (scanning the
// font file itself costs a third of the app's start). Plain constants, so that a program
// drawing like the app without it (tools/bench/Start) sets up the same font.

namespace gfx::app_font {

constexpr const char* kFolder = "/usr/share/fonts/truetype/wqy";  // holds just the one font file
constexpr const char* kFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kFamily = "WenQuanYi Micro Hei";
constexpr const char* kFontConfig = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <cachedir>/var/cache/fontconfig</cachedir>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

}  // namespace gfx::app_font
