#pragma once
#include <QUrl>
#include <functional>

// The system browser. Tests set a hook that takes the address instead of
// launching anything.
namespace Browser {
// Opens the address in the system browser; false when none could be started
// (while a hook takes it, what the hook was set to answer).
bool Open(const QUrl& url);

using Hook = std::function<void(const QUrl&)>;
// While set, Open hands every address to the hook and answers `opens` (false
// stands for a machine without a browser). An empty hook restores the browser.
void SetTestHook(Hook hook, bool opens = true);
}  // namespace Browser
