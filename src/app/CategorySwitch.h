#pragma once

// The one routine that changes the category and discards the loaded data,
// after offering to save it.

#include "app/Workspace.h"
#include "records/MainDisplay.h"

namespace rezepta {

enum class SwitchMode { Interactive, BeforeLoad, Startup };

// REQUIRES: the caller has set store.currentCategory to the new category;
// `previous` is the category before it, or 0 when there is no highlight to
// erase (start-up). While the save question is open the current category is
// still the one whose data is loaded, so that a repaint then shows the window
// as it is. Returns true only when the user chose Cancel at the save
// question, or when the Save started from it failed; the category is then
// back at `previous` and nothing was drawn or cleared.
bool switchCategory(Workspace& ws, int previous, SwitchMode mode, DrawContext* context = nullptr);

}  // namespace rezepta
