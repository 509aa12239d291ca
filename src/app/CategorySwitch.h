#pragma once

// The one routine that changes the category and discards the loaded data,
// after offering to save it.

#include <functional>

#include "app/Workspace.h"
#include "records/MainDisplay.h"

namespace rezepta {

enum class SwitchMode { Interactive, BeforeLoad, Startup };

// Saves the loaded data when the user answers Yes to the save question;
// false when that Save failed.
using SaveLoaded = std::function<bool()>;

// REQUIRES: the caller has made the new category the store's current one;
// `previous` is the category before it, or 0 when there is no highlight to
// erase (start-up). While the save question is open the current category is
// still the one whose data is loaded, so that a repaint then shows the window
// as it is. Returns true only when the user chose Cancel at the save
// question, or when the Save started from it failed; the category is then
// back at `previous` and nothing was drawn or cleared.
bool switchCategory(Workspace& ws, int previous, SwitchMode mode, const SaveLoaded& save);

}  // namespace rezepta
