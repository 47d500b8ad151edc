// The web host: the same session, input mapping and engine backends as the desktop host, driven by
// the browser. The browser owns the loop, so the game runs one frame per animation-frame callback
// and hands control back to the page in between; the saves live in the browser's IndexedDB (see
// storage.js), loaded before main runs and written back after every save.
#pragma once

#include "host/options.h"

namespace web {

// The folder the saves live in; storage.js mounts IndexedDB storage there before main runs.
constexpr const char* kSaveFolder = GP_WEB_SAVE_FOLDER "/";
// Where the page's package is preloaded.
constexpr const char* kPackageFolder = "/package/";

// What the command line may hold on the web: the rest (files, windows, headless runs) needs a
// desktop. Empty when the options are fine, else what is wrong.
std::string unsupportedOption(const host::Options& options);

// Starts the game and returns at once; the browser then calls the frames. Returns 1 when the game
// could not start (the reason is on the console), else 0.
int startWebGame(const host::Options& options);

}  // namespace web
