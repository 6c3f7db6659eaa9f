#include "platform/Browser.h"
#include <QDesktopServices>

namespace {
Browser::Hook& TestHook()
{
    static Browser::Hook hook;
    return hook;
}
}  // namespace

namespace Browser {

bool Open(const QUrl& url)
{
    if (TestHook()) {
        TestHook()(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void SetTestHook(Hook hook) { TestHook() = std::move(hook); }

}  // namespace Browser
