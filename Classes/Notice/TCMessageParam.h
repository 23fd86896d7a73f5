#pragma once
// The paging bounds of a notice cache read: row keys (FMDataBase::rowKey) of shown messages.
// `since_id` asks for rows newer than its row, `max_id` for rows older than its row; `since_id`
// wins when both are set; neither asks for the newest rows.

#include <optional>
#include <string>

struct TCMessageParam {
    std::optional<std::string> since_id;
    std::optional<std::string> max_id;
};
