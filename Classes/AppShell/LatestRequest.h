#pragma once
// Orders the requests of one kind that a screen sends when a newer one may go out before the
// older has answered (another day chosen on the recipe): only the latest request's
// answer is taken, and an older answer that arrives later, or earlier, is dropped.
//
//   const auto ticket = queries_.start();
//   TCHttpTool::POST(url, form, [weak, ticket](const nlohmann::json& reply) {
//       auto self = weak.lock();
//       if (!self || !self->queries_.answer(ticket)) return;  // a newer query is out
//       ...
//   }, ...);
//
// Main loop only.

#include <cstdint>

class LatestRequest {
public:
    using Ticket = uint64_t;

    // A new request goes out: its ticket. Every earlier ticket is stale from now on.
    Ticket start() {
        answered_ = false;
        return ++latest_;
    }
    // The answer (or failure) of `ticket` arrived: true when it is the latest request's, which
    // then counts as answered; false for a stale one, whose answer is to be dropped.
    bool answer(Ticket ticket) {
        if (ticket != latest_) return false;
        answered_ = true;
        return true;
    }
    // The latest request has not answered yet.
    bool outstanding() const { return latest_ != 0 && !answered_; }

private:
    Ticket latest_ = 0;
    bool answered_ = false;
};
