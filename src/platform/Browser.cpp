/*
 * Hands an address to the test hook if one is set, otherwise to the desktop's URL handler; the
 * hook and its answer live in function-local statics.
 */
#include "platform/Browser.h"
#include <QDesktopServices>

namespace {
Browser::Hook& TestHook()
{
    static Browser::Hook hook;
    return hook;
}

bool& TestHookOpens()
{
    static bool opens = true;
    return opens;
}
}  // namespace

namespace Browser {

bool Open(const QUrl& url)
{
    if (TestHook()) {
        TestHook()(url);
        return TestHookOpens();
    }
    return QDesktopServices::openUrl(url);
}

void SetTestHook(Hook hook, bool opens)
{
    TestHook() = std::move(hook);
    TestHookOpens() = opens;
}

}  // namespace Browser
