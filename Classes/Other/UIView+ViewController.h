#pragma once
// The screen that owns a view.

#include <memory>

#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"

namespace UIView_ViewController {

// The view controller whose root view is the view or its nearest such ancestor, among the
// screens of the shown windows (their roots, children and presented screens); nothing when
// the view is in no screen's hierarchy.
std::shared_ptr<ui::ViewController> ViewController(const ui::View& view);

}  // namespace UIView_ViewController
