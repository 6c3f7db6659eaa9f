#pragma once
#include <QUrl>
#include <functional>

// The system browser. Tests set a hook that takes the address instead of
// launching anything.
namespace Browser {
// Opens the address in the system browser; false when none could be started
// (always true while a hook takes it).
bool Open(const QUrl& url);

using Hook = std::function<void(const QUrl&)>;
// While set, Open hands every address to the hook. An empty hook restores the browser.
void SetTestHook(Hook hook);
}  // namespace Browser
