#pragma once

namespace ui {

// The states of the pull-to-refresh header and the load-more footer.
enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

}  // namespace ui
