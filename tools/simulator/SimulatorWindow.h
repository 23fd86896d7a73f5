#pragma once
// The desktop window of the simulator (SDL2): the phone's screen on the left, drawn from the
// key window's view tree, and a panel on the right with the simulator's keys and its last
// message. The window can be resized; the phone keeps its proportions.

#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "Platform/Graphics/Canvas.h"
#include "Platform/Graphics/Geometry.h"

class SimulatorWindow {
public:
    static constexpr double kPanelWidth = 240;  // points beside the phone

    // Opens the window sized to fit the display (the phone at scale 2 when it fits). Throws
    // std::runtime_error when there is no display.
    SimulatorWindow();
    ~SimulatorWindow();
    SimulatorWindow(const SimulatorWindow&) = delete;
    SimulatorWindow& operator=(const SimulatorWindow&) = delete;

    Uint32 id() const { return SDL_GetWindowID(window_); }
    // Output pixels per point of the phone's screen as the window is now.
    double pixelsPerPoint() const;
    // A mouse position of the window's events in the phone's points; nothing outside the phone.
    std::optional<gfx::Point> phonePoint(int x, int y) const;
    // The window position of a point of the phone (for events made by the tour).
    SDL_Point windowPosition(gfx::Point point) const;

    // Shows the phone's frame (none: the last one again) and the panel's lines.
    void present(const gfx::Canvas* phone, const std::vector<std::string>& panelLines);
    // Where the text being edited is, so the input method puts its candidates next to it.
    void setTextInputRect(const gfx::Rect& inPhone);

private:
    static void keepLoadedLibrariesMapped();
    // The phone's rectangle in window coordinates and the zoom (window units per point).
    SDL_Rect phoneRect(double* zoom = nullptr) const;
    void upload(SDL_Texture*& texture, const gfx::Canvas& pixels);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* phoneTexture_ = nullptr;
    SDL_Texture* panelTexture_ = nullptr;
    gfx::Canvas panel_;
    std::vector<std::string> panelLines_;
    double panelScale_ = 0;
};
