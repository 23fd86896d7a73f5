#pragma once
// The first frame of the app as steps a program can draw without the app (the start floor,
// StartFloor.cpp): a text file "frame.txt" with one step a line, fields separated by tabs,
// in pixels of a canvas of the frame's size, next to the pictures it names.
//
//   size     <width> <height>
//   fill     <x> <y> <width> <height> <red> <green> <blue> <alpha>
//   picture  <x> <y> <width> <height> <alpha> <file name in the folder>
//   text     <x> <y> <scale> <width in points, inf: no wrapping> <point size> <bold 0/1>
//            <alignment 0 left, 1 centre, 2 right> <line break (gfx::LineBreakMode)> <max lines>
//            <red> <green> <blue> <alpha> <the text, "\\", "\n" and "\t" escaped>
//
// Colours are 0..1, not premultiplied; texts are drawn in the app's fonts (AppFont.h). The
// recorder also writes the app's frame as "app.png".

namespace frame_script {

constexpr const char* kScriptFile = "frame.txt";
constexpr const char* kAppFrameFile = "app.png";

}  // namespace frame_script
